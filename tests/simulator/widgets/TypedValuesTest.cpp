// A value typed into a panel's box comes back as the box showed it: after a
// save and a reopen of the simulation file, after an export and an import of
// the settings, for every kind of box (voltage inputs of both number forms,
// frequency inputs, the Nuv's directions, the J1939 device's analog inputs).
// The module keeps getting the raw value the typed value stands for; a
// refused entry and a box left as shown change nothing of it.
#include "CanMaster.h"
#include "CanMasterModels.h"
#include "J1939Signal.h"
#include "PanelBus.h"
#include "TypedInputsWindow.h"
#include "ScriptedUserInteraction.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "simulator/CanBinding.h"
#include "simulator/MainWindow.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/engine/GJF2expansion.h"
#include "simulator/engine/Nuv2expansion.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/panels/J1939Panel.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/SliderInputGroup.h"

#include "SimWindowTestSupport.h"

#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

constexpr uint8_t GjaNumber = 0;
constexpr uint8_t Gjf2Number = 1;
constexpr uint8_t NuvNumber = 0;

// The crane of the demo files (a GJA, a GJF2 with its J1939 device) and a Nuv.
void FillCrane(TApplInfo& appl)
{
    appl.SetDescription("Crane with engine gateway");
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(MakeModuleId(mtGJA, GjaNumber));
    appl.AddModule(MakeModuleId(mtGJF2, Gjf2Number));
    appl.AddModule(MakeModuleId(mtNuv, NuvNumber));
    test::AddScaledChannel(appl, ctVIN, mtGJA, GjaNumber, 0, 0, 90);
    test::AddScaledChannel(appl, ctVIN, mtGJA, GjaNumber, 1, -30, 60);
    test::AddScaledChannel(appl, ctVIN, mtGJA, GjaNumber, 2, 0, 250);
    test::AddScaledChannel(appl, ctFIN, mtGJA, GjaNumber, 0, 0, 3000)->Max = 1000;
    test::AddScaledChannel(appl, ctFIN, mtGJA, GjaNumber, 1, 0, 100)->Max = 300;
    test::AddScaledChannel(appl, ctVIN, mtGJF2, Gjf2Number, 1, 0, 100);
    test::J1939Signal(*test::AddScaledChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 0, 0, 8031), 61444, 6, 4, 2, 64255);
    test::J1939Signal(*test::AddScaledChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 1, -40, 210), 65262, 6, 1, 1, 250);
    // Row Q, in the device's second "Analog in" box.
    test::J1939Signal(*test::AddScaledChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 16, 0, 1000), 65263, 6, 4, 1, 250);
    test::AddScaledChannel(appl, ctDAC, mtNuv, NuvNumber, 0, -100, 100);
}

} // namespace

class TypedValuesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::HostTestBus(master_));
        TApplInfo appl;
        FillCrane(appl);
        application_ = folder_.filePath(QStringLiteral("gateway.idt"));
        appl.SaveToFile(application_.toStdString());
    }

    void init()
    {
        QVERIFY(test::OpenCase(interaction_));
        test::ShowWindowWith(window_, application_);
        QCOMPARE(window_->PanelCount(), 4);
    }

    void cleanup()
    {
        window_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        test::EndCases(master_);
    }

    void ATypedValueComesBackAsShown_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("byExport");
        const struct {
            const char* name;
            const char* box;
            int row;
            const char* typed;
            const char* other;
        } rows[] = {
            {"GJA frequency A, 0-3000 over 1000 Hz", "gja frequency", 0, "250", "1000"},
            {"GJA voltage C, 0-250", "gja voltage", 2, "3.3", "100"},
            {"GJA voltage C, a whole value", "gja voltage", 2, "120", "10"},
            {"GJA voltage A, 0-90", "gja voltage", 0, "7.5", "45"},
            {"GJA voltage B, -30-60, below 0", "gja voltage", 1, "-12.34", "20"},
            {"GJF2 voltage B, 0-100", "gjf2 voltage", 1, "2.2", "50"},
            {"J1939 engine speed, above 16 bits of raw value", "j1939", 0, "5000.5", "100"},
            {"J1939 engine speed, low", "j1939", 0, "1234.5", "4000"},
            {"J1939 coolant, -40-210 over 250 bits", "j1939", 1, "85.3", "0"},
            {"Nuv direction X", "nuv direction", 0, "37", "-20"},
        };
        for (const auto& row : rows) {
            for (const bool byExport : {false, true})
                QTest::newRow(qPrintable(QString::fromLatin1(row.name) +
                                         (byExport ? QStringLiteral(", export and import") : QStringLiteral(", save and open"))))
                    << QString::fromLatin1(row.box) << row.row << QString::fromLatin1(row.typed)
                    << QString::fromLatin1(row.other) << byExport;
        }
    }

    void ATypedValueComesBackAsShown()
    {
        QFETCH(QString, box);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, other);
        QFETCH(bool, byExport);
        Type(box, row, typed);
        const QString shown = Box(box)->Edit(row)->text();
        // The box shows the typed value (in the box's number form).
        QCOMPARE(QLocale().toDouble(shown), typed.toDouble());
        const TChannel& channel = Channel(box, row);
        const int16_t raw = channel.MeasuredInt;
        const int32_t measured = channel.MeasuredValue;

        if (byExport) {
            const QString settings = folder_.filePath(QStringLiteral("typed.iss"));
            QVERIFY(window_->ExportSettingsFile(settings));
            Type(box, row, other);
            QVERIFY(Box(box)->Edit(row)->text() != shown);
            QVERIFY(window_->ImportSettingsFile(settings));
        } else {
            const QString simulation = SaveAndOpenTheApplication();
            QVERIFY(Box(box)->Edit(row)->text() != shown);
            window_->OpenSimulationFile(simulation, false);
        }
        QVERIFY(interaction_->Texts().empty());
        QCOMPARE(Box(box)->Edit(row)->text(), shown);
        QCOMPARE(Channel(box, row).MeasuredValue, measured);
        QCOMPARE(Channel(box, row).MeasuredInt, raw);
        // A refresh of the panels (a language switch) keeps it too.
        window_->SetDisplayLanguage(1);
        QCOMPARE(Box(box)->Edit(row)->text(), shown);
    }

    // The value of a box, typed (with decimals where the box takes them) or
    // set by its slider; then an entry out of range, refused; then the focus
    // leaves the box. The box reads what it read before the refused entry,
    // the channel and the module keep their values, and a save keeps them.
    void ARefusedEntryKeepsTheValueThere_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sliderRaw");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<int>("count");
        // count: the 10-bit count the GJA sends for the value (-1: not a GJA input).
        QTest::newRow("GJA voltage C, 0-250") << "gja voltage" << 2 << "3.3" << 0 << "300" << 14;
        QTest::newRow("GJF2 voltage B, 0-100") << "gjf2 voltage" << 1 << "33.3" << 0 << "300" << -1;
        QTest::newRow("GJA voltage A, 0-90") << "gja voltage" << 0 << "7.5" << 0 << "100" << -1;
        QTest::newRow("GJA voltage B, -30-60") << "gja voltage" << 1 << "-12.345" << 0 << "-40" << -1;
        QTest::newRow("GJA voltage C, set by the slider") << "gja voltage" << 2 << "" << 1234 << "251" << -1;
        QTest::newRow("J1939 engine speed") << "j1939" << 0 << "5000.5" << 0 << "9000" << -1;
        QTest::newRow("J1939 coolant") << "j1939" << 1 << "85.3" << 0 << "-41" << -1;
        QTest::newRow("J1939 oil pressure, second box") << "j1939 second" << 1 << "412.5" << 0 << "1001" << -1;
        QTest::newRow("GJA frequency A, typed") << "gja frequency" << 0 << "250" << 0 << "5000" << -1;
        QTest::newRow("GJA frequency B, set by the slider") << "gja frequency" << 1 << "" << 10 << "101" << -1;
        QTest::newRow("Nuv direction X") << "nuv direction" << 0 << "37" << 0 << "150" << -1;
    }

    void ARefusedEntryKeepsTheValueThere()
    {
        QFETCH(QString, box);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, sliderRaw);
        QFETCH(QString, refused);
        QFETCH(int, count);
        DefineJ1939Messages();
        if (typed.isEmpty()) {
            TSnapTrackBar* slider = Box(box)->Slider(row);
            slider->setValue(slider->maximum() + slider->minimum() - sliderRaw);
        } else {
            Type(box, row, typed);
        }
        QLineEdit* edit = Box(box)->Edit(row);
        const QString shown = edit->text();
        // The box shows the typed value with two decimals at most.
        if (!typed.isEmpty())
            QVERIFY(std::abs(QLocale().toDouble(shown) - typed.toDouble()) < 0.01);
        const int32_t measured = Channel(box, row).MeasuredValue;
        const int16_t raw = Channel(box, row).MeasuredInt;
        const uint64_t held = ModuleValue(box, row);

        TypeKeys(box, row, refused);
        QCOMPARE(int(interaction_->CountSaying(" is out of range. Must be within the range ")), 1);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->text(), shown);
        // The focus leaves the box (Enter once more).
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!edit->hasFocus());
        QCOMPARE(int(interaction_->boxes.size()), 1);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(Channel(box, row).MeasuredValue, measured);
        QCOMPARE(Channel(box, row).MeasuredInt, raw);
        QCOMPARE(ModuleValue(box, row), held);
        if (count >= 0)
            QCOMPARE(int(test::GjaVoltageCount(*master_, GjaNumber, row)), count);

        window_->OpenSimulationFile(SaveAndOpenTheApplication(), false);
        QCOMPARE(Box(box)->Edit(row)->text(), shown);
        QCOMPARE(Channel(box, row).MeasuredValue, measured);
        QCOMPARE(Channel(box, row).MeasuredInt, raw);
    }

    // The values of a saved simulation reach the bus once the master has
    // defined and activated its J1939 messages, as it does after every start
    // of its own; a restart defines them again and they stay.
    void TheJ1939ValuesShownGoOutAfterTheMastersDefinitions()
    {
        Type(QStringLiteral("j1939"), 0, QStringLiteral("5000.5"));
        Type(QStringLiteral("j1939"), 1, QStringLiteral("85.3"));
        Type(QStringLiteral("j1939 second"), 1, QStringLiteral("412.5"));
        window_->OpenSimulationFile(SaveAndOpenTheApplication(), false);
        QCOMPARE(Box(QStringLiteral("j1939"))->Edit(0)->text(), QStringLiteral("5000.50"));
        // Raw values: 5000.5 of 0-8031 over 0-64255 is 40008 (bytes 4-5),
        // 85.3 of -40-210 over 0-250 is 125 (byte 1), 412.5 of 0-1000 over
        // 0-250 is 103 (byte 4).
        const QByteArray expected[] = {QByteArray::fromHex("000000489C000000"), QByteArray::fromHex("7D00000000000000"),
                                       QByteArray::fromHex("0000006700000000")};
        for (const char* start : {"the master's start", "its restart"}) {
            DefineJ1939Messages();
            const test::TMasterFrame activate = test::Gjf2Configuration(Gjf2Number, J1939ActivateTransmitCode,
                                                                        {0x11, 0x01, 0, 0, 0});
            master_->SendFrame(activate.first, activate.second);
            const size_t from = master_->Mark();
            // The master's cycle: its input command every 20 ms; the gateway
            // sends its messages once a cycle.
            master_->StartCycles(std::chrono::milliseconds(20), {test::InputCommand(test::TSimModel::GJF2)});
            const bool sent = test::WaitUntil([&] { return !master_->Answers(0x603, from).empty(); });
            master_->StopCycles();
            QVERIFY2(sent, start);
            for (uint32_t n = 0; n < 3; ++n) {
                const auto frames = master_->Answers(0x601 + n, from);
                QVERIFY2(!frames.empty(), start);
                for (const test::TPeerFrame& frame : frames)
                    QCOMPARE(frame.data, expected[n]);
            }
        }
    }

