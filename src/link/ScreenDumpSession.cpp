#include "link/ScreenDumpSession.h"

#include "link/ComInterface.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/MessageBoxTypes.h"
#include "model/ProtocolErrors.h"
#include "model/UserInteraction.h"

#include <algorithm>
#include <utility>

namespace vexa {

void TMeasRec::HandleReply(const TIDPMsg& msg) { session_.PictureArrived(msg); }

void TMeasRec::HandleError(int errorCode, int)
{
    TComInterface* link = &session_.link_;
    session_.Stop();
    ReportError(link, errorCode);
}

TScreenDumpSession::TScreenDumpSession(TComInterface& link, std::function<void(const TDisplayPicture&)> picture,
                                       std::function<void(bool)> runningChanged, const TTimerFactory& makeTimer)
    : link_(link), picture_(std::move(picture)), runningChanged_(std::move(runningChanged)), pause_(makeTimer()),
      keyWait_(makeTimer()), screenRequest_(cmdGetScreen), keyMessage_(cmdDisplayKey)
{
    keyMessage_.SetWord(0, dspNone);
}

TScreenDumpSession::~TScreenDumpSession()
{
    pause_->Stop();
    keyWait_->Stop();
    link_.RemoveReceiver(&measRec_);
    link_.RemoveReceiver(&keyRec_);
}

void TScreenDumpSession::Start()
{
    if (!LinkOnline || running_)
        return;
    SetRunning(true);
    RequestPicture();
}

void TScreenDumpSession::Stop()
{
    if (!running_)
        return;
    pause_->Stop();
    keyWait_->Stop();
    link_.RemoveReceiver(&measRec_);
    link_.RemoveReceiver(&keyRec_);
    SetRunning(false);
}

void TScreenDumpSession::SetRunning(bool running)
{
    running_ = running;
    if (runningChanged_)
        runningChanged_(running);
}

void TScreenDumpSession::RequestPicture()
{
    try {
        // Any reply is taken, so that a foreign one ends the pictures at once
        // instead of being asked for again.
        link_.StartRequest(screenRequest_, &measRec_, -1, ReplyTimeout);
    } catch (const ECommError& e) {
        // The link is busy with a blocking operation of its own.
        ReportBusy(e);
    }
}

void TScreenDumpSession::PictureArrived(const TIDPMsg& msg)
{
    if (msg.GetCommand() != cmdScreen) {
        const bool errorReply = msg.GetCommand() == cmdError && msg.GetDataLength() >= 1 && msg.Data()[0] != 0;
        measRec_.HandleError(errorReply ? int(msg.Data()[0]) : int(peInvalidData), msg.GetCommand());
        return;
    }
    if (!running_)
        return;
    if (picture_)
        picture_(TDisplayPicture::FromScreen(msg));
    // The pause runs on the timer: nothing is pumped inside the link's handler.
    pause_->Start(ScreenPauseMs, [this] { AfterPause(); });
}

void TScreenDumpSession::ReportBusy(const ECommError& e)
{
    Stop();
    CurrentUserInteraction().ShowMessageBox("VEXA: " + e.Message(), mkError, mbOK, 0, 2);
}

void TScreenDumpSession::AfterPause()
{
    if (!running_)
        return;
    if (pendingKey_ == dspNone) {
        RequestPicture();
        return;
    }
    keyMessage_.SetWord(0, pendingKey_);
    pendingKey_ = dspNone;
    try {
        link_.StartRequest(keyMessage_, &keyRec_, -1, ReplyTimeout);
    } catch (const ECommError& e) {
        ReportBusy(e);
        return;
    }
    WaitForKeyAnswer();
}

void TScreenDumpSession::WaitForKeyAnswer()
{
    // Well before the link would send the key a second time.
    const uint32_t wait = std::min(KeyAnswerWaitMs, std::max<uint32_t>(1, link_.CurrentTimeout() / 2));
    keyWait_->Start(wait, [this] { KeyAnswered(); });
}

void TScreenDumpSession::KeyAnswered()
{
    // The key waits for the line to fall quiet and has not gone out yet.
    if (running_ && link_.State() == lsSettling) {
        WaitForKeyAnswer();
        return;
    }
    link_.RemoveReceiver(&keyRec_);
    keyWait_->Stop();
    if (!running_)
        return;
    // Out of the link's handler before the next request goes out.
    keyWait_->Start(0, [this] { RequestPicture(); });
}

} // namespace vexa
