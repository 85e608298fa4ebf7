#pragma once
// The main window's key preview: an application event filter that shows the
// window every key pressed in it before the focused control gets it (the key is
// never consumed), and every key released. Only the first delivery of a key
// counts: a control that does not take a key hands the same event on to its
// parent, which is no new key.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vexa {

class TMainWindow;

class TMainWindowKeyFilter : public QObject {
    Q_OBJECT

public:
    // Installs itself on the application object; removed when freed.
    explicit TMainWindowKeyFilter(TMainWindow* window);
    ~TMainWindowKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FirstDelivery(QWidget* receiver, const QEvent* event);

    TMainWindow* window_;
    // The key event seen last, and where it went first.
    const QEvent* lastEvent_ = nullptr;
    int lastType_ = 0;
    int lastKey_ = 0;
    quint64 lastTimestamp_ = 0;
    QPointer<QWidget> lastReceiver_;
};

} // namespace vexa
