#include "simulator/ProgramBody.h"

#include "desktop/FileHelpers.h"
#include "desktop/FramePlacement.h"
#include "desktop/PendingRequests.h"
#include "desktop/QtUserInteraction.h"
#include "desktop/SettingsStore.h"
#include "desktop/SplashForm.h"
#include "desktop/VersionInfo.h"
#include "desktop/VersionLine.h"
#include "link/AppCodeSettings.h"
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/Exceptions.h"
#include "model/FileNamedFailure.h"
#include "model/MappedFile.h"
#include "model/TempPaths.h"
#include "model/UserInteraction.h"
#include "model/Version.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/PeerSend.h"
#include "platform/peerlink/SimulatorIpc.h"
#include "simulator/CanBinding.h"
#include "simulator/DebugLog.h"
#include "simulator/MainWindow.h"
#include "simulator/SimWindowPlacement.h"
#include "simulator/SingleInstance.h"
#include "simulator/ThreadCAN.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace vexa::sim {

bool CanThreadReleaseLate(qint64 elapsedMs) { return elapsedMs > LateThreadMs; }

TSimProgram::TSimProgram(QStringList arguments) : arguments_(std::move(arguments)) {}

TSimProgram::~TSimProgram()
{
    if (mainWindow_)
        Finish();
}

bool TSimProgram::Start()
{
    CanActive = true;
    ending_ = false;
    QCoreApplication::setApplicationName(QString::fromLatin1(SimulatorApplicationName));
    // The message boxes' captions name this program.
    SetApplicationTitle(SimulatorTitle);

    QString folder;
    try {
        folder = QString::fromStdString(PrivateTempFolder());
    } catch (const EVEXAExcept& failure) {
        CurrentUserInteraction().ShowMessageBox(failure.Message(), mkError, mbOK, failure.HelpContext(), 2);
        return false;
    }

    instance_ = std::make_unique<TSingleInstance>();
    if (!instance_->TryLock(folder) && !StartBesideRunningSimulator(folder)) {
        CanActive = false;
        return false;
    }
    // Files that other starts hand over wait until this start is done: the
    // file of its own command line opens first.
    const TBusyScope starting;

    {
        const TVersionInfo versionInfo;
        ProgramVersion = versionInfo.ProgramVersionFromFile();
        ProgramBuild = versionInfo.ProgramBuildFromFile();
    }

    SetSettingsProgram(QString::fromLatin1(SimulatorSettingsProgram));
    ReadCanSettings(SettingsStore());

    OpenDebugLog(folder);
    for (const QString& line :
         DebugLogStartLines(QString::fromStdString(ProgramVersion.GetText()), ProgramBuild,
                            QDateTime::currentDateTime(), SystemDescription(), CanDriverDescription(CanPluginName)))
        WriteDebugText(line);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const TSimWindowPlacement placement = ReadSimWindowPlacement(SettingsStore());

    // The same known application codes as the development tool's, read the
    // same way; a file that cannot be read costs its codes, not the start of
    // the program.
    KnownAppCodes.Clear();
    try {
        if (const std::string notice = LoadKnownAppCodes(); !notice.empty())
            CurrentUserInteraction().ShowMessageBox(notice, mkWarning, mbOK, 0, 2);
    } catch (const EVEXAExcept& failure) {
        CurrentUserInteraction().ShowMessageBox(failure.Message(), mkError, mbOK, failure.HelpContext(), 2);
    }

    TSplashForm* splash = nullptr;
    if (!SplashDontShow(SettingsStore())) {
        splash = new TSplashForm(QString::fromLatin1(SimulatorTitle), VersionLine(), SettingsStore());
        if (screen)
            splash->move(screen->geometry().center() - QPoint(splash->width() / 2, splash->height() / 2));
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    WriteDebugLine(QStringLiteral("MainWin Creating"));
    mainWindow_ = std::make_unique<TMainWindow>();
    WriteDebugLine(QStringLiteral("MainWin Done"));
    // Once the window has closed, this program only ends (which may take
    // seconds, an office it started ending with it): a new start runs.
    QObject::connect(mainWindow_.get(), &TMainWindow::Closed, mainWindow_.get(),
                     [instance = instance_.get()] { instance->Unlock(); });
    mainWindow_->AdoptSplash(splash);

    // Top and left place the window's frame, on whichever screen holds it.
    mainWindow_->resize(placement.width, placement.height);
    FramePlace(mainWindow_.get()).Restore(QPoint(placement.left, placement.top));
    if (placement.windowState == 2)
        mainWindow_->showMaximized();
    else if (placement.windowState == 1)
        mainWindow_->showMinimized();
    else {
        mainWindow_->show();
    }

    // A settings file that could not be read is named once the window shows.
    if (const QString problem = SettingsStoreProblem(); !problem.isEmpty())
        CurrentUserInteraction().ShowMessageBox(problem.toStdString(), mkWarning, mbOK, 0, 2);

    AppCodeTable.FillFromCodes(KnownAppCodes, MakeCodeTransform);
    OpenCommandLineFile();
    ReleaseCanThread();
    return true;
}

QString TSimProgram::CommandLineFile() const { return arguments_.join(QLatin1Char(' ')); }

bool TSimProgram::StartBesideRunningSimulator(const QString& folder)
{
    const QString file = CommandLineFile();
    const int waitMs = file.isEmpty() ? ClosingSimulatorWaitMs : HandOverWaitMs;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // A simulator that listens gets the file once: its answer is waited
        // for as long as the wait lasts, so the file is never sent twice.
        bool answerLate = false;
        if (!file.isEmpty()) {
            const qint64 left = std::max<qint64>(waitMs - waited.elapsed(), PeerReplyTimeoutMs);
            const TPeerSendResult sent = HandFileToRunningSimulator(int(left));
            if (sent == TPeerSendResult::Handled) {
                handedOver_ = true;
                return false;
            }
            answerLate = sent == TPeerSendResult::TimedOut;
        }
        // A simulator whose window has closed, or that has gone, has given
        // the single start up: then this start is the one that runs.
        if (instance_->TryLock(folder))
            return true;
        if (answerLate || waited.elapsed() >= waitMs)
            break;
        QThread::msleep(HandOverRetryMs);
    }
    const std::string refusal =
        file.isEmpty() ? std::string(MultipleInstancesMessage)
                       : TextNamingFile(MultipleInstancesMessage, AbsoluteFileName(file).toStdString());
    CurrentUserInteraction().ShowMessageBox(refusal, mkError, mbOK, 0, 2);
    return false;
}

