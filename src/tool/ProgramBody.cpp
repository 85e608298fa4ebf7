#include "tool/ProgramBody.h"

#include "desktop/QtUserInteraction.h"
#include "desktop/RedoKey.h"
#include "desktop/VersionInfo.h"
#include "link/AppCodeSettings.h"
#include "link/ComInterface.h"
#include "link/SerialLinkPort.h"
#include "linkui/CommInfoDlg.h"
#include "model/AppCodeEntry.h"
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/CodeTransform.h"
#include "model/Exceptions.h"
#include "model/UserInteraction.h"
#include "model/Version.h"
#include "tool/documents/BackupFile.h"
#include "tool/documents/DocumentController.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/MainWindowSettings.h"
#include "tool/PortMessage.h"
#include "tool/ProgramIcon.h"
#include "desktop/VersionLine.h"
#include "tool/ProgramTitle.h"
#include "link/ScrambleKeySettings.h"
#include "desktop/SettingsStore.h"
#include "desktop/SplashForm.h"
#include "model/NameDisplay.h"
#include "tool/SatelliteWindows.h"
#include "tool/ToolProperties.h"
#include "tool/UserIdentitySettings.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>

#include <cstdio>
#include <utility>

namespace vexa {

namespace {

TScreenSize PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? TScreenSize{screen->size().width(), screen->size().height()} : TScreenSize{1024, 768};
}

TScreenSize DesktopSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {1024, 768};
    const QRect desktop = screen->virtualGeometry();
    return {desktop.right() + 1, desktop.bottom() + 1};
}

void ShowFailure(const Exception& failure)
{
    CurrentUserInteraction().ShowMessageBox(failure.Message(), mkError, mbOK, failure.HelpContext(), 2);
}

std::vector<std::string> ToStdStrings(const QStringList& list)
{
    std::vector<std::string> strings;
    strings.reserve(static_cast<size_t>(list.size()));
    for (const QString& item : list)
        strings.push_back(item.toStdString());
    return strings;
}

} // namespace

TProgramBody::TProgramBody(TStartOptions options) : options_(std::move(options)) {}

TProgramBody::~TProgramBody()
{
    if (mainWindow_)
        Finish();
    RestoreCursor();
    if (console_)
        InstallQtUserInteraction();
}

void TProgramBody::Start()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busyCursor_ = true;

    {
        const TVersionInfo versionInfo;
        ProgramVersion = versionInfo.ProgramVersionFromFile();
        ProgramBuild = versionInfo.ProgramBuildFromFile();
    }

    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    // The title ("VEXAdevelop") is the model's application title, which the
    // message boxes take as their caption. It is not given to Qt as the display
    // name, which the platform would add to every window title a second time.
    // Every window shows the program's icon.
    QApplication::setWindowIcon(ProgramIcon());
    TakeCtrlYAsRedo();

    // The store opens on first use; the placement is read from it now so the
    // splash can be centred over the window to come.
    const TWindowPlacement placement = ReadWindowPlacement(PrimaryScreenSize(), DesktopSize());

    KnownAppCodes.Clear();
    CommandLineSend = false;
    ending_ = false;
    exitCode_ = 0;
    // A "/send" on a platform without a screen never waits on a box that
    // nobody can see: every message of the run goes to standard error.
    if (ParseCommandLine(ToStdStrings(options_.arguments)).action == TCommandLineAction::SendFile
        && NobodyCanAnswerBoxes() && dynamic_cast<QtUserInteraction*>(&CurrentUserInteraction())) {
        console_ = std::make_unique<ConsoleUserInteraction>();
        InstallUserInteraction(console_.get());
    }

    // The link reads "Communication" and opens its port at once; a busy or
    // missing port leaves the program offline, and is reported once the main
    // window can carry the box.
    std::unique_ptr<TLinkPort> port =
        options_.makeLinkPort ? options_.makeLinkPort() : std::make_unique<TSerialLinkPort>();
    link_ = std::make_unique<TComInterface>(std::move(port), SettingsStore(), true);

    ApplyUserIdentitySettings(SettingsStore());
    ApplyScrambleKeySettings(SettingsStore());
    ReadKnownAppCodes();

    if (!SplashDontShow(SettingsStore()))
        CreateSplash();
    if (splash_) {
        const TScreenPoint corner = SplashTopLeft(placement, DesktopSize(), {splash_->width(), splash_->height()});
        splash_->move(corner.left, corner.top);
        splash_->show();
        splash_->repaint();
    }

    CreateCommInfoDlg();

    // The folder of documents is known before the window's file commands take it.
    ToolPaths = ReadToolPaths();
    CreateMainWindow();
    mainWindow_->ApplyPlacement(placement);
    mainWindow_->show();
    mainWindow_->repaint();
    mainWindow_->AdoptSplash(splash_);
    splash_ = nullptr;
    ShowPortMessage();
    // A settings file that could not be read is named once the window shows.
    if (const QString problem = SettingsStoreProblem(); !problem.isEmpty())
        CurrentUserInteraction().ShowMessageBox(problem.toStdString(), mkWarning, mbOK, 0, 2);

    FillLinkCodeTable();
    ToolProperties = ReadToolProperties();
    // The names shown follow "TextMode" from the start.
    NameDisplay = static_cast<uint8_t>(ToolProperties.textMode);

    mainWindow_->CreateSatelliteForms(ToolProperties.vxHints);
    // The satellites were made before "AlwaysOnTop" was read: they follow it now.
    SetSatellitesOnTop(ToolProperties.alwaysOnTop);
    // Nor does it ask for an application code: an unknown code fails the open.
    if (console_)
        InstallAppCodeEntry(nullptr);

    try {
        RunCommandLine();
        OfferBackupFile();
    } catch (const Exception& failure) {
        ShowFailure(failure);
    } catch (const std::exception&) {
        ApplicationException(std::current_exception());
    }
    // A "/send" that did not end OK says so to whoever started the program.
    if (ending_ && exitCode_ != 0) {
        std::fprintf(stderr, "%s\n", NotSentNotice(ParseCommandLine(ToStdStrings(options_.arguments))));
    }

    mainWindow_->activateWindow();
    mainWindow_->setFocus();
    RestoreCursor();
    mainWindow_->OnlineChanged(LinkOnline);
}

