// The frame every module panel shares: power, error flags and the status
// LED, collapsing, the queued outputs and the frame's settings bytes.
#include "model/FileWriter.h"
#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/StatusCode.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <iterator>
#include <thread>
#include <tuple>
#include <vector>

using namespace vexa;
using namespace vexa::sim;

namespace {

using FlagCall = std::tuple<int, int, int, int>;

// A panel that records the outputs its groups would show.
class RecordingPanel : public TModulePanel {
public:
    using TModulePanel::TModulePanel;
    std::vector<std::tuple<int, int, int>> shown;

protected:
    void ShowOutput(TChannelType Kind, int Index, int Value) override { shown.emplace_back(int(Kind), Index, Value); }
};

} // namespace

class ModulePanelTest : public QObject {
    Q_OBJECT

private slots:
    // Clearing a flag that was never raised must still call the module's callback. Inside that
    // callback ErrorFlags() must read 0, which proves the module is told before the panel's own
    // flag bits and LED change.
    void TheModuleHearsEveryFlagFirst()
    {
        TModulePanel panel(nullptr, nullptr, mtGJA, 0);
        std::vector<FlagCall> calls;
        panel.SetOnErrorFlag([&](TChannelType kind, int index, uint8_t on, uint8_t flag) {
            calls.emplace_back(int(kind), index, on, flag);
            // The module is told before the LED changes.
            QCOMPARE(panel.ErrorFlags(), uint16_t(0));
        });
        // Clearing a flag that is not raised still reaches the module.
        panel.SetErrorFlag(ModuleItself, 0, 0, 5);
        // ModuleItself reaches the callback as kind ctNone with index 0. The on and flag values
        // pass through unchanged as 0 and 5.
        QCOMPARE(calls, (std::vector<FlagCall>{{int(ctNone), 0, 0, 5}}));
        // With nothing raised, the GJA's status LED keeps its resting green.
        QCOMPARE(panel.StatusLed()->LedColor(), lcGreen);
    }

    void TemperatureAndVrefOnAGja()
    {
        TModulePanel panel(nullptr, nullptr, mtGJA, 0);
        panel.SetPower(true);
        // The menu action raises the temperature error. On a powered GJA it turns the LED red,
        // sets severity 12 with a blink count of 10, and shows the temperature tooltip.
        panel.miTemperatureError->trigger();
        QCOMPARE(panel.TemperatureError, uint8_t(1));
        QCOMPARE(panel.StatusLed()->LedColor(), lcRed);
        QCOMPARE(panel.Severity(), uint8_t(12));
        QCOMPARE(panel.BlinkCount(), 10);
        QCOMPARE(panel.StatusLed()->toolTip(), QStringLiteral("Status: Low/High temperature"));
        // A second error with a higher severity (14) takes over the tooltip. The temperature text
        // is replaced, not appended.
        panel.miVrefError->trigger();
        QCOMPARE(panel.Severity(), uint8_t(14));
        QCOMPARE(panel.StatusLed()->toolTip(), QStringLiteral("Status: Internal hardware error"));
        // Right after the flag change the LED starts dark; the timer loop below lights it.
        QVERIFY(!panel.StatusLed()->Active());
        // The timer plays four flashes, then the dark pause.
        int flashes = 0;
        // The loop is capped at 20 ticks, so a timer that never reaches RestInterval fails on the
        // flash count instead of spinning forever.
        for (int tick = 0; tick < 20; ++tick) {
            const bool wasLit = panel.StatusLed()->Active();
            // Emitting timeout directly runs one blink step synchronously, with no real waiting.
            QMetaObject::invokeMethod(panel.StatusTimer(), "timeout", Qt::DirectConnection);
            // Only dark-to-lit transitions count as a flash.
            if (!wasLit && panel.StatusLed()->Active())
                ++flashes;
            // Switching the timer to RestInterval marks the end of one flash sequence.
            if (panel.StatusTimer()->interval() == RestInterval)
                break;
        }
        QCOMPARE(flashes, 4);
        QVERIFY(!panel.StatusLed()->Active());
        panel.ResetErrors();
        QCOMPARE(panel.ErrorFlags(), uint16_t(0));
        QCOMPARE(panel.StatusLed()->LedColor(), lcGreen);
        QCOMPARE(panel.StatusLed()->toolTip(), QStringLiteral("Status: Normal"));
    }

