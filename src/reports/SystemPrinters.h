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

// The source the tool's print command takes: the system's, or the list a test
// installed, so that a test never learns (nor prints on) the machine's printers.
TSystemPrinterSource InstalledSystemPrinters();
// Installs a source in place of the system's; an empty one brings the system's back.
void InstallSystemPrinters(TSystemPrinterSource source);

// Whether the system can open a printer of that name. A name of a list that
// is not the system's (a printer since removed, a test's list) is none, and
// the print command then keeps the PDF file rather than letting the system
// fall back on a printer of its own choosing.
bool SystemPrinterOpens(const QString& name);

// The printer offered at the start: a system printer's name, or none for the
// PDF file. remembered: the printer printed on last (an empty name for the
// PDF file); none when nothing is stored.
std::optional<QString> StartPrinterName(const TSystemPrinters& printers, const std::optional<QString>& remembered);

// The stored choice; none when nothing is stored.
std::optional<QString> ReadRememberedPrinter(QSettings& settings);
// Stores the printer printed on (an empty name for the PDF file).
void RememberPrinter(QSettings& settings, const QString& printerName);

} // namespace vexa
