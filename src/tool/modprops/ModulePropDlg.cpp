/*
 * Builds the module properties dialog's six pages once, then on each show copies the edited module
 * into a scratch module and reveals only the pages and fields that ModulePropPagesFor allows for
 * its type, filled from ModulePropInputFor. The PIN check boxes refill their edits from the
 * scratch copy. OK reads every field back into a TModulePropInput and lets CollectModuleProps
 * check it against the module and fill the copy. It then writes normalized numbers back into their
 * edits, and either stays open on the refused field or stores the copy through StoreModuleProps
 * and accepts. The FMI button edits the scratch copy directly, so its texts reach the application
 * only if OK stores the copy.
 */
#include "tool/modprops/ModulePropDlg.h"

#include "desktop/FileTextFilter.h"
#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "model/ApplInfo.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/UserInteraction.h"
#include "tool/modprops/FMIDialog.h"
#include "tool/modprops/ModulePropCheck.h"
#include "tool/modprops/ModulePropPages.h"
#include "tool/modprops/ModulePropStore.h"
#include "tool/ToolProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vexa {

namespace {

// Starting limit of each name edit; FormShow raises it per name so that a longer stored name is
// not cut.
constexpr int NameMaxLength = 15;
constexpr int PinLength = 4;
// Error boxes have OK as their default button.
constexpr int DefaultOk = 2;

// The QString conversions below go through UTF-8 both ways.
QString Text(const std::string& text) { return QString::fromStdString(text); }
std::string Std(const QString& text) { return text.toStdString(); }
QString Number(int value) { return QString::number(value); }

QLineEdit* NewEdit(QWidget* page, const char* name)
{
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// A label with its buddy in the next row of the page's grid.
QLabel* AddRow(QGridLayout* grid, const QString& caption, QWidget* field, QWidget* after = nullptr)
{
    // The label is parented to the grid's page, so the page owns it along with the field.
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(field);
    // Each call takes the row after the last used one, so rows appear in call order; the optional
    // third widget (the "ms" unit) sits in column 2.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (after)
        grid->addWidget(after, row, 2);
    return label;
}

QGridLayout* NewGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    // Column 3 stays empty and takes all spare width, so label, field and unit keep their natural
    // sizes at the left.
    grid->setColumnStretch(3, 1);
    return grid;
}

// An empty stretching row below the last one keeps the rows packed at the top of the page.
void EndGrid(QGridLayout* grid) { grid->setRowStretch(grid->rowCount(), 1); }

} // namespace

// Builds the widgets only; their contents come from FormShow on each show, so SetModule may follow
// construction.
TModulePropDlg::TModulePropDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      copy_(std::make_unique<TModule>(0))
{
    setObjectName(QStringLiteral("ModulePropDlg"));
    // The VX panel carries the current page's hint as its tooltip (see PageControlChange).
    VX1 = new TVX(this);
    CreatePages();

    // Only OK is wired here, to btnOkClick, which calls accept itself and only after the checks
    // pass.
    const TDialogButtons frame = LayOutFaceDialog(this, VX1, PageControl);
    btnOk = frame.ok;
    btnCancel = frame.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TModulePropDlg::btnOkClick);

    // The J1939 edits start editable; FormShow later switches only the conversion method box by
    // module type.
    SetEditEditable(edSenderAddress, true);
    SetEditEditable(edBAM, true);
    SetEditEditable(edDTM, true);
    SetEditEditable(edDM1, true);
    cbConvMethod->setEnabled(true);
    SetupForm(this);
}

TModulePropDlg::~TModulePropDlg() = default;

