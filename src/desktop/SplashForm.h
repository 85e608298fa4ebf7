#pragma once
// The splash window shown while a program starts: the picture, the program's
// name and version line, and "Don't show again". A click on the picture or the
// timer (every 6 seconds) asks the program's main window to free it (the close
// request the window installs, which posts its own message); when it hides it
// stores the check box as "Splash"/"DontShow" in the program's settings store.
// It never covers a question: when a modal window comes up it hides at once and
// asks to be freed.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QSettings;
class QTimer;

namespace vexa {

class TSplashForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 600;
    static constexpr int ClientHeight = 350;
    static constexpr int TimerInterval = 6000;

    // title: the program's title ("VEXAdevelop"); versionLine: "version 5.00
    // build 1"; store: the program's settings store, which must outlive the
    // window. stayOnTop false makes it an ordinary window.
    TSplashForm(const QString& title, const QString& versionLine, QSettings& store, bool stayOnTop = true,
                QWidget* parent = nullptr);
    ~TSplashForm() override;

    // What a click or the timer does: the main window posts itself the message
    // that frees the splash. Nothing happens before one is set.
    void SetCloseRequest(std::function<void()> request) { closeRequest_ = std::move(request); }

    QCheckBox* DontShowBox() const { return cbDontShow_; }
    QLabel* TitleLabel() const { return lblSWName_; }
    QLabel* VersionLabel() const { return lblVersion_; }

    // Asks to be freed (picture click and timer).
    void Image1Click();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSettings& store_;
    QWidget* image1_;
    QLabel* lblSWName_;
    QLabel* lblVersion_;
    QCheckBox* cbDontShow_;
    QTimer* timer1_;
    std::function<void()> closeRequest_;
};

// "Splash"/"DontShow" of the store: true when the user asked not to see the
// splash again.
bool SplashDontShow(QSettings& store);

} // namespace vexa
