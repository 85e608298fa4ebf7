// The multimeter: one row per measured channel, lamps by status class, the
// highlight filter, its popup commands, and the round lamp itself.

#include "ToolTestEnvironment.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "model/StatusTexts.h"
#include "tool/LastChanceHandler.h"
#include "tool/measuring/Multimeter.h"
#include "tool/measuring/RoundLed.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr const char* GraphActiveText = "This operation cannot be done when graph is active.";

struct Meter {
    Meter()
    {
        // Channel ids made below name this module, type mtHVQ with index 0, so all three channels
        // belong to it.
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        for (uint8_t number : {1, 2, 3}) {
            auto made = std::make_unique<TChannel>(ctMEM);
            made->SetId(MakeChannelId(ctMEM, mtHVQ, 0, number));
            made->Name1 = "Memory " + std::to_string(number);
            appl.AddMeasuredChannel(appl.AddChannel(std::move(made)));
        }
        TMeasureFormHost host;
        // Each host callback captures this and reads the field at call time, so a test changes
        // measuring or graph state between calls without rebuilding the form.
        host.measuring = [this] { return measuring; };
        host.graphMeasuring = [this] { return graphMeasuring; };
        host.graphHasData = [this] { return graphHasData; };
        // Counts each refresh and rebuilds the rows, so the deselect test sees both one refresh
        // and the row count dropping from 3 to 2.
        host.refreshViews = [this] {
            ++refreshes;
            form->RebuildRows();
        };
        host.setButtonHint = [this](const QString& text) { hint = text; };
        // The form is made last, once every host callback is set; declared after appl, it is
        // destroyed before appl.
        form = std::make_unique<TMeasureForm>(nullptr, appl, host);
    }
    // Row index equals the index into the measured channels; no bounds check, so rows 0 to 2 are
    // valid here.
    TChannel* Channel(int row) const { return appl.MeasuredChannels()[size_t(row)]; }

    TApplInfo appl;
    bool measuring = true;
    bool graphMeasuring = false;
    bool graphHasData = false;
    int refreshes = 0;
    QString hint;
    std::unique_ptr<TMeasureForm> form;
};

} // namespace

class MultimeterTest : public QObject {
    Q_OBJECT

private slots:
    // Erasing settings keeps stored section widths and places from one test out of the next; the
    // scripted interaction records shown messages and feeds queued answers.
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void rowsLampsAndStatusTexts()
    {
        Meter meter;
        meter.form->show();
        // Showing the form asks the host to set the button hint, caught in meter.hint.
        QCOMPARE(meter.hint, QStringLiteral("Hide multimeter"));
        QCOMPARE(meter.form->RowCount(), 3);
        QCOMPARE(meter.form->Row(0)->NameLabel()->text(), QStringLiteral("Memory 1"));
        struct Case {
            int status;
            TLedOnColors color;
            QString text;
        };
        // Expected mapping: 64 gives a lime lamp and "OK", 130 yellow, 200 and 10 red with their
        // status texts, and 65535 red with a generic unknown text.
        const std::vector<Case> cases{{64, lcLime, "OK"},
                                      {130, lcYellow, QString::fromStdString(StatusCodeText(130))},
                                      {200, lcRed, QString::fromStdString(StatusCodeText(200))},
                                      {10, lcRed, QString::fromStdString(StatusCodeText(10))},
                                      {65535, lcRed, "Unknown status: 65535"}};
        for (const Case& c : cases) {
            // The cast fits every case; 65535 is the largest uint16_t.
            meter.Channel(0)->MeasuredStatus = static_cast<uint16_t>(c.status);
            meter.form->UpdateValues();
            TChannelPanel* row = meter.form->Row(0);
            QVERIFY(row->Lamp()->Active());
            QCOMPARE(row->Lamp()->LedOnColor(), c.color);
            QCOMPARE(row->StatusLabel()->text(), c.text);
            // The value label follows the channel's own text formatted with the locale decimal
            // separator.
            QCOMPARE(row->ValueLabel()->text(), QString::fromStdString(meter.Channel(0)->GetValueText(LocaleDecimalSeparator())));
        }
        // Not measuring: the lamp goes off, the value text stays.
        meter.measuring = false;
        // Captured before the update so the comparison shows the update left the value untouched.
        const QString value = meter.form->Row(0)->ValueLabel()->text();
        meter.form->UpdateValues();
        QVERIFY(!meter.form->Row(0)->Lamp()->Active());
        QVERIFY(meter.form->Row(0)->StatusLabel()->text().isEmpty());
        QCOMPARE(meter.form->Row(0)->ValueLabel()->text(), value);
    }

