// The print options and the print command: the dialog's defaults, a PDF file
// asked for when none is chosen, nothing printed when nothing is chosen, the
// error box for a file that cannot be written, and the preview's pages.

#include "reports/PrintCommand.h"
#include "reports/PrintDlg.h"
#include "reports/SystemPrinters.h"

#include "desktop/VX.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include "ScriptedUserInteraction.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTimer>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <filesystem>

using namespace vexa;

namespace {

// Each channel is an FP on the HVQ module with number i and name "P" plus i; 64 of them run over
// several pages in the preview test.
void FillApplication(TApplInfo& appl, int channels)
{
    appl.Description = "Crane";
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    for (int i = 0; i < channels; ++i) {
        auto channel = std::make_unique<TChannel>(ctFP);
        channel->SetId(MakeChannelId(ctFP, mtHVQ, 0, static_cast<unsigned>(i)));
        channel->Name1 = "P" + std::to_string(i);
        appl.AddChannel(std::move(channel));
    }
}

// Every print command of these tests learns its printers here, never from the
// machine: whatever printers the system has, nothing is printed on them.
TSystemPrinters NoSystemPrinters() { return {}; }

// Runs the external pdfinfo tool, waits for it and reads the number after "Pages:"; it returns -1
// when no such line comes back, for example when the file was never written.
int PdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished();
    const auto match = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(process.readAllStandardOutput());
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// Each private slot runs as one Qt test case through QTEST_MAIN below.
class PrintDlgTest : public QObject {
    Q_OBJECT
private slots:
    void DefaultsAndCaptions()
    {
        auto printer = MakePdfPrinter();
        TPrintDlg dialog(*printer);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The "&" marks the keyboard mnemonic of each caption.
        QCOMPARE(dialog.cbChannels->text(), QStringLiteral("C&hannels"));
        QCOMPARE(dialog.cbBlock->text(), QStringLiteral("&Block diagram"));
        QCOMPARE(dialog.cbGraph->text(), QStringLiteral("&Graph"));
        QCOMPARE(dialog.rbBW->text(), QStringLiteral("Black &and white"));
        QCOMPARE(dialog.rbColor->text(), QStringLiteral("Co&lor"));
        QCOMPARE(dialog.btnSetup->text(), QStringLiteral("&Select..."));
        QCOMPARE(dialog.btnPreview->text(), QStringLiteral("Pre&view..."));
        QCOMPARE(dialog.btnOk->text(), QStringLiteral("&OK"));
        QVERIFY(dialog.btnOk->isDefault());
        QCOMPARE(dialog.btnCancel->text(), QStringLiteral("&Cancel"));
        QVERIFY(dialog.findChild<QLabel*>() != nullptr);

        QVERIFY(dialog.cbChannels->isChecked());
        QVERIFY(!dialog.cbBlock->isChecked());
        QVERIFY(!dialog.cbGraph->isChecked());
        QVERIFY(dialog.rbBW->isChecked());
        // Without a graph logged only the graph and its colours are not offered.
        QVERIFY(dialog.cbBlock->isEnabled());
        QVERIFY(!dialog.cbGraph->isEnabled());
        QVERIFY(!dialog.rbBW->isEnabled());
        QVERIFY(!dialog.rbColor->isEnabled());
        QCOMPARE(dialog.lblPrinter->text(), QStringLiteral("PDF file"));
        // Tooltip and help properties are checked as fixed values; the hint text is the default,
        // and HintOffAndPrinterName checks it off.
        QVERIFY(dialog.VX1->Mirror());
        QCOMPARE(dialog.VX1->toolTip(),
                 QStringLiteral("Select the printer that you want to use by clicking \"Select...\".\n"
                                "Then select the information that you want to print and click \"OK\"."));
        QCOMPARE(dialog.cbChannels->property("HelpContext").toInt(), 841);
        QCOMPARE(dialog.btnSetup->property("HelpContext").toInt(), 840);

        // Choice() reads the check and radio buttons, so it matches the defaults checked above.
        const TPrintChoice choice = dialog.Choice();
        QVERIFY(choice.channels && !choice.blockDiagram && !choice.graph && !choice.color);
    }

