// The channel editor's Function page with object lists: the three pages,
// their rebuild from the edit buffer, the combine buttons, the state controls
// of the multi-function outputs, the state and mode tabs of SSC and MSC, and
// the live values of the objects while the tool measures.

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelEditorHost.h"
#include "editors/ChannelPicker.h"
#include "editors/CommonPropPage.h"
#include "editors/EditorMessages.h"
#include "editors/FunctionPages.h"
#include "editors/math/MathFuncPage.h"
#include "editors/ModePictures.h"
#include "editors/ObjectListBox.h"
#include "editors/ObjectListRules.h"
#include "editors/SlotTextEdit.h"
#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "model/StatusTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace vexa {

namespace {

// Local copy of the string conversion, with internal linkage.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Sets a flag for the lifetime of the scope and restores it afterwards.
struct TFlagScope {
    // Refers to the caller's flag, so the scope must not outlive that flag.
    bool& flag;
    // Value on entry. Restoring it instead of false means a nested scope leaves an outer one still
    // in force.
    bool saved;
    explicit TFlagScope(bool& f) : flag(f), saved(f) { flag = true; }
    ~TFlagScope() { flag = saved; }
};

bool IsAnalogOutput(uint8_t kind) { return kind == ctIAC || kind == ctCOUT || kind == ctEGAS || kind == ctPWM; }

// The lists a multi-function output uses in its states 2-8.
std::vector<uint8_t> MultiFunctionLists(uint8_t kind)
{
    // EGAS and DOUT each have three lists; every other kind has the five-list set.
    // CollectMultiFunction clears these lists in every state after the first.
    switch (kind) {
    case ctEGAS:
        return {oltControllingPos, oltLimitingPos, oltLocking};
    case ctDOUT:
        return {oltActivating, oltBlocking, oltLocking};
    default:
        return {oltControllingPos, oltLimitingPos, oltControllingNeg, oltLimitingNeg, oltLocking};
    }
}

constexpr double ValueBoxWidthShare = 0.4;
// Smallest width and height the dialog grows to once the Function pages exist; it never shrinks.
constexpr int FunctionWindowWidth = 560;
constexpr int FunctionWindowHeight = 620;
constexpr int ValueBoxRightGap = 4;

} // namespace

