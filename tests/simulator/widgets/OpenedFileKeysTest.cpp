// After a file comes in, whichever way it comes (File > Open and its dialog,
// the history list, a second start's hand-over, the tool's, an import of
// settings, a save under a new name), the panels answer the keyboard as at a
// fresh start: a value typed into a box and confirmed with Return or Tab
// reaches the module and the bus, the status bar shows the hint of the control
// clicked, and the panels' keys act on the panel clicked. Run under a window
// manager too, where the file dialog is a window of its own.
#include "CanMaster.h"
#include "CanMasterModels.h"
#include "J1939Signal.h"
#include "ModalDialogDriver.h"
#include "PanelBus.h"
#include "TypedFileName.h"
#include "TypedInputsWindow.h"
#include "ScriptedUserInteraction.h"
#include "WaitUntil.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "simulator/MainWindow.h"
#include "simulator/SimStatusBar.h"
#include "simulator/StatusBarRules.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/panels/J1939Panel.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/SliderInputGroup.h"

#include "SimWindowTestSupport.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

constexpr uint8_t GjaNumber = 0;
constexpr uint8_t Gjf2Number = 1;

// A GJA, then a GJF2 with its J1939 device: three panels in that order.
void FillApplication(TApplInfo& appl)
{
    appl.SetDescription("Two modules and a device");
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(MakeModuleId(mtGJA, GjaNumber));
    appl.AddModule(MakeModuleId(mtGJF2, Gjf2Number));
    test::AddScaledChannel(appl, ctVIN, mtGJA, GjaNumber, 0, 0, 90);
    test::AddScaledChannel(appl, ctVIN, mtGJA, GjaNumber, 1, -30, 60);
    test::AddScaledChannel(appl, ctVIN, mtGJA, GjaNumber, 2, 0, 250);
    test::AddScaledChannel(appl, ctFIN, mtGJA, GjaNumber, 0, 0, 3000)->Max = 1000;
    test::AddScaledChannel(appl, ctVIN, mtGJF2, Gjf2Number, 0, 0, 100);
    test::AddScaledChannel(appl, ctVIN, mtGJF2, Gjf2Number, 1, 0, 100);
    test::AddScaledChannel(appl, ctVIN, mtGJF2, Gjf2Number, 2, 0, 100);
    test::J1939Signal(*test::AddScaledChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 0, 0, 8031), 61444, 6, 4, 2, 64255);
}

} // namespace

class OpenedFileKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::HostTestBus(master_));
        TApplInfo appl;
        FillApplication(appl);
        application_ = folder_.filePath(QStringLiteral("modules.idt"));
        appl.SaveToFile(application_.toStdString());
    }

    void init()
    {
        QVERIFY(test::OpenCase(interaction_));
        test::ShowWindowWith(window_, application_);
        QCOMPARE(window_->PanelCount(), 3);
    }

    void cleanup()
    {
        window_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase() { test::EndCases(master_); }

    void ATypedValueReachesTheModule_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("key");
        // The GJA's 10-bit count of voltage input C (0-250) for 3.3 is 14.
        for (const char* way : Ways()) {
            QTest::newRow(qPrintable(QStringLiteral("%1, GJA voltage C, Return").arg(QLatin1String(way))))
                << way << "gja voltage" << 2 << "3.3" << "3.30" << int(Qt::Key_Return);
        }
        QTest::newRow("open dialog, GJA voltage C, Tab")
            << "open dialog" << "gja voltage" << 2 << "3.3" << "3.30" << int(Qt::Key_Tab);
        QTest::newRow("open dialog, GJA frequency A, Return")
            << "open dialog" << "gja frequency" << 0 << "250" << "250" << int(Qt::Key_Return);
        QTest::newRow("open dialog, GJA frequency A, Tab")
            << "open dialog" << "gja frequency" << 0 << "250" << "250" << int(Qt::Key_Tab);
        QTest::newRow("open dialog, J1939 analog in A, Return")
            << "open dialog" << "j1939" << 0 << "5000.5" << "5000.50" << int(Qt::Key_Return);
        QTest::newRow("open dialog, J1939 analog in A, Tab")
            << "open dialog" << "j1939" << 0 << "5000.5" << "5000.50" << int(Qt::Key_Tab);
        QTest::newRow("open dialog twice, GJA voltage C, Return")
            << "open dialog twice" << "gja voltage" << 2 << "3.3" << "3.30" << int(Qt::Key_Return);
    }

    // Clicked, typed and confirmed: the box shows the value as kept, the
    // slider and the channel follow, and the module sends it.
    void ATypedValueReachesTheModule()
    {
        QFETCH(QString, way);
        QFETCH(QString, box);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, key);
        BringFileIn(way);
        for (int i = 0; i < window_->PanelCount(); ++i)
            window_->GetPanel(i)->SetCollapsed(false);
        QLineEdit* edit = Box(box)->Edit(row);
        TSnapTrackBar* slider = Box(box)->Slider(row);
        const int position = slider->value();

        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(edit->hasFocus());
        // The status bar shows the box's hint while it has the focus.
        QCOMPARE(window_->StatusBar()->PanelText(HintPanel), edit->toolTip());
        edit->selectAll();
        QTest::keyClicks(edit, QString(typed).replace(QLatin1Char('.'), QLocale().decimalPoint()));
        QTest::keyClick(edit, Qt::Key(key));

        QCOMPARE(edit->text(), QString(shown).replace(QLatin1Char('.'), QLocale().decimalPoint()));
        QVERIFY(slider->value() != position);
        QCOMPARE(Channel(box, row).MeasuredValue, int32_t(std::lround(typed.toDouble() * 256)));
        QVERIFY(interaction_->Texts().empty());
        if (box == QLatin1String("gja voltage"))
            QCOMPARE(int(test::GjaVoltageCount(*master_, GjaNumber, row)), 14);
    }

    void KeysActOnThePanelClicked_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : Ways())
            QTest::newRow(way) << QString::fromLatin1(way);
        QTest::newRow("open dialog twice") << QStringLiteral("open dialog twice");
    }

    // A slider of the second panel clicked: Ctrl+N switches that panel's
    // module off and on again, Ctrl+Space collapses the J1939 device's panel
    // when its box was clicked, Ctrl+Shift+C moves the focus to row C of the
    // clicked control's box and Ctrl+Tab to the next panel.
    void KeysActOnThePanelClicked()
    {
        QFETCH(QString, way);
        BringFileIn(way);
        for (int i = 0; i < window_->PanelCount(); ++i)
            window_->GetPanel(i)->SetCollapsed(false);
        TModulePanel* gja = window_->GetPanel(0);
        TModulePanel* gjf2 = window_->GetPanel(1);
        auto* device = qobject_cast<TJ1939Panel*>(window_->GetPanel(2));
        QVERIFY(device);
        TSnapTrackBar* slider = gjf2->VoltageInputs()->Slider(0);

        QTest::mouseClick(slider, Qt::LeftButton);
        QTRY_VERIFY(slider->hasFocus());
        QVERIFY(gjf2->Active());
        QVERIFY(!gja->Active());
        // The clicked panel's group letters are underlined; the hint shows.
        QVERIFY(gjf2->VoltageInputs()->title().contains(QLatin1Char('&')));
        QCOMPARE(window_->StatusBar()->PanelText(HintPanel), slider->toolTip());

        QTest::keyClick(slider, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!gjf2->Powered());
        QVERIFY(gja->Powered());
        QVERIFY(!Module(*gjf2)->Enabled());
        QVERIFY(Module(*gja)->Enabled());
        QTest::keyClick(slider, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(gjf2->Powered());
        QVERIFY(Module(*gjf2)->Enabled());

        QTest::keyClick(slider, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(gjf2->VoltageInputs()->Slider(2)->hasFocus());
        // Ctrl+Tab: the panel after the one clicked.
        QTest::keyClick(gjf2->VoltageInputs()->Slider(2), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(device->Active());
        QVERIFY(!gjf2->Active());

        QLineEdit* deviceEdit = device->AnalogInputs(0)->Edit(0);
        QTest::mouseClick(deviceEdit, Qt::LeftButton);
        QTRY_VERIFY(deviceEdit->hasFocus());
        QTest::keyClick(deviceEdit, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(device->Collapsed());
        QVERIFY(!gja->Collapsed());
        QVERIFY(!gjf2->Collapsed());
    }

private:
    static std::vector<const char*> Ways()
    {
        return {"open dialog", "recent", "second start", "tool", "import dialog", "save as dialog"};
    }

    // The simulation file in the way named; the panels are built anew unless
    // the way takes settings only.
    void BringFileIn(const QString& way)
    {
        const QString simulation = folder_.filePath(QStringLiteral("modules.ist"));
        window_->SaveSimulationFile(simulation);
        const QString settings = folder_.filePath(QStringLiteral("modules.iss"));
        QVERIFY(window_->ExportSettingsFile(settings));
        const auto choose = [](const QString& path, bool typed) {
            testing::ActOnNextDialog<QFileDialog>(
                [path, typed](QFileDialog* dialog) { testing::ChooseFileInDialog(*dialog, path, typed); });
        };
        const QPointer<TModulePanel> before = window_->GetPanel(0);
        bool rebuilt = true;
        if (way.startsWith(QLatin1String("open dialog"))) {
            for (int n = way.endsWith(QLatin1String("twice")) ? 2 : 1; n > 0; --n) {
                choose(n == 1 ? simulation : application_, true);
                // Ctrl+O, as the user opens a file.
                QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
            }
        } else if (way == QLatin1String("recent")) {
            window_->AddToHistory(simulation);
            window_->miHistoryClick(0);
        } else if (way == QLatin1String("second start")) {
            window_->OpenNamedFile(simulation);
        } else if (way == QLatin1String("tool")) {
            QVERIFY(window_->OpenSimulationFile(simulation, true, QStringLiteral("C:/tool/document.idt")));
        } else if (way == QLatin1String("import dialog")) {
            choose(settings, false);
            window_->miImport->trigger();
            rebuilt = false;
        } else if (way == QLatin1String("save as dialog")) {
            // A new name each time: no question whether to replace a file.
            choose(folder_.filePath(QStringLiteral("saved-%1.ist").arg(++savedAs_)), false);
            window_->miSaveAs->trigger();
            rebuilt = false;
        }
        QVERIFY(interaction_->Texts().empty());
        QCOMPARE(window_->PanelCount(), 3);
        QCOMPARE(before.isNull(), rebuilt);
    }

    TSliderInputGroup* Box(const QString& box) const
    {
        if (box == QLatin1String("gja frequency"))
            return window_->FindPanel(MakeModuleId(mtGJA, GjaNumber))->FrequencyInputs();
        if (box == QLatin1String("gja voltage"))
            return window_->FindPanel(MakeModuleId(mtGJA, GjaNumber))->VoltageInputs();
        auto* device = qobject_cast<TJ1939Panel*>(
            window_->FindPanel(MakeModuleId(mtGJF2, Gjf2Number + J1939PanelNumberOffset)));
        return device ? device->AnalogInputs(0) : nullptr;
    }

    const TChannel& Channel(const QString& box, int row) const
    {
        const TChannelType kind = box == QLatin1String("gja frequency") ? ctFIN
                                  : box == QLatin1String("j1939")       ? ctJAIN
                                                                        : ctVIN;
        const uint8_t type = box.startsWith(QLatin1String("gja")) ? mtGJA : mtGJF2;
        const uint8_t number = type == mtGJA ? GjaNumber : Gjf2Number;
        const TChannel* channel = window_->ApplInfo().FindChannel(MakeChannelId(kind, type, number, uint8_t(row)));
        Q_ASSERT(channel);
        return *channel;
    }

    TVEXAExpansion* Module(const TModulePanel& panel) const
    {
        return window_->Engine()->Expansion(panel.ModuleType(), panel.ModuleNumber());
    }


    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    QTemporaryDir folder_;
    QString application_;
    int savedAs_ = 0;
};

VEXA_SIM_WINDOW_TEST_MAIN(OpenedFileKeysTest)

#include "OpenedFileKeysTest.moc"
