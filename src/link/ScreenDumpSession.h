#pragma once
// The picture loop of the display control: while running, one screen request
// is out at a time; each picture is handed on, and 200 ms later the next
// request goes out, so the copy on the PC refreshes at most five times a
// second. A key the user presses goes to the master after the next picture,
// and its answer (or a short wait) comes before the next screen request, so an
// acknowledge is never taken for the picture. A failed or foreign reply stops
// the loop and is reported as a link error.

#include "link/OneShotTimer.h"
#include "link/Receiver.h"
#include "model/DisplayScreen.h"
#include "model/Exceptions.h"

#include <functional>
#include <memory>

namespace vexa {


class TComInterface;
class TScreenDumpSession;

// The receiver of the screen requests.
class TMeasRec : public TReceiver {
public:
    explicit TMeasRec(TScreenDumpSession& session) : session_(session) {}
    void HandleReply(const TIDPMsg& msg) override;
    void HandleError(int errorCode, int command) override;

private:
    TScreenDumpSession& session_;
};

// The pause between a picture and the next request, in milliseconds.
inline constexpr uint32_t ScreenPauseMs = 200;
// The longest wait for a key's acknowledge before the pictures go on.
inline constexpr uint32_t KeyAnswerWaitMs = 250;

class TScreenDumpSession {
public:
    using TTimerFactory = std::function<std::unique_ptr<TOneShotTimer>()>;

    // picture gets each picture; runningChanged the new state when it changes.
    TScreenDumpSession(TComInterface& link, std::function<void(const TDisplayPicture&)> picture,
                       std::function<void(bool running)> runningChanged,
                       const TTimerFactory& makeTimer = MakeEventLoopTimer);
    // Takes the receivers off the link: nothing is called after this.
    ~TScreenDumpSession();
    TScreenDumpSession(const TScreenDumpSession&) = delete;
    TScreenDumpSession& operator=(const TScreenDumpSession&) = delete;

    bool Running() const { return running_; }
    // Only online and not running: the first screen request goes out.
    void Start();
    // Only when running: no further request, no picture, no key.
    void Stop();
    // The key goes to the master after the next picture (a later key replaces
    // one not sent yet).
    void SetKey(TDisplayKey key) { pendingKey_ = key; }
    TDisplayKey PendingKey() const { return pendingKey_; }

private:
    friend class TMeasRec;
    class TKeyRec : public TReceiver {
    public:
        explicit TKeyRec(TScreenDumpSession& session) : session_(session) {}
        void HandleReply(const TIDPMsg&) override { session_.KeyAnswered(); }
        // A key nobody confirms is no reason to bother the user.
        void HandleError(int, int) override { session_.KeyAnswered(); }

    private:
        TScreenDumpSession& session_;
    };

    void PictureArrived(const TIDPMsg& msg);
    void ReportBusy(const ECommError& e);
    void RequestPicture();
    void AfterPause();
    // Gives the master's answer to the key a while, then goes on without it.
    void WaitForKeyAnswer();
    void KeyAnswered();
    void SetRunning(bool running);

    TComInterface& link_;
    std::function<void(const TDisplayPicture&)> picture_;
    std::function<void(bool)> runningChanged_;
    TMeasRec measRec_{*this};
    TKeyRec keyRec_{*this};
    std::unique_ptr<TOneShotTimer> pause_;
    std::unique_ptr<TOneShotTimer> keyWait_;
    TIDPMsg screenRequest_;
    TIDPMsg keyMessage_;
    TDisplayKey pendingKey_ = dspNone;
    bool running_ = false;
};

} // namespace vexa