    // Each row gives a module type and its expected resting status colour: GJA and GJE are green,
    // Nuv and WYK8 are yellow.
    void RestingColours_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("colour");
        QTest::newRow("GJA") << int(mtGJA) << int(lcGreen);
        QTest::newRow("GJE") << int(mtGJE) << int(lcGreen);
        QTest::newRow("Nuv") << int(mtNuv) << int(lcYellow);
        QTest::newRow("WYK8") << int(mtWYK8) << int(lcYellow);
    }

    void RestingColours()
    {
        QFETCH(int, type);
        QFETCH(int, colour);
        TModulePanel panel(nullptr, nullptr, uint8_t(type), 1);
        QCOMPARE(int(panel.StatusLed()->LedColor()), colour);
        // The power LED is green whatever the type.
        QCOMPARE(int(panel.PowerLed()->LedColor()), int(lcGreen));
        panel.SetPower(true);
        // Once powered, the status LED shows LedLitColor of that resting colour.
        QCOMPARE(panel.StatusLed()->Color(), LedLitColor(TLedColors(colour)));
    }

    void OverloadOfAnyPairRaisesTheFlag()
    {
        TModulePanel panel(nullptr, nullptr, mtGJA, 0);
        std::vector<FlagCall> calls;
        panel.SetOnErrorFlag([&](TChannelType kind, int index, uint8_t on, uint8_t flag) {
            calls.emplace_back(int(kind), index, on, flag);
        });
        // Overload holds one entry per output pair. Raising pairs 2 and 4 but reporting only pair
        // 4 sets flag bit 1.
        panel.Overload[2] = 1;
        panel.Overload[4] = 1;
        panel.SetErrorFlag(ctCOUT, 4, 1, 1);
        QCOMPARE(panel.ErrorFlags(), uint16_t(1u << 1));
        // One pair cleared: the module hears it, the other pair keeps the flag up.
        panel.Overload[4] = 0;
        panel.SetErrorFlag(ctCOUT, 4, 0, 1);
        // The flag stays up because Overload[2] is still 1, yet the module still receives the
        // clear for pair 4.
        QCOMPARE(panel.ErrorFlags(), uint16_t(1u << 1));
        QCOMPARE(calls.back(), (FlagCall{int(ctCOUT), 4, 0, 1}));
        panel.Overload[2] = 0;
        panel.SetErrorFlag(ctCOUT, 2, 0, 1);
        // Only once every pair is clear does the flag bit drop.
        QCOMPARE(panel.ErrorFlags(), uint16_t(0));
    }

    void PowerSwitchesLedsTimerAndModule()
    {
        TModulePanel panel(nullptr, nullptr, mtNuv, 0);
        std::vector<bool> power;
        panel.SetOnPowerChange([&](bool on) { power.push_back(on); });
        panel.SetPower(true);
        QVERIFY(panel.PowerLed()->Active());
        QVERIFY(panel.StatusTimer()->isActive());
        QCOMPARE(panel.PowerLed()->toolTip(), QStringLiteral("Power: On"));
        // The enabled action toggles power. Here it switches a powered panel off, which stops both
        // LEDs and the status timer.
        panel.miEnabled->trigger();
        QVERIFY(!panel.Powered());
        QVERIFY(!panel.PowerLed()->Active());
        QVERIFY(!panel.StatusLed()->Active());
        QVERIFY(!panel.StatusTimer()->isActive());
        QCOMPARE(panel.StatusLed()->toolTip(), QStringLiteral("Status: Off"));
        // The power callback hears each change in order.
        QCOMPARE(power, (std::vector<bool>{true, false}));
    }

    // The collapsed height is always 21. The expanded height depends on type and number: GJF2 at 3
    // is 280, while GJF2 at 5 is 408.
    void CollapseHeights_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("expanded");
        QTest::newRow("GJA") << int(mtGJA) << 0 << 152;
        QTest::newRow("WYK8") << int(mtWYK8) << 0 << 280;
        QTest::newRow("GJF2") << int(mtGJF2) << 3 << 280;
        QTest::newRow("J1939 device") << int(mtGJF2) << 5 << 408;
    }

    void CollapseHeights()
    {
        QFETCH(int, type);
        QFETCH(int, number);
        QFETCH(int, expanded);
        TModulePanel panel(nullptr, nullptr, uint8_t(type), uint8_t(number));
        panel.SetCollapsed(true);
        QCOMPARE(panel.height(), 21);
        panel.SetCollapsed(false);
        QCOMPARE(panel.height(), expanded);
    }

    void DoubleClickCollapsesAndFocuses()
    {
        QWidget window;
        auto* panel = new TModulePanel(&window, nullptr, mtGJE, 0);
        panel->setGeometry(0, 0, 300, 152);
        window.resize(300, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The point (200, 60) lies inside the 300×152 panel placed at the window's origin.
        QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(200, 60));
        QVERIFY(panel->Collapsed());
        QVERIFY(panel->hasFocus());
        QVERIFY(panel->Active());
        QCOMPARE(panel->height(), 21);
    }

    // Outputs from another thread arrive in order on the panel's thread.
    void OutputsAreQueuedToThePanelsThread()
    {
        // A RecordingPanel is used so the ShowOutput calls can be observed.
        RecordingPanel panel(nullptr, nullptr, mtGJA, 0);
        std::thread canThread([&] {
            panel.OutputChange(ctCOUT, 3, 700);
            panel.OutputChange(ctDOUT, 1, 1);
        });
        canThread.join();
        // Nothing is shown yet after the join. The calls were queued to the panel's thread, and no
        // event loop has run.
        QVERIFY(panel.shown.empty());
        // QTRY_COMPARE runs the event loop until both queued calls have been delivered, in the
        // order they were made.
        QTRY_COMPARE(panel.shown.size(), size_t(2));
        QCOMPARE(panel.shown[0], std::make_tuple(int(ctCOUT), 3, 700));
        QCOMPARE(panel.shown[1], std::make_tuple(int(ctDOUT), 1, 1));
    }

    void FrameSettingsRoundTrip()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("frame.bin")).toStdString();
        {
            TModulePanel panel(nullptr, nullptr, mtGJA, 0);
            panel.SetPower(true);
            panel.SetCollapsed(true);
            panel.miTemperatureError->trigger();
            panel.miSoftwareError->trigger();
            // Panel and writer live in an inner block, so the file is committed and both are
            // destroyed before the bytes are read back.
            TFileWriter writer(path);
            panel.WriteSettings(writer);
            writer.Commit();
        }
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // These are the seven bytes for a powered, collapsed GJA with temperature and software
        // errors raised. Any change in WriteSettings' byte order breaks this comparison.
        QCOMPARE(bytes, (std::vector<uint8_t>{1, 1, 1, 0, 0, 0, 1}));
        TModulePanel again(nullptr, nullptr, mtGJA, 0);
        std::vector<FlagCall> calls;
        again.SetOnErrorFlag([&](TChannelType kind, int index, uint8_t on, uint8_t flag) {
            calls.emplace_back(int(kind), index, on, flag);
        });
        TSeqReader reader{std::span<const uint8_t>(bytes)};
        // Reading restores power, collapse and the error bytes without calling the module, as the
        // empty calls vector shows.
        again.ReadSettings(reader, SettingsFormatVersion);
        QVERIFY(again.Powered());
        QVERIFY(again.Collapsed());
        QCOMPARE(again.TemperatureError, uint8_t(1));
        QCOMPARE(again.SoftwareError, uint8_t(1));
        QVERIFY(calls.empty());
        // The refresh after the read hands them to the module, in the frame's order.
        again.RefreshChannels();
        // RefreshChannels sends six flag calls, all for the module itself. The first carries flag
        // 5 and the last flag 8, both switched on.
        QCOMPARE(calls.size(), size_t(6));
        QCOMPARE(calls[0], (FlagCall{int(ctNone), 0, 1, 5}));
        QCOMPARE(calls[5], (FlagCall{int(ctNone), 0, 1, 8}));
        QCOMPARE(again.StatusLed()->LedColor(), lcRed);
        // A short block raises.
        const std::vector<uint8_t> shortBlock{1, 0, 0};
        TSeqReader shortReader{std::span<const uint8_t>(shortBlock)};
        bool raised = false;
        try {
            again.ReadSettings(shortReader, SettingsFormatVersion);
        } catch (const std::exception&) {
            raised = true;
        }
        QVERIFY(raised);
    }
};

QTEST_MAIN(ModulePanelTest)

#include "ModulePanelTest.moc"
