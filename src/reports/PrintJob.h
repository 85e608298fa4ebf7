#pragma once
// One print job of the application: what the print options chose, printed on a
// printer (a system printer, a PDF file or the print preview) in portrait, with
// the application description as the job's title. The pages of every part are
// counted on that printer before the first is printed, and numbered on through
// one counter. The application is not changed.

#include "model/DateTime.h"
#include "model/Exceptions.h"
#include "reports/GraphPrintView.h"
#include "reports/ReportLocale.h"

#include <string>

class QPrinter;

namespace vexa {

class TApplInfo;
class TGraphInfo;

// A printer or PDF file that cannot be opened or written.
class EPrintError : public EVEXAExcept {
public:
    using EVEXAExcept::EVEXAExcept;
};

// What the print options dialog chose.
struct TPrintChoice {
    bool channels = true;
    bool blockDiagram = false;
    bool graph = false;
    bool color = false;

    bool Any() const { return channels || blockDiagram || graph; }
};

// The graph log to print and what the graph view adds to it; without a log
// the graph page is not printed.
struct TGraphPrintSource {
    const TGraphInfo* graph = nullptr;
    TGraphPrintView view;
};

// The printer's name as the user knows it: the system printer's name, or the
// PDF file's name (empty when none is chosen yet).
std::string PrinterDisplayName(const QPrinter& printer);

// Leaves the printer on a PDF file without a name. (Qt's printer takes an
// empty file name for a move to the system's default printer.)
void ForgetPdfFileName(QPrinter& printer);

// Prints what choice asks for, in this order: the channel table, the module
// pages, the graph page; nothing (not even an empty file) when that gives no
// page (nothing chosen, or only the module pages of an application without
// modules but GJH). printTime becomes PrintDateTime. Raises EPrintError naming the
// printer or file and the reason when it cannot be opened or written. Returns
// the number of pages printed.
int PrintApplication(QPrinter& printer, const TApplInfo& applInfo, const TPrintChoice& choice, TDateTime printTime,
                     const TReportLocale& locale = TReportLocale(), const TGraphPrintSource& graph = {});
// The same pages on a printer whose output is not a file of ours: the print
// preview draws them on its own pages.
int PrintApplicationPages(QPrinter& printer, const TApplInfo& applInfo, const TPrintChoice& choice,
                          TDateTime printTime, const TReportLocale& locale = TReportLocale(),
                          const TGraphPrintSource& graph = {});

} // namespace vexa