// Creates the three object-list pages in nbFunc_, the mode pictures and the two popup menus. It
// then wires every list group of all three pages in one loop, so any new group returned by a
// page's Groups() is connected without further changes here.
void TChannelDlg::CreateFunctionPages()
{
    coutFunc_ = new TCOUTFuncPage(nbFunc_);
    doutFunc_ = new TDOUTFuncPage(nbFunc_);
    sscFunc_ = new TSSCFuncPage(nbFunc_);
    nbFunc_->addWidget(coutFunc_);
    nbFunc_->addWidget(doutFunc_);
    nbFunc_->addWidget(sscFunc_);
    // Room for two rows of lists of nine objects each.
    resize(std::max(width(), FunctionWindowWidth), std::max(height(), FunctionWindowHeight));
    // FillObjectList looks pictures up by name; a name not drawn here leaves the object without a
    // picture.
    for (const char* name : {"FREEZE", "RTZ", "RT100", "DIG"})
        modeBitmaps_[name] = DrawModePicture(name);

    // The popup commands of the analog and the digital lists.
    auto makeMenu = [this](const char* name) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        auto add = [&](const QString& caption, void (TChannelDlg::*handler)()) {
            connect(menu->addAction(caption), &QAction::triggered, this, handler);
        };
        add(QStringLiteral("&Add object..."), &TChannelDlg::miAddObjClick);
        add(QStringLiteral("&Edit object..."), &TChannelDlg::miEditObjClick);
        add(QStringLiteral("&Delete object"), &TChannelDlg::miDelObjClick);
        menu->addSeparator();
        add(QStringLiteral("Cu&t object"), &TChannelDlg::miCutObjClick);
        add(QStringLiteral("&Copy object"), &TChannelDlg::miCopyObjClick);
        add(QStringLiteral("&Paste object"), &TChannelDlg::miPasteObjClick);
        menu->addSeparator();
        add(QStringLiteral("&Goto input channel"), &TChannelDlg::miGotoClick);
        return menu;
    };
    pmAnaObjs_ = makeMenu("pmAnaObjs");
    pmDigObjs_ = makeMenu("pmDigObjs");

    std::vector<const TObjectListGroup*> groups = coutFunc_->Groups();
    for (const TObjectListGroup* group : doutFunc_->Groups())
        groups.push_back(group);
    for (const TObjectListGroup* group : sscFunc_->Groups())
        groups.push_back(group);
    for (const TObjectListGroup* group : groups) {
        WireObjectList(group->list);
        connect(group->rb0, &QRadioButton::clicked, this, &TChannelDlg::rbOrClick);
        connect(group->rb1, &QRadioButton::clicked, this, &TChannelDlg::rbOrClick);
    }
    for (TStateControls* state : {&coutFunc_->State, &doutFunc_->State}) {
        connect(state->cbMultiFunc, &QCheckBox::clicked, this, &TChannelDlg::cbMultiFuncClick);
        connect(state->cbStateCh, &TChannelPicker::OnChange, this, &TChannelDlg::cbStateChChange);
        connect(state->cbFunc, &QComboBox::activated, this, &TChannelDlg::cbFuncChange);
        // Both state control sets start hidden; UpdateStateControls shows the one that fits the
        // kind.
        state->SetVisible(false);
    }
    connect(sscFunc_->tcState, &QTabBar::currentChanged, this, [this](int index) {
        // The state left keeps the name typed for it, and its tab shows it.
        if (editBuffer_->Kind == ctSSC && currentState_ >= 0 && currentState_ < ChannelStateCount) {
            editBuffer_->StateNames[static_cast<size_t>(currentState_)] = sscFunc_->edStateName->text().toStdString();
            sscFunc_->tcState->setTabText(currentState_, Text(editBuffer_->GetStateText(currentState_, true)));
        }
        // The name is saved before tcStateChange, because that call overwrites currentState_ and
        // refills the name edit for the new state.
        tcStateChange(index);
    });
    connect(sscFunc_->edStateName, &QLineEdit::textChanged, this, &TChannelDlg::ChangeHandler);
    connect(common_->btnChangeValue, &QPushButton::clicked, this, &TChannelDlg::btnChangeValueClick);
    connect(common_->cbCmd, &TChannelPicker::OnChange, this, &TChannelDlg::ChangeHandler);
}

void TChannelDlg::WireObjectList(TObjectListBox* box)
{
    box->setContextMenuPolicy(Qt::DefaultContextMenu);
    // PreparePopup may return null, and then no menu opens.
    connect(box, &TObjectListBox::PopupRequested, this, [this](TObjectListBox* list, const QPoint& at) {
        if (QMenu* menu = PreparePopup(list))
            menu->exec(at);
    });
    connect(box, &TObjectListBox::ObjectDoubleClicked, this, &TChannelDlg::lbDblClick);
    // The drag callbacks capture the target box, so the handlers learn both the source and the
    // target list.
    box->OnDragOver = [this, box](TObjectListBox* source, bool copy) { return lbDragOver(source, box, copy); };
    box->OnDragDrop = [this, box](TObjectListBox* source, int itemUnderPoint, bool copy) {
        lbDragDrop(source, box, itemUnderPoint, copy);
    };
}

// The state controls are updated before the refresh because RefreshFunctionPage reads them and
// currentState_.
void TChannelDlg::LoadObjectListPage(QWidget* page)
{
    currentState_ = 0;
    SetSheetVisible(tsFunc_, true);
    nbFunc_->setCurrentWidget(page);
    UpdateStateControls();
    RefreshFunctionPage();
}

std::string TChannelDlg::FunctionPageName() const
{
    // Empty when there is no channel, the Function sheet is hidden or no page is current;
    // otherwise the object name of the current page.
    if (currentChannelId_ == NoChannelId || !SheetVisible(tsFunc_) || !nbFunc_->currentWidget())
        return {};
    return nbFunc_->currentWidget()->objectName().toStdString();
}

// Deletes every value label and nulls its slot, so ObjectValueBox and ShowObjectValues skip the
// slot until it is refilled.
void TChannelDlg::FreeValueBoxes()
{
    for (auto& boxes : objectValueBoxes_)
        for (QLabel*& box : boxes) {
            delete box;
            box = nullptr;
        }
}

bool TChannelDlg::ValueBoxesWanted() const
{
    const TApplInfo* appl = Application();
    // Value boxes appear only while the host measures, the channel is selected and an application
    // with a non-WYK2 master is loaded.
    return host_.Measuring() && currentChannel_ && currentChannel_->Selected && appl &&
           appl->GetMasterType() != mtWYK2;
}

