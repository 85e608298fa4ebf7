#pragma once
// The plug-in's entry points run in a host that may have no Qt application:
// for the duration of a call this makes one (a Widgets application; without a
// display it runs on the offscreen platform) and ends it afterwards. In a host
// that has one it does nothing.

#include <memory>

class QApplication;

namespace vexa {

class TQtApplicationForCall {
public:
    TQtApplicationForCall();
    ~TQtApplicationForCall();
    TQtApplicationForCall(const TQtApplicationForCall&) = delete;
    TQtApplicationForCall& operator=(const TQtApplicationForCall&) = delete;

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace vexa
