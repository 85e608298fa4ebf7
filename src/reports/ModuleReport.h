#pragma once
// The lines of one module in the text report.

namespace vexa {

class TModule;
class TTextReport;

// An empty line, the rule, the module's common lines and the settings of its
// type. The PIN codes themselves never appear, only whether each is used.
void WriteReport(const TModule& module, TTextReport& report);

// The line of 40 minus signs before every module and channel.
inline constexpr const char* ReportRule = "----------------------------------------";

} // namespace vexa
