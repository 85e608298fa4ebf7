/*
 * Builds the print options dialog around a QPrinter that the caller owns. The dialog changes that
 * printer through the printer selection and the preview, and it prints only through the callbacks
 * it is given. Choice reads the checkboxes, and it counts the block diagram and the graph only
 * while they are enabled. The graph box and its colour buttons follow graphLogged_, which
 * SetGraphLogged sets and showEvent applies again. On a PDF printer, the preview's Print action is
 * sent to PrintFromPreview, which asks for the file through choosePdfFile_ and forgets it straight
 * after printing.
 */
#include "reports/PrintDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/ModalRunEnd.h"
#include "desktop/VX.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

// The help context is stored as a dynamic property on the widget, under the name "HelpContext".
void SetHelpContext(QWidget* control, int helpContext) { control->setProperty("HelpContext", helpContext); }

} // namespace

// A PDF target picked in the printer selection stays on PDF but loses its file name. A system
// printer is left as it is.
void KeepPrinterOnly(QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        ForgetPdfFileName(printer);
}

// Examples: a PDF printer with no name shows "PDF file", one named "/tmp/a.pdf" shows that path,
// and a system printer shows its name.
QString PrinterCaption(const QPrinter& printer)
{
    const QString name = QString::fromStdString(PrinterDisplayName(printer));
    if (name.isEmpty() && printer.outputFormat() == QPrinter::PdfFormat)
        return QString::fromLatin1(PdfPrinterText);
    return name;
}

TPrintDlg::TPrintDlg(QPrinter& printer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      printer_(printer)
{
    setWindowTitle(QStringLiteral("Print"));
    VX1 = new TVX(this);
    VX1->SetMirror(true);

    auto* lblPrinterName = new QLabel(QStringLiteral("Printer name:"), this);
    lblPrinter = new QLabel(this);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    btnSetup = new QPushButton(QStringLiteral("&Select..."), this);
    SetHelpContext(btnSetup, 840);

    cbChannels = new QCheckBox(QStringLiteral("C&hannels"), this);
    cbChannels->setChecked(true);
    SetHelpContext(cbChannels, 841);
    cbBlock = new QCheckBox(QStringLiteral("&Block diagram"), this);
    SetHelpContext(cbBlock, 843);
    cbGraph = new QCheckBox(QStringLiteral("&Graph"), this);
    SetHelpContext(cbGraph, 844);
    rbBW = new QRadioButton(QStringLiteral("Black &and white"), this);
    rbBW->setChecked(true);
    SetHelpContext(rbBW, 844);
    rbColor = new QRadioButton(QStringLiteral("Co&lor"), this);
    SetHelpContext(rbColor, 844);

    // Nothing logged until the caller says otherwise.
    cbGraph->setEnabled(false);
    rbBW->setEnabled(false);
    rbColor->setEnabled(false);

    btnPreview = new QPushButton(QStringLiteral("Pre&view..."), this);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setDefault(true);
    // Return stays OK after the printer setup or the preview.
    btnSetup->setAutoDefault(false);
    btnPreview->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    connect(cbGraph, &QCheckBox::clicked, this, &TPrintDlg::cbGraphClick);
    connect(btnSetup, &QPushButton::clicked, this, &TPrintDlg::btnSetupClick);
    connect(btnPreview, &QPushButton::clicked, this, &TPrintDlg::btnPreviewClick);
    connect(btnOk, &QPushButton::clicked, this, &TPrintDlg::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TPrintDlg::reject);

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(lblPrinterName);
    printerRow->addWidget(lblPrinter, 1);
    printerRow->addWidget(btnSetup);

    auto* colours = new QVBoxLayout;
    colours->setContentsMargins(20, 0, 0, 0);
    colours->addWidget(rbBW);
    colours->addWidget(rbColor);
    auto* what = new QGroupBox(this);
    auto* whatLayout = new QVBoxLayout(what);
    whatLayout->addWidget(cbChannels);
    whatLayout->addWidget(cbBlock);
    whatLayout->addWidget(cbGraph);
    whatLayout->addLayout(colours);

    auto* options = new QVBoxLayout;
    options->addLayout(printerRow);
    options->addWidget(what);
    auto* top = new QHBoxLayout;
    top->addLayout(options, 1);
    top->addWidget(VX1, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPreview);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    SetupForm(this);
}

TPrintChoice TPrintDlg::Choice() const
{
    TPrintChoice choice;
    choice.channels = cbChannels->isChecked();
    choice.blockDiagram = cbBlock->isEnabled() && cbBlock->isChecked();
    // A graph box left checked while it is disabled gives graph false. For example, no graph log
    // means no graph page, whatever the box shows.
    choice.graph = cbGraph->isEnabled() && cbGraph->isChecked();
    // The colour choice is read as it stands, also when the graph is not chosen. The graph page is
    // the only part that takes it.
    choice.color = rbColor->isChecked();
    return choice;
}

void TPrintDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The hint text separates its lines with '\r', which is replaced by '\n' for line breaks in
    // the tooltip. With hints off, the tooltip is empty.
    VX1->setToolTip(hintsShown_ ? QString::fromLatin1(PrintDlgHintText).replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                : QString());
    // This is applied again at show time, so graphLogged_ and the printer name shown match their
    // state when the dialog opens, whenever the setters were called.
    EnableGraphChoices();
    ShowPrinterName();
    cbChannels->setFocus();
}