private:
    TSliderInputGroup* Box(const QString& box) const
    {
        if (box == QLatin1String("gja frequency"))
            return window_->FindPanel(MakeModuleId(mtGJA, GjaNumber))->FrequencyInputs();
        if (box == QLatin1String("gja voltage"))
            return window_->FindPanel(MakeModuleId(mtGJA, GjaNumber))->VoltageInputs();
        if (box == QLatin1String("gjf2 voltage"))
            return window_->FindPanel(MakeModuleId(mtGJF2, Gjf2Number))->VoltageInputs();
        if (box == QLatin1String("nuv direction"))
            return window_->FindPanel(MakeModuleId(mtNuv, NuvNumber))->DirectionInputs();
        auto* device = qobject_cast<TJ1939Panel*>(
            window_->FindPanel(MakeModuleId(mtGJF2, Gjf2Number + J1939PanelNumberOffset)));
        if (!device)
            return nullptr;
        return device->AnalogInputs(box == QLatin1String("j1939 second") ? 1 : 0);
    }

    // The channel of a row; the device's second box starts at row P (15).
    const TChannel& Channel(const QString& box, int row) const
    {
        const TChannelType kind = box == QLatin1String("gja frequency")   ? ctFIN
                                  : box == QLatin1String("nuv direction") ? ctDAC
                                  : box.startsWith(QLatin1String("j1939")) ? ctJAIN
                                                                          : ctVIN;
        const uint8_t type = box.startsWith(QLatin1String("gja"))   ? mtGJA
                             : box.startsWith(QLatin1String("nuv")) ? mtNuv
                                                                    : mtGJF2;
        const uint8_t number = type == mtGJA ? GjaNumber : type == mtNuv ? NuvNumber : Gjf2Number;
        const int channelNumber = box == QLatin1String("j1939 second") ? 15 + row : row;
        const TChannel* channel =
            window_->ApplInfo().FindChannel(MakeChannelId(kind, type, number, uint8_t(channelNumber)));
        Q_ASSERT(channel);
        return *channel;
    }

    // What the simulated module holds for a row: the count of a voltage
    // input, the value of a frequency input, a direction, or the data of the
    // message a J1939 input goes out in.
    uint64_t ModuleValue(const QString& box, int row) const
    {
        const TChannel& channel = Channel(box, row);
        TVEXAExpansion* module = window_->Engine()->Expansion(channel.ModuleType, channel.ModuleNumber);
        if (!module)
            return ~uint64_t(0);
        switch (channel.Kind) {
        case ctVIN:
            return module->VoltageInput(channel.Number).SetValue;
        case ctFIN:
            return module->FrequencyInput(channel.Number).SetValue;
        case ctDAC:
            return uint64_t(int64_t(qobject_cast<TNuv2expansion*>(module)->DacValue(channel.Number)));
        default:
            break;
        }
        auto* gjf2 = qobject_cast<TGJF2expansion*>(module);
        for (int n = 0; n < J1939EntryCount; ++n) {
            const TJ1939TransmitEntry entry = gjf2->TransmitEntry(n);
            if (entry.J1939Id << 3 != channel.J1939Id)
                continue;
            uint64_t data = 0;
            for (int i = 7; i >= 0; --i)
                data = data << 8 | entry.Frame.Data[i];
            return data;
        }
        return ~uint64_t(0);
    }

    // The master defines the messages of the device's analog inputs: transmit
    // entries 0, 1, 2 of the GJF2 on CAN identifiers 0x601-0x603.
    void DefineJ1939Messages()
    {
        const int numbers[] = {0, 1, 16};
        for (int n = 0; n < 3; ++n) {
            const TChannel* channel = window_->ApplInfo().FindChannel(
                MakeChannelId(ctJAIN, mtGJF2, Gjf2Number, uint8_t(numbers[n])));
            QVERIFY(channel);
            const test::TMasterFrame frame =
                test::Gjf2J1939Entry(Gjf2Number, J1939DefineTransmitCode, n, 0x601 + uint32_t(n), channel->J1939Id >> 3);
            master_->SendFrame(frame.first, frame.second);
            auto* gjf2 = qobject_cast<TGJF2expansion*>(window_->Engine()->Expansion(mtGJF2, Gjf2Number));
            QVERIFY(gjf2);
            QTRY_COMPARE(gjf2->TransmitEntry(n).J1939Id << 3, channel->J1939Id);
        }
    }


    // Saves the simulation and opens the bare application; the saved file.
    QString SaveAndOpenTheApplication()
    {
        const QString simulation = folder_.filePath(QStringLiteral("typed.ist"));
        window_->SaveSimulationFile(simulation);
        window_->OpenSimulationFile(application_, false);
        return simulation;
    }

    // As the user types: a click into the box (of a panel opened first: the
    // J1939 device's starts closed), the value, Enter.
    void TypeKeys(const QString& box, int row, const QString& text)
    {
        for (int i = 0; i < window_->PanelCount(); ++i)
            window_->GetPanel(i)->SetCollapsed(false);
        QLineEdit* edit = Box(box)->Edit(row);
        QVERIFY(edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, QString(text).replace(QLatin1Char('.'), QLocale().decimalPoint()));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // A value the box takes: Enter moves the focus on.
    void Type(const QString& box, int row, const QString& text)
    {
        TypeKeys(box, row, text);
        QTRY_VERIFY(!Box(box)->Edit(row)->hasFocus());
    }

    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    QTemporaryDir folder_;
    QString application_;
};

VEXA_SIM_WINDOW_TEST_MAIN(TypedValuesTest)

#include "TypedValuesTest.moc"
