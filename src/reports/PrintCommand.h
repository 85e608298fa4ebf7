#pragma once
// TPrintCommand: the tool's print command. It keeps the printer for the whole
// run of the program: at the start the system printer printed on last, else
// the system's default printer, else (no system printer) a PDF file; the
// printer printed on is remembered in the settings. It shows the print
// options and prints what they chose. A PDF file without a name is asked for
// first, also when printing from the preview; a printer or file that cannot
// be written is shown in the error box with its name and the reason.

#include "reports/GraphPrintView.h"
#include "reports/PdfFileQuestion.h"
#include "reports/SystemPrinters.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPrinter;
class QSettings;
class QWidget;

namespace vexa {

class TApplInfo;
class TGraphInfo;
class TPrintDlg;

inline constexpr const char* NoPrintTagsQuestion =
    "There are no print tags in the graph. Do you want me to create them for you?";

struct TPrintCommandContext {
    // The document's name and the folder of documents: the suggested PDF file.
    std::string documentName;
    std::string filePath;
    bool hintsShown = true;
    // The graph log; "&Graph" is offered when it holds data. The graph view
    // adds its scales, envelope setting, print tags and x/y mode, and creates
    // the print tags when the user asks for them.
    const TGraphInfo* graph = nullptr;
    std::function<TGraphPrintView()> graphView = {};
    std::function<bool()> hasPrintTags = {};
    std::function<void()> createPrintTags = {};
};

class TPrintCommand : public QObject {
    Q_OBJECT
public:
    // settings: the tool's settings that remember the printer (none: nothing
    // remembered); printers: where the system's printers are learnt (the
    // program passes InstalledSystemPrinters()).
    TPrintCommand(QWidget* parent, QSettings* settings, const TSystemPrinterSource& printers);
    ~TPrintCommand() override;

    QPrinter& Printer() const { return *printer_; }

    // Shows the options modally and prints.
    void Execute(const TApplInfo& applInfo, const TPrintCommandContext& context);

    // Stand-ins for tests: the options dialog's answer (the dialog is set up
    // but not shown) and the save dialog's.
    void SetRunOptions(std::function<int(TPrintDlg&)> run) { runOptions_ = std::move(run); }
    void SetChooseFile(TChooseSaveFile choose) { chooseFile_ = std::move(choose); }

private:
    std::optional<QString> ChoosePdfFile(const TPrintCommandContext& context);
    // Offers print tags when the graph is printed without any.
    void OfferPrintTags(const TPrintCommandContext& context);

    void RememberChosenPrinter();

    QWidget* parent_;
    QSettings* settings_;
    bool systemHasPrinters_ = false;
    std::unique_ptr<QPrinter> printer_;
    std::function<int(TPrintDlg&)> runOptions_;
    TChooseSaveFile chooseFile_;
};

// The PDF file suggested for a document: its name with the extension .pdf in
// its folder, that of a document named with its path, else filePath (the
// folder of documents for a new one); "NoName.pdf" for a document without a
// name. A relative folder (the stored default ".") is taken from the home
// folder, never from the working directory.
QString SuggestedPdfFile(const std::string& documentName, const std::string& filePath);

// A printer on a PDF file without a name and without margins of its own, at
// the high resolution.
std::unique_ptr<QPrinter> MakePdfPrinter();

} // namespace vexa