    void GraphChoicesWhileALogHoldsData()
    {
        auto printer = MakePdfPrinter();
        TPrintDlg dialog(*printer);
        // Set before show: only then is the graph box enabled; the colour buttons follow the graph
        // box and are enabled only while it is checked.
        dialog.SetGraphLogged(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.cbGraph->isEnabled());
        QVERIFY(!dialog.rbBW->isEnabled());
        dialog.cbGraph->click();
        QVERIFY(dialog.rbBW->isEnabled() && dialog.rbColor->isEnabled());
        dialog.rbColor->click();
        dialog.cbBlock->click();
        const TPrintChoice choice = dialog.Choice();
        QVERIFY(choice.channels && choice.blockDiagram && choice.graph && choice.color);
        dialog.cbGraph->click();
        QVERIFY(!dialog.rbBW->isEnabled() && !dialog.rbColor->isEnabled());
    }

    void PrintTagsOfferedForAGraphOfSeveralChannels()
    {
        struct TCase {
            int slotCount;
            bool hasTags;
            bool xy;
            int answer;
            bool asked;
            bool created;
        };
        // The question is expected only for more than one slot, no existing tags and no XY view,
        // and tags are created only after Yes; in the other cases the scripted answer is never
        // used.
        const TCase cases[] = {
            {2, false, false, mrYes, true, true},  {2, false, false, mrNo, true, false},
            {1, false, false, mrYes, false, false}, {2, true, false, mrYes, false, false},
            {2, false, true, mrYes, false, false},
        };
        for (const TCase& c : cases) {
            ScriptedUserInteraction user;
            user.answers.push_back(c.answer);
            TempDir dir;
            TApplInfo appl;
            FillApplication(appl, 3);
            TGraphInfo graph;
            graph.ChannelCount = c.slotCount;
            graph.HasData = true;
            QWidget window;
            // No settings are passed, and the printer source is NoSystemPrinters, so only the PDF
            // file can be chosen.
            TPrintCommand command(&window, nullptr, NoSystemPrinters);
            // Stands in for running the dialog: it ticks the graph box and accepts.
            command.SetRunOptions([](TPrintDlg& dialog) {
                dialog.cbGraph->setChecked(true);
                return int(QDialog::Accepted);
            });
            const QString target = QString::fromStdString(dir.File("graph.pdf"));
            // Returns the target directly, so no save dialog is shown.
            command.SetChooseFile([&](const QString&) { return std::optional<QString>(target); });
            bool created = false;
            TPrintCommandContext context{{}, dir.Path(), true};
            context.graph = &graph;
            context.graphView = [&c] {
                TGraphPrintView view;
                view.XYMode = c.xy;
                return view;
            };
            context.hasPrintTags = [&c] { return c.hasTags; };
            context.createPrintTags = [&created] { created = true; };
            command.Execute(appl, context);
            // Only the first box is compared, and only when one was shown.
            QCOMPARE(!user.boxes.empty() && user.boxes[0].Text == NoPrintTagsQuestion, c.asked);
            QCOMPARE(created, c.created);
            // The channel page and the graph page.
            QCOMPARE(PdfPages(target), 2);
        }
    }

    void HintOffAndPrinterName()
    {
        auto printer = MakePdfPrinter();
        // A file name set on the printer replaces "PDF file" in the printer label.
        printer->setOutputFileName(QStringLiteral("/tmp/chosen.pdf"));
        TPrintDlg dialog(*printer);
        dialog.SetHintsShown(false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.VX1->toolTip().isEmpty());
        QCOMPARE(dialog.lblPrinter->text(), QStringLiteral("/tmp/chosen.pdf"));
    }

