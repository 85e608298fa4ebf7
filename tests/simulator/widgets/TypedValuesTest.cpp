// A value typed into a panel's box comes back as the box showed it: after a
// save and a reopen of the simulation file, after an export and an import of
// the settings, for every kind of box (voltage inputs of both number forms,
// frequency inputs, the Nuv's directions, the J1939 device's analog inputs).
// The module keeps getting the raw value the typed value stands for.
#include "CanMaster.h"
#include "J1939Signal.h"
#include "ScriptedUserInteraction.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "simulator/CanBinding.h"
#include "simulator/MainWindow.h"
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

TChannel* AddChannel(TApplInfo& appl, TChannelType kind, uint8_t type, uint8_t module, uint8_t number,
                     int32_t scaledMin, int32_t scaledMax)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, type, module, number));
    channel->Name1 = "Input";
    channel->ScaledMin = scaledMin * 256;
    channel->ScaledMax = scaledMax * 256;
    return appl.AddChannel(std::move(channel));
}

// The crane of the demo files (a GJA, a GJF2 with its J1939 device) and a Nuv.
void FillCrane(TApplInfo& appl)
{
    appl.SetDescription("Crane with engine gateway");
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(MakeModuleId(mtGJA, GjaNumber));
    appl.AddModule(MakeModuleId(mtGJF2, Gjf2Number));
    appl.AddModule(MakeModuleId(mtNuv, NuvNumber));
    AddChannel(appl, ctVIN, mtGJA, GjaNumber, 0, 0, 90);
    AddChannel(appl, ctVIN, mtGJA, GjaNumber, 1, -30, 60);
    AddChannel(appl, ctVIN, mtGJA, GjaNumber, 2, 0, 250);
    AddChannel(appl, ctFIN, mtGJA, GjaNumber, 0, 0, 3000)->Max = 1000;
    AddChannel(appl, ctVIN, mtGJF2, Gjf2Number, 1, 0, 100);
    test::J1939Signal(*AddChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 0, 0, 8031), 61444, 6, 4, 2, 64255);
    test::J1939Signal(*AddChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 1, -40, 210), 65262, 6, 1, 1, 250);
    AddChannel(appl, ctDAC, mtNuv, NuvNumber, 0, -100, 100);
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
        test::UseBus(test::TestBusUrl());
        window_ = std::make_unique<TMainWindow>();
        window_->StartCanThread();
        window_->OpenSimulationFile(application_, false);
        QCOMPARE(window_->PanelCount(), 4);
        window_->resize(1400, 900);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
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
            const QString simulation = folder_.filePath(QStringLiteral("typed.ist"));
            window_->SaveSimulationFile(simulation);
            window_->OpenSimulationFile(application_, false);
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
        return device ? device->AnalogInputs(0) : nullptr;
    }

    const TChannel& Channel(const QString& box, int row) const
    {
        const TChannelType kind = box == QLatin1String("gja frequency")   ? ctFIN
                                  : box == QLatin1String("nuv direction") ? ctDAC
                                  : box == QLatin1String("j1939")         ? ctJAIN
                                                                          : ctVIN;
        const uint8_t type = box.startsWith(QLatin1String("gja"))   ? mtGJA
                             : box.startsWith(QLatin1String("nuv")) ? mtNuv
                                                                    : mtGJF2;
        const uint8_t number = type == mtGJA ? GjaNumber : type == mtNuv ? NuvNumber : Gjf2Number;
        const TChannel* channel = window_->ApplInfo().FindChannel(MakeChannelId(kind, type, number, uint8_t(row)));
        Q_ASSERT(channel);
        return *channel;
    }

    // As the user types: a click into the box (of a panel opened first: the
    // J1939 device's starts closed), the value, Enter.
    void Type(const QString& box, int row, const QString& text)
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
        QTRY_VERIFY(!edit->hasFocus());
    }

    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    QTemporaryDir folder_;
    QString application_;
};

VEXA_SIM_WINDOW_TEST_MAIN(TypedValuesTest)

#include "TypedValuesTest.moc"
