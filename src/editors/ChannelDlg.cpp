/*
 * Builds and runs the channel editor window. The constructor creates three sheets (Properties,
 * Function, J1939), each a scrolling stack of per-kind pages, plus the Apply and Close buttons and
 * the object editors. ShowChannel looks the channel up by id, copies it into the edit buffer and
 * loads its kind's pages. CollectPage reads the pages back into the buffer and sets
 * pendingChanges_ from the change test, and ApplyChanges copies the buffer onto the channel. The
 * loading_, suppressChange_ and asking_ flags keep the control signals and nested requests those
 * steps set off from changing state, and the show and hide events load or clear the channel and
 * store the window position.
 */
#include "editors/ChannelDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/FramePlacement.h"
#include "desktop/PageScrollArea.h"
#include "editors/ChannelChangeTest.h"
#include "editors/ChannelEditorHost.h"
#include "editors/CommonPropPage.h"
#include "editors/EditorMessages.h"
#include "editors/inputs/FINPropPage.h"
#include "editors/inputs/FPPropPage.h"
#include "editors/inputs/VINPropPage.h"
#include "editors/math/AnaMathDlg.h"
#include "editors/math/DigMathDlg.h"
#include "editors/outputs/COUTPropPage.h"
#include "editors/objects/AnaObjectDlg.h"
#include "editors/objects/DigObjectDlg.h"
#include "editors/regulators/EGASPropPage.h"
#include "model/ApplInfo.h"
#include "model/BaseObject.h"
#include "model/Channel.h"
#include "model/Module.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa {

