// Ctrl+Shift+Tab moves the focus to the previous panel, whichever key the
// platform delivers for it: X11 sends Tab with Ctrl and Shift, other
// platforms Backtab. Run under a window manager too, where xdotool presses
// the keys on the keyboard of the test's X screen.
#include "CanMaster.h"
#include "ScriptedUserInteraction.h"
#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"
#include "simulator/MainWindow.h"
#include "simulator/panels/ModulePanel.h"

#include "SimWindowTestSupport.h"
#include "TypedInputsWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

// Answer identifier for module 0's identity; module n answers on 11 + n, which is how the last
// check expects one answer from each powered module.
constexpr uint32_t Gja0Identity = 11;
// Four GJA modules numbered 0 to 3, so there is a panel on each side of the focused third one.
constexpr int PanelCount = 4;

} // namespace

class PreviousPanelKeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Hosts the virtual bus and connects master_ to it once for all rows.
        QVERIFY(test::HostTestBus(master_));
        TApplInfo appl;
        for (uint8_t number = 0; number < PanelCount; ++number)
            appl.AddModule(MakeModuleId(mtGJA, number));
        application_ = folder_.filePath(QStringLiteral("four.idt"));
        appl.SaveToFile(application_.toStdString());
    }

    // Each row starts with a fresh case, and cleanup destroys the window, so every row begins with
    // all four panels powered.
    void init() { QVERIFY(test::OpenCase(interaction_)); }

    void cleanup()
    {
        window_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase() { test::EndCases(master_); }

    void ctrlShiftTabThenCtrlNSwitchesThePreviousPanelOff_data()
    {
        QTest::addColumn<QString>("delivery");
        QTest::newRow("Tab with Ctrl+Shift") << QStringLiteral("tab");
        QTest::newRow("Backtab with Ctrl+Shift") << QStringLiteral("backtab");
        QTest::newRow("real key presses") << QStringLiteral("keyboard");
    }

    // With the third of four panels focused, Ctrl+Shift+Tab and then Ctrl+N:
    // the second panel's module, and only it, stops answering the master.
    void ctrlShiftTabThenCtrlNSwitchesThePreviousPanelOff()
    {
        QFETCH(QString, delivery);
        // The keyboard row sends its keys through xdotool, which needs the X screen; other
        // platforms skip it.
        if (delivery == QLatin1String("keyboard") && QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("real key presses need the X screen of the window-manager tests");
        test::ShowWindowWith(window_, application_);
        QCOMPARE(window_->PanelCount(), PanelCount);
        // Panel index equals module number, so the indices below also name the modules.
        for (int i = 0; i < PanelCount; ++i)
            QCOMPARE(window_->GetPanel(i)->ModuleNumber(), uint8_t(i));
        window_->GetPanel(2)->setFocus();
        // QTRY is used because the active panel follows the focus only after the event loop has
        // run.
        QTRY_COMPARE(window_->GetActivePanelIndex(), 2);

        if (delivery == QLatin1String("keyboard")) {
            // xdotool must exit with 0, or the keys never reached the screen.
            QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+Tab")}), 0);
        } else {
            const Qt::Key key = delivery == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Backtab;
            // The key goes to whatever widget has focus, as a platform would deliver it.
            QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QTRY_COMPARE(window_->GetActivePanelIndex(), 1);

        if (delivery == QLatin1String("keyboard"))
            QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+n")}), 0);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        // Ctrl+N switches off the active panel, which is now panel 1; the other three must stay
        // powered.
        QTRY_VERIFY(!window_->GetPanel(1)->Powered());
        for (const int other : {0, 2, 3})
            QVERIFY(window_->GetPanel(other)->Powered());

        // Only answers that arrive after this mark count.
        const size_t from = master_->Mark();
        master_->RequestIdentity(0);
        for (const int other : {0, 2, 3})
            QVERIFY2(master_->AwaitAnswer(Gja0Identity + uint32_t(other), 5000, from), qPrintable(QString::number(other)));
        // A short 200 ms wait, since here the check is that no answer comes at all.
        QVERIFY(!master_->AwaitAnswer(Gja0Identity + 1, 200, from));
    }

private:
    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    QTemporaryDir folder_;
    QString application_;
};

VEXA_SIM_WINDOW_TEST_MAIN(PreviousPanelKeyTest)

#include "PreviousPanelKeyTest.moc"
