#pragma once
// TPrintCommand: the tool's print command. It keeps the printer for the whole
// run of the program (a PDF file unless the user selects a system printer),
// shows the print options and prints what they chose. A PDF file without a
// name is asked for first; a printer or file that cannot be written is shown
// in the error box with its name and the reason.

#include "reports/GraphPrintView.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPrinter;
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
    explicit TPrintCommand(QWidget* parent);
    ~TPrintCommand() override;

    QPrinter& Printer() const { return *printer_; }

    // Shows the options modally and prints.
    void Execute(const TApplInfo& applInfo, const TPrintCommandContext& context);

    // Stand-ins for tests: the options dialog's answer (the dialog is set up
    // but not shown) and the save dialog's.
    void SetRunOptions(std::function<int(TPrintDlg&)> run) { runOptions_ = std::move(run); }
    void SetChooseFile(std::function<std::optional<QString>(const QString& suggested)> choose)
    {
        chooseFile_ = std::move(choose);
    }

private:
    std::optional<QString> ChoosePdfFile(const TPrintCommandContext& context);
    // Offers print tags when the graph is printed without any.
    void OfferPrintTags(const TPrintCommandContext& context);

    QWidget* parent_;
    std::unique_ptr<QPrinter> printer_;
    std::function<int(TPrintDlg&)> runOptions_;
    std::function<std::optional<QString>(const QString&)> chooseFile_;
};

// The PDF file suggested for a document: its name with the extension .pdf in
// the folder of documents ("NoName.pdf" for a document without a name).
QString SuggestedPdfFile(const std::string& documentName, const std::string& filePath);

// A printer on a PDF file without a name and without margins of its own, at
// the high resolution.
std::unique_ptr<QPrinter> MakePdfPrinter();

} // namespace vexa
