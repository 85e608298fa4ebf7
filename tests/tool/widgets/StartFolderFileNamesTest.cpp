// File names given relative to the folder the tool was started in (a command
// line, a Save As from the start folder) are kept absolute: the next start,
// from another folder, opens them from the recent files, and the folder of
// documents still names the start folder.

#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/documents/DocumentController.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::test;

namespace {

const QString MissingPort = QStringLiteral("/nonexistent/ttyVEXA-start%1").arg(QCoreApplication::applicationPid());

TStartOptions Options(const QStringList& arguments = {})
{
    TStartOptions options;
    options.arguments = arguments;
    return options;
}

void SaveCrane(const QString& path)
{
    TApplInfo appl;
    appl.AddModule(TModuleId(mtHVQ << 8));
    appl.SetDescription("Crane");
    appl.SaveToFile(path.toStdString());
}

// The program started (again) in the folder; none when the folder cannot be entered.
std::unique_ptr<TProgramBody> StartIn(const QString& folder)
{
    if (!QDir::setCurrent(folder))
        return nullptr;
    auto program = std::make_unique<TProgramBody>(Options());
    program->Start();
    return program;
}

// Everything but the port message of an offline start, one box a line.
QString BoxesBesideThePortMessage(const ScriptedInteraction& interaction)
{
    QStringList texts;
    for (const ShownMessage& box : interaction.shown)
        if (!box.text.starts_with("Port is missing"))
            texts << QString::fromStdString(box.text);
    return texts.join(QLatin1Char('\n'));
}

} // namespace

class StartFolderFileNamesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart(MissingPort);
        SettingsStore().setValue("Splash/DontShow", true);
        interaction_ = InstallScriptedInteraction();
        previous_ = QDir::currentPath();
    }

    void cleanup()
    {
        QDir::setCurrent(previous_);
        RemoveScriptedInteraction(interaction_);
    }

    // The program itself, started in one folder with a relative name; then,
    // started in another folder, its recent file opens.
    void aRelativeCommandLineOpensFromTheHistoryInAnotherFolder()
    {
        QTemporaryDir start;
        QTemporaryDir other;
        const QString crane = QDir(start.path()).filePath(QStringLiteral("crane.idt"));
        SaveCrane(crane);
        SettingsStore().sync();
        CloseSettingsStore();

        // "/send" ends by itself: offline, nothing is sent (status 1).
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(start.path());
        program.start(QStringLiteral(VEXADEV_PROGRAM), {QStringLiteral("/send"), QStringLiteral("./crane.idt")});
        const bool ended = program.waitForFinished(60000);
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
        }
        QVERIFY2(ended, "the program waits on a box");
        QCOMPARE(program.exitCode(), 1);
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(!errors.contains(QStringLiteral("Cannot find file")), qPrintable(errors));
        QCOMPARE(SettingsOnDisk()->value("HistoryList/File0").toString(), crane);

        const std::unique_ptr<TProgramBody> next = StartIn(other.path());
        QVERIFY(next);
        TMainWindow* window = next->MainWindow();
        QCOMPARE(window->History().value(0), crane);
        window->miHistoryClick(0);
        QCOMPARE(BoxesBesideThePortMessage(*interaction_), QString());
        QCOMPARE(window->DocumentKind(), 2);
        QCOMPARE(window->windowTitle(), QStringLiteral("VEXAdevelop - ") + crane);
        QCOMPARE(window->ApplInfo().Description, std::string("Crane"));
        next->Finish();
    }

    // Save As from the start folder, with the name as the dialog gives it
    // relative to there: the name and the folder of documents are absolute.
    void aSaveAsFromTheStartFolderOpensFromTheHistoryInAnotherFolder()
    {
        QTemporaryDir start;
        QTemporaryDir other;
        const QString crane = QDir(start.path()).filePath(QStringLiteral("crane.idt"));
        const QString saved = QDir(start.path()).filePath(QStringLiteral("Neu.idt"));
        SaveCrane(crane);
        QVERIFY(QDir::setCurrent(start.path()));
        {
            TProgramBody program(Options({QStringLiteral("crane.idt")}));
            program.Start();
            TMainWindow* window = program.MainWindow();
            QCOMPARE(window->windowTitle(), QStringLiteral("VEXAdevelop - ") + crane);
            window->Documents().Hooks.chooseFileToSave = [](TSaveDialogState&) -> std::optional<std::string> {
                return "./Neu.idt";
            };
            window->miSaveAsClick();
            QCOMPARE(window->windowTitle(), QStringLiteral("VEXAdevelop - ") + saved);
            QCOMPARE(window->History(), QStringList{crane});
            program.Finish();
        }
        const auto settings = SettingsOnDisk();
        QCOMPARE(settings->value("Paths/FilePath").toString(), start.path() + QLatin1Char('/'));
        QCOMPARE(settings->value("HistoryList/File0").toString(), saved);
        QCOMPARE(settings->value("HistoryList/File1").toString(), crane);

        const std::unique_ptr<TProgramBody> next = StartIn(other.path());
        QVERIFY(next);
        TMainWindow* window = next->MainWindow();
        std::vector<std::string> openFolders;
        window->Documents().Hooks.chooseFileToOpen = [&](const std::string& folder) -> std::optional<std::string> {
            openFolders.push_back(folder);
            return std::nullopt;
        };
        window->miOpenClick();
        QCOMPARE(openFolders, std::vector<std::string>{(start.path() + QLatin1Char('/')).toStdString()});
        for (const QString& expected : {saved, crane}) {
            const int entry = int(window->History().indexOf(expected));
            QVERIFY2(entry >= 0, qPrintable(window->History().join(QLatin1Char(' '))));
            window->miHistoryClick(entry);
            QCOMPARE(window->windowTitle(), QStringLiteral("VEXAdevelop - ") + expected);
        }
        QCOMPARE(BoxesBesideThePortMessage(*interaction_), QString());
        // Each file once.
        QCOMPARE(window->History(), QStringList{saved});
        next->Finish();
    }

    // A first start keeps its folder as the folders of documents and of update
    // files: started again from another folder, "Update omKT..." opens there.
    void aFirstStartKeepsItsFolderForTheUpdateFiles()
    {
        QTemporaryDir start;
        QTemporaryDir other;
        QVERIFY(QDir::setCurrent(start.path()));
        {
            TProgramBody program(Options());
            program.Start();
            program.Finish();
        }
        const QString folder = start.path() + QLatin1Char('/');
        const auto settings = SettingsOnDisk();
        QCOMPARE(settings->value("Paths/omKTFilePath").toString(), folder);
        QCOMPARE(settings->value("Paths/FilePath").toString(), folder);

        const std::unique_ptr<TProgramBody> next = StartIn(other.path());
        QVERIFY(next);
        TMainWindow* window = next->MainWindow();
        QString shownFolder;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shownFolder = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        poll.start(20);
        window->miUpdateomKTClick();
        poll.stop();
        QCOMPARE(shownFolder, start.path());
        next->Finish();
        QCOMPARE(SettingsOnDisk()->value("Paths/omKTFilePath").toString(), folder);
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
    QString previous_;
};

VEXA_TOOL_TEST_MAIN(StartFolderFileNamesTest)

#include "StartFolderFileNamesTest.moc"
