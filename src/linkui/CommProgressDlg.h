#pragma once
// The one progress dialog of the long operations on the master: what is being
// done, a progress bar, a strip where data flows between the PC and the master,
// and the button that aborts the transfer. It cannot be closed from its title
// bar; Enter and Esc press the abort button. While it is shown modally it owns
// the program's waits: its abort button is taken during every wait of the
// transfer, while the windows it blocks take nothing.

#include "link/CommProgress.h"
#include "model/WaitInput.h"

#include <QDialog>
#include <QImage>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace vexa {

class TCommProgressDlg : public QDialog, public TCommProgress {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1002;
    static constexpr int StripWidth = 74;
    static constexpr int StripHeight = 5;
    static constexpr int AnimationWidth = 2 * StripWidth;

    explicit TCommProgressDlg(QWidget* parent = nullptr);

    // TCommProgress.
    void SetOperation(const std::string& caption, bool sending) override;
    void SetMessage(const std::string& text) override;
    void ResetProgress() override;
    void SetProgressMax(int max) override;
    void StepProgress(int steps) override;
    bool Aborted() const override { return aborted_; }

    // The next animation offset: one column towards the master while sending,
    // back while receiving, wrapping within 0 .. AnimationWidth - StripWidth.
    static int NextAnimationOffset(int offset, bool sending);
    int AnimationOffset() const { return offset_; }
    bool Sending() const { return sending_; }
    // The conduit shows a handheld in place of the master.
    void ShowHandheld(bool handheld);

    // Shown modally for one operation at a time: a second exec while one runs
    // is refused at once (Cancel), before it changes anything of the first.
    int exec() override;
    // This window runs an operation (from the start of its modal run to its
    // end, also once an abort has hidden the window while the transfer
    // finishes its request), or a transfer runs without it: another long
    // operation must not begin now.
    bool Busy() const;

    // Passes text to the status bar only; the status line keeps its text.
    void ShowLinkStatus(const QString& text) { emit OnMessage(text); }

    QLabel* lblMsg = nullptr;
    QProgressBar* Progress = nullptr;
    QWidget* pnlAnim = nullptr;
    QLabel* imComputer = nullptr;
    QLabel* imVEXA = nullptr;
    QLabel* imPalm = nullptr;
    QLabel* imBinary = nullptr;
    QPushButton* StopBtn = nullptr;
    QTimer* AnimTimer = nullptr;

signals:
    // The abort button was pressed (the modem dialling listens to it).
    void OnAbort();
    // Every status line.
    void OnMessage(const QString& text);

public slots:
    void StopBtnClick();
    void AnimTimerTimer();
    // Esc and the window manager's close act as the abort button.
    void reject() override;

protected:
    // TCommProgress: while the dialog owns the waits, input the window system
    // holds because the transfer ran plain code (a click on Abort during a
    // save) is taken once, as a wait takes it; the windows it blocks take none.
    void TakePendingInput() override;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void DrawFrame();

    int offset_ = 0;
    bool sending_ = false;
    QImage animation_;
    bool aborted_ = false;
    bool running_ = false;
    std::optional<TWaitOwnerScope> ownsWaits_;
};

} // namespace vexa
