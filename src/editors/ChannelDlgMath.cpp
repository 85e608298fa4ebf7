// The math chain of the math channels (MAC, MDC) on the Function page
// "MathFunc": its display with the focused, unused and last step, the live
// step values, and append, insert, edit and delete of steps with their
// references kept on the same steps.

#include "desktop/LocaleDecimalSeparator.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelEditorHost.h"
#include "editors/EditorMessages.h"
#include "editors/ObjectListRules.h"
#include "editors/math/AnaMathDlg.h"
#include "editors/math/DigMathDlg.h"
#include "editors/math/MathChainRules.h"
#include "editors/math/MathFuncPage.h"
#include "editors/objects/ObjectEditorTexts.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/MathObject.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QStackedWidget>

namespace vexa {

namespace {

// Shows the steps of a math channel's chain on the Function page and runs the step commands
// against the edit buffer's chain. MathChain picks the analog or the digital math list of state 0
// according to the buffer's Kind. The Tag of the focused step box is the index every command works
// on. RefreshMathChain paints a box for each step: the focused box is highlighted, and a step
// shown as unused turns red. Add, insert and edit all go through RunMathEditor, which hands any
// step the editor deleted back to the caller. SetBoxColours copies two roles of the application's
// standard palette into the box's Window and WindowText.
void SetBoxColours(QLabel* box, QPalette::ColorRole background, QPalette::ColorRole text)
{
    const QPalette standard = QApplication::palette(box);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, standard.color(background));
    palette.setColor(QPalette::WindowText, standard.color(text));
    box->setPalette(palette);
}

} // namespace

// Wires each step box: gaining focus refreshes the page so the highlight follows, a double click
// edits the step, and a popup request shows the menu with its actions enabled for the moment. The
// actions are added in the order Add, Insert, Edit, Delete, and pmMathObjsPopup enables them by
// position, so the two orders must match.
void TChannelDlg::CreateMathPage()
{
    mathFunc_ = new TMathFuncPage(nbFunc_);
    nbFunc_->addWidget(mathFunc_);
    pmMathObjs_ = new QMenu(this);
    pmMathObjs_->setObjectName(QStringLiteral("pmMathObjs"));
    auto add = [this](const QString& caption, void (TChannelDlg::*handler)()) {
        connect(pmMathObjs_->addAction(caption), &QAction::triggered, this, handler);
    };
    add(QStringLiteral("&Add object..."), &TChannelDlg::miAddMathObjClick);
    add(QStringLiteral("&Insert object..."), &TChannelDlg::miInsMathObjClick);
    add(QStringLiteral("&Edit object..."), &TChannelDlg::miEditMathObjClick);
    add(QStringLiteral("&Delete object"), &TChannelDlg::miDelMathObjClick);
    for (TMathStaticText* box : mathFunc_->MathStepBoxes) {
        connect(box, &TMathStaticText::FocusReceived, this, &TChannelDlg::RefreshFunctionPage);
        connect(box, &TMathStaticText::DoubleClicked, this, &TChannelDlg::stMathDblClick);
        connect(box, &TMathStaticText::PopupRequested, this, [this](const QPoint& at) {
            if (QMenu* menu = pmMathObjsPopup())
                menu->exec(at);
        });
    }
}

// The chain lives only in state 0 (see MathChain), so the shown state is reset before the page is
// drawn.
void TChannelDlg::LoadMathPage()
{
    currentState_ = 0;
    SetSheetVisible(tsFunc_, true);
    nbFunc_->setCurrentWidget(mathFunc_);
    RefreshFunctionPage();
}

// Only MAC and MDC have a chain, and it is kept in state 0. Any other kind gets null, which turns
// every step command into a no-op.
TObjectListEntry* TChannelDlg::MathChain() const
{
    switch (editBuffer_->Kind) {
    case ctMAC:
        return &editBuffer_->List(0, oltAnaMath);
    case ctMDC:
        return &editBuffer_->List(0, oltDigMath);
    default:
        return nullptr;
    }
}

// Gives -1 when focus is not on a step box, or when the Function page shows another page, so the
// commands ignore a box left focused on a hidden page.
int TChannelDlg::FocusedMathStep() const
{
    const auto* box = qobject_cast<const TMathStaticText*>(focusWidget());
    return box && nbFunc_->currentWidget() == mathFunc_ ? box->Tag() : -1;
}

