#pragma once
// The splash window shown while the tool starts: the program's picture, name and
// version, and "Don't show again". A click on the picture or the timer (every
// 6 seconds) asks the main window to free it with WM_CLOSESPLASH; when it hides it
// stores the check box as "Splash"/"DontShow". It never covers a question: when
// a modal window comes up it hides at once and asks to be freed.

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QTimer;

namespace vexa {

class TSplashForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 600;
    static constexpr int ClientHeight = 350;
    static constexpr int TimerInterval = 6000;

    // stayOnTop false makes it an ordinary window (the "AlwaysOnTop" property).
    explicit TSplashForm(bool stayOnTop = true, QWidget* parent = nullptr);
    ~TSplashForm() override;

    // The window that WM_CLOSESPLASH goes to (the main window, once it exists).
    void SetMessageTarget(QObject* target) { messageTarget_ = target; }

    QCheckBox* DontShowBox() const { return cbDontShow_; }
    QLabel* TitleLabel() const { return lblSWName_; }
    QLabel* VersionLabel() const { return lblVersion_; }

    // Posts WM_CLOSESPLASH to the message target (picture click and timer).
    void Image1Click();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* image1_;
    QLabel* lblSWName_;
    QLabel* lblVersion_;
    QCheckBox* cbDontShow_;
    QTimer* timer1_;
    QPointer<QObject> messageTarget_;
};

// "Splash"/"DontShow": true when the user asked not to see the splash again.
bool SplashDontShow();

} // namespace vexa
