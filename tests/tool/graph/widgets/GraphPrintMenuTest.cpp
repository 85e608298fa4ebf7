// File > Print... with an opened graph log, as a user does it: the print
// options offer the graph, all three parts go into one PDF file, the print
// tags are offered for a graph of several channels, and the graph page shows
// the log's title, legend and statistics.

#include "PrintedInk.h"
#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "reports/PrintCommand.h"
#include "reports/PrintDlg.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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

using namespace vexa;
using namespace vexa::test;

namespace {

// A graph log of two measured voltage inputs on an HVQ, 300 samples between 1
// and 8 on the scale 0 to 10, the curves in those colours (0x00BBGGRR).
QString WriteTwoSlotLog(const QTemporaryDir& dir, const std::array<int32_t, 2>& colours = {})
{
    SampleInterval = 50;
    TApplInfo appl;
    appl.SetDescription("Crane");
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    TGraphInfo graph;
    graph.ApplInfo = &appl;
    const char* names[] = {"Boom", "Jib"};
    for (unsigned slot = 0; slot < 2; ++slot) {
        auto channel = std::make_unique<TChannel>(ctVIN);
        channel->SetId(MakeChannelId(ctVIN, mtHVQ, 0, slot));
        channel->Name1 = names[slot];
        channel->Selected = true;
        channel->GraphMin = 0;
        channel->GraphMax = 10;
        graph.Channels[slot] = appl.AddChannel(std::move(channel));
        graph.Visible[slot] = true;
        graph.ChannelColors[slot] = colours[slot];
        for (int32_t i = 0; i < 300; ++i)
            graph.Samples[slot].Put(i, static_cast<float>(1 + (i + static_cast<int32_t>(slot) * 3) % 8));
    }
    appl.CollectMeasuredChannels();
    graph.ChannelCount = 2;
    graph.FinishLog(299);
    graph.Title = "Lift";
    const QString path = dir.filePath("Lift.idl");
    graph.SaveToFile(path.toStdString());
    return path;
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

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> user_;
};

VEXA_TOOL_TEST_MAIN(GraphPrintMenuTest)
#include "GraphPrintMenuTest.moc"
