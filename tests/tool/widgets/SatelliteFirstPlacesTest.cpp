// The first places of the channel editor, the navigator and the multimeter at
// a first start of the tool, under each default font a desktop may have: on
// the screen and off the main window's menu bar and tool bar (the satellites
// stay above the main window and would take the clicks meant for the menus).
// Runs on the offscreen platform's screen and once more on a small screen
// (tests/tool/CMakeLists.txt), whose size VEXA_TEST_SCREEN_SIZE names.

#include "FontRows.h"
#include "TestScreenSize.h"
#include "ToolTestEnvironment.h"

#include "editors/ChannelDlg.h"
#include "editors/NavigatorForm.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/measuring/Multimeter.h"

#include <QAction>
#include <QFontInfo>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

const QString MissingPort = QStringLiteral("/nonexistent/ttyVEXA%1").arg(QCoreApplication::applicationPid());

QString Describe(const QWidget* window, const QRect& place)
{
    return QStringLiteral("%1 at %2,%3 %4x%5 in %6")
        .arg(window->objectName())
        .arg(place.left())
        .arg(place.top())
        .arg(place.width())
        .arg(place.height())
        .arg(QFontInfo(window->font()).family());
}

} // namespace

class SatelliteFirstPlacesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(PrimaryScreenSize(), ExpectedScreenSize());
    }

    void init()
    {
        PrepareOfflineFirstStart(MissingPort);
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void satellitesOpenOnTheScreenOffTheMenus_data() { AddDefaultFontRows(); }
    void satellitesOpenOnTheScreenOffTheMenus()
    {
        const RowFont font;
        TProgramBody program{TStartOptions{}};
        program.Start();
        TMainWindow* window = program.MainWindow();
        QVERIFY(window->ToolBar()->isVisible());
        const QRect frame = window->frameGeometry();
        const int menusBottom = window->ToolBar()->mapToGlobal(QPoint(0, window->ToolBar()->height())).y();
        QVERIFY(menusBottom > window->menuBar()->mapToGlobal(QPoint(0, 0)).y());
        const QRect menus(frame.topLeft(), QPoint(frame.right(), menusBottom - 1));
        const QRect screen = window->screen()->availableGeometry();
        for (const char* command : {"miChanDlg", "miNavigator", "miMultimeter"})
            window->findChild<QAction*>(QString::fromLatin1(command))->trigger();
        const QList<QWidget*> satellites{window->ChannelDlg(), window->Navigator(), window->MeasureForm()};
        for (QWidget* satellite : satellites) {
            QVERIFY2(satellite->isVisible(), qPrintable(satellite->objectName()));
            const QRect place = satellite->frameGeometry();
            QVERIFY2(!place.intersects(menus), qPrintable(Describe(satellite, place)));
            QVERIFY2(screen.contains(place), qPrintable(Describe(satellite, place)));
        }
        program.Finish();
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(SatelliteFirstPlacesTest)

#include "SatelliteFirstPlacesTest.moc"