void TModulePropDlg::CreatePages()
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Tabs appear in call order, which matches the TModulePropPage order, though PageControlChange
    // matches pages by widget, not by index.
    const auto newPage = [this](const char* name, const char* caption) {
        auto* page = new QWidget(PageControl);
        page->setObjectName(QString::fromLatin1(name));
        PageControl->addTab(page, QString::fromLatin1(caption));
        return page;
    };

    tsNames = newPage("tsNames", "&Name");
    auto* grid = NewGrid(tsNames);
    edName1 = NewEdit(tsNames, "edName1");
    edName2 = NewEdit(tsNames, "edName2");
    edName1->setMaxLength(NameMaxLength);
    edName2->setMaxLength(NameMaxLength);
    RestrictToFileText(edName1);
    RestrictToFileText(edName2);
    AddRow(grid, QStringLiteral("Name, language &1"), edName1);
    AddRow(grid, QStringLiteral("Name, language &2"), edName2);
    EndGrid(grid);

    tsAddress = newPage("tsAddress", "CAN a&ddress");
    grid = NewGrid(tsAddress);
    cbBus = new QComboBox(tsAddress);
    cbBus->setObjectName(QStringLiteral("cbBus"));
    // The bus box has the single item "A", so OK reads bus index 0.
    cbBus->addItem(QStringLiteral("A"));
    cbAddress = new QComboBox(tsAddress);
    cbAddress->setObjectName(QStringLiteral("cbAddress"));
    AddRow(grid, QStringLiteral("CAN &bus"), cbBus);
    AddRow(grid, QStringLiteral("CAN &address"), cbAddress);
    EndGrid(grid);

    tsFreq = newPage("tsFreq", "Fre&quency");
    grid = NewGrid(tsFreq);
    edDitherFreq = NewEdit(tsFreq, "edDitherFreq");
    edDitherFreqB = NewEdit(tsFreq, "edDitherFreqB");
    edPWMFreq = NewEdit(tsFreq, "edPWMFreq");
    lblDitherFreq = AddRow(grid, QString::fromLatin1(DitherLabel), edDitherFreq);
    lblDitherFreqB = AddRow(grid, QString::fromLatin1(DitherBLabel), edDitherFreqB);
    lblPWMFreq = AddRow(grid, QString::fromLatin1(PwmLabel), edPWMFreq);
    EndGrid(grid);

    tsPIN = newPage("tsPIN", "&PIN codes");
    grid = NewGrid(tsPIN);
    cbPIN = new QCheckBox(QString::fromLatin1(PinCaption), tsPIN);
    cbPIN->setObjectName(QStringLiteral("cbPIN"));
    cbGSM = new QCheckBox(QString::fromLatin1(GsmCaption), tsPIN);
    cbGSM->setObjectName(QStringLiteral("cbGSM"));
    edPIN = NewEdit(tsPIN, "edPIN");
    edGSM = NewEdit(tsPIN, "edGSM");
    for (QLineEdit* pin : {edPIN, edGSM}) {
        // A PIN code goes into the file and to the master: a longer paste is
        // cut with a hint (that shows no digit of it).
        pin->setEchoMode(QLineEdit::Password);
        RestrictToFileText(pin);
        SetFileTextMaxLength(pin, PinLength);
    }
    // Each PIN check box sits to the left of the edit it makes editable.
    grid->addWidget(cbPIN, 0, 0);
    grid->addWidget(edPIN, 0, 1);
    grid->addWidget(cbGSM, 1, 0);
    grid->addWidget(edGSM, 1, 1);
    EndGrid(grid);
    // Clicks, not toggles, are connected: FormShow's setChecked sends no clicked signal, so it
    // calls the handlers itself.
    connect(cbPIN, &QCheckBox::clicked, this, &TModulePropDlg::cbPINClick);
    connect(cbGSM, &QCheckBox::clicked, this, &TModulePropDlg::cbGSMClick);

    tsJ1939 = newPage("tsJ1939", "&J1939");
    grid = NewGrid(tsJ1939);
    btnFMI = new QPushButton(QStringLiteral("&FMI texts..."), tsJ1939);
    btnFMI->setObjectName(QStringLiteral("btnFMI"));
    connect(btnFMI, &QPushButton::clicked, this, &TModulePropDlg::btnFMIClick);
    edSenderAddress = NewEdit(tsJ1939, "edSenderAddress");
    cbConvMethod = new QComboBox(tsJ1939);
    cbConvMethod->setObjectName(QStringLiteral("cbConvMethod"));
    // An item's index is the method minus one: item "4" is index 3.
    cbConvMethod->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    edBAM = NewEdit(tsJ1939, "edBAM");
    edDTM = NewEdit(tsJ1939, "edDTM");
    edDM1 = NewEdit(tsJ1939, "edDM1");
    AddRow(grid, QString::fromLatin1(SenderAddressCaption), edSenderAddress);
    AddRow(grid, QStringLiteral("SPN conversion method"), cbConvMethod);
    lblBAM = AddRow(grid, QString::fromLatin1(BamCaption), edBAM);
    lblDTM = AddRow(grid, QString::fromLatin1(DtmCaption), edDTM);
    lblDM1 = AddRow(grid, QString::fromLatin1(Dm1Caption), edDM1);
    // The FMI button takes its own row under the priorities, in column 0.
    grid->addWidget(btnFMI, grid->rowCount(), 0);
    EndGrid(grid);

    tsOther = newPage("tsOther", "Ot&her");
    grid = NewGrid(tsOther);
    edCycleTime = NewEdit(tsOther, "edCycleTime");
    AddRow(grid, QString::fromLatin1(CycleTimeCaption), edCycleTime, new QLabel(QStringLiteral("ms"), tsOther));
    cbError = new QCheckBox(QStringLiteral("&Error log handling, stop when full"), tsOther);
    cbError->setObjectName(QStringLiteral("cbError"));
    cbEvent = new QCheckBox(QStringLiteral("E&vent log handling, stop when full"), tsOther);
    cbEvent->setObjectName(QStringLiteral("cbEvent"));
    cbSMS = new QCheckBox(QStringLiteral("E&nable vSMS commands"), tsOther);
    cbSMS->setObjectName(QStringLiteral("cbSMS"));
    cbAllowAnswer = new QCheckBox(QStringLiteral("Allo&w answer without user confirmation"), tsOther);
    cbAllowAnswer->setObjectName(QStringLiteral("cbAllowAnswer"));
    for (QCheckBox* box : {cbError, cbEvent, cbSMS, cbAllowAnswer})
        grid->addWidget(box, grid->rowCount(), 0, 1, 4);
    EndGrid(grid);

    // Switching tabs replaces the VX panel's hint with the new page's.
    connect(PageControl, &QTabWidget::currentChanged, this, &TModulePropDlg::PageControlChange);
}

