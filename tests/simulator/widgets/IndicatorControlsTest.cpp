// The lamps, bars, buttons, sliders and labels of the module panels.
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/controls/Led.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/ScaledValueLabel.h"
#include "simulator/controls/SnapTrackBar.h"

#include <QtTest>

#include <vector>

using namespace vexa::sim;

// Each slot builds its own control, either alone or as the child of a shown parent, so no slot
// relies on what another left behind.
class IndicatorControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a colour with its lit and dark fill; yellow's dark fill is 144, not the 128
    // of green and red.
    void LedColourPairs_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<QColor>("lit");
        QTest::addColumn<QColor>("dark");
        QTest::newRow("green") << int(lcGreen) << QColor(0, 255, 0) << QColor(0, 128, 0);
        QTest::newRow("yellow") << int(lcYellow) << QColor(255, 255, 0) << QColor(144, 144, 0);
        QTest::newRow("red") << int(lcRed) << QColor(255, 0, 0) << QColor(128, 0, 0);
    }

    // Traces one lamp: active gives the lit fill, inactive the dark one, disabled the palette's
    // Button colour whatever the active state, and enabled again the dark fill, because it is
    // still inactive.
    void LedColourPairs()
    {
        QFETCH(int, color);
        QFETCH(QColor, lit);
        QFETCH(QColor, dark);
        TLed led;
        led.SetLedColor(TLedColors(color));
        led.SetActive(true);
        QCOMPARE(led.Color(), lit);
        led.SetActive(false);
        QCOMPARE(led.Color(), dark);
        led.setEnabled(false);
        QCOMPARE(led.Color(), led.palette().color(QPalette::Button));
        led.setEnabled(true);
        QCOMPARE(led.Color(), dark);
    }

    // A new lamp is 14 by 8 pixels, unlit, green and lowered.
    void LedStartsSmallAndUnlit()
    {
        TLed led;
        QCOMPARE(led.size(), QSize(14, 8));
        QVERIFY(!led.Active());
        QCOMPARE(led.LedColor(), lcGreen);
        QCOMPARE(led.BevelOuter(), vexa::bvLowered);
    }

    // Changing the colour while lit does not repaint: the fill stays lit green until SetActive
    // changes, and then takes dark red and lit red.
    void LedKeepsItsFillUntilActiveChanges()
    {
        TLed led;
        led.SetActive(true);
        led.SetLedColor(lcRed);
        QCOMPARE(led.Color(), QColor(0, 255, 0));
        led.SetActive(false);
        QCOMPARE(led.Color(), QColor(128, 0, 0));
        led.SetActive(true);
        QCOMPARE(led.Color(), QColor(255, 0, 0));
    }

    // The lamp must sit in a shown parent to take focus; the click at (3, 3) falls inside its 14
    // by 8 area and calls the OnEnter callback exactly once.
    void LedTakesTheFocusOnAPress()
    {
        QWidget parent;
        auto* led = new TLed(&parent);
        int entered = 0;
        led->SetOnEnter([&](QObject*) { ++entered; });
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mouseClick(led, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(led->hasFocus());
        QCOMPARE(entered, 1);
    }

    // Lit segments of both bars at a height of 71 pixels.
    void BarSegments_data()
    {
        // doubleBar picks TDoubleLedPanel instead of TLedPanel; lit is the count that LitSegments
        // must report.
        QTest::addColumn<bool>("doubleBar");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("lit");
        QTest::newRow("half of 34 segments") << false << 0 << 100 << 50 << 17;
        QTest::newRow("below the minimum") << false << 0 << 100 << -10 << 0;
        // A value of 200 on 0..100 lights 68, twice the 34 of the full range, so the count grows
        // past the maximum while a value below the minimum lights none.
        QTest::newRow("above the maximum is not limited") << false << 0 << 100 << 200 << 68;
        // Equal limits light nothing, whatever the value.
        QTest::newRow("equal limits") << false << 7 << 7 << 50 << 0;
        // A down bar from -200 to -500 takes -350 as half way and lights 8, the same as an up bar
        // half way from 0 to 100.
        QTest::newRow("down from -200 to -500") << true << -200 << -500 << -350 << 8;
        QTest::newRow("up half way") << true << 0 << 100 << 50 << 8;
        QTest::newRow("up, equal limits") << true << 5 << 5 << 50 << 0;
        QTest::newRow("down, equal limits") << true << -5 << -5 << -50 << 0;
        // Zero counts as down, and on a down range starting at 0 it lights nothing.
        QTest::newRow("zero is down") << true << 0 << -100 << 0 << 0;
    }

    void BarSegments()
    {
        QFETCH(bool, doubleBar);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, lit);
        // Only the half the value falls on gets limits: values above 0 set the up pair, zero and
        // below the down pair.
        if (doubleBar) {
            TDoubleLedPanel bar;
            // The height of 71 pixels fixes the segment counts in the rows above, so changing it
            // changes every expected count.
            bar.resize(25, 71);
            if (value > 0) {
                bar.SetMinUp(minimum);
                bar.SetMaxUp(maximum);
            } else {
                bar.SetMinDn(minimum);
                bar.SetMaxDn(maximum);
            }
            bar.SetValue(value);
            QCOMPARE(bar.LitSegments(), lit);
        } else {
            TLedPanel bar;
            bar.resize(25, 71);
            bar.SetMin(minimum);
            bar.SetMax(maximum);
            bar.SetValue(value);
            QCOMPARE(bar.LitSegments(), lit);
        }
    }

    // Both bars default to a width of 25; the single bar runs 0..100 top to bottom, and the double
    // bar runs 0..100 up and 0..-100 down.
    void BarsStartWithTheirDefaults()
    {
        TLedPanel bar;
        QCOMPARE(bar.width(), 25);
        QCOMPARE(bar.LedColor(), QColor(0, 255, 0));
        QCOMPARE(bar.Min(), 0);
        QCOMPARE(bar.Max(), 100);
        QVERIFY(!bar.BottomToTop());
        TDoubleLedPanel both;
        QCOMPARE(both.width(), 25);
        QCOMPARE(both.MaxUp(), 100);
        QCOMPARE(both.MinUp(), 0);
        QCOMPARE(both.MaxDn(), -100);
        QCOMPARE(both.MinDn(), 0);
    }

    // The segments land on the rows the bar's direction gives them.
    void BarPaintsItsSegments()
    {
        TLedPanel bar;
        bar.resize(15, 71);
        bar.SetBottomToTop(true);
        // A background unlike any lamp colour tells an unlit segment row apart from a lit one.
        bar.BGColor = QColor(10, 20, 30);
        bar.SetValue(50); // 17 segments: rows 68, 66, ..., 36
        const QImage image = bar.grab().toImage();
        // Column 7 is the middle of the 15-pixel width; rows 68 and 36 are the first and last of
        // the 17 lit segments, and row 34, the 18th, shows the background.
        QCOMPARE(image.pixelColor(7, 68), QColor(0, 255, 0));
        QCOMPARE(image.pixelColor(7, 36), QColor(0, 255, 0));
        QCOMPARE(image.pixelColor(7, 34), QColor(10, 20, 30));
        TDoubleLedPanel both;
        both.resize(15, 71);
        both.SetMinDn(-200);
        both.SetMaxDn(-500);
        both.SetValue(-350); // 8 segments down from the centre line at 35: rows 37, 39, ..., 51
        const QImage down = both.grab().toImage();
        QCOMPARE(down.pixelColor(7, 37), QColor(0, 255, 0));
        QCOMPARE(down.pixelColor(7, 51), QColor(0, 255, 0));
        // Row 53 would be a ninth segment, so it must not be lit green.
        QVERIFY(down.pixelColor(7, 53) != QColor(0, 255, 0));
    }

    void ButtonLatchesAndActsMomentarily()
    {
        QWidget parent;
        auto* button = new TLedButton(&parent);
        std::vector<bool> changes;
        button->SetOnChange([&](QObject* sender, bool down) {
            QCOMPARE(sender, button);
            changes.push_back(down);
        });
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // The default button is 25 by 25 pixels, with its lamp 10 pixels from the top and 7 from
        // the left.
        QCOMPARE(button->size(), QSize(25, 25));
        QCOMPARE(button->LedTop(), 10);
        QCOMPARE(button->LedLeft(), 7);
        // Latching: down with the first click, up at the release of the second.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->Down());
        QVERIFY(button->hasFocus());
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(button->Down());
        QTest::mouseRelease(button, Qt::LeftButton);
        QVERIFY(!button->Down());
        // A press while down does not raise the button; the release of that second click does, and
        // OnChange reports each change once with the button as sender.
        QCOMPARE(changes, (std::vector<bool>{true, false}));
        // Momentary switched on while down releases it.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->Down());
        // Switching to momentary while down raises the button and reports false through OnChange.
        button->SetMomentary(true);
        QVERIFY(!button->Down());
        QCOMPARE(changes, (std::vector<bool>{true, false, true, false}));
        // Momentary: down only while pressed, the space bar as well.
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(button->Down());
        QTest::mouseRelease(button, Qt::LeftButton);
        QVERIFY(!button->Down());
        QTest::keyPress(button, Qt::Key_Space);
        QVERIFY(button->Down());
        QTest::keyRelease(button, Qt::Key_Space);
        QVERIFY(!button->Down());
        // The lamp window shows the state.
        button->SetDown(true);
        // Pixel (12, 12) lies inside the lamp window (left 7, top 10), so it shows green when down
        // and grey when up.
        QCOMPARE(button->grab().toImage().pixelColor(12, 12), QColor(0, 255, 0));
        button->SetDown(false);
        QCOMPARE(button->grab().toImage().pixelColor(12, 12), QColor(128, 128, 128));
    }

    void LampOffsetsChangeAtTheNextResize()
    {
        TLedButton button;
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // A new lamp width leaves the offsets alone until the next resize.
        button.SetLedWidth(20);
        QCOMPARE(button.LedLeft(), 7);
        button.resize(40, 25);
        // 10 matches the 20-pixel lamp centred in 40 pixels: (40 − 20) / 2.
        QCOMPARE(button.LedLeft(), 10);
    }

    // Hold strength starts at 5 and is clamped to 0..50: 80 is kept as 50 and -3 as 0.
    void HoldStrengthIsKeptInRange_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("kept");
        QTest::newRow("80") << 80 << 50;
        QTest::newRow("50") << 50 << 50;
        QTest::newRow("12") << 12 << 12;
        QTest::newRow("-3") << -3 << 0;
    }

    void HoldStrengthIsKeptInRange()
    {
        QFETCH(int, given);
        QFETCH(int, kept);
        TSnapTrackBar bar;
        QCOMPARE(bar.HoldStrength(), 5);
        bar.SetHoldStrength(given);
        QCOMPARE(bar.HoldStrength(), kept);
    }

    // Springing moves the thumb to the middle, 1023 / 2 rounded down to 511.
    void SpringingCentresTheThumb()
    {
        TSnapTrackBar bar;
        bar.setRange(0, 1023);
        bar.setValue(1000);
        bar.SetSpringing(true);
        QVERIFY(bar.Springing());
        QCOMPARE(bar.value(), 511);
        // A value set while springing does not stay: the value is still 511 after springing ends.
        bar.setValue(3);
        bar.SetSpringing(false);
        QCOMPARE(bar.value(), 511);
    }

    // A click away from the thumb grabs it instead of paging.
    void AClickGrabsTheThumb()
    {
        QWidget parent;
        // On the 200-pixel vertical bar the thumb sits near the middle, so a press at y = 5 is far
        // from it; the slider goes down without paging, the value stays 50, and the release fires
        // OnMouseUp once with the left button.
        auto* bar = new TSnapTrackBar(Qt::Vertical, &parent);
        bar->setGeometry(0, 0, 30, 200);
        bar->setRange(0, 100);
        bar->setValue(50);
        int ups = 0;
        bar->SetOnMouseUp([&](QObject*, Qt::MouseButton button, int, int) {
            QCOMPARE(button, Qt::LeftButton);
            ++ups;
        });
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(15, 5));
        QVERIFY(bar->isSliderDown());
        QCOMPARE(bar->value(), 50);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(15, 5));
        QCOMPARE(ups, 1);
    }

    // Every row fits shown = scMin + (value − min) × (scMax − scMin) / span, with integer division
    // and a span of max − min, or 1 when the limits are equal: 512 × 100 / 1023 = 50, (150 − 100)
    // × 100 / 100 − 50 = 0, and 3 × 20 / 1 + 10 = 70.
    void ScaledLabel_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("scMin");
        QTest::addColumn<int>("scMax");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("defaults, top") << 0 << 1023 << 0 << 100 << 1023 << 100;
        QTest::newRow("defaults, middle") << 0 << 1023 << 0 << 100 << 512 << 50;
        QTest::newRow("offset range") << 100 << 200 << -50 << 50 << 150 << 0;
        QTest::newRow("equal limits count as a span of one") << 0 << 0 << 10 << 30 << 3 << 70;
    }

    void ScaledLabel()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, scMin);
        QFETCH(int, scMax);
        QFETCH(int, value);
        QFETCH(int, shown);
        TScaledValueLabel label;
        label.SetMin(minimum);
        label.SetMax(maximum);
        label.SetScMin(scMin);
        label.SetScMax(scMax);
        label.SetValue(value);
        QCOMPARE(label.DisplayedValue(), shown);
        QCOMPARE(label.text(), QString::number(shown));
    }

    // Raising the scale maximum alone leaves the text as set; only a new value rewrites it, here
    // 1023 scaled onto 0..200.
    void ScaledLabelShowsOnlyAChangedValue()
    {
        TScaledValueLabel label;
        label.setText(QStringLiteral("0"));
        label.SetScMax(200);
        QCOMPARE(label.text(), QStringLiteral("0"));
        label.SetValue(1023);
        QCOMPARE(label.text(), QStringLiteral("200"));
    }
};

QTEST_MAIN(IndicatorControlsTest)

#include "IndicatorControlsTest.moc"