    void OkAsksForAPdfFileAndPrints()
    {
        ScriptedUserInteraction user;
        TempDir dir;
        TApplInfo appl;
        FillApplication(appl, 3);
        QWidget window;
        TPrintCommand command(&window, nullptr, NoSystemPrinters);
        QString suggested;
        const QString target = QString::fromStdString(dir.File("out.pdf"));
        command.SetRunOptions([](TPrintDlg&) { return int(QDialog::Accepted); });
        command.SetChooseFile([&](const QString& name) {
            suggested = name;
            return std::optional<QString>(target);
        });
        const std::string document = dir.File("cranes/crane.idt");
        // The document sits in the "cranes" subfolder and the documents folder is "elsewhere", so
        // the suggestion is "cranes/crane.pdf": the document's own folder and name, with ".pdf" in
        // place of ".idt".
        command.Execute(appl, {document, dir.File("elsewhere"), true});
        // Beside the document, whatever the folder of documents.
        QCOMPARE(suggested, QString::fromStdString(dir.File("cranes/crane.pdf")));
        QCOMPARE(PdfPages(target), 1);
        QVERIFY(user.boxes.empty());
        // Every busy state begun during the job has been ended.
        QCOMPARE(user.busyDepth, 0);
        // The name asked for served this job only, and the printer stays the
        // PDF file whatever printers the machine has.
        QVERIFY(command.Printer().outputFileName().isEmpty());
        QCOMPARE(command.Printer().outputFormat(), QPrinter::PdfFormat);
    }

    // "Select..." chooses the printer only: the PDF printer picked there with
    // a file of the selection's own asks at OK for the file, beginning with
    // the document's name, and a file that exists is replaced only after the
    // question (No: the save dialog again; Yes: replaced).
    void SelectedPdfPrinterAsksForTheFileAtEveryPrint()
    {
        ScriptedUserInteraction user;
        TempDir dir;
        TApplInfo appl;
        FillApplication(appl, 3);
        QWidget window;
        TPrintCommand command(&window, nullptr, NoSystemPrinters);
        const QString selectionsFile = QString::fromStdString(dir.File("print.pdf"));
        const QString earlier = QString::fromStdString(dir.File("crane.pdf"));
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        bool selected = false;
        command.SetRunOptions([&](TPrintDlg& dialog) {
            // btnSetupClick blocks while the print selection dialog runs; the zero-delay timer
            // fires inside that modal loop, finds the dialog as the active modal widget, picks the
            // file entry, enters a file name and accepts.
            QTimer::singleShot(0, [&] {
                auto* selection = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                QVERIFY(selection);
                auto* printers = selection->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* fileName = selection->findChild<QLineEdit*>(QStringLiteral("filename"));
                QVERIFY(printers && fileName);
                // The file entry, never a queue of the machine.
                const int pdf = printers->findText(QStringLiteral("Print to File"), Qt::MatchStartsWith);
                QVERIFY(pdf >= 0);
                printers->setCurrentIndex(pdf);
                fileName->setText(selectionsFile);
                selection->accept();
                selected = true;
            });
            dialog.btnSetupClick();
            return int(QDialog::Accepted);
        });
        QStringList offered;
        // First call: the existing file; second call, after No: cancelled, so nothing is written
        // in the first run.
        QList<std::optional<QString>> answers{earlier, std::nullopt};
        command.SetChooseFile([&](const QString& suggested) {
            offered << suggested;
            return answers.isEmpty() ? std::optional<QString>() : answers.takeFirst();
        });
        // The answer to the replace question of the first run.
        user.answers.push_back(mrNo);
        command.Execute(appl, {dir.File("crane.idt"), dir.File("elsewhere"), true});
        QVERIFY(selected);
        QCOMPARE(command.Printer().outputFormat(), QPrinter::PdfFormat);
        // Asked for, beginning with the document's name; after No, again with the name chosen.
        QCOMPARE(offered, QStringList({earlier, earlier}));
        // Only the replace question, as a confirmation; the earlier file keeps its contents.
        QCOMPARE(int(user.boxes.size()), 1);
        QCOMPARE(user.boxes[0].Text, ReplaceFileQuestion(earlier));
        QCOMPARE(user.boxes[0].Kind, mkConfirmation);
        QVERIFY(!QFile::exists(selectionsFile));
        QFile kept(earlier);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier"));
        kept.close();

        // Yes replaces it; the selection's file is never written.
        offered.clear();
        // The second run does not open the selection again; the printer is still the PDF printer
        // from the first run, and boxes accumulate, hence a count of 2.
        answers = {earlier};
        user.answers.push_back(mrYes);
        command.SetRunOptions([](TPrintDlg&) { return int(QDialog::Accepted); });
        command.Execute(appl, {dir.File("crane.idt"), dir.File("elsewhere"), true});
        QCOMPARE(offered, QStringList({earlier}));
        QCOMPARE(int(user.boxes.size()), 2);
        QCOMPARE(PdfPages(earlier), 1);
        QVERIFY(!QFile::exists(selectionsFile));
        QVERIFY(command.Printer().outputFileName().isEmpty());
    }

