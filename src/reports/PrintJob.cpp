#include "reports/PrintJob.h"

#include "model/ApplInfo.h"
#include "model/SafeSave.h"
#include "model/SystemError.h"
#include "model/UserInteraction.h"
#include "reports/ApplPages.h"
#include "reports/GraphPrintout.h"
#include "reports/ModulePages.h"
#include "reports/PrintCanvas.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/statvfs.h>

namespace vexa {

namespace {

[[noreturn]] void RaisePrintError(const std::string& printerName, const QString& reason)
{
    throw EPrintError("Cannot print to " + printerName + ": " + reason.toStdString());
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

void ForgetPdfFileName(QPrinter& printer)
{
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
}

namespace {

int PrintPages(QPrinter& printer, const std::string& printerName, const TApplInfo& applInfo,
               const TPrintChoice& choice, TDateTime printTime, const TReportLocale& locale,
               const TGraphPrintSource& graph)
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
        RaisePrintError(printerName, QStringLiteral("the printer cannot be opened"));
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
        RaisePrintError(printerName, QStringLiteral("the pages could not be written"));
    return pageCounter - 1;
}

// Whether the PDF file ends with its end marker: the printer does not report a
// write that failed (a full disk), it leaves the file cut short.
bool PdfFileComplete(const std::string& fileName)
{
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly) || file.size() < 6)
        return false;
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.readAll().contains("%%EOF");
}

// The system's reason for a file cut short: a full disk, else an input/output error.
QString CutShortReason(const std::string& fileName)
{
    struct statvfs space {};
    const bool full = ::statvfs(fileName.c_str(), &space) == 0 && space.f_bavail == 0;
    return QString::fromStdString(SystemErrorText(full ? ENOSPC : EIO));
}

// A PDF file is written to a temporary beside it and renamed at the end, so a
// print that fails leaves an earlier file of that name as it was.
int PrintToPdfFile(QPrinter& printer, const std::function<int(const std::string& printerName)>& print)
{
    const QString target = printer.outputFileName();
    const std::string targetName = target.toStdString();
    if (target.isEmpty())
        RaisePrintError(targetName, QStringLiteral("no file name"));
    const bool earlierFile = QFile::exists(target);
    const auto failed = [&](const std::string& message) {
        return EPrintError(message + (earlierFile ? " The earlier file of that name is kept." : ""));
    };
    std::string temporary;
    try {
        temporary = CreateTemporaryBeside(targetName);
    } catch (const EVEXAExcept& failure) {
        throw failed(failure.Message());
    }
    printer.setOutputFileName(QString::fromStdString(temporary));
    int pages = 0;
    try {
        pages = print(targetName);
        printer.setOutputFileName(target);
        if (!PdfFileComplete(temporary))
            RaisePrintError(targetName, CutShortReason(temporary));
        ReplaceWithTemporary(temporary, targetName);
    } catch (const EVEXAExcept& failure) {
        printer.setOutputFileName(target);
        QFile::remove(QString::fromStdString(temporary));
        throw failed(failure.Message());
    }
    return pages;
}

} // namespace

int PrintApplication(QPrinter& printer, const TApplInfo& applInfo, const TPrintChoice& choice, TDateTime printTime,
                     const TReportLocale& locale, const TGraphPrintSource& graph)
{
    if (!ChoiceHasPages(applInfo, choice, graph))
        return 0;
    const auto print = [&](const std::string& printerName) {
        return PrintPages(printer, printerName, applInfo, choice, printTime, locale, graph);
    };
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return PrintToPdfFile(printer, print);
    return print(PrinterDisplayName(printer));
}

int PrintApplicationPages(QPrinter& printer, const TApplInfo& applInfo, const TPrintChoice& choice,
                          TDateTime printTime, const TReportLocale& locale, const TGraphPrintSource& graph)
{
    return PrintPages(printer, PrinterDisplayName(printer), applInfo, choice, printTime, locale, graph);
}

} // namespace vexa
