// The graph page on its own: channel list, curves in the curve image, cursors,
// the rubber band and x/y mode.

#include "FontRows.h"
#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "reports/ColorRef.h"
#include "tool/LastChanceHandler.h"
#include "tool/controls/VertTabSet.h"
#include "tool/graph/GraphLayer.h"
#include "tool/graph/GraphPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::test;

namespace {

// Each test builds a GraphFixture: an application with a VIN scaled 0 to 10 and a DIN, a log with
// fixed colors and widths, and a TGraphPage sized so its graph is W x H = 400 x 300. Log fills
// both slots, finishes the log, lays out the page and rebuilds the curve image that Pixel reads.
// Mouse and Band send mouse events straight to a widget. The tests act on the page and check
// geometry, labels, log fields and image pixels; the fixture's destructor resets the global
// PlotPointCount.
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr int W = 400;
constexpr int H = 300;

// Measured channels are collected again after each add, so MeasuredChannels includes the new
// channel in order.
TChannel* AddMeasured(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = ModuleIdType(HvqId);
    channel->ModuleNumber = ModuleIdNumber(HvqId);
    channel->Number = number;
    channel->Name1 = name;
    channel->Selected = true;
    TChannel* added = appl.AddChannel(std::move(channel));
    appl.CollectMeasuredChannels();
    return added;
}

// An application with a VIN (scale 0 .. 10) and a DIN (default -3 .. 3)
// measured, a graph log of their samples and the page showing it W x H.
struct GraphFixture {
    GraphFixture()
    {
        // At 50 ms per sample, 400 samples span the 20,000 ms the pixel checks count in.
        SampleInterval = 50;
        appl.AddModule(HvqId);
        vin = AddMeasured(appl, ctVIN, 0, "Boom");
        vin->GraphMin = 0;
        vin->GraphMax = 10;
        din = AddMeasured(appl, ctDIN, 0, "Lamp");
        graph.ApplInfo = &appl;
        graph.ShowGrid = true;
        graph.BackgroundColor = 0;
        graph.GridColor = 0x8000;
        graph.LineWidth = 1;
        graph.ActiveLineWidth = 1;
        // The pixel checks expect slot 0 as White and slot 1 as Aqua.
        const int32_t colors[] = {0xFFFFFF, 0xFFFF00, 0xFF00FF, 0xFF0000, 0x00FFFF,
                                  0x00FF00, 0x0000FF, 0xC0C0C0, 0x808080, 0x808000};
        for (size_t i = 0; i < 10; ++i)
            graph.ChannelColors[i] = colors[i];
        page = std::make_unique<TGraphPage>(graph, appl);
        // The same margins as in the pixel test, so the graph area is exactly W x H.
        page->resize(page->RightPanelWidth() + 44 + 14 + W, 18 + 34 + H);
        page->show();
        page->FillGraphChannels();
    }
    // Resets the plot point count the page set, so the next test does not inherit it.
    ~GraphFixture() { PlotPointCount = 0; }

    // Samples 0 .. lastIndex; the log finished, drawn from its plot points.
    void Log(int32_t lastIndex, const std::function<float(int32_t)>& analog, const std::function<float(int32_t)>& digital)
    {
        for (int32_t i = 0; i <= lastIndex; ++i) {
            graph.Samples[0].Put(i, analog(i));
            graph.Samples[1].Put(i, digital(i));
        }
        // The page's last index is set before FinishLog.
        page->LastSampleIndex() = lastIndex;
        graph.FinishLog(lastIndex);
        // Layout runs before the image is rebuilt, so the image has the graph's size.
        page->LayoutGraph();
        page->GraphLayer()->RefreshCurveImage();
    }

    // Reads the kept curve image, not what the widget shows on screen.
    QColor Pixel(int x, int y) const { return page->GraphLayer()->CurveImage().pixelColor(x, y); }

