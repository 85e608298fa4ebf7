#pragma once
// Shared pieces of the report tests: the pinned locale, the report of an
// object as lines, and the bytes of a file.

#include "reports/ReportLocale.h"
#include "reports/TextReport.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace reporttest {

// United States English: "3/14/26 9:05:07 AM", "12.50".
inline vexa::TReportLocale UsLocale() { return vexa::TReportLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The lines of a report: every line must end in CR LF.
inline std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The report lines one object writes.
template <class Object>
std::vector<std::string> ReportLines(const Object& object)
{
    vexa::TTextReport report(UsLocale());
    WriteReport(object, report);
    return SplitLines(report.Bytes());
}

} // namespace reporttest
