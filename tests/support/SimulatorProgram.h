#pragma once
// The simulator program (vexasim) as a test or a benchmark runs it: as a user
// of its own would, with its settings, cache and runtime folders in a home of
// the run's own, offscreen, without the splash, on the virtual bus that its
// settings name.

#include "EndsWithTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

namespace vexa::test {

class TSimulatorProgram {
public:
    explicit TSimulatorProgram(const QString& program) : program_(program) {}
    ~TSimulatorProgram() { Stop(); }
    TSimulatorProgram(const TSimulatorProgram&) = delete;
    TSimulatorProgram& operator=(const TSimulatorProgram&) = delete;

    // A file of the program's home (its settings are "VEXA/VEXAsimulate.conf").
    QString HomeFile(const QString& name) const { return QDir(home_.path()).filePath(name); }

    // Starts the program with the arguments on the bus at busUrl; the
    // environment's further entries are added to the home's. False when it
    // did not start.
    bool Start(const QString& busUrl, const QStringList& arguments, const QProcessEnvironment& more = {},
               QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
    {
        {
            QSettings settings(HomeFile(QStringLiteral("VEXA/VEXAsimulate.conf")), QSettings::IniFormat);
            settings.setValue(QStringLiteral("CAN/Plugin"), QStringLiteral("virtualcan"));
            settings.setValue(QStringLiteral("CAN/Interface"), busUrl);
            settings.setValue(QStringLiteral("Splash/DontShow"), true);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QString::fromLatin1(name), home_.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(more);
        process_.setProcessEnvironment(environment);
        EndWithThisProcess(process_);
        process_.setProcessChannelMode(keepErrorOutput_ ? QProcess::SeparateChannels : channels);
        if (keepErrorOutput_)
            process_.setStandardErrorFile(ErrorOutputFile());
        process_.start(program_, arguments);
        return process_.waitForStarted(30000);
    }

    // What the program writes to its standard error goes to a file of its
    // home from the next Start on, rather than to this process's (whatever
    // the channels Start is given).
    void KeepErrorOutput() { keepErrorOutput_ = true; }
    // How much it has written there so far.
    qint64 ErrorOutputBytes() const { return QFileInfo(ErrorOutputFile()).size(); }

    // Whether the program's debug log says that it runs within `ms`; false
    // at once when it ends first. This thread's events are taken meanwhile.
    bool AwaitRun(int ms = 60000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!DebugLog().contains(QStringLiteral("Application Run"))) {
            if (process_.state() == QProcess::NotRunning || std::chrono::steady_clock::now() >= deadline)
                return false;
            QCoreApplication::processEvents();
            process_.waitForFinished(50);
        }
        return true;
    }

    // Ends the program, killed when it does not end within five seconds.
    void Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Whether the program ends within `ms`.
    bool EndsWithin(int ms) { return process_.waitForFinished(ms); }

    bool Running() const { return process_.state() == QProcess::Running; }
    qint64 Pid() const { return process_.processId(); }

    // The program's debug log so far; empty while there is none.
    QString DebugLog() const
    {
        QFile file(HomeFile(QStringLiteral("VEXA/VEXAsim.debug.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QString ErrorOutputFile() const { return HomeFile(QStringLiteral("error-output.txt")); }

    QString program_;
    bool keepErrorOutput_ = false;
    QTemporaryDir home_;
    QProcess process_;
};

} // namespace vexa::test
