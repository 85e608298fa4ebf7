#pragma once
// Printing into A4 PDF files and reading them back with poppler-utils: page
// count, fonts, the words with their boxes (in points) and the text laid out.

#include "reports/PrintJob.h"
#include "reports/ReportLocale.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <string>
#include <vector>

namespace printtest {

// 1 March 2026, 09:05:07.
inline constexpr vexa::TDateTime PinnedPrintTime = 46082.0 + (9 * 3600 + 5 * 60 + 7) / 86400.0;

// United States English: "3/1/26 9:05:07 AM", "12.50".
inline vexa::TReportLocale UsLocale() { return vexa::TReportLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

// A PDF printer on A4 without margins of its own, at the high resolution.
inline std::unique_ptr<QPrinter> PdfPrinter(const std::string& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return printer;
}

inline int PrintToPdf(const vexa::TApplInfo& applInfo, const std::string& path,
                      vexa::TPrintChoice choice = vexa::TPrintChoice())
{
    auto printer = PdfPrinter(path);
    return vexa::PrintApplication(*printer, applInfo, choice, PinnedPrintTime, UsLocale());
}

inline std::string Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return process.readAllStandardOutput().toStdString();
}

inline int PdfPageCount(const std::string& path)
{
    const QString info = QString::fromStdString(Run("pdfinfo", {QString::fromStdString(path)}));
    const QRegularExpressionMatch match = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline std::string PdfTitle(const std::string& path)
{
    const QString info = QString::fromStdString(Run("pdfinfo", {QString::fromStdString(path)}));
    const QRegularExpressionMatch match = QRegularExpression(R"(Title:\s+([^\n]*))").match(info);
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

// The text of every page laid out as it stands; pages are separated by form feeds.
inline std::string PdfLayoutText(const std::string& path, int page = 0)
{
    QStringList arguments{"-layout"};
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << QString::fromStdString(path) << "-";
    return Run("pdftotext", arguments);
}

struct TPdfWord {
    int page = 0;  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

inline std::vector<TPdfWord> PdfWords(const std::string& path)
{
    const QString html = QString::fromStdString(Run("pdftotext", {"-bbox", QString::fromStdString(path), "-"}));
    static const QRegularExpression pageOrWord(
        R"RE(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)RE");
    std::vector<TPdfWord> words;
    int page = 0;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), m.captured(5).toStdString()});
    }
    return words;
}

// Device units of the high-resolution printer in points.
inline double ToPoints(int deviceUnits, int resolution) { return deviceUnits * 72.0 / resolution; }

} // namespace printtest

namespace printtest {

// The sizes the pages are laid out with on a printer: the printable width and
// height, the margin unit and the text heights of the table (Arial 6) and of
// the header (Arial 8), in device units, and the printer's resolution.
struct TPrinterMetrics {
    int width = 0, height = 0, M = 0, h = 0, h8 = 0, resolution = 0;
    double Points(int deviceUnits) const { return deviceUnits * 72.0 / resolution; }
};

TPrinterMetrics MeasurePdfPrinter(const std::string& scratchPath);

} // namespace printtest