// Rebuilds the lists of the current page for currentState_. A state of -1 clears the lists,
// disables dragging and the radio buttons, and fills nothing. suppressChange_ is held for the
// whole rebuild, which rbOrClick checks before writing combine modes. The old value boxes are
// freed first, even when there is no channel.
void TChannelDlg::RefreshFunctionPage()
{
    FreeValueBoxes();
    if (currentChannelId_ == NoChannelId)
        return;
    const bool exists = ResolveChannel();
    const bool stateShown = currentState_ != -1;
    const bool fill = exists && stateShown;
    const bool valueBoxes = fill && ValueBoxesWanted();
    const uint8_t kind = editBuffer_->Kind;
    TFlagScope suppress(suppressChange_);
    QWidget* page = nbFunc_->currentWidget();
    std::vector<const TObjectListGroup*> groups;
    if (page == doutFunc_) {
        groups = doutFunc_->Groups();
        for (const TObjectListGroup* group : groups)
            group->label->setText(Text(DigitalListLabel(kind, group->list->Tag())));
    } else if (page == coutFunc_) {
        // EGAS uses only the controlling+, limiting+ and locking lists. The other lists are
        // emptied and left out of the groups, so they are neither filled nor enabled.
        const bool egas = kind == ctEGAS;
        coutFunc_->CtrlM.SetVisible(!egas);
        coutFunc_->LimitM.SetVisible(!egas);
        coutFunc_->PlaceLockingList(egas);
        for (const TObjectListGroup* group : coutFunc_->Groups())
            if (!egas || group->list->Tag() == oltControllingPos || group->list->Tag() == oltLimitingPos ||
                group->list->Tag() == oltLocking)
                groups.push_back(group);
            else
                group->list->ClearObjects();
    } else if (page == sscFunc_) {
        groups = sscFunc_->Groups();
    } else {
        // The math page refreshes through its own chain; any other page has nothing to fill.
        if (page == mathFunc_)
            RefreshMathChain(exists, valueBoxes);
        return;
    }
    if (TStateControls* state = ShownStateControls()) {
        // Blocked so that setting the index does not call cbFuncChange and refresh again.
        const QSignalBlocker blocker(state->cbFunc);
        state->cbFunc->setCurrentIndex(currentState_);
    }
    // The eight lists of the output pages show nine rows each.
    const TObjectListBox* reference = coutFunc_->CtrlP.list;
    // Integer division: a list 190 pixels high gives rows of 21 pixels.
    const int rowHeight = std::max(reference->height(), reference->minimumHeight()) / 9;
    for (const TObjectListGroup* group : coutFunc_->Groups())
        group->list->SetRowHeight(rowHeight);
    for (const TObjectListGroup* group : doutFunc_->Groups())
        group->list->SetRowHeight(rowHeight);
    for (const TObjectListGroup* group : sscFunc_->Groups())
        group->list->SetRowHeight(std::max(fontMetrics().height() + 2, 1));

    for (const TObjectListGroup* group : groups) {
        group->list->ClearObjects();
        group->list->SetDraggable(stateShown);
        group->rb0->setEnabled(stateShown);
        group->rb1->setEnabled(stateShown);
        if (fill)
            FillObjectList(*group, editBuffer_->List(currentState_, group->list->Tag()), valueBoxes);
    }
}

// Checks rb1 when Combine is 1 and rb0 for any other value. An object gets a mode picture only in
// an analog list and only when it is an analog object whose picture was drawn. Value boxes, when
// wanted, are placed on the first rows and recorded per list type.
void TChannelDlg::FillObjectList(const TObjectListGroup& group, TObjectListEntry& entry, bool valueBoxes)
{
    (entry.Combine == 1 ? group.rb1 : group.rb0)->setChecked(true);
    TObjectListBox* list = group.list;
    const uint8_t type = list->Tag();
    const TApplInfo* appl = Application();
    const std::string separator = LocaleDecimalSeparator();
    for (const std::unique_ptr<TBaseObject>& object : entry.Objects) {
        QPixmap picture;
        if (IsAnalogObjectList(type))
            if (const auto* ana = dynamic_cast<const TAnaObject*>(object.get())) {
                const auto found = modeBitmaps_.find(ModePictureName(GetAnaObjectMode(*ana, appl), type));
                if (found != modeBitmaps_.end())
                    picture = found->second;
            }
        list->AddObject(object.get(), Text(object->GetDescription(appl, separator)), picture);
    }
    if (!valueBoxes)
        return;
    // Boxes go only on rows that have a slot, for example rows 0 to 8 when the list has 12 rows
    // and the type 9 slots.
    const int count = std::min(list->count(), static_cast<int>(objectValueBoxes_[type].size()));
    for (int index = 0; index < count; ++index) {
        QLabel* box = list->AddValueBox(index);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, QColor(StatusSilver.R, StatusSilver.G, StatusSilver.B));
        box->setPalette(palette);
        box->setFont(font());
        objectValueBoxes_[type][static_cast<size_t>(index)] = box;
    }
}