void TModulePropDlg::showEvent(QShowEvent* event)
{
    // Fields are refilled before the base class shows the dialog; focus goes to the first name
    // afterwards.
    FormShow();
    QDialog::showEvent(event);
    edName1->setFocus(Qt::OtherFocusReason);
}

void TModulePropDlg::FormShow()
{
    // Without a module, the widgets keep whatever they showed last.
    if (!module_)
        return;
    // Changed and Moved describe only the latest OK, so each show clears them.
    changed_ = moved_ = false;
    // The scratch copy is refreshed from the module on each show, so edits left in it from a
    // cancelled session, FMI texts included, are dropped.
    copy_->Assign(*module_);
    const TModule& copy = *copy_;
    const TModulePropPages pages = ModulePropPagesFor(copy.ModuleType);
    const TModulePropInput shown = ModulePropInputFor(copy);

    // All optional pages and frequency fields start hidden, and the first dither label returns to
    // its default; the blocks below reveal only what the type's table allows, so nothing carries
    // over from a module shown earlier.
    for (QWidget* page : {tsAddress, tsFreq, tsOther, tsPIN, tsJ1939})
        PageControl->setTabVisible(PageControl->indexOf(page), false);
    for (QWidget* field : std::initializer_list<QWidget*>{lblDitherFreq, edDitherFreq, lblDitherFreqB, edDitherFreqB,
                                                          lblPWMFreq, edPWMFreq})
        field->hide();
    lblDitherFreq->setText(QString::fromLatin1(DitherLabel));

    setWindowTitle(Text(copy.GetFullDesignation()));
    // A longer name from a file stays whole until the user shortens it.
    for (auto [edit, name] : {std::pair{edName1, Text(shown.name1)}, std::pair{edName2, Text(shown.name2)}}) {
        // The limit is the larger of 15 and the stored name's length: a 20-character name from a
        // file gets a limit of 20, so setText keeps it whole.
        SetFileTextMaxLength(edit, std::max(NameMaxLength, int(name.size())));
        edit->setText(name);
    }
    btnOk->setEnabled(true);

    cbAddress->clear();
    // Items are "0" up to addressCount - 1, so an item's index equals its address; an addressIndex
    // of -1 leaves none selected.
    for (int address = 0; address < pages.addressCount; ++address)
        cbAddress->addItem(Number(address));
    cbAddress->setCurrentIndex(shown.addressIndex);
    // The address page is shown only when the type allows more than one address.
    PageControl->setTabVisible(PageControl->indexOf(tsAddress), pages.address);

    // The other page's boxes, the FMI button, the conversion method and the priorities.
    cbAllowAnswer->setVisible(pages.allowAnswer);
    cbAllowAnswer->setChecked(shown.allowAnswer);
    btnFMI->setVisible(pages.fmiButton);
    // For types with a fixed method, such as WYK8, the box is disabled but still gets its index
    // below.
    cbConvMethod->setEnabled(pages.convMethodEditable);
    for (QWidget* field : std::initializer_list<QWidget*>{lblBAM, edBAM, lblDTM, edDTM, lblDM1, edDM1})
        field->setVisible(pages.priorities);

    if (pages.other) {
        PageControl->setTabVisible(PageControl->indexOf(tsOther), true);
        SetEditEditable(edCycleTime, true);
        edCycleTime->setText(Text(shown.cycleTime));
        cbError->setChecked(shown.errorLogStop);
        cbEvent->setChecked(shown.eventLogStop);
        cbSMS->setChecked(shown.smsEnabled);
    }
    if (pages.pin) {
        PageControl->setTabVisible(PageControl->indexOf(tsPIN), true);
        // setChecked sends no clicked signal, so each handler is called directly to set its edit's
        // editability and its text from the copy.
        cbPIN->setChecked(shown.pinUsed);
        cbPINClick();
        cbGSM->setChecked(shown.gsmUsed);
        cbGSMClick();
    }
    if (pages.frequency) {
        PageControl->setTabVisible(PageControl->indexOf(tsFreq), true);
        lblDitherFreq->setText(Text(pages.ditherLabel));
        lblDitherFreq->setVisible(pages.ditherShown);
        edDitherFreq->setVisible(pages.ditherShown);
        edDitherFreq->setText(Text(shown.ditherFreq));
        lblDitherFreqB->setVisible(pages.ditherBShown);
        edDitherFreqB->setVisible(pages.ditherBShown);
        edDitherFreqB->setText(Text(shown.ditherFreqB));
        lblPWMFreq->setVisible(pages.pwmShown);
        edPWMFreq->setVisible(pages.pwmShown);
        edPWMFreq->setText(Text(shown.pwmFreq));
    }
    if (pages.j1939) {
        PageControl->setTabVisible(PageControl->indexOf(tsJ1939), true);
        edSenderAddress->setText(Text(shown.senderAddress));
        cbConvMethod->setCurrentIndex(shown.convMethodIndex);
        edBAM->setText(Text(shown.bam));
        edDTM->setText(Text(shown.dtm));
        edDM1->setText(Text(shown.dm1));
    }

    // Every page's tab in sight.
    PageControl->setMinimumWidth(PageControl->tabBar()->sizeHint().width() + 8);
    PageControl->setCurrentWidget(tsNames);
    // setCurrentWidget signals nothing when Name was already current, so the hint is set
    // explicitly.
    PageControlChange();
    cbBus->setCurrentIndex(0);
}

