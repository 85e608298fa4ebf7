/*
 * Delivers a request's outcome to receivers. The base reports errors to the user and to the link's
 * status. TInternalReceiver records the reply or the error for a blocking caller that polls Done.
 * Reset must run before each request, so an earlier result is not read as the new one.
 */
#include "link/Receiver.h"

#include "link/ComInterface.h"
#include "model/ProtocolErrors.h"
#include "model/UserInteraction.h"

namespace vexa {

TReceiver::~TReceiver()
{
    // link_ is set by TComInterface while this is its current receiver.
    if (link_)
        link_->RemoveReceiver(this);
}

void TReceiver::HandleReply(const TIDPMsg&) {}

void TReceiver::HandleError(int errorCode, int) { ReportError(link_, errorCode); }

void TReceiver::ReportError(TComInterface* link, int errorCode)
{
    // Without a link the text comes from ProtocolErrorText alone.
    std::string text = link ? link->ErrorText(errorCode) : ProtocolErrorText(errorCode);
    if (link)
        emit link->OnStatus(QString::fromStdString(text));
    // OK is the third button bit.
    CurrentUserInteraction().ShowMessageBox("VEXA: " + text, mkError, mbOK, 0, 2);
}

void TInternalReceiver::Reset()
{
    result_ = 1;
    errorCode_ = 0;
    errorText_.clear();
    reply_.reset();
    done_ = false;
}

void TInternalReceiver::HandleReply(const TIDPMsg& msg)
{
    // A reply clears an earlier error, so Succeeded, ErrorCode and ErrorText agree with the reply.
    result_ = 1;
    errorCode_ = 0;
    errorText_.clear();
    reply_ = msg;
    done_ = true;
}

void TInternalReceiver::HandleError(int errorCode, int)
{
    result_ = 0;
    errorCode_ = errorCode;
    // done_ is set last, after every other field and the status signal.
    errorText_ = Link() ? Link()->ErrorText(errorCode) : ProtocolErrorText(errorCode);
    reply_.reset();
    if (Link())
        emit Link()->OnStatus(QString::fromStdString(errorText_));
    done_ = true;
}

} // namespace vexa