QLabel* TChannelDlg::ObjectValueBox(int listType, int index) const
{
    // Every type is checked against the number of slots of type 0.
    if (listType < 0 || listType >= ObjectListTypeCount || index < 0 ||
        index >= static_cast<int>(objectValueBoxes_[0].size()))
        return nullptr;
    return objectValueBoxes_[static_cast<size_t>(listType)][static_cast<size_t>(index)];
}

void TChannelDlg::rbOrClick()
{
    // Ignored during a rebuild, while radio buttons are set from the buffer.
    if (suppressChange_)
        return;
    ChangeHandler();
    // A state outside the range still marks the dialog changed but writes nothing.
    if (currentState_ < 0 || currentState_ >= ChannelStateCount)
        return;
    QWidget* page = nbFunc_->currentWidget();
    // Every list of the current page is written, not just the clicked group; any other page yields
    // no groups.
    const std::vector<const TObjectListGroup*> groups = page == coutFunc_   ? coutFunc_->Groups()
                                                        : page == doutFunc_ ? doutFunc_->Groups()
                                                        : page == sscFunc_  ? sscFunc_->Groups()
                                                                            : std::vector<const TObjectListGroup*>{};
    const bool egas = editBuffer_->Kind == ctEGAS;
    for (const TObjectListGroup* group : groups) {
        const uint8_t type = group->list->Tag();
        // E-Gas has no "-" lists.
        if (egas && (type == oltControllingNeg || type == oltLimitingNeg))
            continue;
        editBuffer_->List(currentState_, type).Combine = group->rb1->isChecked() ? 1 : 0;
    }
}

// SSC and MSC take the groups of the state page; every other kind takes the DOUT groups, whether
// or not that page is shown.
void TChannelDlg::CollectDigitalCombineModes()
{
    if (!SheetVisible(tsFunc_) || currentState_ < 0 || currentState_ >= ChannelStateCount)
        return;
    const uint8_t kind = editBuffer_->Kind;
    const std::vector<const TObjectListGroup*> groups =
        kind == ctSSC || kind == ctMSC ? sscFunc_->Groups() : doutFunc_->Groups();
    for (const TObjectListGroup* group : groups)
        editBuffer_->List(currentState_, group->list->Tag()).Combine = group->rb1->isChecked() ? 1 : 0;
}

// As for the digital lists, except that EGAS skips the two "-" lists it does not show.
void TChannelDlg::CollectAnalogCombineModes(bool egas)
{
    if (!SheetVisible(tsFunc_) || currentState_ < 0 || currentState_ >= ChannelStateCount)
        return;
    for (const TObjectListGroup* group : coutFunc_->Groups()) {
        const uint8_t type = group->list->Tag();
        if (egas && (type == oltControllingNeg || type == oltLimitingNeg))
            continue;
        editBuffer_->List(currentState_, type).Combine = group->rb1->isChecked() ? 1 : 0;
    }
}

// Returns true when the page has no state controls. With multi-function on, an empty picker stores
// no channel. Text that names no channel is reported and rejected.
bool TChannelDlg::CollectMultiFunction()
{
    TStateControls* state = ShownStateControls();
    if (!state)
        return true;
    editBuffer_->MultiState = state->cbMultiFunc->isChecked();
    if (editBuffer_->MultiState) {
        if (state->cbStateCh->currentIndex() < 0) {
            editBuffer_->ChannelRef2 = NoChannelId;
        } else if (!state->cbStateCh->ChannelSelected()) {
            ShowEditorError(QString::fromLatin1(ChannelDoesNotExistText), state->cbStateCh);
            return false;
        } else {
            editBuffer_->ChannelRef2 = state->cbStateCh->SelectedChannel();
        }
        return true;
    }
    editBuffer_->ChannelRef2 = NoChannelId;
    // Only the first state is used: the others lose their objects.
    for (int s = 1; s < ChannelStateCount; ++s)
        for (uint8_t type : MultiFunctionLists(editBuffer_->Kind))
            editBuffer_->List(s, type).Objects.clear();
    return true;
}

