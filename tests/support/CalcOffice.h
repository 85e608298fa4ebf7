#pragma once
// A headless LibreOffice Calc for one test program: its own profile folder
// and its own pipe in a temporary folder, started once and ended at the end
// (a test may kill it as a crash would and start it again on the same profile).
// Inspector() is a second connection of the test's own, to set cells and to
// look at documents. When Calc cannot start, Start() says why (the tests that
// need it fail with that text).

#include "EndsWithTest.h"
#include "TempDir.h"
#include "platform/spreadsheet/CalcSession.h"

#include <QProcess>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <thread>

class CalcOffice {
public:
    // name: tells apart the offices of one test program (each its own pipe and profile).
    explicit CalcOffice(const std::string& name = "calc")
        : pipe_("vexa-test-" + name + "-" + std::to_string(::getpid()))
    {
    }
    ~CalcOffice() { Stop(); }

    // Empty when Calc runs and the inspector is attached, else the reason.
    std::string Start()
    {
        process_.setProgram(QStringLiteral("/usr/lib/libreoffice/program/soffice.bin"));
        process_.setArguments(Arguments());
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        // A test program that dies takes its office along, also one it holds stopped.
        vexa::test::EndWithThisProcess(process_);
        inspector_ = std::make_unique<vexa::spreadsheet::TCalcSession>();
        // The first start on a new profile ends with the office's restart
        // request (81). An office that goes away under a pending call may
        // leave the call waiting for good, so the profile is made by a start
        // of its own, without a connection, before the office that serves.
        if (!profileMade_) {
            if (const std::string failure = MakeProfile(); !failure.empty())
                return failure;
            profileMade_ = true;
        }
        // Should it still ask to be restarted, or not answer its first calls:
        // it is started once more.
        for (int start = 0; start < 3; ++start) {
            stuck_ = false;
            process_.start();
            if (!process_.waitForStarted(60000))
                return "LibreOffice Calc (soffice.bin) does not start: " + process_.errorString().toStdString() +
                       " (scripts/install-deps.sh installs it)";
            for (int i = 0; i < 480; ++i) {
                if (process_.waitForFinished(250))
                    break;
                try {
                    if (AnswersInTime([this] { return inspector_->Connect(pipe_) && WarmedUp(); }))
                        return std::string();
                } catch (const std::exception& error) {
                    if (!stuck_)
                        return error.what();
                }
            }
            if (process_.state() != QProcess::NotRunning)
                return "LibreOffice Calc does not accept on its pipe within 120 s";
            if (stuck_)
                continue;
            if (process_.exitCode() != 81)
                return "LibreOffice Calc ended at its start with exit code " + std::to_string(process_.exitCode());
        }
        return "LibreOffice Calc keeps asking to be restarted";
    }

    void Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        Continue();
        try {
            if (inspector_ && inspector_->Connected())
                inspector_->TerminateOffice();
        } catch (const std::exception&) {
        }
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Ends the office at once, as a crash would: no word to anybody.
    void Kill()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        Continue();
        process_.kill();
        process_.waitForFinished(30000);
        // The test's own connection is let go without a word to the dead office.
        if (inspector_)
            inspector_->Disconnect();
    }

    // What an office started by a link on this pipe needs to use this profile.
    QStringList ProfileArguments() const
    {
        return {QStringLiteral("--nolockcheck"),
                QStringLiteral("-env:UserInstallation=file://") + QString::fromStdString(profile_.Path())};
    }

    const std::string& Pipe() const { return pipe_; }
    QString PipeName() const { return QString::fromStdString(pipe_); }
    vexa::spreadsheet::TCalcSession& Inspector() { return *inspector_; }
    std::string File(const std::string& name) const { return folder_.File(name); }
    const std::string& Folder() const { return folder_.Path(); }
    bool Running() const { return process_.state() == QProcess::Running; }
    // Stops and continues the office process (and so every answer of it).
    void Freeze() { ::kill(pid_t(process_.processId()), SIGSTOP); }
    void Continue() { ::kill(pid_t(process_.processId()), SIGCONT); }

private:
    // Starts the office on the new profile until it has set itself up and
    // ends again (on its own or with its restart request).
    std::string MakeProfile()
    {
        QProcess first;
        first.setProgram(process_.program());
        QStringList arguments = Arguments();
        arguments.removeLast(); // no --accept: nothing connects to it
        arguments << QStringLiteral("--terminate_after_init");
        first.setArguments(arguments);
        first.setStandardInputFile(QProcess::nullDevice());
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        vexa::test::EndWithThisProcess(first);
        first.start();
        if (!first.waitForStarted(60000))
            return "LibreOffice Calc (soffice.bin) does not start: " + first.errorString().toStdString() +
                   " (scripts/install-deps.sh installs it)";
        if (!first.waitForFinished(120000)) {
            first.kill();
            first.waitForFinished(10000);
            return "LibreOffice Calc does not set up its profile within 120 s";
        }
        return std::string();
    }

    // The result of `calls` to the office being started; an office that
    // leaves them unanswered for StuckMs (one started again on a profile a
    // killed office used, now and then) is ended, which ends the calls too.
    bool AnswersInTime(const std::function<bool()>& calls)
    {
        std::mutex guard;
        std::condition_variable wake;
        bool done = false;
        const pid_t pid = pid_t(process_.processId());
        std::thread watch([&] {
            std::unique_lock lock(guard);
            if (!wake.wait_for(lock, std::chrono::milliseconds(StuckMs), [&] { return done; })) {
                stuck_ = true;
                ::kill(pid, SIGKILL);
            }
        });
        const auto finish = [&] {
            {
                std::lock_guard lock(guard);
                done = true;
            }
            wake.notify_one();
            watch.join();
        };
        try {
            const bool answered = calls();
            finish();
            return answered && !stuck_;
        } catch (...) {
            finish();
            throw;
        }
    }

    // The office answers a whole load and close (a first start may still
    // drop its first connections); otherwise the connection is dropped.
    bool WarmedUp()
    {
        try {
            inspector_->SetHidden(true);
            inspector_->OpenWorkbook(folder_.File("warm-up.xlsx"));
            inspector_->CloseWorkbook();
            return true;
        } catch (const std::exception&) {
            inspector_->Disconnect();
            return false;
        }
    }

    QStringList Arguments() const
    {
        return QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                           QStringLiteral("--nodefault")}
               + ProfileArguments()
               + QStringList{QStringLiteral("--accept=")
                             + QString::fromStdString(vexa::spreadsheet::AcceptString(pipe_))};
    }

    TempDir profile_;
    TempDir folder_;
    std::string pipe_;
    QProcess process_;
    std::unique_ptr<vexa::spreadsheet::TCalcSession> inspector_;
    bool profileMade_ = false;
    // The office being started did not answer and was ended.
    std::atomic<bool> stuck_ {false};
    static constexpr int StuckMs = 30000;
};