TPeerSendResult TSimProgram::HandFileToRunningSimulator(int timeoutMs) const
{
    const qint64 running = instance_->HolderId();
    const QString folder = DefaultPeerFolder();
    // A lock file still being written names nobody yet.
    if (running <= 0 || !PreparePeerFolder(folder).isEmpty())
        return TPeerSendResult::NoPeer;
    const QString socket = QDir(folder).filePath(PeerSocketName(QString::fromLatin1(SimulatorPeerRole), uint32_t(running)));
    const TPeerFrame frame = TPeerFrame::CopyData(uint32_t(QCoreApplication::applicationPid()), FileOpenDataKind,
                                                  AbsoluteFileName(CommandLineFile()).toUtf8());
    return SendPeerFrame(socket, frame, timeoutMs);
}

void TSimProgram::OpenCommandLineFile()
{
    if (arguments_.isEmpty())
        return;
    mainWindow_->OpenNamedFile(AbsoluteFileName(CommandLineFile()));
}

void TSimProgram::ReleaseCanThread()
{
    if (!CanActive) {
        WriteDebugLine(QStringLiteral("CANthread NOT resumed"));
        return;
    }
    QElapsedTimer release;
    release.start();
    WriteDebugLine(QStringLiteral("CANthread Resuming"));
    mainWindow_->StartCanThread();
    WriteDebugLine(QStringLiteral("CANthread Done"));
    if (CanThreadReleaseLate(release.elapsed())) {
        mainWindow_->CanThread()->Terminate();
        CurrentUserInteraction().ShowMessageBox(LateThreadWarning, mkWarning, mbOK, 0, 2);
        ending_ = true;
    }
}

int TSimProgram::RunEventLoop()
{
    WriteDebugLine(QStringLiteral("Application Run"));
    WriteDebugText(QStringLiteral("----"));
    if (ending_)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    const int result = QApplication::exec();
    WriteDebugLine(QStringLiteral("Application Ending"));
    return result;
}

void TSimProgram::Finish()
{
    mainWindow_.reset();
    CanBus().Close();
    CloseSettingsStore();
    KnownAppCodes.Clear();
    CloseDebugLog();
    instance_.reset();
}

int RunSimulator(const QStringList& arguments)
{
    InstallQtUserInteraction();
    TSimProgram program(arguments);
    if (!program.Start())
        return program.HandedOver() ? 0 : 1;
    const int result = program.RunEventLoop();
    program.Finish();
    return result;
}

} // namespace vexa::sim