    // Printing from the preview asks for the file as OK does, writes it, and
    // leaves no name on the printer: the next OK asks again.
    void PreviewPrintAsksForTheFileAndOkAsksAgain()
    {
        ScriptedUserInteraction user;
        TempDir dir;
        TApplInfo appl;
        FillApplication(appl, 3);
        QWidget window;
        TPrintCommand command(&window, nullptr, NoSystemPrinters);
        QStringList suggestions;
        QStringList targets{QString::fromStdString(dir.File("from-preview.pdf")),
                            QString::fromStdString(dir.File("from-ok.pdf"))};
        command.SetChooseFile([&](const QString& suggested) {
            suggestions << suggested;
            // Calls are answered in order: the preview's print gets targets[0], the later OK gets
            // targets[1].
            return std::optional<QString>(targets.value(suggestions.size() - 1));
        });
        bool previewPrinted = false;
        command.SetRunOptions([&](TPrintDlg& dialog) {
            QPrintPreviewDialog* preview = dialog.MakePreview();
            preview->show();
            QAction* print = nullptr;
            // The preview's print action is found by its text and triggered.
            for (QAction* action : preview->findChildren<QAction*>())
                if (action->text() == QLatin1String("Print"))
                    print = action;
            if (print) {
                print->trigger();
                // The preview counts as printed when it closed with Accepted.
                previewPrinted = preview->result() == QDialog::Accepted;
            }
            delete preview;
            return int(QDialog::Accepted);
        });
        // A document name without a folder: both suggestions fall in the documents folder,
        // dir.Path(), as crane.pdf.
        command.Execute(appl, {"crane.idt", dir.Path(), true});
        QVERIFY(previewPrinted);
        const QString suggested = QString::fromStdString(dir.File("crane.pdf"));
        QCOMPARE(suggestions, QStringList({suggested, suggested}));
        QCOMPARE(PdfPages(targets[0]), 1);
        QCOMPARE(PdfPages(targets[1]), 1);
        QVERIFY(command.Printer().outputFileName().isEmpty());
        QVERIFY(user.boxes.empty());
    }