void TModulePropDlg::PageControlChange()
{
    // Cleared first, so that with hints off or no module the panel shows no stale hint.
    VX1->setToolTip({});
    if (!module_ || !ToolProperties.vxHints)
        return;
    // This array must follow the TModulePropPage order, since a page's position is cast to that
    // enum to pick its hint.
    const QWidget* pages[mppPageCount] = {tsNames, tsAddress, tsFreq, tsPIN, tsJ1939, tsOther};
    for (int page = 0; page < mppPageCount; ++page)
        if (PageControl->currentWidget() == pages[page])
            VX1->setToolTip(
                Text(ModulePropPageHint(static_cast<TModulePropPage>(page), copy_->ModuleType)).replace('\r', '\n'));
}

void TModulePropDlg::cbPINClick()
{
    const bool used = cbPIN->isChecked();
    SetEditEditable(edPIN, used);
    // Unchecking clears the edit, and checking again shows the copy's code, not what was typed
    // before.
    edPIN->setText(used ? Text(PinText(copy_->PropertiesPin)) : QString());
}

void TModulePropDlg::cbGSMClick()
{
    const bool used = cbGSM->isChecked();
    SetEditEditable(edGSM, used);
    edGSM->setText(used ? Text(PinText(copy_->GsmPin)) : QString());
}