void TPrintDlg::SetGraphLogged(bool logged)
{
    graphLogged_ = logged;
    EnableGraphChoices();
}

void TPrintDlg::EnableGraphChoices()
{
    cbGraph->setEnabled(graphLogged_);
    // With a graph log, the colour buttons follow the graph box through cbGraphClick, which
    // enables them only while it is checked.
    if (graphLogged_)
        cbGraphClick();
    else {
        rbBW->setEnabled(false);
        rbColor->setEnabled(false);
    }
}

void TPrintDlg::cbGraphClick()
{
    rbBW->setEnabled(cbGraph->isChecked());
    rbColor->setEnabled(cbGraph->isChecked());
}

void TPrintDlg::btnSetupClick()
{
    // The selection dialog edits the shared printer in place. Its result is ignored, and
    // KeepPrinterOnly and the caption refresh run after OK and after Cancel alike.
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("Select printer"));
    // Every page is printed: the dialog offers no page range.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    ExecSettled(dialog);
    KeepPrinterOnly(printer_);
    ShowPrinterName();
}

QPrintPreviewDialog* TPrintDlg::MakePreview()
{
    // The preview draws on the shared printer. It is parented to this dialog, and btnPreviewClick
    // deletes it after it closes.
    auto* preview = new QPrintPreviewDialog(&printer_, this);
    // The preview passes the printer it paints on, and onPreview_ draws every page on it. Without
    // onPreview_ the preview stays empty.
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        if (onPreview_)
            onPreview_(*printer);
    });
    // On a PDF file the preview's own print command would keep the name it
    // asked for on the printer (and print to its suggestion when the question
    // is cancelled): it goes through the print options' way instead.
    if (printer_.outputFormat() == QPrinter::PdfFormat)
        for (QAction* action : preview->findChildren<QAction*>())
            if (action->text() == QLatin1String("Print")) {
                // Every connection from this action to the preview is dropped, so only
                // PrintFromPreview handles it.
                disconnect(action, nullptr, preview, nullptr);
                connect(action, &QAction::triggered, this, [this, preview] { PrintFromPreview(preview); });
            }
    return preview;
}

void TPrintDlg::PrintFromPreview(QPrintPreviewDialog* preview)
{
    // Without a chooser, or when the chooser is cancelled, nothing is printed and the preview
    // stays open.
    const std::optional<QString> chosen = choosePdfFile_ ? choosePdfFile_() : std::nullopt;
    if (!chosen)
        return;
    printer_.setOutputFileName(*chosen);
    // The preview widget prints its pages onto printer_, which now carries the chosen file name.
    if (auto* pages = preview->findChild<QPrintPreviewWidget*>())
        pages->print();
    // The name is dropped right after printing, so OK in the options dialog asks for the file
    // again.
    ForgetPdfFileName(printer_);
    preview->accept();
}

void TPrintDlg::btnPreviewClick()
{
    QPrintPreviewDialog* preview = MakePreview();
    // The preview runs modally and is deleted afterwards. The name shown is refreshed because the
    // preview can change the printer.
    preview->exec();
    delete preview;
    ShowPrinterName();
}

void TPrintDlg::ShowPrinterName() { lblPrinter->setText(PrinterCaption(printer_)); }

} // namespace vexa