// Every one of the StepCount boxes is first cleared and given its base colours; only then are the
// steps filled in. When exists is false, or the chain is empty or missing, the result box is
// hidden and nothing is filled.
void TChannelDlg::RefreshMathChain(bool exists, bool valueBoxes)
{
    TMathFuncPage& page = *mathFunc_;
    const int focused = FocusedMathStep();
    for (int step = 0; step < TMathFuncPage::StepCount; ++step) {
        page.MathStepLabels[static_cast<size_t>(step)]->hide();
        TMathStaticText* box = page.MathStepBoxes[static_cast<size_t>(step)];
        box->clear();
        if (step == focused)
            SetBoxColours(box, QPalette::Highlight, QPalette::HighlightedText);
        else
            SetBoxColours(box, QPalette::Button, QPalette::WindowText);
    }
    const TObjectListEntry* chain = exists ? MathChain() : nullptr;
    // Steps past StepCount are not shown. With 3 steps, for example, boxes 0 to 2 are filled and
    // the result is placed after step 2.
    const int count = chain ? std::min(static_cast<int>(chain->Objects.size()), TMathFuncPage::StepCount) : 0;
    if (count == 0) {
        page.stResult->hide();
        return;
    }
    const TApplInfo* appl = Application();
    const uint8_t type = editBuffer_->Kind == ctMAC ? oltAnaMath : oltDigMath;
    const std::string separator = LocaleDecimalSeparator();
    for (int step = 0; step < count; ++step) {
        TMathStaticText* box = page.MathStepBoxes[static_cast<size_t>(step)];
        box->setText(QString::fromStdString(chain->Objects[static_cast<size_t>(step)]->GetDescription(appl, separator)));
        page.MathStepLabels[static_cast<size_t>(step)]->show();
        // The focused box keeps its highlight and skips the Base and red painting below.
        if (step == focused)
            continue;
        SetBoxColours(box, QPalette::Base, QPalette::WindowText);
        if (MathStepShownUnused(*chain, step)) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Window, QColor(Qt::red));
            box->setPalette(palette);
        }
    }
    if (valueBoxes) {
        // Forces the layout first, so the boxes have their final geometry before value boxes are
        // attached to them.
        page.pnlMath->layout()->activate();
        for (size_t step = 0; step < static_cast<size_t>(count); ++step)
            objectValueBoxes_[type][step] = page.MathStepBoxes[step]->AddValueBox();
    }
    // The result always sits after the last step shown.
    page.PlaceResult(count - 1);
    page.stResult->show();
}

// Returns true only when the editor closed with OK. changed reports separately whether the step
// was modified. If the buffer is neither MAC nor MDC, or the step is not a TMathObject, it returns
// false with changed false and removed left as it was.
bool TChannelDlg::RunMathEditor(TBaseObject& step, int index, bool& changed, std::unique_ptr<TBaseObject>& removed)
{
    auto* math = dynamic_cast<TMathObject*>(&step);
    TMathDlgBase* editor = editBuffer_->Kind == ctMAC   ? static_cast<TMathDlgBase*>(anaMathDlg_)
                           : editBuffer_->Kind == ctMDC ? static_cast<TMathDlgBase*>(digMathDlg_)
                                                        : nullptr;
    changed = false;
    if (!math || !editor)
        return false;
    changed = editor->EditObject(*math, *editBuffer_, index);
    // A step the editor's Delete took out goes to the caller, who frees it once.
    removed = editor->TakeRemovedObject();
    return editor->result() == mrOk;
}

// An index at or past the end of the chain appends a new step, as a click on an empty box does; a
// negative index does nothing. An existing step stays in the chain even on Cancel. Any step the
// editor handed back is destroyed when removed goes out of scope.
void TChannelDlg::EditMathStep(int index)
{
    TObjectListEntry* chain = MathChain();
    if (!chain) {
        RefreshFunctionPage();
        return;
    }
    if (index >= static_cast<int>(chain->Objects.size())) {
        AppendMathStep();
        return;
    }
    if (index < 0)
        return;
    bool changed = false;
    std::unique_ptr<TBaseObject> removed;
    RunMathEditor(*chain->Objects[static_cast<size_t>(index)], index, changed, removed);
    if (changed)
        MarkChanged();
    RefreshFunctionPage();
}

