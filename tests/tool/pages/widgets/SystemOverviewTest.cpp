// The system overview: its rows, their parts and values, the module they point
// at, and the main window's page that follows the document.

#include "FontRows.h"
#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"
#include "tool/documents/BackupFile.h"
#include "tool/documents/DocumentController.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/pages/ModulePanel.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/OverviewLayout.h"
#include "tool/pages/PopupModuleId.h"
#include "tool/ProgramBody.h"
#include "tool/pages/SystemOverview.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace vexa;
using namespace vexa::test;

namespace {

// Module ids keep the type in the high byte and the module number in the low byte. The expected
// name "Module 513" for GjaA1 shows that GjaA1 is 513, which is type 2 with number 1.
constexpr TModuleId HvqMaster = mtHVQ << 8;
constexpr TModuleId GjaA1 = (mtGJA << 8) | 1;
constexpr TModuleId GjeA2 = (mtGJE << 8) | 2;

// Adds the modules in the order given and names each "Module " followed by its id in decimal. The
// tests pass them out of order, which shows that the overview sets its own row order.
QString WriteApplication(const QTemporaryDir& dir, const QString& name, std::initializer_list<TModuleId> modules)
{
    TApplInfo appl;
    for (TModuleId id : modules)
        appl.AddModule(id)->Name1 = "Module " + std::to_string(id);
    const QString path = dir.filePath(name);
    appl.SaveToFile(path.toStdString());
    return path;
}

// Reads the panels by index, so one comparison checks both which modules have rows and in what
// order.
std::vector<TModuleId> RowIds(const TSystemOverview& overview)
{
    std::vector<TModuleId> ids;
    for (int i = 0; i < overview.PanelCount(); ++i)
        ids.push_back(overview.Panel(i)->GetModuleId());
    return ids;
}

// The search by object name covers every descendant of the window; if no action has that name the
// result is null.
QAction* Action(const TMainWindow& window, const char* name)
{
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

class SystemOverviewTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before every test function. PopupModuleId is reset to -1 so that a pick
    // left over from an earlier test cannot satisfy the mouse-down checks.
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
        PopupModuleId = -1;
    }

    // Runs after every test function, so each test gets a fresh scripted interaction.
    void cleanup()
    {
        RemoveScriptedInteraction(interaction_);
    }

    void rowShowsModuleInItsLayout()
    {
        TApplInfo appl;
        TModule* module = appl.AddModule(GjaA1);
        module->Name1 = "Boom";
        module->SerialNumber = 1234;
        module->HardwareVersion.SetVersion(1, 2);
        module->SoftwareVersion.SetVersion(4, 10);
        QWidget host;
        // The row's index 2 sets its top edge: 20 + 120 * 2 = 260 inside a 120-pixel row, at x 5
        // and with the given width of 600.
        TModulePanel panel(module, 2, 600, &host);

        QCOMPARE(panel.GetModuleId(), GjaA1);
        QCOMPARE(panel.geometry(), QRect(5, 260, 600, 120));
        QCOMPARE(panel.frameShape(), QFrame::NoFrame);
        // The name joins the module's designation and Name1. Module number 1 of type GJA reads
        // "GJA-A1".
        QCOMPARE(panel.NameLabel()->text(), QStringLiteral("VEXA GJA-A1: Boom"));
        QVERIFY(panel.NameLabel()->font().bold());
        QCOMPARE(panel.NameLabel()->pos(), QPoint(200, 10));
        QCOMPARE(panel.NameLabel()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!panel.Picture()->pixmap().isNull());
        QCOMPARE(panel.Picture()->x(), 40);
        // The picture is centred vertically in the 120-pixel row, whatever its height.
        QCOMPARE(panel.Picture()->y(), (120 - panel.Picture()->height()) / 2);
        QCOMPARE(panel.Picture()->cursor().shape(), Qt::PointingHandCursor);

        int widest = 0;
        for (size_t line = 0; line < OverviewLineCount; ++line) {
            const auto l = static_cast<TOverviewLine>(line);
            QCOMPARE(panel.CaptionLabel(l)->text(), QString::fromLatin1(OverviewCaptionTexts[line]));
            QCOMPARE(panel.CaptionLabel(l)->pos(), QPoint(200, 10 + 20 * int(line + 1)));
            widest = std::max(widest, panel.CaptionLabel(l)->width());
        }
        for (size_t line = 0; line < OverviewLineCount; ++line) {
            const auto l = static_cast<TOverviewLine>(line);
            // Values start 10 pixels right of the widest caption and share their caption's y, so
            // they line up however long each caption is.
            QCOMPARE(panel.ValueLabel(l)->pos(), QPoint(200 + widest + 10, panel.CaptionLabel(l)->y()));
        }
        QCOMPARE(panel.ValueLabel(olSerialNumber)->text(), QStringLiteral("1234"));
        // The minor part of a version takes two digits: 1,2 shows "1.02" and 4,10 shows "4.10".
        QCOMPARE(panel.ValueLabel(olHardwareVersion)->text(), QStringLiteral("1.02"));
        QCOMPARE(panel.ValueLabel(olSoftwareVersion)->text(), QStringLiteral("4.10"));
        // The status line stays empty until ShowStatus is called.
        QCOMPARE(panel.ValueLabel(olStatus)->text(), QString());
    }

