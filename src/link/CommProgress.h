#pragma once
// What a transfer sees of the progress display while it runs: the status line,
// the progress bar and the user's abort. The progress dialog is one
// implementation; THeadlessCommProgress runs transfers without a window (tests,
// command line, plug-ins).
//
// The abort rule: between steps (before each request, module, channel or
// record, and where one step of a command ends and the next begins) a
// transfer calls CheckAborted(). A request already sent runs to its end; the
// flag is only looked at between requests. Once the abort is taken no further
// request, step or question of the command comes.

#include <functional>
#include <string>

namespace vexa {

class TCommProgress {
public:
    virtual ~TCommProgress() = default;

    // Caption of the operation; sending is true while data goes to the master.
    virtual void SetOperation(const std::string& caption, bool sending) = 0;
    // The status line of the running transfer.
    virtual void SetMessage(const std::string& text) = 0;
    virtual void ResetProgress() = 0;
    virtual void SetProgressMax(int max) = 0;
    virtual void StepProgress(int steps) = 0;
    // True once the user asked to abort (until the display is shown again).
    virtual bool Aborted() const = 0;

    // Raises EOperationCancelled "Transmission aborted" when the user aborted,
    // an abort the user gave while the transfer was busy without waiting
    // included.
    void CheckAborted();

protected:
    // Takes the user's input that came while the transfer ran plain code (no
    // wait of the link looked at it), so that an abort given meanwhile counts
    // at this boundary. Nothing to take without a window.
    virtual void TakePendingInput() {}
};

// A progress without a window: it keeps what the transfer reports, and Abort()
// plays the abort button.
class THeadlessCommProgress : public TCommProgress {
public:
    void SetOperation(const std::string& caption, bool sending) override;
    void SetMessage(const std::string& text) override;
    void ResetProgress() override { position_ = 0; }
    void SetProgressMax(int max) override { max_ = max; }
    void StepProgress(int steps) override { position_ += steps; }
    bool Aborted() const override { return aborted_; }

    void Abort() { aborted_ = true; }
    // Starts a new operation: the abort flag is cleared as the dialog does when shown.
    void Restart() { aborted_ = false; }

    const std::string& Caption() const { return caption_; }
    bool Sending() const { return sending_; }
    const std::string& Message() const { return message_; }
    int Position() const { return position_; }
    int Max() const { return max_; }

    // Called with every status line (the tool shows them in its status bar).
    std::function<void(const std::string&)> OnMessage;

private:
    std::string caption_;
    bool sending_ = false;
    std::string message_;
    int position_ = 0;
    int max_ = 100;
    bool aborted_ = false;
};

} // namespace vexa
