#pragma once
// The program vexa_can_peer as a node of a virtual bus in a process of its
// own, for tests of a host in another process: it prints "ready" once
// connected, then a line per frame received (milliseconds, TAB, identifier in
// decimal, TAB, data in hexadecimal). What it writes to the standard error
// (the notes of its bus) is kept for the test.

#include "EndsWithTest.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace vexa::test {

class TCanPeerProgram {
public:
    TCanPeerProgram(const QString& program, const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        EndWithThisProcess(process_);
        process_.start(program, arguments);
        process_.waitForStarted(10000);
    }

    ~TCanPeerProgram()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    QProcess& Process() { return process_; }

    // Everything the program wrote to the standard error so far.
    QByteArray ErrorOutput()
    {
        process_.waitForReadyRead(0);
        errors_ += process_.readAllStandardError();
        return errors_;
    }

    // Whether the program writes `text` to the standard error within `ms`.
    bool AwaitErrorOutput(const QByteArray& text, int ms = 3000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!ErrorOutput().contains(text)) {
            if (clock.elapsed() >= ms)
                return false;
            process_.waitForReadyRead(20);
        }
        return true;
    }
    bool Running() const { return process_.state() == QProcess::Running; }

    // Whether the program said "ready" within `ms`.
    bool AwaitReady(int ms = 5000) { return AwaitLine([](const QByteArray& line) { return line.startsWith("ready"); }, ms); }

    // Whether the program prints a frame of identifier `id` within `ms`;
    // frames printed before the call do not count.
    bool AwaitFrame(uint32_t id, int ms = 5000)
    {
        process_.waitForReadyRead(0);
        pending_ += process_.readAllStandardOutput();
        pending_ = pending_.mid(pending_.lastIndexOf('\n') + 1);
        const QByteArray field = '\t' + QByteArray::number(id) + '\t';
        return AwaitLine([&](const QByteArray& line) { return line.contains(field); }, ms);
    }

private:
    template <typename Match>
    bool AwaitLine(Match match, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
                const QByteArray line = pending_.left(end);
                pending_.remove(0, end + 1);
                if (match(line))
                    return true;
            }
            const qint64 left = ms - clock.elapsed();
            if (left <= 0 || !Running())
                return false;
            process_.waitForReadyRead(static_cast<int>(std::min<qint64>(left, 100)));
            pending_ += process_.readAllStandardOutput();
        }
    }

    QProcess process_;
    QByteArray pending_;
    QByteArray errors_;
};

} // namespace vexa::test