    void rowWithoutModuleHasNoParts()
    {
        QWidget host;
        // A null module gives a row with no labels at all and id -1.
        TModulePanel panel(nullptr, 0, 600, &host);
        QCOMPARE(panel.GetModuleId(), TModuleId(-1));
        QVERIFY(!panel.Picture());
        QVERIFY(!panel.NameLabel());
        QVERIFY(panel.findChildren<QLabel*>().isEmpty());
        TApplInfo appl;
        appl.AddModule(HvqMaster);
        // Updating, even from an application that holds a module, and showing a status are
        // accepted and leave the id at -1.
        panel.UpdateFromModule(appl);
        panel.ShowStatus(1);
        QCOMPARE(panel.GetModuleId(), TModuleId(-1));
    }

    // The test runs once for each data row that AddFontRows adds, so the label width check must
    // hold under each row.
    void valuesFollowStatusClearAndModule_data() { test::AddFontRows(); }
    void valuesFollowStatusClearAndModule()
    {
        const test::RowFont font;
        TApplInfo appl;
        TModule* module = appl.AddModule(HvqMaster);
        QWidget host;
        TModulePanel panel(module, 0, 600, &host);
        // A newly added module has serial 0 and versions 0.00.
        QCOMPARE(panel.ValueLabel(olSerialNumber)->text(), QStringLiteral("0"));
        QCOMPARE(panel.ValueLabel(olHardwareVersion)->text(), QStringLiteral("0.00"));
        QCOMPARE(panel.ValueLabel(olSoftwareVersion)->text(), QStringLiteral("0.00"));

        // Status 0 reads "Not evaluated" and leaves the other values as they were.
        panel.ShowStatus(0);
        QCOMPARE(panel.ValueLabel(olStatus)->text(), QStringLiteral("Not evaluated"));
        QCOMPARE(panel.ValueLabel(olSerialNumber)->text(), QStringLiteral("0"));

        // New versions keep the status; the label grows with its text.
        TVersion hardware;
        hardware.SetVersion(12, 34);
        // The same version object is passed for hardware and software, so both read "12.34".
        panel.ShowVersions(98765432, hardware, hardware);
        QCOMPARE(panel.ValueLabel(olSerialNumber)->text(), QStringLiteral("98765432"));
        QCOMPARE(panel.ValueLabel(olHardwareVersion)->text(), QStringLiteral("12.34"));
        QCOMPARE(panel.ValueLabel(olStatus)->text(), QStringLiteral("Not evaluated"));
        // The label must be at least as wide as its text in its own font, so the eight digits are
        // not clipped.
        QVERIFY(panel.ValueLabel(olSerialNumber)->width() >=
                panel.ValueLabel(olSerialNumber)->fontMetrics().horizontalAdvance(QStringLiteral("98765432")));

        // Clearing empties every line, the status included.
        panel.ClearValues();
        for (size_t line = 0; line < OverviewLineCount; ++line)
            QCOMPARE(panel.ValueLabel(static_cast<TOverviewLine>(line))->text(), QString());

        // The module is looked up again: a new name and serial number show.
        module->Name1 = "Crane";
        module->SerialNumber = 77;
        // After status 1 and a fresh lookup of the module, the status line reads empty. The HVQ
        // master's name has no "-A" suffix, unlike GJA-A1.
        panel.ShowStatus(1);
        panel.UpdateFromModule(appl);
        QCOMPARE(panel.NameLabel()->text(), QStringLiteral("VEXA HVQ: Crane"));
        QCOMPARE(panel.ValueLabel(olSerialNumber)->text(), QStringLiteral("77"));
        QCOMPARE(panel.ValueLabel(olStatus)->text(), QString());

        // Gone from the application: the values empty, the name stays.
        appl.RemoveModule(module);
        // The panel finds no module for its id: the values empty but the last name stays.
        panel.UpdateFromModule(appl);
        QCOMPARE(panel.NameLabel()->text(), QStringLiteral("VEXA HVQ: Crane"));
        QCOMPARE(panel.ValueLabel(olSerialNumber)->text(), QString());
    }

