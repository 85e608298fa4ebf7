// Measured numbers in the user's notation: under a locale that writes decimals
// with a comma, the module page's cells, the multimeter's rows and the graph
// page's read-outs (value, "Time/div", the value and time scales, the
// statistics, the graph's hint) write "2,50" as the editors do, never "2.50".

#include "FontRows.h"
#include "MeasuringRig.h"
#include "ToolTestEnvironment.h"

#include "model/GraphInfo.h"
#include "tool/graph/GraphLayer.h"
#include "tool/graph/GraphPage.h"
#include "tool/measuring/Multimeter.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;

namespace {

// 2.5 and 28 in 1/256 units.
constexpr int32_t TwoAndAHalf = 0x280;
// 0x1C00 is 28 × 256 = 7168, and 0x280 is 2.5 × 256 = 640, so both rows end in an exact fraction
// that two decimals show without rounding.
constexpr int32_t TwentyEight = 0x1C00;

} // namespace

// The German default locale is set once for all slots. Each slot starts from erased settings and a
// freshly installed scripted interaction, which cleanup removes again.
class NumberNotationTest : public QObject {
    Q_OBJECT

private slots:
    // With German as the default, every QLocale() built without arguments writes a decimal comma.
    // cleanupTestCase restores the C locale when the class is done.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        // Erasing settings before every row keeps a page choice or channel setting stored by one
        // row from changing the next.
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    // Each row holds a channel, its raw value in 1/256 units and the text both the cell and the
    // multimeter must show.
    void moduleCellsAndMultimeterRows_data()
    {
        QTest::addColumn<int>("channelId");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // Floating-point channels with decimals: two of them.
        QTest::newRow("2.5") << int(Fp1) << TwoAndAHalf << QStringLiteral("2,50");
        QTest::newRow("28") << int(Fp2) << TwentyEight << QStringLiteral("28,00");
        // -192 / 256 = -0.75; the sign must stay in front of the leading zero: "-0,75".
        QTest::newRow("-0.75") << int(Fp1) << -192 << QStringLiteral("-0,75");
        // 1234 × 256 + 128 = 316032, which is 1234.5. The expected "1234,50" has no thousands
        // separator, although German grouping would write "1.234,50".
        QTest::newRow("1234.5") << int(Fp2) << 1234 * 256 + 128 << QStringLiteral("1234,50");
    }
    void moduleCellsAndMultimeterRows()
    {
        QFETCH(int, channelId);
        QFETCH(int, value);
        QFETCH(QString, shown);
        Rig rig;
        rig.OpenAndLoad();
        // Both channels get decimals, so either row's channel is written with two places.
        rig.Channel(Fp1)->Decimals = true;
        rig.Channel(Fp2)->Decimals = true;
        QVERIFY(rig.window->SelectPage(ModulePage));
        // The multimeter is opened before measuring starts, so it must pick up the clicked channel
        // as its only row.
        rig.window->findChild<QAction*>("miMultimeter")->trigger();
        TMeasureForm* meter = rig.window->MeasureForm();
        QVERIFY(meter->isVisible());
        rig.measuring.Sources[channelId] = {TValueShape::Constant, value, 0, 256, 10, 64};
        // The click on the value is what starts measuring here, as the next check requires.
        rig.ClickValue(channelId);
        QVERIFY(rig.window->Measuring());
        rig.Run(200);
        // The measured value must equal the raw source value exactly, so any wrong text comes from
        // formatting alone.
        QCOMPARE(rig.Channel(channelId)->MeasuredValue, value);
        QCOMPARE(meter->RowCount(), 1);
        const QString cell = rig.Cell(channelId)->Value();
        const QString row = meter->Row(0)->ValueLabel()->text();
        // Both texts are checked together so a failure message shows the cell and the multimeter
        // side by side.
        QVERIFY2(cell == shown && row == shown,
                 qPrintable(QStringLiteral("cell \"%1\", multimeter \"%2\"").arg(cell, row)));
        rig.window->StopMeasuring();
        meter->hide();
    }

