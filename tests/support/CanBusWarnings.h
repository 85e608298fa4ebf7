#pragma once
// TCanBusWarnings: counts, while it lives, the warnings that Qt's CAN bus
// module gives for a read of a device that is not connected ("Cannot read
// frame as device is not connected."); other messages go on as before. A
// reader that keeps asking such a device spins for good on its thread,
// holding whatever it holds, so that nothing could end the test: at the
// thousandth warning the test program ends at once and says why.

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace vexa::test {

class TCanBusWarnings {
public:
    static constexpr int SpinningCount = 1000;

    TCanBusWarnings()
    {
        Count_().store(0);
        Previous_() = qInstallMessageHandler(&TCanBusWarnings::Handle);
    }
    ~TCanBusWarnings() { qInstallMessageHandler(Previous_()); }
    TCanBusWarnings(const TCanBusWarnings&) = delete;
    TCanBusWarnings& operator=(const TCanBusWarnings&) = delete;

    int Count() const { return Count_().load(); }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QStringLiteral("device is not connected"))) {
            if (Count_().fetch_add(1) + 1 == SpinningCount) {
                std::fprintf(stderr, "FAILED: a reader keeps reading an unconnected CAN device (%d refused reads)\n",
                             SpinningCount);
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
            return;
        }
        if (QtMessageHandler previous = Previous_())
            previous(type, context, message);
    }

    static std::atomic<int>& Count_()
    {
        static std::atomic<int> count{0};
        return count;
    }
    static QtMessageHandler& Previous_()
    {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
};

} // namespace vexa::test
