// File > Print... with an opened graph log, as a user does it: the print
// options offer the graph, all three parts go into one PDF file, the print
// tags are offered for a graph of several channels, and the graph page shows
// the log's title, legend and statistics, the statistics those of the "Stat"
// page however the view is zoomed.

#include "PrintedInk.h"
#include "ToolTestEnvironment.h"

#include "editors/GraphCommentDlg.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "reports/PrintCommand.h"
#include "reports/PrintDlg.h"
#include "tool/MainWindow.h"
#include "tool/graph/GraphPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QFileDialog>
#include <QProcess>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// A graph log "Lift" of measured voltage inputs on an HVQ with the scale 0 to
// 10, one slot per name, with count samples at 50 ms each, the curves in
// those colours (0x00BBGGRR).
QString WriteLog(const QTemporaryDir& dir, const std::vector<const char*>& names, int32_t count,
                 const std::function<float(unsigned slot, int32_t i)>& sample, const std::string& unit = {},
                 const std::array<int32_t, 2>& colours = {})
{
    SampleInterval = 50;
    TApplInfo appl;
    appl.SetDescription("Crane");
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    TGraphInfo graph;
    graph.ApplInfo = &appl;
    for (unsigned slot = 0; slot < names.size(); ++slot) {
        auto channel = std::make_unique<TChannel>(ctVIN);
        channel->SetId(MakeChannelId(ctVIN, mtHVQ, 0, slot));
        channel->Name1 = names[slot];
        channel->Unit1 = unit;
        channel->Selected = true;
        channel->GraphMin = 0;
        channel->GraphMax = 10;
        graph.Channels[slot] = appl.AddChannel(std::move(channel));
        graph.Visible[slot] = true;
        graph.ChannelColors[slot] = colours[slot % colours.size()];
        for (int32_t i = 0; i < count; ++i)
            graph.Samples[slot].Put(i, sample(slot, i));
    }
    appl.CollectMeasuredChannels();
    graph.ChannelCount = static_cast<int32_t>(names.size());
    graph.FinishLog(count - 1);
    graph.Title = "Lift";
    const QString path = dir.filePath("Lift.idl");
    graph.SaveToFile(path.toStdString());
    return path;
}

// Two slots "Boom" and "Jib", 300 samples between 1 and 8.
QString WriteTwoSlotLog(const QTemporaryDir& dir, const std::array<int32_t, 2>& colours = {})
{
    return WriteLog(
        dir, {"Boom", "Jib"}, 300,
        [](unsigned slot, int32_t i) { return static_cast<float>(1 + (i + static_cast<int32_t>(slot) * 3) % 8); }, {},
        colours);
}

// The saw of the zoom cases: quarter steps between 0.25 (samples 0 and 400)
// and 100 (sample 227).
float Saw(int32_t i) { return 0.25f * static_cast<float>(1 + (i * 37) % 400); }

// The value of a printed statistics row: the number between the label and the
// unit "bar" in the graph page's text; empty when the row holds the unit alone.
QString PrintedValue(const QString& page, const QString& label)
{
    const QRegularExpression row(QRegularExpression::escape(label) +
                                 QStringLiteral(R"(\s+(?:(-?[0-9]+(?:[.,][0-9]+)?)\s+)?bar\b)"));
    const QRegularExpressionMatch match = row.match(page);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("<no row>");
}