int TProgramBody::RunEventLoop()
{
    if (ending_)
        return exitCode_;
    return QApplication::exec();
}

void TProgramBody::Finish()
{
    // The window stops the trace panel's counting and detaches it from the
    // link; the panel goes after it.
    mainWindow_.reset();
    commInfo_.reset();
    KnownAppCodes.Clear();
    CloseSettingsStore();
}

void TProgramBody::ReadKnownAppCodes()
{
    // A file that cannot be read costs its codes, not the start of the
    // program; lines that cannot be read, entries that cannot be deciphered
    // (each costs only its own code) and a file others could read are named
    // once.
    try {
        if (const std::string notice = LoadKnownAppCodes(); !notice.empty()) {
            RestoreCursor();
            CurrentUserInteraction().ShowMessageBox(notice, mkWarning, mbOK, 0, 2);
        }
    } catch (const EVEXAExcept& failure) {
        RestoreCursor();
        ShowFailure(failure);
    }
}

void TProgramBody::CreateSplash()
{
    // Without "AlwaysOnTop" the tool's windows never stay above the others.
    splash_ = new TSplashForm(QString::fromLatin1(ApplicationTitle), VersionLine(), SettingsStore(),
                              ReadToolProperties().alwaysOnTop);
}

void TProgramBody::CreateCommInfoDlg()
{
    // Hidden (no height) until the user slides it in from the status bar.
    commInfo_ = std::make_unique<TCommInfoDlg>();
    commInfo_->setObjectName(QStringLiteral("CommInfoDlg"));
    commInfo_->SetLink(link_.get());
}

void TProgramBody::CreateMainWindow()
{
    mainWindow_ = std::make_unique<TMainWindow>(std::move(link_), commInfo_.get());
}

void TProgramBody::ShowPortMessage()
{
    const TComInterface* link = mainWindow_->Link();
    if (!link || link->StartOpenResult() == TPortOpenResult::Opened)
        return;
    const QString text = PortMessageText(link->GetComPort(), link->StartOpenResult(), link->StartOpenFailure(),
                                         SettingsFileName());
    CurrentUserInteraction().ShowMessageBox(text.toStdString(), mkError, mbOK, 0, 2);
}

void TProgramBody::FillLinkCodeTable()
{
    // Codes too long for a transform stay in KnownAppCodes (and so in
    // "AppCodes.ini" when it is saved again); the table passes over them.
    AppCodeTable.FillFromCodes(KnownAppCodes, MakeCodeTransform);
}

void TProgramBody::RunCommandLine()
{
    const TCommandLineRequest request = ParseCommandLine(ToStdStrings(options_.arguments));
    const QString fileName = QString::fromStdString(request.fileName);
    switch (request.action) {
    case TCommandLineAction::None:
        return;
    case TCommandLineAction::OpenFile:
        mainWindow_->OpenFile(fileName);
        return;
    case TCommandLineAction::SendFile:
        CommandLineSend = true;
        // Whether or not opening (and sending) works, the program ends
        // afterwards; its exit status says whether the send ended OK.
        ending_ = true;
        exitCode_ = 1;
        mainWindow_->OpenFile(fileName);
        // An update file was transferred by opening it; any other file is sent.
        if (IsUpdateFileName(request.fileName) ? mainWindow_->UpdateSucceeded() : mainWindow_->miSendClick())
            exitCode_ = 0;
        QCoreApplication::processEvents();
        return;
    }
}

void TProgramBody::OfferBackupFile()
{
    // While a "/send" command line ends the program the offer counts as cancelled.
    if (ending_ || !BackupFileExists())
        return;
    RestoreCursor();
    const int answer =
        CurrentUserInteraction().ShowMessageBox(BackupOfferText, mkConfirmation, mbYes | mbNo, 0, 2);
    // The backup is opened as a new, changed application: saving it asks for a
    // name, so the user's work never goes into the private file that a normal
    // exit deletes.
    if (answer == mrYes)
        mainWindow_->Documents().OpenFileAsNew(BackupFilePath().toStdString());
}

void TProgramBody::RestoreCursor()
{
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
}

int RunDevelopTool(const QStringList& arguments)
{
    InstallQtUserInteraction();
    TStartOptions options;
    options.arguments = arguments;
    TProgramBody program(std::move(options));
    program.Start();
    const int result = program.RunEventLoop();
    program.Finish();
    return result;
}

} // namespace vexa
