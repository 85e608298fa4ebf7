#include "reports/PrintCommand.h"

#include "desktop/ModalRunEnd.h"
#include "model/DateTime.h"
#include "model/GraphInfo.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"
#include "reports/PrintDlg.h"
#include "reports/PrintJob.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QWidget>

namespace vexa {

std::unique_ptr<QPrinter> MakePdfPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // ForgetPdfFileName sets the PDF format with an empty file name, so a new command starts on
    // PDF until the constructor finds a system printer that opens.
    ForgetPdfFileName(*printer);
    // A PDF page has no unprintable border: the pages keep their own margins.
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return printer;
}

QString SuggestedPdfFile(const std::string& documentName, const std::string& filePath)
{
    const QFileInfo document(QString::fromStdString(documentName));
    QString base = document.completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("NoName");
    // Example: "/data/a.vx" gives folder "/data" and "/data/a.pdf"; "a.vx" with filePath "." joins
    // "." to the home folder and cleans it to "<home>/a.pdf". completeBaseName strips only the
    // last suffix, so "a.b.vx" gives "a.b.pdf".
    QString folder = document.isAbsolute() ? document.absolutePath() : QString::fromStdString(filePath);
    if (QDir::isRelativePath(folder))
        folder = QDir(QDir::homePath()).filePath(folder);
    return QDir::cleanPath(QDir(folder).filePath(base + QStringLiteral(".pdf")));
}

TPrintCommand::TPrintCommand(QWidget* parent, QSettings* settings, const TSystemPrinterSource& printers)
    : QObject(parent), parent_(parent), settings_(settings), printer_(MakePdfPrinter())
{
    // An empty printer source counts as a system with no printers, which also stops
    // RememberChosenPrinter from storing anything.
    const TSystemPrinters system = printers ? printers() : TSystemPrinters();
    systemHasPrinters_ = !system.names.isEmpty();
    const std::optional<QString> remembered = settings_ ? ReadRememberedPrinter(*settings_) : std::nullopt;
    const std::optional<QString> name = StartPrinterName(system, remembered);
    // A name that does not open leaves the printer on PDF, so a remembered printer that is gone
    // falls back to the PDF file.
    if (name && SystemPrinterOpens(*name)) {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setPrinterName(*name);
    }
}

void TPrintCommand::RememberChosenPrinter()
{
    // Where the system has no printer the PDF file was no choice.
    if (!settings_ || !systemHasPrinters_)
        return;
    // The PDF file is remembered as an empty name, and a system printer by its name.
    RememberPrinter(*settings_, printer_->outputFormat() == QPrinter::PdfFormat ? QString() : printer_->printerName());
}

TPrintCommand::~TPrintCommand() = default;

std::optional<QString> TPrintCommand::ChoosePdfFile(const TPrintCommandContext& context)
{
    const QString suggested = SuggestedPdfFile(context.documentName, context.filePath);
    if (chooseFile_)
        return AskForPdfFile(suggested, chooseFile_);
    // The default chooser runs a modal save dialog and yields nullopt when it is cancelled or
    // nothing is selected. AskForPdfFile gets the answer either way.
    return AskForPdfFile(suggested, [this](const QString& offered) -> std::optional<QString> {
        QFileDialog dialog(parent_, QStringLiteral("Print to file"), offered, QStringLiteral("PDF file (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The question before a file is replaced is ours, asked once.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (ExecSettled(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    });
}

namespace {

TGraphPrintSource GraphSource(const TPrintCommandContext& context)
{
    TGraphPrintSource source;
    // A graph without data gives a source with no graph, so PrintPages leaves out the graph page.
    if (!context.graph || !context.graph->HasData)
        return source;
    source.graph = context.graph;
    if (context.graphView)
        source.view = context.graphView();
    return source;
}

} // namespace

void TPrintCommand::OfferPrintTags(const TPrintCommandContext& context)
{
    if (!context.graph || !context.hasPrintTags || !context.createPrintTags || context.hasPrintTags())
        return;
    // Print tags are offered only for a graph of more than one channel that is not in x/y mode.
    // Any missing callback skips the offer.
    if (context.graph->ChannelCount <= 1 || (context.graphView && context.graphView().XYMode))
        return;
    // Yes is the box's default answer, and the tags are created only on Yes.
    if (CurrentUserInteraction().ShowMessageBox(NoPrintTagsQuestion, mkConfirmation, mbYes | mbNo, 0, mrYes) ==
        mrYes)
        context.createPrintTags();
}

void TPrintCommand::Execute(const TApplInfo& applInfo, const TPrintCommandContext& context)
{
    TPrintDlg dialog(*printer_, parent_);
    dialog.SetHintsShown(context.hintsShown);
    dialog.SetGraphLogged(context.graph && context.graph->HasData);
    // The lambda holds references to locals of Execute. They stay valid because the dialog runs
    // modally within this call. Errors are shown in the box and do not leave the preview's paint
    // request.
    dialog.SetOnPreview([&applInfo, &dialog, &context](QPrinter& printer) {
        try {
            PrintApplicationPages(printer, applInfo, dialog.Choice(), Now(), TReportLocale(), GraphSource(context));
        } catch (const Exception& failure) {
            CurrentUserInteraction().ShowMessageBox(failure.Message(), mkError, mbOK, failure.HelpContext(), 2);
        }
    });
    dialog.SetChoosePdfFile([this, &context] { return ChoosePdfFile(context); });
    const int result = runOptions_ ? runOptions_(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    const TPrintChoice choice = dialog.Choice();
    if (!choice.Any())
        return;
    // The offer comes before the file question, so tags created here are already in the graph view
    // that GraphSource reads for this print.
    if (choice.graph)
        OfferPrintTags(context);

    // The PDF file is asked for at every print and serves this job only.
    const bool askedForFile = printer_->outputFormat() == QPrinter::PdfFormat;
    if (askedForFile) {
        const std::optional<QString> chosen = ChoosePdfFile(context);
        if (!chosen)
            return;
        printer_->setOutputFileName(*chosen);
    }
    // This is reached only after a file was chosen, or on a system printer, so cancelling the file
    // question remembers nothing. A print that fails afterwards still leaves the printer
    // remembered.
    RememberChosenPrinter();
    try {
        PrintApplication(*printer_, applInfo, choice, Now(), TReportLocale(), GraphSource(context));
    } catch (const EPrintError& failure) {
        CurrentUserInteraction().ShowMessageBox(failure.Message(), mkError, mbOK, failure.HelpContext(), 2);
    }
    // This runs after the catch, so a print error still clears the file name for the next print.
    if (askedForFile)
        ForgetPdfFileName(*printer_);
}

} // namespace vexa