    // A cancelled question in the preview prints nothing and keeps the preview.
    void PreviewPrintCancelledWritesNothing()
    {
        TempDir dir;
        TApplInfo appl;
        FillApplication(appl, 3);
        QWidget window;
        TPrintCommand command(&window, nullptr, NoSystemPrinters);
        int asked = 0;
        // Returning no file stands for cancelling the save dialog.
        command.SetChooseFile([&](const QString&) {
            ++asked;
            return std::optional<QString>();
        });
        bool stillOpen = false;
        command.SetRunOptions([&](TPrintDlg& dialog) {
            QPrintPreviewDialog* preview = dialog.MakePreview();
            preview->show();
            for (QAction* action : preview->findChildren<QAction*>())
                if (action->text() == QLatin1String("Print"))
                    action->trigger();
            // After the cancelled question the preview is still shown; the dialog is then
            // rejected, so the folder must stay empty.
            stillOpen = preview->isVisible();
            delete preview;
            return int(QDialog::Rejected);
        });
        command.Execute(appl, {"crane.idt", dir.Path(), true});
        QCOMPARE(asked, 1);
        QVERIFY(stillOpen);
        QVERIFY(dir.Entries().empty());
    }

    // Where the system has printers the printer printed on is remembered
    // (the PDF file as an empty name) and offered again; without any system
    // printer nothing is stored and the PDF file stays.
    void PrinterPrintedOnIsRemembered()
    {
        TempDir dir;
        // An INI file in the temporary folder keeps the remembered printer away from the user's
        // real settings.
        QSettings settings(QString::fromStdString(dir.File("tool.ini")), QSettings::IniFormat);
        TApplInfo appl;
        FillApplication(appl, 1);
        QWidget window;
        int prints = 0;
        // Each print makes a fresh command from the same settings with the given printer source;
        // ++prints names the files out1.pdf, out2.pdf and so on.
        const auto print = [&](const TSystemPrinterSource& printers) {
            TPrintCommand command(&window, &settings, printers);
            command.SetRunOptions([](TPrintDlg&) { return int(QDialog::Accepted); });
            // A new file at each print: no question about replacing one.
            command.SetChooseFile([&](const QString&) {
                return std::optional<QString>(QString::fromStdString(dir.File("out" + std::to_string(++prints) + ".pdf")));
            });
            command.Execute(appl, {"crane.idt", dir.Path(), true});
        };
        // No system printers: nothing is written under "Print/Printer".
        print([] { return TSystemPrinters(); });
        QVERIFY(!settings.contains(QStringLiteral("Print/Printer")));

        // A list whose default printer the system cannot open (no queue's
        // name holds a blank) leaves the PDF file chosen, whatever printers
        // the machine has: the print writes the file asked for.
        const TSystemPrinters office{{QStringLiteral("Office laser (no queue)")}, QStringLiteral("Office laser (no queue)")};
        print([&] { return office; });
        QCOMPARE(PdfPages(QString::fromStdString(dir.File("out2.pdf"))), 1);
        QVERIFY(settings.contains(QStringLiteral("Print/Printer")));
        QCOMPARE(settings.value(QStringLiteral("Print/Printer")).toString(), QString());
        QCOMPARE(StartPrinterName(office, ReadRememberedPrinter(settings)), std::nullopt);
    }

    void CancelledFileOrNothingChosenPrintsNothing()
    {
        ScriptedUserInteraction user;
        TempDir dir;
        TApplInfo appl;
        FillApplication(appl, 3);
        QWidget window;
        TPrintCommand command(&window, nullptr, NoSystemPrinters);
        int asked = 0;
        command.SetChooseFile([&](const QString&) {
            ++asked;
            return std::optional<QString>();
        });
        command.SetRunOptions([](TPrintDlg&) { return int(QDialog::Accepted); });
        // A chosen file is asked for once and cancelled, so nothing is written.
        command.Execute(appl, {{}, dir.Path(), true});
        QCOMPARE(asked, 1);

        command.SetRunOptions([](TPrintDlg& dialog) {
            // With nothing ticked there is nothing to print, so no file is asked for and the count
            // stays 1.
            dialog.cbChannels->setChecked(false);
            return int(QDialog::Accepted);
        });
        command.Execute(appl, {{}, dir.Path(), true});
        QCOMPARE(asked, 1);

        // A rejected dialog asks for no file either; across all three runs no file and no message
        // box appear.
        command.SetRunOptions([](TPrintDlg&) { return int(QDialog::Rejected); });
        command.Execute(appl, {{}, dir.Path(), true});
        QCOMPARE(asked, 1);
        QVERIFY(dir.Entries().empty());
        QVERIFY(user.boxes.empty());
    }