// State controls apply only to the DOUT page holding a DOUT channel and the COUT page holding an
// analog output; for anything else the callers do nothing.
TStateControls* TChannelDlg::ShownStateControls() const
{
    QWidget* page = nbFunc_->currentWidget();
    const uint8_t kind = editBuffer_->Kind;
    if (page == doutFunc_ && kind == ctDOUT)
        return &doutFunc_->State;
    if (page == coutFunc_ && IsAnalogOutput(kind))
        return &coutFunc_->State;
    return nullptr;
}

// Both sets are hidden first, so at most one is shown. The picker offers SSC channels. The
// multi-function box can be ticked only when that list holds at least one channel.
void TChannelDlg::UpdateStateControls()
{
    coutFunc_->State.SetVisible(false);
    doutFunc_->State.SetVisible(false);
    TStateControls* state = ShownStateControls();
    const TApplInfo* appl = Application();
    if (!state || !appl)
        return;
    state->cbStateCh->Fill(*appl, KindSet({ctSSC}));
    state->SetVisible(true);
    state->cbFunc->clear();
    state->cbMultiFunc->setEnabled(FirstChannelIndex(state->cbStateCh->Items()) >= 0);
    state->cbMultiFunc->setChecked(editBuffer_->MultiState);
    cbMultiFuncClick();
}

// Lists the state texts of the chosen SSC channel and selects currentState_. If no such channel is
// found, the choice is disabled and left empty.
void TChannelDlg::FillStateChoice(TStateControls& state)
{
    const QSignalBlocker blocker(state.cbFunc);
    state.cbFunc->clear();
    const TApplInfo* appl = Application();
    const TChannel* stateChannel = appl ? appl->FindChannel(state.cbStateCh->SelectedChannel()) : nullptr;
    if (!stateChannel) {
        state.cbFunc->setEnabled(false);
        return;
    }
    state.cbFunc->setEnabled(true);
    for (int s = 0; s < ChannelStateCount; ++s)
        state.cbFunc->addItem(Text(stateChannel->GetStateText(s, false)));
    state.cbFunc->setCurrentIndex(currentState_);
}

// When ticked, the stored state channel is selected, or the picker is blanked if it no longer
// exists. When unticked, the page returns to state 0 and is rebuilt.
void TChannelDlg::cbMultiFuncClick()
{
    TStateControls* state = ShownStateControls();
    if (!state)
        return;
    ChangeHandler();
    {
        const QSignalBlocker blocker(state->cbFunc);
        state->cbFunc->clear();
    }
    if (state->cbMultiFunc->isChecked()) {
        state->cbStateCh->setEnabled(true);
        state->cbStateCh->SelectChannel(editBuffer_->ChannelRef2);
        if (state->cbStateCh->ChannelSelected()) {
            FillStateChoice(*state);
        } else {
            state->cbStateCh->SelectIndex(-1);
            state->cbFunc->setEnabled(false);
        }
        return;
    }
    state->cbStateCh->setEnabled(false);
    state->cbStateCh->SelectIndex(-1);
    state->cbFunc->setEnabled(false);
    currentState_ = 0;
    RefreshFunctionPage();
}

void TChannelDlg::cbStateChChange()
{
    TStateControls* state = ShownStateControls();
    if (!state)
        return;
    ChangeHandler();
    if (state->cbStateCh->ChannelSelected()) {
        // The reference goes into the buffer at once, not only when the page is collected.
        editBuffer_->ChannelRef2 = state->cbStateCh->SelectedChannel();
        FillStateChoice(*state);
    } else {
        editBuffer_->ChannelRef2 = NoChannelId;
        const QSignalBlocker blocker(state->cbFunc);
        state->cbFunc->clear();
        state->cbFunc->setEnabled(false);
    }
}