void TModulePropDlg::btnFMIClick()
{
    // Into the scratch copy: the module sees the texts only through OK here.
    TFMIDialog dialog(this);
    // EditTexts works on the copy; the FMI dialog's result is not looked at here.
    dialog.EditTexts(*copy_);
}

// Maps a refused or written-back field to its widget; mpfNone and any other value give nullptr.
QWidget* TModulePropDlg::FieldWidget(int field) const
{
    switch (field) {
    case mpfName1: return edName1;
    case mpfName2: return edName2;
    case mpfDitherFreq: return edDitherFreq;
    case mpfDitherFreqB: return edDitherFreqB;
    case mpfPwmFreq: return edPWMFreq;
    case mpfCycleTime: return edCycleTime;
    case mpfPin: return edPIN;
    case mpfGsm: return edGSM;
    case mpfSenderAddress: return edSenderAddress;
    case mpfBam: return edBAM;
    case mpfDtm: return edDTM;
    case mpfDm1: return edDM1;
    default: return nullptr;
    }
}

void TModulePropDlg::btnOkClick()
{
    if (!module_)
        return;
    // Every field is read whether or not its page or row is shown.
    TModulePropInput input;
    input.name1 = Std(edName1->text());
    input.name2 = Std(edName2->text());
    input.addressIndex = cbAddress->currentIndex();
    // A bus box with no selection gives -1, which is read as bus 0.
    input.busIndex = cbBus->currentIndex() < 0 ? 0 : cbBus->currentIndex();
    input.ditherFreq = Std(edDitherFreq->text());
    input.ditherFreqB = Std(edDitherFreqB->text());
    input.pwmFreq = Std(edPWMFreq->text());
    input.cycleTime = Std(edCycleTime->text());
    input.errorLogStop = cbError->isChecked();
    input.eventLogStop = cbEvent->isChecked();
    input.smsEnabled = cbSMS->isChecked();
    input.allowAnswer = cbAllowAnswer->isChecked();
    input.pinUsed = cbPIN->isChecked();
    input.pin = Std(edPIN->text());
    input.gsmUsed = cbGSM->isChecked();
    input.gsm = Std(edGSM->text());
    input.senderAddress = Std(edSenderAddress->text());
    input.convMethodIndex = cbConvMethod->currentIndex();
    input.bam = Std(edBAM->text());
    input.dtm = Std(edDTM->text());
    input.dm1 = Std(edDM1->text());

    // The copy is filled in check order, so after a refusal it already holds the fields checked
    // before the refused one.
    const TModulePropVerdict verdict = CollectModuleProps(*module_, *copy_, input);
    // Normalized numbers are written back before the verdict is looked at, so "007" shows as "7"
    // even when a later field is refused; only line edits take text.
    for (const auto& [field, text] : verdict.writeBack)
        if (auto* edit = qobject_cast<QLineEdit*>(FieldWidget(field)))
            edit->setText(Text(text));
    if (!verdict.accepted) {
        // The dialog stays open on the refused field.
        FocusControlOnPage(FieldWidget(verdict.field));
        CurrentUserInteraction().ShowMessageBox(verdict.message, mkError, mbOK, 0, DefaultOk);
        FocusControlOnPage(FieldWidget(verdict.field));
        return;
    }
    // With nothing changed, the module is left untouched and Changed() stays false.
    if (verdict.changed) {
        TApplInfo* appl = module_->GetApplInfo();
        // Without an application, nothing is stored and Changed() stays false, yet the dialog
        // still accepts.
        if (appl) {
            const TModulePropStored stored = StoreModuleProps(*appl, *module_, *copy_, verdict.newId);
            // StoreModuleProps hands back the module as the application now holds it, which
            // Module() reports after OK.
            module_ = stored.module;
            moved_ = stored.moved;
            changed_ = true;
        }
    }
    accept();
}

} // namespace vexa
