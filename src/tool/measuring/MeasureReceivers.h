#pragma once
// The two receivers of measuring: TModuleMeasRec takes the module-status
// replies (18) of the overview's poll, TBlockMeasRec the channel-value stream
// (222). Both hand the reply to the main window while it measures, and on a
// failure stop measuring before the error is reported as "VEXA: " and its text.

#include "link/Receiver.h"

#include <functional>

namespace vexa {

struct TMeasureCallbacks {
    std::function<bool()> measuring;
    std::function<void(const TIDPMsg&)> reply;
    std::function<void()> stopMeasuring;
};

class TMeasReceiver : public TReceiver {
public:
    explicit TMeasReceiver(TMeasureCallbacks callbacks) : callbacks_(std::move(callbacks)) {}
    void HandleReply(const TIDPMsg& msg) override;
    void HandleError(int errorCode, int command) override;

private:
    TMeasureCallbacks callbacks_;
};

class TModuleMeasRec final : public TMeasReceiver {
public:
    using TMeasReceiver::TMeasReceiver;
};

class TBlockMeasRec final : public TMeasReceiver {
public:
    using TMeasReceiver::TMeasReceiver;
};

} // namespace vexa
