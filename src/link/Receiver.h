#pragma once
// Receivers of a request's result. The link hands the accepted reply or the
// failure of the running request to its current receiver.

#include "model/IDPMsg.h"

#include <optional>
#include <string>

namespace vexa {

class TComInterface;

class TReceiver {
public:
    TReceiver() = default;
    // A freed receiver is taken off its link first, so it is never called.
    virtual ~TReceiver();
    TReceiver(const TReceiver&) = delete;
    TReceiver& operator=(const TReceiver&) = delete;

    // The accepted reply (it belongs to the link: copy what must be kept).
    virtual void HandleReply(const TIDPMsg& msg);
    // The request failed with a protocol error code; command is the command it
    // concerns. The base shows "VEXA: " and the error text to the user and puts
    // the text in the link's status.
    virtual void HandleError(int errorCode, int command);

protected:
    // The link while this is its current receiver.
    TComInterface* Link() const { return link_; }
    // What the base HandleError does, with the link given (null: status untouched).
    static void ReportError(TComInterface* link, int errorCode);

private:
    friend class TComInterface;
    TComInterface* link_ = nullptr;
};

// The receiver of the link's blocking operations: keeps a copy of the reply or
// the error and says when the request is done.
class TInternalReceiver : public TReceiver {
public:
    void Reset();
    void HandleReply(const TIDPMsg& msg) override;
    void HandleError(int errorCode, int command) override;

    bool Done() const { return done_; }
    bool Succeeded() const { return result_ == 1; }
    const std::optional<TIDPMsg>& Reply() const { return reply_; }
    int ErrorCode() const { return errorCode_; }
    const std::string& ErrorText() const { return errorText_; }

private:
    bool done_ = false;
    std::optional<TIDPMsg> reply_;
    uint8_t result_ = 1;
    int errorCode_ = 0;
    std::string errorText_;
};

} // namespace vexa
