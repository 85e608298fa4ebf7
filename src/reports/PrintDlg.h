#pragma once
// TPrintDlg: the print options. The printer (a system printer or a PDF file,
// chosen with "&Select..."), what to print and, for the graph, its colours;
// "Pre&view..." shows the pages that OK would print. The graph and its colours
// are offered only while the graph log holds data.

#include "reports/PrintJob.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPrintPreviewDialog;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace vexa {

class TVX;

inline constexpr const char* PrintDlgHintText =
    "Select the printer that you want to use by clicking \"Select...\".\r"
    "Then select the information that you want to print and click \"OK\".";
// What "Printer name:" shows for a PDF file whose name is not chosen yet.
inline constexpr const char* PdfPrinterText = "PDF file";

class TPrintDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog shows and changes the printer; it prints nothing itself.
    explicit TPrintDlg(QPrinter& printer, QWidget* parent = nullptr);

    // Whether the face shows its hint (the program's "VXHints" setting).
    void SetHintsShown(bool shown) { hintsShown_ = shown; }
    // Whether the graph log holds data to print.
    void SetGraphLogged(bool logged);
    // What the preview draws its pages with.
    void SetOnPreview(std::function<void(QPrinter&)> paint) { onPreview_ = std::move(paint); }
    // Asks for the PDF file that printing from the preview writes on the PDF
    // printer (none: the user cancelled).
    void SetChoosePdfFile(std::function<std::optional<QString>()> choose) { choosePdfFile_ = std::move(choose); }
    // The choices as they stand.
    TPrintChoice Choice() const;
    // The preview of the pages, not yet shown; btnPreviewClick shows it modally.
    QPrintPreviewDialog* MakePreview();

    TVX* VX1 = nullptr;
    QCheckBox* cbChannels = nullptr;
    QCheckBox* cbBlock = nullptr;
    QCheckBox* cbGraph = nullptr;
    QRadioButton* rbBW = nullptr;
    QRadioButton* rbColor = nullptr;
    QLabel* lblPrinter = nullptr;
    QPushButton* btnSetup = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void cbGraphClick();
    void btnSetupClick();
    void btnPreviewClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPrinterName();
    // The preview's print command on the PDF printer: the file is asked for
    // as OK asks, and serves this print only.
    void PrintFromPreview(QPrintPreviewDialog* preview);
    void EnableGraphChoices();

    QPrinter& printer_;
    bool hintsShown_ = true;
    bool graphLogged_ = false;
    std::function<void(QPrinter&)> onPreview_;
    std::function<std::optional<QString>()> choosePdfFile_;
};

// What the printer selection of "&Select..." leaves on the printer: the
// printer only. A PDF file named there is forgotten, as the file is asked for
// at every print.
void KeepPrinterOnly(QPrinter& printer);

// The name "Printer name:" shows: the system printer's, the PDF file's, or
// "PDF file" while no name is chosen.
QString PrinterCaption(const QPrinter& printer);

} // namespace vexa
