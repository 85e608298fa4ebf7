#include "reports/PrintJob.h"

#include "model/ApplInfo.h"
#include "model/UserInteraction.h"
#include "reports/ApplPages.h"
#include "reports/GraphPrintout.h"
#include "reports/ModulePages.h"
#include "reports/PrintCanvas.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace vexa {

namespace {

[[noreturn]] void RaisePrintError(const QPrinter& printer, const QString& reason)
{
    throw EPrintError("Cannot print to " + PrinterDisplayName(printer) + ": " + reason.toStdString());
}

// A PDF file is tried first, so that a failure names its reason.
void CheckOutputFile(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return;
    if (printer.outputFileName().isEmpty())
        RaisePrintError(printer, QStringLiteral("no file name"));
    QFile file(printer.outputFileName());
    if (!file.open(QIODevice::WriteOnly))
        RaisePrintError(printer, file.errorString());
}

// Whether the choice gives at least one page: the channel table always has
// one, the module pages one per module but GJH, the graph one when there is a log.
bool ChoiceHasPages(const TApplInfo& applInfo, const TPrintChoice& choice, const TGraphPrintSource& graph)
{
    return choice.channels || (choice.blockDiagram && CountModulePages(applInfo) > 0) || (choice.graph && graph.graph);
}

} // namespace

std::string PrinterDisplayName(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName().toStdString();
    return printer.printerName().toStdString();
}

int PrintApplication(QPrinter& printer, const TApplInfo& applInfo, const TPrintChoice& choice, TDateTime printTime,
                     const TReportLocale& locale, const TGraphPrintSource& graph)
{
    if (!ChoiceHasPages(applInfo, choice, graph))
        return 0;
    CheckOutputFile(printer);
    return PrintApplicationPages(printer, applInfo, choice, printTime, locale, graph);
}

int PrintApplicationPages(QPrinter& printer, const TApplInfo& applInfo, const TPrintChoice& choice,
                          TDateTime printTime, const TReportLocale& locale, const TGraphPrintSource& graph)
{
    if (!ChoiceHasPages(applInfo, choice, graph))
        return 0;
    const bool printGraph = choice.graph && graph.graph;
    const int modulePages = choice.blockDiagram ? CountModulePages(applInfo) : 0;
    BusyScope busy;
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QString::fromStdString(applInfo.Description));
    QPainter painter;
    if (!painter.begin(&printer))
        RaisePrintError(printer, QStringLiteral("the printer cannot be opened"));
    PrintDateTime = printTime;
    TPrintCanvas canvas(painter, printer, locale);
    const int totalPages =
        (choice.channels ? CountChannelPages(applInfo, canvas) : 0) + modulePages + (printGraph ? 1 : 0);
    int pageCounter = 1;
    if (choice.channels)
        PrintChannels(applInfo, canvas, pageCounter, totalPages);
    if (choice.blockDiagram)
        PrintModulePages(applInfo, canvas, pageCounter, totalPages);
    if (printGraph)
        PrintGraph(*graph.graph, applInfo, canvas, choice.color, pageCounter, totalPages, graph.view);
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        RaisePrintError(printer, QStringLiteral("the pages could not be written"));
    return pageCounter - 1;
}

} // namespace vexa