    // Each part is paired with one button, so between them the rows press left, right and middle.
    void mouseDownOnAnyPartPicksTheModule_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("button");
        QTest::newRow("row") << "row" << int(Qt::LeftButton);
        QTest::newRow("picture") << "picture" << int(Qt::RightButton);
        QTest::newRow("name") << "name" << int(Qt::LeftButton);
        QTest::newRow("caption") << "caption" << int(Qt::RightButton);
        QTest::newRow("value") << "value" << int(Qt::MiddleButton);
    }

    void mouseDownOnAnyPartPicksTheModule()
    {
        QFETCH(QString, part);
        QFETCH(int, button);
        TApplInfo appl;
        appl.AddModule(HvqMaster);
        appl.AddModule(GjeA2);
        TSystemOverview overview;
        overview.resize(800, 600);
        overview.RebuildOverview(appl, 700);
        overview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overview));
        TModulePanel* panel = overview.FindModulePanel(GjeA2);
        QVERIFY(panel);

        // The row itself is pressed at (10,5), clear of its labels. Sub-parts are pressed at
        // (2,2), which lies inside even a short label.
        QWidget* target = panel;
        QPoint where(10, 5);
        if (part == "picture")
            target = panel->Picture();
        else if (part == "name")
            target = panel->NameLabel();
        else if (part == "caption")
            target = panel->CaptionLabel(olStatus);
        else if (part == "value")
            target = panel->ValueLabel(olSerialNumber);
        if (target != panel)
            where = QPoint(2, 2);
        // The press alone sets the global id, whatever the button. The release that follows leaves
        // it unchanged.
        QTest::mousePress(target, Qt::MouseButton(button), Qt::NoModifier, where);
        QCOMPARE(PopupModuleId, GjeA2);
        QTest::mouseRelease(target, Qt::MouseButton(button), Qt::NoModifier, where);
        QCOMPARE(PopupModuleId, GjeA2);

        // It keeps its value until the next mouse-down.
        QTest::mouseClick(overview.FindModulePanel(HvqMaster), Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
        QCOMPARE(PopupModuleId, HvqMaster);
    }

    void leftClickOnPictureOrNameAsksForThePage()
    {
        TApplInfo appl;
        appl.AddModule(HvqMaster);
        appl.AddModule(GjaA1);
        TSystemOverview overview;
        overview.resize(800, 600);
        overview.RebuildOverview(appl, 700);
        overview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overview));
        // The spy counts ShowModulePage emissions and keeps their module-id arguments.
        QSignalSpy asked(&overview, &TSystemOverview::ShowModulePage);
        TModulePanel* panel = overview.FindModulePanel(GjaA1);

        QTest::mouseClick(panel->Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(panel->NameLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        // One left click on the picture and one on the name give two requests, each for GjaA1.
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.at(0).at(0).value<TModuleId>(), GjaA1);
        QCOMPARE(asked.at(1).at(0).value<TModuleId>(), GjaA1);

        // Right clicks, other parts and a release outside the part ask for nothing.
        QTest::mouseClick(panel->Picture(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(panel->CaptionLabel(olSerialNumber), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QTest::mouseClick(panel->ValueLabel(olSerialNumber), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mousePress(panel->Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The press is inside the picture but the release is at x -20, outside it. No request is
        // made, so the request needs the release inside the part.
        QTest::mouseRelease(panel->Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, 5));
        QCOMPARE(asked.count(), 2);
    }

    void rebuildReplacesEveryRow()
    {
        TApplInfo appl;
        TSystemOverview overview;
        // The overview's object name is "scOverview".
        QCOMPARE(overview.objectName(), QStringLiteral("scOverview"));
        overview.RebuildOverview(appl, 700);
        // An empty application gives no rows, and lookups return null.
        QCOMPARE(overview.PanelCount(), 0);
        QVERIFY(!overview.FindModulePanel(HvqMaster));

        appl.AddModule(GjeA2);
        appl.AddModule(HvqMaster);
        appl.AddModule(GjaA1);
        overview.RebuildOverview(appl, 700);
        // The modules were added as GjeA2, HvqMaster, GjaA1, yet the rows come out as HvqMaster,
        // GjaA1, GjeA2.
        QCOMPARE(RowIds(overview), (std::vector<TModuleId>{HvqMaster, GjaA1, GjeA2}));
        for (int i = 0; i < overview.PanelCount(); ++i)
            QCOMPARE(overview.Panel(i)->geometry(), QRect(5, 20 + 120 * i, 700, 120));
        // The scrolled content is as tall as its rows plus the top margin: 20 + 3 * 120 = 380.
        QCOMPARE(overview.widget()->height(), 20 + 3 * 120);
        // A QPointer becomes null once the old row is deleted.
        QPointer<TModulePanel> old = overview.FindModulePanel(GjaA1);

        appl.RemoveModule(appl.FindModule(GjaA1));
        overview.RebuildOverview(appl, 500);
        QCOMPARE(RowIds(overview), (std::vector<TModuleId>{HvqMaster, GjeA2}));
        QVERIFY(!overview.FindModulePanel(GjaA1));
        // After the rebuild the second row is at y 20 + 120 = 140, with the new width of 500.
        QCOMPARE(overview.Panel(1)->geometry(), QRect(5, 140, 500, 120));
        // The old row is still alive until deferred deletes are delivered, which shows it was
        // removed with deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
    }

    void mainWindowOverviewFollowsTheDocument()
    {
        const QString file = WriteApplication(dir_, "Three.idt", {GjaA1, HvqMaster, GjeA2});
        TMainWindow window;
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Before any file is opened, the main window already holds an empty overview inside its
        // overview page.
        TSystemOverview* overview = window.Overview();
        QVERIFY(overview);
        QVERIFY(window.OverviewPage()->isAncestorOf(overview));
        QCOMPARE(overview->PanelCount(), 0);

        window.OpenFile(file);
        // Opening the file fills the overview, in the same row order as RebuildOverview gives.
        QCOMPARE(RowIds(*overview), (std::vector<TModuleId>{HvqMaster, GjaA1, GjeA2}));
        // Each row is 50 pixels narrower than the window.
        QCOMPARE(overview->Panel(0)->width(), window.width() - 50);
        QCOMPARE(overview->Panel(1)->NameLabel()->text(), QStringLiteral("VEXA GJA-A1: Module 513"));
        // The window's lookup returns the overview's own panel.
        QCOMPARE(window.FindModulePanel(GjeA2), overview->Panel(2));

        // New empties the application: the overview is empty and in front.
        window.PageControl()->setCurrentWidget(window.GraphPage());
        Action(window, "miNew")->trigger();
        // New brings the overview page to the front, even from the graph page.
        QCOMPARE(window.PageControl()->currentWidget(), window.OverviewPage());
        QCOMPARE(overview->PanelCount(), 0);
        QVERIFY(!window.FindModulePanel(HvqMaster));

        // Showing the page rebuilds it from the application as it is now.
        window.ApplInfo().AddModule(HvqMaster);
        // A change made straight to the application does not touch the overview yet.
        QCOMPARE(overview->PanelCount(), 0);
        window.PageControl()->setCurrentWidget(window.GraphPage());
        // Switching away and back again rebuilds the rows from the application as it is now.
        window.PageControl()->setCurrentWidget(window.OverviewPage());
        QCOMPARE(RowIds(*overview), (std::vector<TModuleId>{HvqMaster}));
        // No message was shown during any of these steps.
        QVERIFY(interaction_->shown.empty());
    }

    void clickSelectsTheModulesPage()
    {
        const QString file = WriteApplication(dir_, "Two.idt", {HvqMaster, GjaA1});
        TMainWindow window;
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.OpenFile(file);
        QTabWidget* pages = window.PageControl();

        // Each module has its page once the file is open; a click on picture
        // or name brings it to the front.
        QTest::mouseClick(window.FindModulePanel(GjaA1)->Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Each module has its own page once the file is open, and a click on its picture makes
        // that page current.
        QCOMPARE(pages->currentWidget(), window.ModulePages().PageOf(GjaA1));
        pages->setCurrentWidget(window.OverviewPage());
        QTest::mouseClick(window.FindModulePanel(HvqMaster)->NameLabel(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(2, 2));
        QCOMPARE(pages->currentWidget(), window.ModulePages().PageOf(HvqMaster));
        QVERIFY(window.ModulePages().PageOf(GjaA1) != window.ModulePages().PageOf(HvqMaster));
    }

private:
    // Replaced in init and removed in cleanup for every test.
    std::unique_ptr<ScriptedInteraction> interaction_;
    // It lives as long as the test object, so each test gives its file its own name.
    QTemporaryDir dir_;
};

VEXA_TOOL_TEST_MAIN(SystemOverviewTest)

#include "SystemOverviewTest.moc"