    void graphReadOuts()
    {
        Rig rig;
        rig.OpenAndLoad(40);
        TApplInfo& appl = rig.window->ApplInfo();
        TChannel* fp = rig.Channel(Fp1);
        fp->Decimals = true;
        // A range of 0 .. 3 gives the value scale in six steps of 0.5: 0,0, 0,5 … 3,0, with the
        // constant 2.5 at label 5.
        fp->GraphMin = 0;
        fp->GraphMax = 3;
        appl.AddMeasuredChannel(fp);
        rig.measuring.Sources[Fp1] = {TValueShape::Constant, TwoAndAHalf, 0, 256, 10, 64};
        QVERIFY(rig.window->SelectPage(1));
        TGraphPage* page = rig.window->GraphView();
        // The graph's channels are filled before the start, so the measured channel is logged from
        // the first sample.
        page->FillGraphChannels();
        rig.window->StartMeasuring();
        QVERIFY(rig.window->GraphMeasuring());
        rig.Run(40 * 40);
        rig.window->StopMeasuring();
        TGraphInfo& log = rig.window->GraphLog();
        QVERIFY(log.HasData);

        // A window of 20 seconds, the cursors at 0.1 and 0.9 seconds.
        log.ViewStart = 0;
        log.ViewEnd = 20000;
        log.LeftCursor = 100;
        log.RightCursor = 900;
        // DrawGraph recomputes every read-out from the view and cursor fields set just above.
        page->DrawGraph();

        // A missing label yields "<no name>" instead of a null dereference, so the mismatch report
        // names it.
        const auto label = [page](const char* name) {
            auto* found = page->findChild<QLabel*>(QString::fromLatin1(name));
            return found ? found->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
        };
        const QList<std::pair<const char*, QString>> readOuts{
            {"lblValue", QStringLiteral("2,50")},
            {"lblTimePerDivChanVal", QStringLiteral("2,50 s")},
            {"lblTimePerDivVal", QStringLiteral("2,50 s")},
            {"lblTimeMin", QStringLiteral("0,00")},
            {"lblTimeMax", QStringLiteral("20,00 s")},
            // The value scale of 0 .. 3 in sixths, one decimal.
            {"ScaleLbl0", QStringLiteral("0,0")},
            {"ScaleLbl1", QStringLiteral("0,5")},
            {"ScaleLbl3", QStringLiteral("1,5")},
            {"ScaleLbl5", QStringLiteral("2,5")},
            {"ScaleLbl6", QStringLiteral("3,0")},
            // The statistics between the cursors of a constant 2.5.
            {"lblV1Val", QStringLiteral("2,50")},
            {"lblV2Val", QStringLiteral("2,50")},
            {"lblMinVal", QStringLiteral("2,50")},
            {"lblMaxVal", QStringLiteral("2,50")},
            {"lblPeakVal", QStringLiteral("0,00")},
            {"lblMeanVal", QStringLiteral("2,50")},
            {"lblRMSVal", QStringLiteral("2,50")},
            {"lblT1Val", QStringLiteral("0,10 s")},
            {"lblT2Val", QStringLiteral("0,90 s")},
            {"lblT2T1Val", QStringLiteral("0,80 s")},
            {"lblRiseFallVal", QStringLiteral("0,00 s")},
        };
        // All mismatches are collected, so one run reports every wrong read-out rather than only
        // the first.
        QStringList wrong;
        for (const auto& [name, expected] : readOuts)
            if (label(name) != expected)
                wrong << QStringLiteral("%1 \"%2\", not \"%3\"").arg(QString::fromLatin1(name), label(name), expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));

        // The graph's hint under the mouse: the value at that height.
        QWidget* layer = page->GraphLayer();
        const QPoint at(layer->width() / 2, layer->height() / 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), layer->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent delivers the move synchronously, so the hint is already set when toolTip() is
        // read.
        QCoreApplication::sendEvent(layer, &move);
        const QString hint = layer->toolTip();
        // The regex accepts any signed value but demands a comma, exactly two decimals and the
        // unit at the end.
        QVERIFY2(QRegularExpression(QStringLiteral("; Value: -?\\d+,\\d\\d bar$")).match(hint).hasMatch(),
                 qPrintable(hint));
    }

    void graphPlaceholdersBeforeTheFirstLog()
    {
        // No application is loaded and nothing is measured, so the labels still hold their initial
        // texts.
        Rig rig;
        TGraphPage* page = rig.window->GraphView();
        // What the page shows before it has drawn: 2.5 seconds a division.
        QCOMPARE(page->StatLabel("lblTimePerDivVal")->text(), QStringLiteral("2,5"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("lblTimePerDivChanVal"))->text(), QStringLiteral("2,5"));
    }

    // The cells, the multimeter's value column and the graph's labels were
    // fitted to texts with a point: the comma takes no more room, whatever
    // the font.
    void aCommaTakesNoMoreRoomThanAPoint_data() { test::AddFontRows(); }
    void aCommaTakesNoMoreRoomThanAPoint()
    {
        const test::RowFont font;
        const QFontMetrics metrics(QApplication::font());
        for (const QString& point : {QStringLiteral("-100.00"), QStringLiteral("28.00"), QStringLiteral("-12345.67"),
                                     QStringLiteral("489.30 min")}) {
            QString comma = point;
            // Every point becomes a comma; "489.30 min" checks a text with a unit after the number
            // too.
            comma.replace(QLatin1Char('.'), QLatin1Char(','));
            // The width of the comma text may be equal to or less than that of the point text,
            // never more.
            QVERIFY2(metrics.horizontalAdvance(comma) <= metrics.horizontalAdvance(point), qPrintable(comma));
        }
    }

private:
    // The interaction is created in init and removed in cleanup, once per row.
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(NumberNotationTest)
#include "NumberNotationTest.moc"