    void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, keys);
        QCoreApplication::sendEvent(target, &event);
    }
    // A band is a press, a move with the button held, and a release.
    void Band(QPoint from, QPoint to)
    {
        QWidget* layer = page->GraphLayer();
        Mouse(layer, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(layer, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(layer, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    TApplInfo appl;
    TGraphInfo graph;
    TChannel* vin = nullptr;
    TChannel* din = nullptr;
    std::unique_ptr<TGraphPage> page;
};

const QColor White(255, 255, 255);
const QColor Aqua(0, 255, 255);
const QColor Black(0, 0, 0);
const QColor Green(0, 128, 0);

} // namespace

class GraphPageTest : public QObject {
    Q_OBJECT

private slots:
    void TheChannelListTakesTheMeasuredChannels()
    {
        GraphFixture f;
        QCOMPARE(f.graph.ChannelCount, 2);
        QCOMPARE(f.page->GraphWidth(), W);
        QCOMPARE(f.page->GraphHeight(), H);
        QVERIFY(f.page->ChannelCheckBox(0)->isVisible());
        QCOMPARE(f.page->ChannelCheckBox(0)->text(), QString::fromStdString(f.vin->GetDisplayName()));
        // Slot 2 has no channel, so its check box is hidden.
        QVERIFY(!f.page->ChannelCheckBox(2)->isVisible());
        // The DIN's empty scale got its kind's default, written into the channel.
        QCOMPARE(f.din->GraphMin, -3.0f);
        QCOMPARE(f.din->GraphMax, 3.0f);
        QCOMPARE(f.page->ViewMax[1], 3.0f);
        QCOMPARE(f.page->ChannelTabs()->Tabs().Count(), 2);
        QVERIFY(f.page->XYModeBox()->isEnabled());
        // Scale labels of the active slot: 0 .. 10 in six steps.
        f.page->DrawGraph();
        // Six steps over 0 to 10: label 3 is 5.0.
        QCOMPARE(f.page->ScaleLabel(0)->text(), QString("0.0"));
        QCOMPARE(f.page->ScaleLabel(3)->text(), QString("5.0"));
        QCOMPARE(f.page->ScaleLabel(6)->text(), QString("10.0"));
    }

    void ElevenChannelsGiveTenSlots()
    {
        GraphFixture f;
        // Nine more VINs make eleven measured channels.
        for (uint8_t n = 1; n <= 9; ++n)
            AddMeasured(f.appl, ctVIN, n, "V" + std::to_string(n));
        QCOMPARE(f.appl.MeasuredChannels().size(), size_t(11));
        f.page->FillGraphChannels();
        // Only ten slots exist: they take the first ten measured channels in order.
        QCOMPARE(f.graph.ChannelCount, 10);
        for (size_t i = 0; i < 10; ++i)
            QCOMPARE(f.graph.Channels[i], f.appl.MeasuredChannels()[i]);
        QCOMPARE(f.page->ChannelTabs()->Tabs().Count(), 10);
    }

    void NoChannelsSelectedShowsWhole_data() { test::AddFontRows(); }
    void NoChannelsSelectedShowsWhole()
    {
        const test::RowFont font;
        GraphFixture f;
        f.vin->Selected = false;
        f.din->Selected = false;
        f.appl.CollectMeasuredChannels();
        f.page->FillGraphChannels();
        f.page->DrawGraph();
        const auto* label = f.page->findChild<QLabel*>(QStringLiteral("ActiveChanLbl"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("No channels selected"));
        // The label must fit its whole text in its width.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(QStringLiteral("the text needs %1 pixels, the label has %2")
                                .arg(label->fontMetrics().horizontalAdvance(label->text()))
                                .arg(label->width())));
        // It stays above the channel tabs.
        QVERIFY(label->geometry().bottom() < f.page->ChannelTabs()->geometry().top());
    }

    void TheStatisticsShowWholeBesideTheirCaptions_data() { test::AddFontRows(); }
    void TheStatisticsShowWholeBesideTheirCaptions()
    {
        const test::RowFont font;
        GraphFixture f;
        f.Log(600, [](int32_t i) { return static_cast<float>(i % 10); }, [](int32_t i) { return float(i % 2); });
        auto* notebook = f.page->findChild<QStackedWidget*>(QStringLiteral("nbGraph"));
        auto* stat = f.page->findChild<QWidget*>(QStringLiteral("Stat"));
        QVERIFY(notebook && stat);
        notebook->setCurrentWidget(stat);
        // Long values of a long log: minutes of a time, a five-digit value,
        // with a decimal point and with a decimal comma.
        for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
            for (const char* name : {"lblV1Val", "lblV2Val", "lblMinVal", "lblMaxVal", "lblPeakVal", "lblMeanVal",
                                     "lblRMSVal"})
                f.page->StatLabel(name)->setText(QStringLiteral("-12345") + separator + QStringLiteral("67"));
            for (const char* name : {"lblT1Val", "lblT2Val", "lblT2T1Val", "lblRiseFallVal", "lblTimePerDivVal"})
                f.page->StatLabel(name)->setText(QStringLiteral("489") + separator + QStringLiteral("30 min"));
            stat->layout()->activate();
            for (QLabel* label : stat->findChildren<QLabel*>()) {
                const QString text = label->text();
                // A wrapping label must fit at its width and height; any other label must fit its
                // text in its contents rect.
                const bool whole = label->wordWrap()
                                       ? label->heightForWidth(label->width()) <= label->height() &&
                                             label->minimumSizeHint().width() <= label->width()
                                       : label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
                QVERIFY2(whole, qPrintable(QStringLiteral("\"%1\" is cut: %2 x %3 pixels")
                                               .arg(text)
                                               .arg(label->width())
                                               .arg(label->height())));
            }
        }
    }

    void OneChannelHasNoXYMode()
    {
        GraphFixture f;
        // Checked while two channels remain, so the refill must uncheck it.
        f.page->XYModeBox()->setChecked(true);
        f.din->Selected = false;
        f.appl.CollectMeasuredChannels();
        f.page->FillGraphChannels();
        QVERIFY(!f.page->XYModeBox()->isEnabled());
        QVERIFY(!f.page->XYModeBox()->isChecked());
    }

    void TheXAxisChannelCannotBecomeActive()
    {
        GraphFixture f;
        f.Log(400, [](int32_t) { return 8.0f; }, [](int32_t) { return 0.0f; });
        QCOMPARE(int(f.graph.ActiveSlot), 0);
        // Slot 0 was active and becomes the x-axis, so the active slot moves to 1.
        f.page->XYModeBox()->click();
        QVERIFY(f.page->XYMode());
        QCOMPARE(f.page->XAxisSlot(), 0);
        // The active tab moved off the x-axis slot, which cannot be chosen.
        QCOMPARE(int(f.graph.ActiveSlot), 1);
        QVERIFY(!f.page->ChannelTabs()->CanChangeTo(0));
        QVERIFY(!f.page->ChannelCheckBox(0)->isEnabled());
        // The print view follows x/y mode and has no print tag for the axis slot.
        QVERIFY(!f.page->PrintView().PrintTags[0].Present);
        QVERIFY(f.page->PrintView().XYMode);
    }

    void CurvesStepsEnvelopeAndGrid()
    {
        GraphFixture f;
        f.Log(400, [](int32_t) { return 8.0f; }, [](int32_t i) { return i < 10 ? 0.0f : 1.0f; });
        // The analog curve at value 8 of 0 .. 10: row 60.
        QCOMPARE(f.Pixel(200, 60), White);
        // A one-pixel line covers row 60 only.
        QCOMPARE(f.Pixel(200, 61), Black);
        // The digital step from column 9 to 10: vertical at 9 (rows 150 .. 100), flat to 10.
        QCOMPARE(f.Pixel(9, 125), Aqua);
        // The neighbouring columns stay black: the vertical segment lies only in column 9.
        QCOMPARE(f.Pixel(8, 125), Black);
        QCOMPARE(f.Pixel(10, 125), Black);
        QCOMPARE(f.Pixel(10, 100), Aqua);
        // Before the step the DIN is at 0 (row 150); after it, at 1 (row 100).
        QCOMPARE(f.Pixel(5, 150), Aqua);
        QCOMPARE(f.Pixel(30, 100), Aqua);
        // The dotted grid: columns i x W / 8, rows i x H / 6.
        bool gridSeen = false;
        // The grid is dotted, so one of the first three rows of column 50 (400 / 8) is enough.
        for (int y = 0; y < 3; ++y)
            gridSeen = gridSeen || f.Pixel(50, y) == Green;
        QVERIFY(gridSeen);
        // Column 51 lies between grid lines.
        for (int y = 0; y < 3; ++y)
            QCOMPARE(f.Pixel(51, y), Black);
    }

    void TheEnvelopeShowsWhatTheAverageHides()
    {
        GraphFixture f;
        // Two samples per column, 2 and 8: the curve at 5 (row 150), the
        // envelope from 2 to 8 (rows 240 .. 60).
        f.Log(800, [](int32_t i) { return i % 2 ? 8.0f : 2.0f; }, [](int32_t) { return -3.0f; });
        // The curve at row 150 plus rows 200 and 70 inside the envelope.
        QCOMPARE(f.Pixel(101, 150), White);
        QCOMPARE(f.Pixel(101, 200), White);
        QCOMPARE(f.Pixel(101, 70), White);
        // With glitch detect off only the averaged curve remains; the image must be rebuilt to
        // show it.
        f.page->SetGlitchDetect(false);
        f.page->GraphLayer()->RefreshCurveImage();
        QCOMPARE(f.Pixel(101, 150), White);
        QCOMPARE(f.Pixel(101, 200), Black);
        QCOMPARE(f.Pixel(101, 70), Black);
    }

    void ACursorDragDoesNotDrawTheCurvesAgain()
    {
        GraphFixture f;
        f.Log(400, [](int32_t) { return 8.0f; }, [](int32_t) { return 0.0f; });
        f.page->GraphLayer()->repaint();
        // The number of image builds before the drag, to show the drag adds none.
        const uint64_t builds = f.page->GraphLayer()->CurveImageBuilds();
        QCOMPARE(f.page->GraphLayer()->grab().toImage().pixelColor(30, 5), Black);
        QPushButton* button = f.page->LeftCursorButton();
        // Dragging from 5 to 35 moves the left cursor 30 columns.
        f.Mouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        f.Mouse(button, QEvent::MouseMove, QPoint(35, 5), Qt::NoButton, Qt::LeftButton);
        f.Mouse(button, QEvent::MouseButtonRelease, QPoint(35, 5), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(f.page->CursorX(0), 30);
        QCOMPARE(f.graph.LeftCursor, 1500); // column 30 of 0 .. 20000 ms over 400
        f.page->GraphLayer()->repaint();
        const QImage shown = f.page->GraphLayer()->grab().toImage();
        QCOMPARE(shown.pixelColor(30, 5), White); // the cursor line inverts the background
        // The drag only repainted; the curve image was not rebuilt.
        QCOMPARE(f.page->GraphLayer()->CurveImageBuilds(), builds);
        QCOMPARE(f.page->StatLabel("lblT1Val")->text(), QString("1.50 s"));
    }

    void CursorClampsShiftAndCtrlRelease()
    {
        GraphFixture f;
        f.Log(400, [](int32_t) { return 8.0f; }, [](int32_t) { return 0.0f; });
        // delta is in and out: the cursor stops at W - 1 and delta becomes the distance actually
        // moved.
        int delta = 1000;
        f.page->MoveLeftCursor(delta);
        QCOMPARE(delta, W - 1);
        QCOMPARE(f.page->CursorX(0), W - 1);
        delta = -50;
        f.page->MoveLeftCursor(delta);
        // 399 - 50 = 349, which is W - 51.
        QCOMPARE(f.page->CursorX(0), W - 51);
        // Shift drags cursor 2 right: it can move 0 (at W), so cursor 1 moves 0 too.
        QPushButton* right = f.page->RightCursorButton();
        f.Mouse(right, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        f.Mouse(right, QEvent::MouseMove, QPoint(25, 5), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        f.Mouse(right, QEvent::MouseButtonRelease, QPoint(25, 5), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        QCOMPARE(f.page->CursorX(1), W);
        QCOMPARE(f.page->CursorX(0), W - 51);
        // Shift drag left by 20: both move 20.
        f.Mouse(right, QEvent::MouseButtonPress, QPoint(25, 5), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        f.Mouse(right, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        f.Mouse(right, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        QCOMPARE(f.page->CursorX(1), W - 20);
        // Both cursors moved 20: the right one to 380, the left one from 349 to 329.
        QCOMPARE(f.page->CursorX(0), W - 71);
        // Ctrl+click on cursor 2 puts it at the end of the log.
        f.graph.ViewEnd = 10000;
        f.Mouse(right, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        f.Mouse(right, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
        QCOMPARE(f.graph.RightCursor, 400 * 50);
        QCOMPARE(f.page->RightCursorButton()->text(), QString(">"));
    }

    void BandsPickNothingOrZoom()
    {
        GraphFixture f;
        f.Log(400, [](int32_t) { return 8.0f; }, [](int32_t) { return 1.0f; }); // DIN at row 100
        QCOMPARE(int(f.graph.ActiveSlot), 0);
        f.Band(QPoint(195, 95), QPoint(205, 105)); // 10 x 10: picks the curve 5 rows away
        QCOMPARE(int(f.graph.ActiveSlot), 1);
        QCOMPARE(f.page->ChannelTabs()->TabIndex(), 1);
        QVERIFY(!f.page->Zoomed());
        // Two rows high is too flat to pick or zoom.
        f.Band(QPoint(100, 200), QPoint(130, 202)); // 30 x 2: nothing
        QVERIFY(!f.page->Zoomed());
        QCOMPARE(f.graph.ViewStart, 0);
        QCOMPARE(f.graph.ViewEnd, 20000);
        f.Band(QPoint(100, 100), QPoint(200, 150)); // 100 x 50: time and values
        QVERIFY(f.page->Zoomed());
        QCOMPARE(f.graph.ViewStart, 5000);  // Round(100 x 20001 / 400)
        QCOMPARE(f.graph.ViewEnd, 10000);   // Round(10000.5), half to even
        // Band rows 100 and 150 become values 10 - 100 / 30 = 6.67 and 5.
        QCOMPARE(f.page->ViewMax[0], 10.0f - 10.0f * 100 / 300);
        QCOMPARE(f.page->ViewMin[0], 5.0f);
        // Emitting aboutToShow runs the menu's update without opening the menu.
        emit f.page->PopupMenu()->aboutToShow();
        QVERIFY(f.page->ZoomOutAction()->isEnabled());
        // Zooming out restores the whole time and the channel's scale.
        f.page->ZoomOut();
        emit f.page->PopupMenu()->aboutToShow();
        QVERIFY(!f.page->ZoomOutAction()->isEnabled());
        QVERIFY(!f.page->Zoomed());
        QCOMPARE(f.graph.ViewEnd, 20000);
        QCOMPARE(f.page->ViewMax[0], 10.0f);
    }

    void LiveSamplesDrawOneSegmentEach()
    {
        GraphFixture f;
        // Each added sample is passed to the page's own segment drawing.
        f.graph.SetOnSample([&](TGraphInfo&, int32_t from, int32_t to, int32_t slot, float value, float previous) {
            f.page->DrawSampleSegment(from, to, slot, value, previous);
        });
        f.page->GraphMeasuringStarted();
        QVERIFY(f.page->Measuring());
        QCOMPARE(f.page->LastSampleIndex(), -1);
        // The VIN's measured value 8 x 256 is drawn as 8, at row 60.
        f.vin->MeasuredValue = 8 * 256;
        f.din->MeasuredInt = 0;
        f.page->GraphLayer()->RefreshCurveImage();
        const uint64_t builds = f.page->GraphLayer()->CurveImageBuilds();
        for (uint32_t k = 0; k < 30; ++k) {
            // A sample every 50 ms from 1,000 ms; AddSample's result tells the page whether the
            // view moved.
            const bool moved = f.graph.AddSample(1000 + k * 50, f.page->LastSampleIndex());
            f.page->SampleAdded(moved);
        }
        // Thirty samples, indexes 0 to 29.
        QCOMPARE(f.page->LastSampleIndex(), 29);
        // Every sample drew its segment into the kept image: no rebuild.
        QCOMPARE(f.page->GraphLayer()->CurveImageBuilds(), builds);
        QCOMPARE(f.Pixel(25, 60), White); // 1,250 ms of the 20-second page, value 8
        QCOMPARE(f.Pixel(25, 150), Aqua); // the DIN at 0
        QCOMPARE(f.Pixel(40, 60), Black); // not logged yet
        // Stopped with 20 samples or more, the log is finished.
        QVERIFY(f.page->GraphMeasuringStopped());
        QVERIFY(f.graph.HasData);
        // The finished log ends at its last sample, 29 x 50 = 1,450 ms.
        QCOMPARE(f.graph.ViewEnd, 29 * 50);
        QVERIFY(!f.page->Measuring());
    }

    void ScrollBarsMoveValuesAndTime()
    {
        GraphFixture f;
        f.Log(400, [](int32_t) { return 8.0f; }, [](int32_t) { return 1.0f; });
        // Without Ctrl every curve moves against the bar: a line up adds a 24th.
        QTest::keyRelease(f.page.get(), Qt::Key_Control);
        f.page->ValueScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        // Each curve moves a 24th of its own range: 10 / 24 for the VIN and 6 / 24 for the DIN.
        QCOMPARE(f.page->ViewMin[0], 10.0f / 24);
        QCOMPARE(f.page->ViewMax[1], 3.0f + 6.0f / 24);
        QCOMPARE(f.vin->GraphMax, 10.0f); // the channels keep their scales
        // With Ctrl only the active curve moves, by a tenth, and its channel keeps it.
        QTest::keyPress(f.page.get(), Qt::Key_Control, Qt::ControlModifier);
        const float before = f.page->ViewMax[1];
        f.page->ValueScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QTest::keyRelease(f.page.get(), Qt::Key_Control, Qt::ControlModifier);
        // A tenth of the VIN's 0 to 10 range is 1.
        QCOMPARE(f.page->ViewMin[0], 10.0f / 24 + 1.0f);
        QCOMPARE(f.vin->GraphMin, f.page->ViewMin[0]);
        QCOMPARE(f.vin->GraphMax, f.page->ViewMax[0]);
        QCOMPARE(f.page->ViewMax[1], before);
        QCOMPARE(f.page->ValueScrollBar()->value(), 50);
        // The time bar pages through the log in whole windows.
        f.graph.ViewStart = 0;
        f.graph.ViewEnd = 5000;
        // Plot points are rebuilt for the new view before drawing.
        f.page->BuildPlotPoints();
        f.page->DrawGraph();
        // One page step moves the 5,000 ms window by its own length.
        f.page->TimeScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(f.graph.ViewStart, 5000);
        QCOMPARE(f.graph.ViewEnd, 10000);
        QCOMPARE(f.page->TimeScrollBar()->value(), 100);
    }

    void PrintTagsOnCtrlClickAndCreate()
    {
        GraphFixture f;
        f.Log(400, [](int32_t) { return 8.0f; }, [](int32_t) { return 1.0f; });
        QVERIFY(!f.page->HasPrintTags());
        f.page->CreatePrintTags();
        QVERIFY(f.page->HasPrintTags());
        QCOMPARE(f.page->PrintTags()[1].Time, 2.5f); // column 400 div 16 x 2 = 50 -> 2.5 s
        QCOMPARE(f.page->PrintTags()[1].Value, 1.0f);
        f.page->RemovePrintTags();
        QVERIFY(!f.page->HasPrintTags());
        // Column 100 is 100 x 20,000 / 400 = 5,000 ms, and row 60 is the value 8.
        f.Mouse(f.page->GraphLayer(), QEvent::MouseButtonPress, QPoint(100, 60), Qt::LeftButton, Qt::LeftButton,
                Qt::ControlModifier);
        QVERIFY(f.page->PrintTags()[0].Present);
        QCOMPARE(f.page->PrintTags()[0].Time, 5.0f);
        QCOMPARE(f.page->PrintTags()[0].Value, 8.0f);
    }
};

VEXA_TOOL_TEST_MAIN(GraphPageTest)
#include "GraphPageTest.moc"
