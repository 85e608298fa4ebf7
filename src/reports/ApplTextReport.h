#pragma once
// The text report of an application (.txt): the header, every module in module
// order and every channel in channel order, in Windows-1252 with CR LF after
// every line. The tool never reads such a file back.

#include "reports/ReportLocale.h"

#include <string>

namespace vexa {

class TApplInfo;
class TTextReport;

// The nine header lines, then the modules and the channels.
void WriteReport(const TApplInfo& applInfo, TTextReport& report);

// Writes the report of the application to fileName: beside it first, then
// renamed into place, so a failure leaves an existing file as it was and no
// partial file behind. A read-only target or a failure to write raises
// EFileError (EWriteError for a failed write) naming the file and the reason.
// The application is not changed.
void ExportText(const TApplInfo& applInfo, const std::string& fileName,
                const TReportLocale& locale = TReportLocale());

} // namespace vexa