// What is wrong with a shown number: text where none is expected, or a number
// other than the expected one rounded to the decimals shown.
QString Mismatch(const QString& what, const QString& text, std::optional<double> expected)
{
    if (!expected)
        return text.isEmpty() ? QString() : QStringLiteral("%1: \"%2\" where nothing is expected").arg(what, text);
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const qsizetype decimals = point < 0 ? 0 : number.size() - point - 1;
    bool ok = false;
    const double shown = number.toDouble(&ok);
    if (ok && std::fabs(shown - *expected) <= 0.5 * std::pow(10.0, -double(decimals)) + 1e-9)
        return {};
    return QStringLiteral("%1: \"%2\" where %3 is expected").arg(what, text).arg(*expected, 0, 'f', 4);
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Answers the print's file question, once it shows, with the file pdf.
void AnswerPdfFileQuestion(const QString& pdf)
{
    QTimer::singleShot(0, [pdf] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(pdf);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// File > Print... into the file pdf: the channel pages when asked, and the
// graph in colour or in black and white; with OK, or with the print command
// of the preview, after which the print options are closed.
enum class TPrintFrom { Ok, Preview };

void PrintFromMenu(TMainWindow& window, const QString& pdf, bool channels, bool colour,
                   TPrintFrom from = TPrintFrom::Ok)
{
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<TPrintDlg*>(QApplication::activeModalWidget());
        QVERIFY(options);
        options->cbChannels->setChecked(channels);
        if (!options->cbGraph->isChecked())
            options->cbGraph->click();
        (colour ? options->rbColor : options->rbBW)->click();
        AnswerPdfFileQuestion(pdf);
        if (from == TPrintFrom::Ok) {
            options->btnOk->click();
            return;
        }
        QPrintPreviewDialog* preview = options->MakePreview();
        preview->show();
        for (QAction* action : preview->findChildren<QAction*>())
            if (action->text() == QLatin1String("Print"))
                action->trigger();
        delete preview;
        options->btnCancel->click();
    });
    window.findChild<QAction*>(QStringLiteral("miPrint"))->trigger();
}

// Whether the page's header, down to the line of lastWord (the title, or
// "Total" on the graph page), is dark, uncoloured ink on paper; in black and
// white no word of the whole page may be coloured. Returns the number of words
// of the header (0 when lastWord is missing); what is wrong goes into fault.
int ReadableHeaderWords(const QString& pdf, int page, const std::string& lastWord, bool colour, QString& fault)
{
    const std::vector<TInkedWord> all = InkOfWordsAbove(pdf, page, 1e9);
    const auto last = std::find_if(all.begin(), all.end(), [&](const TInkedWord& w) { return w.text == lastWord; });
    if (last == all.end()) {
        fault = QStringLiteral("no \"%1\"").arg(QString::fromStdString(lastWord));
        return 0;
    }
    int header = 0;
    for (const TInkedWord& w : all) {
        const QString word = QString::fromStdString(w.text);
        if (w.yMax > last->yMax + 1) {
            if (!colour && w.coloured)
                fault = QStringLiteral("\"%1\" is coloured").arg(word);
            continue;
        }
        ++header;
        if (!w.dark || w.coloured)
            fault = QStringLiteral("\"%1\" of the header is not dark ink").arg(word);
    }
    return header;
}

} // namespace

class GraphPrintMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(user_); }

    void AllThreePartsOfAnOpenedLog()
    {
        TMainWindow window;
        window.resize(1000, 700);
        window.show();
        window.OpenGraphFile(WriteTwoSlotLog(dir_));
        QVERIFY(!window.HasPrintTags());
        user_->answers.push_back(mrYes);

        const QString pdf = dir_.filePath("printed.pdf");
        bool graphOffered = false;
        QTimer::singleShot(0, [&] {
            auto* options = qobject_cast<TPrintDlg*>(QApplication::activeModalWidget());
            QVERIFY(options);
            graphOffered = options->cbGraph->isEnabled();
            options->cbBlock->setChecked(true);
            options->cbGraph->click();
            options->rbColor->click();
            AnswerPdfFileQuestion(pdf);
            options->btnOk->click();
        });
        window.findChild<QAction*>(QStringLiteral("miPrint"))->trigger();
        QVERIFY(graphOffered);

        // The print tags were offered and made.
        QCOMPARE(int(user_->shown.size()), 1);
        QCOMPARE(user_->shown[0].text, std::string(NoPrintTagsQuestion));
        QVERIFY(window.HasPrintTags());

        // The channel page, the HVQ's page and the graph.
        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral(R"(Pages:\s+3\b)"))), qPrintable(info));
        const QString graphPage = Run(QStringLiteral("pdftotext"), {"-layout", "-f", "3", "-l", "3", pdf, "-"});
        QVERIFY(graphPage.contains(QStringLiteral("Page 3 (3)")));
        QVERIFY(graphPage.contains(QStringLiteral("Lift")));
        QVERIFY(graphPage.contains(QStringLiteral("1 Boom")));
        QVERIFY(graphPage.contains(QStringLiteral("2 Jib")));
        QVERIFY(graphPage.contains(QStringLiteral("Statistics, Boom")));
        const QString modulePage = Run(QStringLiteral("pdftotext"), {"-layout", "-f", "2", "-l", "2", pdf, "-"});
        QVERIFY(modulePage.contains(QStringLiteral("Serial number: ")));
    }

    void PlotPointsForALogNoViewHasLaidOut()
    {
        TMainWindow window;
        window.OpenGraphFile(WriteTwoSlotLog(dir_));
        // As before the graph view has ever been laid out.
        PlotPointCount = 0;
        const QString pdf = dir_.filePath("unseen.pdf");
        QTimer::singleShot(0, [&] {
            auto* options = qobject_cast<TPrintDlg*>(QApplication::activeModalWidget());
            QVERIFY(options);
            options->cbChannels->setChecked(false);
            options->cbGraph->setChecked(true);
            AnswerPdfFileQuestion(pdf);
            options->btnOk->click();
        });
        user_->answers.push_back(mrNo);
        window.findChild<QAction*>(QStringLiteral("miPrint"))->trigger();
        QCOMPARE(PlotPointCount, 1000);
        QCOMPARE(window.GraphLog().PlotValues[0].Count(), 1000);
        QCOMPARE(window.GraphLog().PlotValues[1].Count(), 1000);
        QVERIFY(!window.HasPrintTags());
        QVERIFY(Run(QStringLiteral("pdftotext"), {pdf, "-"}).contains(QStringLiteral("Statistics, Boom")));
    }

    // The graph page printed from the tool with the graph's own colours: the
    // header and the captions down to "Total time" are dark ink on the page,
    // in colour and in black and white.
    void HeaderReadableInBothColourModes()
    {
        TMainWindow window;
        window.resize(1000, 700);
        window.show();
        window.OpenGraphFile(WriteTwoSlotLog(dir_));
        window.CreatePrintTags();
        for (const bool colour : {true, false}) {
            const QString pdf = dir_.filePath(colour ? "colour.pdf" : "black.pdf");
            PrintFromMenu(window, pdf, false, colour);
            QString fault;
            const int header = ReadableHeaderWords(pdf, 1, "Total", colour, fault);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(colour ? "colour" : "black and white", fault)));
            // File name, description, page, print time, title, start and total time.
            QVERIFY(header >= 10);
        }
    }

    // Prints in a row on the print command's one printer: a colour graph
    // whose last print tag is drawn in white (or blue), then black and white
    // pages, with OK or from the preview. Every page of every job has its header in dark ink, and the black
    // and white pages hold no coloured ink.
    void EveryPrintOfARunStartsWithBlackHeaders()
    {
        const struct {
            const char* name;
            int32_t lastTagColour;
            bool channelsAfter;
            TPrintFrom from;
        } cases[] = {
            {"white-tag-then-channels", 0xFFFFFF, true, TPrintFrom::Ok},
            {"blue-tag-then-graph", 0xFF0000, false, TPrintFrom::Ok},
            {"white-tag-then-preview", 0xFFFFFF, true, TPrintFrom::Preview},
        };
        for (const auto& c : cases) {
            TMainWindow window;
            window.resize(1000, 700);
            window.show();
            window.OpenGraphFile(WriteTwoSlotLog(dir_, {0x00FFFF, c.lastTagColour}));
            window.CreatePrintTags();
            const struct {
                const char* name;
                bool channels;
                bool colour;
            } jobs[] = {{"colour", false, true}, {"black-and-white", c.channelsAfter, false}};
            for (const auto& job : jobs) {
                const QString pdf = dir_.filePath(QStringLiteral("%1-%2.pdf").arg(c.name, job.name));
                PrintFromMenu(window, pdf, job.channels, job.colour, job.colour ? TPrintFrom::Ok : c.from);
                const int pages = job.channels ? 2 : 1;
                for (int page = 1; page <= pages; ++page) {
                    QString fault;
                    const int header =
                        ReadableHeaderWords(pdf, page, page == pages ? "Total" : "Channels", job.colour, fault);
                    const QString where = QStringLiteral("%1, %2, page %3").arg(c.name, job.name).arg(page);
                    QVERIFY2(fault.isEmpty(), qPrintable(where + QStringLiteral(": ") + fault));
                    QVERIFY2(header >= 8, qPrintable(where));
                }
            }
        }
    }

    // The printed statistics are those of the "Stat" page, however the view
    // is zoomed: inside, across and beside the cursors. The expected numbers
    // come from the samples between the cursors, summed here; "Total time" is
    // the whole log's, 444 intervals of 50 ms, on the paper and in the comment.
    void ZoomedStatisticsPrintAsTheStatPageShowsThem()
    {
        TMainWindow window;
        window.resize(1000, 700);
        window.show();
        window.OpenGraphFile(WriteLog(dir_, {"Boom"}, 445, [](unsigned, int32_t i) { return Saw(i); }, "bar"));
        const struct {
            const char* name;
            int32_t t1, t2, s, e; // cursors and view, ms
            bool between;         // cursor 1 in the view: the samples between the cursors count
        } cases[] = {
            {"whole log", 6700, 22200, 0, 22200, true},
            {"across cursor 1", 6700, 22200, 4800, 10500, true},
            {"inside the cursors", 6700, 22200, 12400, 18000, false},
            {"across cursor 2", 2000, 8000, 5000, 12000, false},
            {"around both cursors", 6700, 9000, 5000, 12000, true},
            {"before both cursors", 8000, 15000, 1000, 6000, false},
            {"after both cursors", 2000, 6000, 10000, 20000, false},
        };
        TGraphInfo& log = window.GraphLog();
        TGraphPage* page = window.GraphView();
        QString faults;
        for (const auto& c : cases) {
            const int32_t i1 = c.t1 / 50;
            const int32_t i2 = c.t2 / 50;
            std::optional<double> value1, min, max, peak, mean, rms;
            const std::optional<double> value2 = Saw(i2);
            if (c.between) {
                value1 = Saw(i1);
                double lo = Saw(i1), hi = Saw(i1), sum = 0, squares = 0;
                for (int32_t i = i1; i <= i2; ++i) {
                    lo = std::min<double>(lo, Saw(i));
                    hi = std::max<double>(hi, Saw(i));
                    sum += Saw(i);
                    squares += double(Saw(i)) * Saw(i);
                }
                min = lo;
                max = hi;
                peak = hi - lo;
                mean = sum / (i2 - i1 + 1);
                rms = std::sqrt(squares / (i2 - i1 + 1));
            }

            log.LeftCursor = c.t1;
            log.RightCursor = c.t2;
            log.ViewStart = c.s;
            log.ViewEnd = c.e;
            page->BuildPlotPoints();
            page->DrawGraph();
            const struct {
                const char* label;
                const char* printed;
                std::optional<double> expected;
            } rows[] = {
                {"lblV1Val", "Left cursor value:", value1}, {"lblV2Val", "Right cursor value:", value2},
                {"lblMinVal", "Min value:", min},           {"lblMaxVal", "Max value:", max},
                {"lblPeakVal", "Peak to peak:", peak},      {"lblMeanVal", "Mean value:", mean},
                {"lblRMSVal", "True RMS:", rms},
            };
            QString caseFaults;
            for (const auto& row : rows) {
                const QString shown = page->StatLabel(row.label)->text();
                const QString fault = Mismatch(QStringLiteral("Stat %1").arg(row.label), shown, row.expected);
                if (!fault.isEmpty())
                    caseFaults += QStringLiteral("\n  ") + fault;
            }

            const QString pdf = dir_.filePath(QString::fromLatin1(c.name).replace(' ', '-') + QStringLiteral(".pdf"));
            PrintFromMenu(window, pdf, false, false);
            const QString printed = Run(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
            for (const auto& row : rows) {
                const QString fault = Mismatch(QStringLiteral("printed \"%1\"").arg(row.printed),
                                               PrintedValue(printed, row.printed), row.expected);
                if (!fault.isEmpty())
                    caseFaults += QStringLiteral("\n  ") + fault;
            }
            if (!printed.contains(QRegularExpression(QStringLiteral(R"(Total time: 22[.,]20 seconds)"))))
                caseFaults += QStringLiteral("\n  printed total time: ") +
                          QRegularExpression(QStringLiteral("Total time: [^\n]*")).match(printed).captured(0);
            const TGraphCommentDlg comment(log, *log.ApplInfo, false);
            if (!comment.lblTotalTime->text().contains(QRegularExpression(QStringLiteral(R"(^22[.,]20 seconds$)"))))
                caseFaults += QStringLiteral("\n  comment's total time: ") + comment.lblTotalTime->text();
            if (!caseFaults.isEmpty())
                faults += QStringLiteral("\n") + QString::fromLatin1(c.name) + caseFaults;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> user_;
};

VEXA_TOOL_TEST_MAIN(GraphPrintMenuTest)
#include "GraphPrintMenuTest.moc"
