/*
 * Chooses and stores the printer the print command starts with. The printer list comes from a
 * replaceable source held in a function-local static, so tests can install their own.
 * StartPrinterName combines that list with the choice that ReadRememberedPrinter returns from
 * QSettings.
 */
#include "reports/SystemPrinters.h"

#include <QPrinterInfo>
#include <QSettings>

namespace vexa {

namespace {

const QString PrinterValue = QStringLiteral("Print/Printer");

TSystemPrinterSource& InstalledSource()
{
    static TSystemPrinterSource source;
    return source;
}

} // namespace

TSystemPrinterSource InstalledSystemPrinters()
{
    const TSystemPrinterSource& installed = InstalledSource();
    // An empty std::function tests false, which is how installing an empty source brings
    // QuerySystemPrinters back.
    return installed ? installed : TSystemPrinterSource(QuerySystemPrinters);
}

void InstallSystemPrinters(TSystemPrinterSource source) { InstalledSource() = std::move(source); }

bool SystemPrinterOpens(const QString& name) { return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull(); }

TSystemPrinters QuerySystemPrinters()
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

// With names {A, B} and default B: remembered A gives A, remembered C gives B, a remembered empty
// name gives none (the PDF file), and nothing stored gives B. A default missing from the list
// falls to A.
std::optional<QString> StartPrinterName(const TSystemPrinters& printers, const std::optional<QString>& remembered)
{
    if (printers.names.isEmpty())
        return std::nullopt;
    if (remembered) {
        if (remembered->isEmpty())
            return std::nullopt;
        if (printers.names.contains(*remembered))
            return *remembered;
    }
    if (printers.names.contains(printers.defaultName))
        return printers.defaultName;
    return printers.names.front();
}

std::optional<QString> ReadRememberedPrinter(QSettings& settings)
{
    if (!settings.contains(PrinterValue))
        return std::nullopt;
    // A stored empty string comes back as an empty name rather than none, so a PDF choice stays
    // distinct from no stored choice.
    return settings.value(PrinterValue).toString();
}

void RememberPrinter(QSettings& settings, const QString& printerName) { settings.setValue(PrinterValue, printerName); }

} // namespace vexa