// A full chain is ignored here without a message, unlike in InsertMathStep.
void TChannelDlg::AppendMathStep()
{
    TObjectListEntry* chain = MathChain();
    if (!chain || static_cast<int>(chain->Objects.size()) >= MaxMathSteps)
        return;
    chain->Objects.push_back(CreateObjectForList(editBuffer_->Kind == ctMAC ? oltAnaMath : oltDigMath));
    const TBaseObject* added = chain->Objects.back().get();
    // Focus moves to the new step's box before the refresh, so that box is highlighted while the
    // editor is open.
    const int index = static_cast<int>(chain->Objects.size()) - 1;
    mathFunc_->MathStepBoxes[static_cast<size_t>(index)]->setFocus(Qt::OtherFocusReason);
    RefreshFunctionPage();
    bool changed = false;
    std::unique_ptr<TBaseObject> removed;
    if (RunMathEditor(*chain->Objects.back(), index, changed, removed))
        MarkChanged();
    else
        // Cancel, or the editor's Delete took it out already.
        TakeMathStepOut(*chain, added);
    RefreshFunctionPage();
}

// A full chain shows an error. An index at or past the end falls through to EditMathStep, which
// appends.
void TChannelDlg::InsertMathStep(int index)
{
    TObjectListEntry* chain = MathChain();
    if (!chain || index < 0)
        return;
    const int count = static_cast<int>(chain->Objects.size());
    if (count >= MaxMathSteps) {
        ShowEditorError(QString::fromLatin1(FullFunctionText));
        return;
    }
    if (index >= count) {
        EditMathStep(index);
        return;
    }
    std::unique_ptr<TBaseObject> created = CreateObjectForList(editBuffer_->Kind == ctMAC ? oltAnaMath : oltDigMath);
    // The pointer is kept before ownership moves into the chain, so both the editor and the undo
    // can find the new step.
    TBaseObject* added = created.get();
    // The vexa:: prefix calls the free chain function; an unqualified name would resolve to this
    // member function.
    vexa::InsertMathStep(*chain, index, std::move(created));
    RefreshFunctionPage();
    bool changed = false;
    std::unique_ptr<TBaseObject> removed;
    if (RunMathEditor(*added, index, changed, removed))
        MarkChanged();
    else
        // Found by itself: after the editor's own Delete nothing is left to undo.
        TakeMathStepOut(*chain, added);
    RefreshFunctionPage();
}

// Without a chain, the rules get a count of 0 and a focus of -1. The enabled array follows the
// order in which CreateMathPage added the actions.
QMenu* TChannelDlg::pmMathObjsPopup()
{
    const TObjectListEntry* chain = MathChain();
    const TMathCommands commands =
        MathCommandsEnabled(chain ? static_cast<int>(chain->Objects.size()) : 0, chain ? FocusedMathStep() : -1);
    const QList<QAction*> actions = pmMathObjs_->actions();
    const bool enabled[] = {commands.Add, commands.Insert, commands.Edit, commands.Delete};
    for (int i = 0; i < actions.size() && i < 4; ++i)
        actions[i]->setEnabled(enabled[i]);
    return pmMathObjs_;
}

// Adding needs a focused step, but the new step always goes at the end, whichever step has focus.
void TChannelDlg::miAddMathObjClick()
{
    host_.StopMeasuring();
    if (FocusedMathStep() >= 0)
        AppendMathStep();
}

void TChannelDlg::miInsMathObjClick()
{
    host_.StopMeasuring();
    const int focused = FocusedMathStep();
    if (focused >= 0)
        InsertMathStep(focused);
}

void TChannelDlg::miEditMathObjClick()
{
    host_.StopMeasuring();
    const int focused = FocusedMathStep();
    if (focused >= 0)
        EditMathStep(focused);
}

// A step that another step references is refused with a notice. Any other step is removed only
// after the user confirms.
void TChannelDlg::miDelMathObjClick()
{
    host_.StopMeasuring();
    const int index = FocusedMathStep();
    TObjectListEntry* chain = MathChain();
    if (!chain || index < 0 || index >= static_cast<int>(chain->Objects.size()))
        return;
    if (MathStepIsUsed(*chain, index)) {
        CurrentUserInteraction().ShowMessageBox(StepReferencedText, mkInformation, mbOK, 0, 2);
        return;
    }
    if (CurrentUserInteraction().ShowMessageBox(DeleteObjectQuestion, mkConfirmation, mbYes | mbNo, 0, mbYes) != mrYes)
        return;
    RemoveMathStep(*chain, index);
    MarkChanged();
    RefreshFunctionPage();
}

// The tag of the double-clicked box is its step index.
void TChannelDlg::stMathDblClick(int tag)
{
    host_.StopMeasuring();
    EditMathStep(tag);
}

} // namespace vexa