    void UnwritableFileShowsItsNameAndReason()
    {
        ScriptedUserInteraction user;
        TempDir dir;
        TApplInfo appl;
        FillApplication(appl, 3);
        QWidget window;
        TPrintCommand command(&window, nullptr, NoSystemPrinters);
        // The folder does not exist, so writing fails with an error box naming the file and the
        // system's reason.
        const QString target = QString::fromStdString(dir.File("no-such-folder/out.pdf"));
        command.SetRunOptions([](TPrintDlg&) { return int(QDialog::Accepted); });
        command.SetChooseFile([&](const QString&) { return std::optional<QString>(target); });
        command.Execute(appl, {{}, dir.Path(), true});
        QCOMPARE(int(user.boxes.size()), 1);
        QCOMPARE(user.boxes[0].Kind, mkError);
        const QString text = QString::fromStdString(user.boxes[0].Text);
        QVERIFY2(text.contains(target) && text.contains(QStringLiteral("No such file or directory")), qPrintable(text));
        // The busy state is ended on the error path as well.
        QCOMPARE(user.busyDepth, 0);
    }

    void PreviewShowsThePagesOfThePdf()
    {
        ScriptedUserInteraction user;
        TempDir dir;
        TApplInfo appl;
        // 64 channels spill over onto several channel pages.
        FillApplication(appl, 64);
        QWidget window;
        TPrintCommand command(&window, nullptr, NoSystemPrinters);
        int previewPages = -1;
        command.SetRunOptions([&](TPrintDlg& dialog) {
            QPrintPreviewDialog* preview = dialog.MakePreview();
            preview->show();
            auto* widget = preview->findChild<QPrintPreviewWidget*>();
            // updatePreview lays the pages out now so that pageCount is current; the count must
            // equal the pages of the PDF written at OK.
            widget->updatePreview();
            previewPages = widget->pageCount();
            preview->close();
            delete preview;
            return int(QDialog::Accepted);
        });
        const QString target = QString::fromStdString(dir.File("preview.pdf"));
        command.SetChooseFile([&](const QString&) { return std::optional<QString>(target); });
        command.Execute(appl, {{}, dir.Path(), true});
        QVERIFY(previewPages > 1);
        QCOMPARE(previewPages, PdfPages(target));

        // All three parts: the channel pages, the HVQ's page and the graph,
        // replacing the file written before when the user says so.
        user.answers.push_back(mrYes);
        // HasData alone makes a graph printable here; the block diagram and the graph add one page
        // each.
        TGraphInfo graph;
        graph.HasData = true;
        TPrintCommandContext context{{}, dir.Path(), true};
        context.graph = &graph;
        int channelPages = previewPages;
        command.SetRunOptions([&](TPrintDlg& dialog) {
            dialog.cbBlock->setChecked(true);
            dialog.cbGraph->setChecked(true);
            QPrintPreviewDialog* preview = dialog.MakePreview();
            preview->show();
            auto* widget = preview->findChild<QPrintPreviewWidget*>();
            widget->updatePreview();
            previewPages = widget->pageCount();
            preview->close();
            delete preview;
            return int(QDialog::Accepted);
        });
        command.Execute(appl, context);
        // preview.pdf was written by the first run, so the replace question is the only box,
        // answered Yes from the script.
        QCOMPARE(user.Texts(), std::vector<std::string>({ReplaceFileQuestion(target)}));
        QCOMPARE(previewPages, channelPages + 2);
        QCOMPARE(previewPages, PdfPages(target));
    }
};

QTEST_MAIN(PrintDlgTest)
#include "PrintDlgTest.moc"