void TChannelDlg::cbFuncChange(int index)
{
    // The item index is the state number, because FillStateChoice adds one item per state in
    // order.
    currentState_ = index;
    RefreshFunctionPage();
}

// Builds one tab per state for SSC, named from the buffer, or the four "Mode N" tabs for MSC. The
// tabs change under a blocker, so the tab-change handler does not save names into the wrong state.
// tcStateChange is then called directly for the chosen state.
void TChannelDlg::LoadStateTabs()
{
    QTabBar* tabs = sscFunc_->tcState;
    const bool ssc = editBuffer_->Kind == ctSSC;
    {
        const QSignalBlocker blocker(tabs);
        while (tabs->count() > 0)
            tabs->removeTab(0);
        if (ssc)
            for (int s = 0; s < ChannelStateCount; ++s)
                tabs->addTab(Text(editBuffer_->GetStateText(s, true)));
        else
            for (int mode = 1; mode <= 4; ++mode)
                tabs->addTab(QStringLiteral("Mode &") + QString::number(mode));
        tabs->setCurrentIndex(currentState_);
        // A hidden tab bar does not ask its page for room when tabs come.
        tabs->setMinimumHeight(tabs->sizeHint().height());
    }
    sscFunc_->lblStateName->setVisible(ssc);
    sscFunc_->edStateName->setVisible(ssc);
    tcStateChange(currentState_);
}

void TChannelDlg::tcStateChange(int index)
{
    // Under suppressChange_, the name edit is filled for SSC states and cleared for every other
    // kind or state.
    currentState_ = index;
    {
        TFlagScope suppress(suppressChange_);
        const bool named = editBuffer_->Kind == ctSSC && index >= 0 && index < ChannelStateCount;
        ShowSlotText(sscFunc_->edStateName,
                     named ? Text(editBuffer_->StateNames[static_cast<size_t>(index)]) : QString());
    }
    RefreshFunctionPage();
}

bool TChannelDlg::ShowsLiveObjectValues() const
{
    const TApplInfo* appl = Application();
    // Values are shown only while the dialog is visible, the channel exists and is selected, the
    // Function sheet is both visible and current, and the kind shows object values.
    const TChannel* channel = appl && currentChannelId_ != NoChannelId ? appl->FindChannel(currentChannelId_) : nullptr;
    return isVisible() && channel && channel->Selected && pageControl_->currentWidget() == tsFunc_ &&
           SheetVisible(tsFunc_) && ShowsObjectValuesOfKind(editBuffer_->Kind);
}

void TChannelDlg::ShowObjectValues(int state)
{
    // Only the states a channel has (or none) are taken from the master.
    if (!IsReportedStateValid(state))
        return;
    if (state != currentState_) {
        // For SSC the state is changed by switching tabs, so the tab handler saves the state name
        // and refreshes. Other pages set the state and refresh directly.
        if (nbFunc_->currentWidget() == sscFunc_ && state >= 0 && state < sscFunc_->tcState->count()) {
            sscFunc_->tcState->setCurrentIndex(state);
        } else {
            currentState_ = state;
            RefreshFunctionPage();
        }
    }
    if (!ResolveChannel() || currentState_ < 0 || currentState_ >= ChannelStateCount)
        return;
    for (int type = 0; type < ObjectListTypeCount; ++type) {
        // The boxes follow the edit buffer, the values the application's channel.
        const TObjectListEntry& measured = currentChannel_->List(currentState_, type);
        // A type is skipped when the edited list and the measured list do not fit together, since
        // the boxes follow the edited objects.
        if (!ObjectValuesFit(editBuffer_->List(currentState_, type), measured))
            continue;
        // The count is capped by the number of boxes per type; a slot with no box is skipped.
        const size_t count = std::min(measured.Objects.size(), objectValueBoxes_[0].size());
        for (size_t index = 0; index < count; ++index) {
            QLabel* box = objectValueBoxes_[static_cast<size_t>(type)][index];
            if (!box)
                continue;
            const TBaseObject& object = *measured.Objects[index];
            box->setText(Text(object.GetValueText(LocaleDecimalSeparator())));
            const TStatusColor colour = object.GetStatusColor();
            QPalette palette = box->palette();
            palette.setColor(QPalette::Window, QColor(colour.R, colour.G, colour.B));
            box->setPalette(palette);
            box->setToolTip(Text(StatusCodeText(object.Status)));
        }
    }
}

} // namespace vexa
