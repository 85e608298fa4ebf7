#pragma once
// The main window's key preview: an application event filter that shows the
// window every key pressed in it before the focused control gets it (the key is
// never consumed), and every key released. Only the first delivery of a key
// counts, the one to the focused control (or to the window itself when no
// control has the focus); the copies handed on to the parents do not.

#include <QObject>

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
    bool FirstDelivery(QObject* watched) const;

    TMainWindow* window_;
};

} // namespace vexa