namespace {

// Settings group under which the window's position is read and written.
const QString SettingsSection = QStringLiteral("ChannelDlg");

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Kinds whose J1939 source address ShowChannel keeps equal to the module's sender address.
bool IsJ1939Output(uint8_t kind) { return kind == ctJGAS || kind == ctJAOUT || kind == ctJDOUT; }

const QScreen* ScreenOf(const QWidget& window)
{
    // Falls back to the primary screen for a window not yet on a screen; the result may still be
    // null, which LeastSize handles by returning the whole size.
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// The editor's least size: its pages whole, or, where the screen is smaller,
// as much of them as the screen holds (they scroll then).
QSize LeastSize(const QWidget& editor)
{
    // Per dimension, the larger of the size hint and the minimum size hint.
    const QSize whole = editor.sizeHint().expandedTo(editor.minimumSizeHint());
    const QScreen* screen = ScreenOf(editor);
    if (!screen)
        return whole;
    const QSize room = screen->availableGeometry().size().shrunkBy(FrameMargins(editor));
    // Worked example: pages wanting 500×900 with 480×700 of room give 480×700, but never less than
    // the minimum size hint in either dimension.
    return whole.boundedTo(room).expandedTo(editor.minimumSizeHint());
}

} // namespace

TChannelDlg::TChannelDlg(TChannelEditorHost& host, QWidget* owner, bool alwaysOnTop)
    : QWidget(alwaysOnTop ? owner : nullptr, Qt::Dialog), host_(host)
{
    setObjectName(QStringLiteral("ChannelDlg"));
    setWindowTitle(QStringLiteral("Channel info"));
    CreateForm();
    CreateFunctionPages();
    CreateMathPage();
    CreateRegulatorPages();
    CreateMessagePages();
    CreateJ1939Pages();
    CreateSMSPages();
    SetupForm(this);
    // Both placements bound the window by LeastSize when they fit it to a screen.
    firstPlace_.SetLeastSize(LeastSize);
    FramePlace(this).SetLeastSize(LeastSize);
    ReadPosition();
    suppressChange_ = false;
    currentState_ = 0;
    lastSheet_ = tsProp_;
    currentChannelId_ = NoChannelId;
    // Gives a non-null buffer before any channel is shown; ShowChannel overwrites it with Assign.
    editBuffer_ = std::make_unique<TChannel>(ctVIN);
    // Until a channel is shown, only the Properties sheet is offered, and its page stack is
    // hidden.
    SetSheetVisible(tsFunc_, false);
    SetSheetVisible(tsCAN_, false);
    nbProp_->hide();
    CreateObjectEditors();
}

void TChannelDlg::CreateObjectEditors()
{
    digObjectDlg_ = new TDigObjectDlg(this);
    anaObjectDlg_ = new TAnaObjectDlg(this);
    anaMathDlg_ = new TAnaMathDlg(this);
    digMathDlg_ = new TDigMathDlg(this);
    for (TObjectDlgBase* editor :
         {static_cast<TObjectDlgBase*>(digObjectDlg_), static_cast<TObjectDlgBase*>(anaObjectDlg_),
          static_cast<TObjectDlgBase*>(anaMathDlg_), static_cast<TObjectDlgBase*>(digMathDlg_)}) {
        // The setting is read on every call, so a changed hints option reaches editors already
        // created; it defaults to true.
        editor->SetHintsSource(
            [this] { return host_.Settings().value(QStringLiteral("Properties/VXHints"), true).toBool(); });
        // An object editor's change to the application refreshes the host's channel views.
        connect(editor, &TObjectDlgBase::ApplicationChanged, this, [this] { host_.ChannelsChanged(); });
    }
}

TChannelDlg::~TChannelDlg() = default;

void TChannelDlg::CreateForm()
{
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    tsProp_ = new QWidget(pageControl_);
    tsProp_->setObjectName(QStringLiteral("tsProp"));
    tsFunc_ = new QWidget(pageControl_);
    tsFunc_->setObjectName(QStringLiteral("tsFunc"));
    tsCAN_ = new QWidget(pageControl_);
    tsCAN_->setObjectName(QStringLiteral("tsCAN"));
    pageControl_->addTab(tsProp_, QStringLiteral("Properties"));
    pageControl_->addTab(tsFunc_, QStringLiteral("Function"));
    pageControl_->addTab(tsCAN_, QStringLiteral("J1939"));
    connect(pageControl_, &QTabWidget::currentChanged, this, &TChannelDlg::SheetChanged);

    // Each sheet's pages scroll where the screen is smaller than the editor.
    auto makeNotebook = [](QWidget* sheet, const char* name) {
        auto* notebook = new QStackedWidget;
        notebook->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(sheet);
        // The sheet's layout holds the scroll area, which in turn holds the stack.
        layout->addWidget(new TPageScrollArea(notebook, sheet));
        return notebook;
    };
    nbProp_ = makeNotebook(tsProp_, "nbProp");
    nbFunc_ = makeNotebook(tsFunc_, "nbFunc");
    nbCAN_ = makeNotebook(tsCAN_, "nbCAN");
    common_ = new TCommonPropPage(nbProp_);
    nbProp_->addWidget(common_);
    vinPage_ = new TVINPropPage([this]() -> QSettings& { return host_.Settings(); }, nbProp_);
    finPage_ = new TFINPropPage(nbProp_);
    fpPage_ = new TFPPropPage(nbProp_);
    // The three scaled input pages share the Changed signal, and any of them enables Apply through
    // ChangeHandler.
    for (TScaledInputPage* page : std::initializer_list<TScaledInputPage*>{vinPage_, finPage_, fpPage_}) {
        nbProp_->addWidget(page);
        connect(page, &TScaledInputPage::Changed, this, &TChannelDlg::ChangeHandler);
    }
    CreateOutputPages();

    btnApply_ = new QPushButton(QStringLiteral("&Apply"), this);
    btnApply_->setObjectName(QStringLiteral("btnApply"));
    // Apply starts disabled; ChangeHandler enables it, and ShowChannel and ApplyChanges disable it
    // again.
    btnApply_->setEnabled(false);
    btnClose_ = new QPushButton(QStringLiteral("&Close"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    connect(btnApply_, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(btnClose_, &QPushButton::clicked, this, [this] { CloseEditor(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnApply_);
    buttons->addWidget(btnClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageControl_, 1);
    layout->addLayout(buttons);
    // Starting size only; FitPages grows it to LeastSize once a channel is shown.
    resize(380, 420);

    // Every edit of the common page enables Apply.
    for (QLineEdit* edit : {common_->edName1, common_->edName2, common_->edUnit1, common_->edUnit2,
                            common_->edTimeOn, common_->edTimeOff})
        connect(edit, &QLineEdit::textChanged, this, &TChannelDlg::ChangeHandler);
    connect(common_->chbSimValue, &QCheckBox::clicked, this, &TChannelDlg::chbSimValueClick);
    connect(common_->cbSimValue, &QComboBox::currentIndexChanged, this, &TChannelDlg::cbSimValueChange);
    connect(common_->cbCommon, &QCheckBox::clicked, this, &TChannelDlg::ChangeHandler);
    connect(common_->cbCommon2, &QCheckBox::clicked, this, &TChannelDlg::ChangeHandler);
    // The value box only shows live values and is never edited by the user.
    SetEditEditable(common_->edValue, false);

    auto* nextSheet = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextSheet, &QShortcut::activated, this, [this] { SelectNextSheet(true); });
    // With Shift held, Tab usually arrives as Backtab, so both sequences are bound to the previous
    // sheet.
    auto* previousSheet = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previousSheet, &QShortcut::activated, this, [this] { SelectNextSheet(false); });
    auto* previousSheet2 = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    connect(previousSheet2, &QShortcut::activated, this, [this] { SelectNextSheet(false); });
}

// A position stored on a larger desktop comes back whole on this one.
void TChannelDlg::ReadPosition() { firstPlace_.ReadStored(host_.Settings(), SettingsSection, *this); }

void TChannelDlg::WritePosition() { firstPlace_.WriteStored(host_.Settings(), SettingsSection, *this); }

void TChannelDlg::FitPages()
{
    // Grown to the pages of the channel shown, then moved where it is whole on
    // the screen, or made as small as the screen with its pages scrolling.
    if (QLayout* frame = layout())
        frame->activate();
    // The window only grows, so a window the user made larger than LeastSize keeps its size.
    const QSize grown = size().expandedTo(LeastSize(*this));
    if (grown != size())
        resize(grown);
    TFramePlace& place = FramePlace(this);
    place.Restore(place.Corner());
}

TApplInfo* TChannelDlg::Application() const { return CurrentApplInfo(); }

void TChannelDlg::SetSheetVisible(QWidget* sheet, bool visible)
{
    // Only the tab is hidden; the sheet stays in the tab widget, so indexOf keeps working for it.
    pageControl_->setTabVisible(pageControl_->indexOf(sheet), visible);
}

bool TChannelDlg::SheetVisible(QWidget* sheet) const
{
    // A null sheet counts as not visible, which covers lastSheet_ after its sheet was deleted,
    // since a QPointer then reads as null; so does a widget that is not a tab.
    const int index = sheet ? pageControl_->indexOf(sheet) : -1;
    return index >= 0 && pageControl_->isTabVisible(index);
}

void TChannelDlg::SelectNextSheet(bool forward)
{
    const int count = pageControl_->count();
    int index = pageControl_->currentIndex();
    for (int step = 0; step < count; ++step) {
        // Wraps both ways; going back from 0 with 3 tabs gives (0+3-1)%3 = 2. After count steps
        // the index is back at the start, so if no other tab is visible the current one is
        // selected again or nothing changes.
        index = forward ? (index + 1) % count : (index + count - 1) % count;
        if (pageControl_->isTabVisible(index)) {
            pageControl_->setCurrentIndex(index);
            return;
        }
    }
}

void TChannelDlg::SheetChanged()
{
    // Only the user's choice is remembered, not the sheet a load leaves.
    if (loading_)
        return;
    lastSheet_ = pageControl_->currentWidget();
    // The live value boxes take their places on the sheet now shown.
    if (lastSheet_ == tsFunc_ && ValueBoxesWanted())
        RefreshFunctionPage();
}

bool TChannelDlg::ResolveChannel()
{
    TApplInfo* appl = Application();
    // The pointer is looked up from the id on every call, so a channel removed from the
    // application yields null rather than a dangling pointer.
    currentChannel_ = appl && currentChannelId_ != NoChannelId ? appl->FindChannel(currentChannelId_) : nullptr;
    return currentChannel_ != nullptr;
}

bool TChannelDlg::ShowChannel(TChannel* channel, bool askToApply)
{
    askedToApply_ = false;
    if (askToApply && isVisible()) {
        // A request that comes while the editor's own question or error box is
        // up (its event loop runs posted messages) waits for that box's answer:
        // it is refused, and the channel shown stays.
        if (asking_)
            return false;
        // Resets asking_ on every way out, including the early return when CollectPage fails.
        struct AskingScope {
            bool& flag;
            explicit AskingScope(bool& f) : flag(f) { flag = true; }
            ~AskingScope() { flag = false; }
        } asking(asking_);
        // A failed check refuses the request before the id changes, so the shown channel and its
        // edit stay.
        if (!CollectPage())
            return false;
        if (pendingChanges_ && currentChannel_) {
            askedToApply_ = true;
            if (AskToApplyChanges(Text(currentChannel_->GetDisplayName())))
                ApplyChanges();
        }
    }
    currentChannelId_ = channel ? channel->GetId() : NoChannelId;
    ResolveChannel();
    {
        struct LoadingScope {
            bool& flag;
            explicit LoadingScope(bool& f) : flag(f) { flag = true; }
            ~LoadingScope() { flag = false; }
        } loading(loading_);
        // suppressChange_ is saved and restored rather than cleared, so a ShowChannel run while
        // changes are already suppressed leaves them suppressed.
        const bool suppressed = suppressChange_;
        suppressChange_ = true;
        if (!currentChannel_) {
            SetSheetVisible(tsFunc_, false);
            SetSheetVisible(tsCAN_, false);
            SetSheetVisible(tsProp_, true);
            nbProp_->hide();
            setWindowTitle(QStringLiteral("No channel selected"));
        } else {
            SetSheetVisible(tsProp_, true);
            setWindowTitle(Text(currentChannel_->GetName() + " - " + currentChannel_->GetLocationText()));
            // A mismatched source address is corrected on the channel itself and marks the
            // application modified; this happens before the copy, so the buffer takes the
            // corrected address and the change test does not report it.
            if (IsJ1939Output(currentChannel_->Kind))
                if (const TModule* module = currentChannel_->GetModule()) {
                    const auto address = static_cast<uint8_t>(module->SenderAddress);
                    if (currentChannel_->GetJ1939SourceAddress() != address) {
                        currentChannel_->SetJ1939SourceAddress(address);
                        MarkApplicationModified();
                    }
                }
            // The buffer starts equal to the channel, so the change test finds nothing until the
            // user edits.
            editBuffer_->Assign(*currentChannel_);
            LoadKindPages(currentChannel_->Kind);
            // Reopens the sheet the user last chose when this kind offers it; otherwise Properties
            // becomes the remembered sheet.
            if (SheetVisible(lastSheet_))
                pageControl_->setCurrentWidget(lastSheet_);
            else
                lastSheet_ = tsProp_;
        }
        suppressChange_ = suppressed;
    }
    // A freshly loaded channel has nothing to apply; this also undoes any enabling by signals that
    // slipped past suppression.
    btnApply_->setEnabled(false);
    ShowLiveValue();
    if (isVisible())
        FitPages();
    return true;
}

bool TChannelDlg::CollectPage()
{
    // Cleared first, so every early return reports no pending changes.
    pendingChanges_ = false;
    // With no channel, nothing is collected and the call succeeds, so callers go on.
    if (!ResolveChannel())
        return true;
    const uint8_t kind = currentChannel_->Kind;
    // Kinds no module carries have nothing to collect.
    if (kind == ctDFIN || kind == ctPCNT)
        return true;
    // A failed check returns false with pendingChanges_ still false.
    if (!CollectKindPages(kind))
        return false;
    if (ChannelEditDiffers(*editBuffer_, *currentChannel_))
        pendingChanges_ = true;
    return true;
}

bool TChannelDlg::ApplyChanges()
{
    if (!ResolveChannel() || !CollectPage())
        return false;
    // Disabled even when nothing differed, because the buffer now matches what the pages show.
    btnApply_->setEnabled(false);
    if (!pendingChanges_)
        return true;
    // Measuring is stopped before the channel is overwritten under it.
    host_.StopMeasuring();
    // The buffer keeps its content, so a second apply finds no difference and stores nothing.
    currentChannel_->Assign(*editBuffer_);
    setWindowTitle(Text(currentChannel_->GetName() + " - " + currentChannel_->GetLocationText()));
    MarkApplicationModified();
    host_.ShowChannelName(*currentChannel_);
    return true;
}

bool TChannelDlg::CloseEditor()
{
    // An enabled Apply is the only sign of an unapplied edit checked here; without it the editor
    // just hides.
    if (btnApply_->isEnabled()) {
        if (AskToApplyChanges(Text(editBuffer_->GetDisplayName()))) {
            // A failed check keeps the editor open and returns false without hiding.
            if (!CollectPage())
                return false;
            if (pendingChanges_)
                ApplyChanges();
            hide();
            return true;
        }
        // The edit is dropped: the channel is shown again as the application holds it.
        TApplInfo* appl = Application();
        // askToApply is false, so no second question is asked; a channel no longer in the
        // application shows as none.
        ShowChannel(appl ? appl->FindChannel(editBuffer_->GetId()) : nullptr, false);
    }
    hide();
    return true;
}

void TChannelDlg::ChangeHandler()
{
    if (!suppressChange_)
        btnApply_->setEnabled(true);
}

void TChannelDlg::MarkChanged()
{
    ChangeHandler();
    MarkApplicationModified();
}

void TChannelDlg::MarkApplicationModified()
{
    if (TApplInfo* appl = Application())
        appl->MarkChanged();
    // The host is told of channel changes even when there is no application to mark.
    host_.ChannelsChanged();
}

void TChannelDlg::ShowLiveValue()
{
    // ResolveChannel also drops a channel that has left the application since it was shown.
    if (!currentChannel_ || !ResolveChannel())
        return;
    // Measuring has ended: the boxes of the objects' live values go.
    if (!ValueBoxesWanted())
        for (const auto& boxes : objectValueBoxes_)
            if (std::any_of(boxes.begin(), boxes.end(), [](const QLabel* box) { return box != nullptr; })) {
                RefreshFunctionPage();
                break;
            }
    // Live only while the tool measures and the channel is selected for measuring; otherwise the
    // pages clear their values.
    const bool live = host_.Measuring() && currentChannel_->Selected;
    switch (currentChannel_->Kind) {
    case ctVIN:
        vinPage_->ShowLiveValue(*currentChannel_, live);
        break;
    case ctFIN:
        finPage_->ShowLiveValue(*currentChannel_, live);
        break;
    case ctEGAS:
        egasPage_->ShowLiveValue(*currentChannel_, live);
        break;
    case ctCOUT:
        coutPage_->ShowLiveValue(*currentChannel_, live);
        break;
    case ctEPOS:
    case ctJGAS:
        // These kinds show the raw measured integer in the common page's value box, empty when not
        // live.
        common_->edValue->setText(live ? QString::number(currentChannel_->MeasuredInt) : QString());
        break;
    default:
        break;
    }
}

void TChannelDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show and hide events that come from the window system, such as minimising and restoring,
    // neither reload the channel nor store the position.
    if (event->spontaneous())
        return;
    // Sized for the channel's pages before the window manager frames it;
    // a first showing without a stored place then takes its first place.
    ShowChannel(host_.GetCurrentChannel(), true);
    firstPlace_.Apply(*this);
    host_.SetChannelButtonHint(QStringLiteral("Hide channel info"));
}

void TChannelDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    host_.SetChannelButtonHint(QStringLiteral("Show channel info"));
    if (firstPlace_.HasPlace())
        WritePosition();
    // askToApply is false, so an edit still unapplied is dropped here without a question;
    // CloseEditor and closeEvent ask before hiding.
    ShowChannel(nullptr, false);
}

void TChannelDlg::closeEvent(QCloseEvent* event)
{
    // A failed check ignores the close event, so the window stays open with the failing field.
    if (!CollectPage()) {
        event->ignore();
        return;
    }
    // Either answer accepts the close; declining drops the edit.
    if (pendingChanges_ && currentChannel_ && AskToApplyChanges(Text(currentChannel_->GetDisplayName())))
        ApplyChanges();
    event->accept();
}

void TChannelDlg::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only gaining activation is reported to the host; losing it is not.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        host_.ToolWindowActivated(1);
}

} // namespace vexa
