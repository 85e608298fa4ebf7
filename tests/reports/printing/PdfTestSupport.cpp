/*
 * Opens a scratch PDF on the margin-less A4 printer and reads back, through a print canvas, the
 * page size, margin unit and text heights at sizes 6 and 8. Tests call it in SetUp before
 * converting device units to points.
 */
#include "PdfTestSupport.h"

#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"

#include <QPainter>

namespace printtest {

TPrinterMetrics MeasurePdfPrinter(const std::string& scratchPath)
{
    auto printer = PdfPrinter(scratchPath);
    QPainter painter(printer.get());
    vexa::TPrintCanvas canvas(painter, *printer);
    TPrinterMetrics metrics;
    metrics.width = canvas.PageWidth();
    metrics.height = canvas.PageHeight();
    metrics.M = vexa::MarginUnit(metrics.width);
    canvas.SetFont(6);
    metrics.h = canvas.TextHeight();
    canvas.SetFont(8);
    metrics.h8 = canvas.TextHeight();
    metrics.resolution = printer->resolution();
    return metrics;
}

} // namespace printtest
