#pragma once
// The system's printers (CUPS queues) as the print command sees them, and the
// printer it offers when it starts: the one the user printed on last while
// the system still has it, else the system's default printer. Without any
// system printer it offers the PDF file. The choice is kept in the tool's
// settings, section "Print", value "Printer" (empty: the PDF file).

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSettings;

namespace vexa {

struct TSystemPrinters {
    QStringList names;
    QString defaultName;
};

// Where the print command learns the printers (the system's unless a test
// says otherwise).
using TSystemPrinterSource = std::function<TSystemPrinters()>;
TSystemPrinters QuerySystemPrinters();

// The printer offered at the start: a system printer's name, or none for the
// PDF file. remembered: the printer printed on last (an empty name for the
// PDF file); none when nothing is stored.
std::optional<QString> StartPrinterName(const TSystemPrinters& printers, const std::optional<QString>& remembered);

// The stored choice; none when nothing is stored.
std::optional<QString> ReadRememberedPrinter(QSettings& settings);
// Stores the printer printed on (an empty name for the PDF file).
void RememberPrinter(QSettings& settings, const QString& printerName);

} // namespace vexa