    void highlightFilterShowsOnlyHighlightedRows()
    {
        Meter meter;
        meter.form->show();
        for (int row = 0; row < 3; ++row)
            meter.Channel(row)->MeasuredStatus = 64;
        meter.form->UpdateValues();
        // A click at (2,2) lands on the row itself and toggles its highlight; with one row
        // highlighted, the other rows are blanked on the next update.
        QTest::mouseClick(meter.form->Row(1), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(meter.form->HighlightCount(), 1);
        meter.form->UpdateValues();
        for (int row : {0, 2}) {
            QVERIFY(meter.form->Row(row)->ValueLabel()->text().isEmpty());
            QVERIFY(meter.form->Row(row)->StatusLabel()->text().isEmpty());
            QVERIFY(!meter.form->Row(row)->Lamp()->Active());
        }
        QCOMPARE(meter.form->Row(1)->StatusLabel()->text(), QStringLiteral("OK"));
        // A click on a label toggles too; with no highlight left every row shows again.
        QTest::mouseClick(meter.form->Row(1)->NameLabel(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(meter.form->HighlightCount(), 0);
        meter.form->UpdateValues();
        for (int row = 0; row < 3; ++row) {
            QVERIFY(meter.form->Row(row)->Lamp()->Active());
            QCOMPARE(meter.form->Row(row)->StatusLabel()->text(), QStringLiteral("OK"));
        }
        // Escape hides; showing again rebuilds the rows without highlights.
        meter.form->Row(2)->ToggleHighlight();
        QTest::keyClick(meter.form.get(), Qt::Key_Escape);
        QVERIFY(!meter.form->isVisible());
        // Compared exactly, the double space included.
        QCOMPARE(meter.hint, QStringLiteral("Show  multimeter"));
        meter.form->show();
        QCOMPARE(meter.form->HighlightCount(), 0);
        QVERIFY(!meter.form->Row(2)->Highlighted());
    }

    void headerSectionsKeepTheirBoundsAndStatusFillsTheRest()
    {
        Meter meter;
        meter.form->show();
        meter.form->resize(900, 200);
        QHeaderView* header = meter.form->Header();
        // Asking 900 for section 0 leaves it at 500, and asking 10 for section 1 raises it to 40;
        // section 3 takes whatever width remains after sections 0 to 2.
        header->resizeSection(0, 900);
        QCOMPARE(header->sectionSize(0), 500);
        header->resizeSection(1, 10);
        QCOMPARE(header->sectionSize(1), 40);
        QCOMPARE(header->sectionSize(3), header->width() - 500 - 40 - header->sectionSize(2));
        // Both widths are written to the settings as soon as they change.
        QCOMPARE(SettingsStore().value("MeasForm/Sect0").toInt(), 500);
        QCOMPARE(SettingsStore().value("MeasForm/Sect1").toInt(), 40);
        // The value label sits 4 pixels left of where section 0 ends.
        QCOMPARE(meter.form->Row(0)->ValueLabel()->x(), 500 - 4);
    }

    void deselectRefusedWhileGraphMeasuringBeforeTheLogQuestion()
    {
        Meter meter;
        meter.form->show();
        meter.graphMeasuring = true;
        meter.graphHasData = true;
        // Chooses the row the popup command acts on, as a right click on that row would.
        meter.form->SetPopupRow(meter.form->Row(0));
        meter.form->miDeselectClick();
        // The refusal comes before any log question: exactly one message is shown and no channel
        // is removed.
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(GraphActiveText));
        QCOMPARE(meter.appl.MeasuredChannels().size(), size_t(3));
        // Not graph measuring: the log question, No keeps the channel.
        meter.graphMeasuring = false;
        // Graph data still exists, so the question is asked; the queued No leaves all three
        // channels measured.
        interaction_->answers = {mrNo};
        meter.form->miDeselectClick();
        QCOMPARE(meter.appl.MeasuredChannels().size(), size_t(3));
        // Without graph data the deselect goes through: the channel loses Selected, one refresh
        // runs and the rows drop to 2.
        meter.graphHasData = false;
        TChannel* first = meter.Channel(0);
        meter.form->miDeselectClick();
        QVERIFY(!first->Selected);
        QCOMPARE(meter.appl.MeasuredChannels().size(), size_t(2));
        QCOMPARE(meter.refreshes, 1);
        QCOMPARE(meter.form->RowCount(), 2);
    }

    void moreThanAHundredRows()
    {
        Meter meter;
        // Numbers 4 to 63 with two kinds each add 120 channels to the first 3, all before show so
        // the rows are built from the full list.
        for (uint8_t number = 4; number < 64; ++number)
            for (uint8_t kind : {ctMEM, ctTMR}) {
                auto made = std::make_unique<TChannel>(kind);
                made->SetId(MakeChannelId(kind, mtHVQ, 0, number));
                meter.appl.AddMeasuredChannel(meter.appl.AddChannel(std::move(made)));
            }
        meter.form->show();
        QCOMPARE(meter.form->RowCount(), int(meter.appl.MeasuredChannels().size()));
        QVERIFY(meter.form->RowCount() > 100);
    }

    void roundLedColoursModesAndPicture()
    {
        QWidget parent;
        // An empty style sheet lets the palette decide the background compared at pixel (0,0).
        parent.setStyleSheet(QString());
        TRoundLed led(&parent);
        // Defaults: red when on, maroon when off, 15 by 15 pixels.
        QCOMPARE(led.LedOnColor(), lcRed);
        QCOMPARE(led.LedOffColor(), lcMaroon);
        QCOMPARE(led.size(), QSize(15, 15));
        // Setting one colour picks its partner: yellow on gives olive off, gray off gives white
        // on.
        led.SetLedOnColor(lcYellow);
        QCOMPARE(led.LedOffColor(), lcOlive);
        led.SetLedOffColor(lcGray);
        QCOMPARE(led.LedOnColor(), lcWhite);
        led.SetLedOnColor(lcLime);
        // Pixel (7,7) is the centre of the 15 by 15 picture; while inactive it shows the off
        // colour paired with lime.
        QCOMPARE(led.Picture().pixelColor(7, 7), LedOffColorValue(lcGreen));
        led.SetActive(true);
        QCOMPARE(led.Picture().pixelColor(7, 7), QColor(0, 255, 0));
        // The surround takes the parent's colour.
        QCOMPARE(led.Picture().pixelColor(0, 0), parent.palette().color(parent.backgroundRole()));
        // Blinking ignores Active; back to normal the lamp is off.
        led.SetLedMode(lmBlink);
        // Blink mode creates a timer with a 1000 ms interval.
        QVERIFY(led.BlinkTimer());
        QCOMPARE(led.BlinkTimer()->interval(), 1000);
        const bool before = led.Active();
        led.SetActive(!before);
        QCOMPARE(led.Active(), before);
        // The tick is called directly instead of waiting for the timer, flipping the lamp once.
        led.BlinkTimerTick();
        QCOMPARE(led.Active(), !before);
        led.SetBlinkRate(250);
        QCOMPARE(led.BlinkTimer()->interval(), 250);
        // Back in normal mode the timer is gone and the lamp stays off.
        led.SetLedMode(lmNormal);
        QVERIFY(!led.BlinkTimer());
        QVERIFY(!led.Active());
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

// The macro supplies main for this test class.
VEXA_TOOL_TEST_MAIN(MultimeterTest)
#include "MultimeterTest.moc"
