// F1 and the help button open the manual that the build printed beside the
// program, through the desktop's handler of files (a recorder here).

#include "ToolTestEnvironment.h"

#include "desktop/HelpFile.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// Stands in for the desktop's PDF reader: records what it is asked to open.
class OpenRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class HelpCommandTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder_, "open");
    }
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        recorder_.urls.clear();
        RemoveScriptedInteraction(interaction_);
    }

    void f1OpensTheManualBesideTheProgram()
    {
        const QString manual = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("vexadev.pdf"));
        QVERIFY2(QFileInfo(manual).isFile(), qPrintable(manual + QStringLiteral(" was not built")));
        QVERIFY(QFileInfo(manual).size() > 10000);

        TMainWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(recorder_.urls, QList<QUrl>{QUrl::fromLocalFile(manual)});

        window.findChild<QAction*>(QStringLiteral("sbHelp"))->trigger();
        window.findChild<QAction*>(QStringLiteral("miContents"))->trigger();
        QCOMPARE(recorder_.urls.size(), 3);
        QCOMPARE(recorder_.urls[1], QUrl::fromLocalFile(manual));
        QCOMPARE(recorder_.urls[2], QUrl::fromLocalFile(manual));
        // Nothing to report: the manual was there and something opened it.
        QCOMPARE(interaction_->shown.size(), size_t(0));
    }

    // Without any program that shows PDF files (the offscreen platform has no
    // desktop services) the manual is there but cannot open: F1 says so.
    void noReaderIsReported()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        TMainWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].kind, mkError);
        const QString text = QString::fromStdString(interaction_->shown[0].text);
        QVERIFY2(text.contains(QStringLiteral("no program to show PDF files")), qPrintable(text));
        QVERIFY(text.contains(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("vexadev.pdf"))));
        QVERIFY(recorder_.urls.isEmpty());
    }

private:
    OpenRecorder recorder_;
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(HelpCommandTest)
#include "HelpCommandTest.moc"
