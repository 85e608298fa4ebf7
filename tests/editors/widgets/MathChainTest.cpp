// The math chains of MAC and MDC channels: the analog and digital math
// editors (lists, what OK stores or refuses, their own Delete) and the page
// "MathFunc" (display, popup commands with their renumbering, live values,
// and the way of a chain through Apply and the file).

#include "EditorTestHost.h"
#include "ModalDialogDriver.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelPicker.h"
#include "editors/ObjectListRules.h"
#include "editors/math/AnaMathDlg.h"
#include "editors/math/DigMathDlg.h"
#include "editors/math/MathFuncPage.h"
#include "model/AnaMathObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DigMathObject.h"
#include "model/ModuleTypes.h"

#include "ScriptedUserInteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;

using vexa::testing::WhileModal;

namespace {

// Builds a channel of the given kind on module type mtHVQ with its number, first name and first
// unit, hands ownership to appl and returns the id that AddChannel assigned, which the tests keep
// to find the channel again.
TChannelId AddChannel(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name,
                      const std::string& unit = {})
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtHVQ;
    channel->Number = number;
    channel->Name1 = name;
    channel->Unit1 = unit;
    return appl.AddChannel(std::move(channel))->GetId();
}

// Finds the first action whose text equals caption exactly, including the "&" mnemonic; nullptr
// when none matches, so RunCommand treats a missing command like a disabled one.
QAction* Command(QMenu* menu, const QString& caption)
{
    for (QAction* action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// Selects a channel the way a user would: the id is turned into the picker's item index by
// PickerIndexOf and passed through UserChanged, so the picker's own change handling runs instead
// of only a bare index change.
void Choose(TChannelPicker* picker, TChannelId id) { picker->UserChanged(PickerIndexOf(picker->Items(), id)); }

// Message texts compared verbatim with what ScriptedUserInteraction recorded; a change of wording
// in the dialogs must be made here too.
constexpr const char* ReferencedText = "This object is referenced by another object. It cannot be removed.";
constexpr const char* DeleteQuestionText =
    "The object will be removed. This cannot be undone. Do you want to continue?";

// Operand builders: None is the empty operand, Step(i) is the result of step i (0 is "A"), and
// Constant keeps the raw integer, which the editors show divided by 256 (256 as "1.00", and
// "-12.5" is stored as -3200).
constexpr TOperand None{TOperand::okNone, 0};
constexpr TOperand Step(int index) { return {TOperand::okStepResult, index}; }
constexpr TOperand Constant(int value) { return {TOperand::okConstant, value}; }

using Refs = std::vector<std::pair<TOperand, TOperand>>;

// Reduces a chain to its (A, B) operand pairs in step order, leaving out the operators, so tests
// can compare references and constants at once; the reference dynamic_cast throws std::bad_cast if
// an entry is not a TMathObject.
Refs RefsOf(const TObjectListEntry& chain)
{
    Refs refs;
    for (const auto& object : chain.Objects) {
        const auto& step = dynamic_cast<const TMathObject&>(*object);
        refs.emplace_back(step.Operand1, step.Operand2);
    }
    return refs;
}

} // namespace

// Qt Test fixture: init and cleanup run around every test slot, so each test starts with a fresh
// application of five channels, the dialog showing "Sum" on its function page and Saved set to
// true.
class MathChainTest : public QObject {
    Q_OBJECT

private:
    // Owns the model the dialog edits; destroyed last in cleanup, after the dialog that refers to
    // it.
    std::unique_ptr<TApplInfo> appl_;
    // Records what the dialog asks of its host (currentChannel, channelsChangedCount,
    // stopMeasuringCount) and supplies the measuring flag.
    std::unique_ptr<TestEditorHost> host_;
    std::unique_ptr<TChannelDlg> dlg_;
    // Answers questions from its answers list and records every message text in order, for
    // comparison through Texts().
    std::unique_ptr<ScriptedUserInteraction> user_;
    // Holds the file written by the round-trip test; the directory and the file go with the
    // fixture.
    QTemporaryDir dir_;
    // Ids returned by AddChannel in init: two digital inputs, one analog input, the MAC channel
    // "Sum" and the MDC channel "Logic".
    TChannelId key_ = 0, door_ = 0, pressure_ = 0, sum_ = 0, logic_ = 0;

    // Accessors into the dialog; Chain is the math list the dialog exposes for its edit buffer,
    // which MakeChain rewrites and RefsOf reads.
    TChannel& Buffer() { return dlg_->EditBuffer(); }
    TAnaMathDlg& Ana() { return *dlg_->AnaMathDlg(); }
    TDigMathDlg& Dig() { return *dlg_->DigMathDlg(); }
    TMathFuncPage& Page() { return *dlg_->MathFuncPage(); }
    TObjectListEntry& Chain() { return *dlg_->MathChain(); }

    // Sets the host's current channel before ShowChannel so the dialog sees the matching channel
    // through its host, shows the dialog only on first use, then switches to the function tab; a
    // failing QVERIFY here returns only from Show, and the calling test goes on.
    void Show(TChannelId id)
    {
        TChannel* channel = appl_->FindChannel(id);
        host_->currentChannel = channel;
        if (!dlg_->isVisible())
            dlg_->show();
        QVERIFY(dlg_->ShowChannel(channel, true));
        dlg_->PageControl()->setCurrentWidget(dlg_->tsFunc());
    }

    // Steps of the edit buffer's chain with these operands (A, B) and operator.
    template <class T>
    void MakeChain(const Refs& refs, uint8_t op)
    {
        // The whole chain is replaced and every step gets the same operator; tests that need
        // another operator on one step set it afterwards.
        Chain().Objects.clear();
        for (const auto& [a, b] : refs) {
            auto step = std::make_unique<T>();
            step->Operator = op;
            step->Operand1 = a;
            step->Operand2 = b;
            Chain().Objects.push_back(std::move(step));
        }
        // The page is refreshed by hand because writing to Objects bypasses the dialog; without it
        // the labels and boxes would still show the old chain.
        dlg_->RefreshFunctionPage();
    }

    // Edits step index of the edit buffer's chain in its editor.
    bool EditStep(TMathDlgBase& editor, int index, std::function<void()> action)
    {
        // The scripted action is registered before EditObject because EditObject returns only
        // after the editor closes, and the action is what closes it; the result is true when the
        // step was changed (unchanged OK gives false, an editor Delete gives true).
        WhileModal(&editor, std::move(action));
        return editor.EditObject(dynamic_cast<TMathObject&>(*Chain().Objects[static_cast<size_t>(index)]), Buffer(),
                                 index);
    }

    void FocusStep(int index)
    {
        // Focus decides which step the popup commands act on and which box is highlighted; the
        // refresh makes the page pick up the new focus.
        Page().MathStepBoxes[static_cast<size_t>(index)]->setFocus(Qt::OtherFocusReason);
        dlg_->RefreshFunctionPage();
    }

    // Runs a popup command on the focused box; false when it is disabled.
    bool RunCommand(const char* caption)
    {
        // pmMathObjsPopup sets which commands are enabled for the focused box before the lookup;
        // fullChainRefusesMore relies on this to see every action disabled when no step box has
        // focus.
        QMenu* menu = dlg_->pmMathObjsPopup();
        QAction* action = Command(menu, QString::fromLatin1(caption));
        if (!action || !action->isEnabled())
            return false;
        // Triggering runs the command at once; an editor it opens must already be scripted with
        // WhileModal, or the call would block.
        action->trigger();
        return true;
    }

    void ChooseOperator(TMathDlgBase& editor, const char* name)
    {
        // Entries are compared trimmed because some carry spaces, such as "- " in the popup list;
        // a name not found fails the test through QFAIL, which returns from this helper only.
        for (QAction* action : editor.pmOperator()->actions())
            if (action->text().trimmed() == QLatin1String(name)) {
                action->trigger();
                return;
            }
        QFAIL(name);
    }

private slots:
    void init()
    {
        // A new application per test, so changes and the Saved flag never carry over between
        // slots.
        appl_ = std::make_unique<TApplInfo>();
        appl_->AddModule(MakeModuleId(mtHVQ, 0));
        key_ = AddChannel(*appl_, ctDIN, 0, "Key", "on");
        door_ = AddChannel(*appl_, ctDIN, 1, "Door");
        pressure_ = AddChannel(*appl_, ctVIN, 0, "Pressure", "bar");
        sum_ = AddChannel(*appl_, ctMAC, 0, "Sum", "bar");
        logic_ = AddChannel(*appl_, ctMDC, 0, "Logic");
        // The global application is set before the dialog is built and cleared in cleanup before
        // appl_ is freed, so it never points at a destroyed object.
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
        user_ = std::make_unique<ScriptedUserInteraction>();
        Show(sum_);
        // Set after Show so that any later false value comes from the test's own edits.
        appl_->Saved = true;
    }

    void cleanup()
    {
        // The dialog goes first because it holds references to host_ and to the current
        // application.
        dlg_.reset();
        user_.reset();
        host_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
    }

    // ---- the analog math editor

    void anaOperatorsAndLists()
    {
        // Three steps, editing C: the caption carries the step letter, cbOperator is an empty
        // entry 0 plus the 14 popup operators (15), and an operand list offers the earlier steps
        // first, then the channel groups.
        MakeChain<TAnaMathObject>({{None, Constant(256)}, {None, Constant(512)}, {None, None}}, 9);
        QStringList popup;
        QString caption;
        QStringList stepC, stepA;
        EditStep(Ana(), 2, [&] {
            caption = Ana().windowTitle();
            for (QAction* action : Ana().pmOperator()->actions())
                popup << action->text();
            for (int i = 0; i < 3; ++i)
                stepC << Ana().cbOperand2()->itemText(i);
            Ana().btnCancel()->click();
        });
        EditStep(Ana(), 0, [&] {
            stepA << Ana().cbOperand2()->itemText(0) << Ana().cbOperand2()->itemText(1);
            Ana().btnCancel()->click();
        });
        QCOMPARE(caption, QStringLiteral("Analog math object - C"));
        QCOMPARE(Ana().cbOperator()->count(), 15);
        QCOMPARE(Ana().cbOperator()->itemText(0), QString());
        QCOMPARE(popup, (QStringList{"sin", "cos", "+", "- ", "*", "/", "MaxOf", "MinOf", "abs", "sqrt", "asin",
                                     "acos", "tan", "atan"}));
        // Step C lists "A" and "B" first; step A lists no steps, only channels.
        QCOMPARE(stepC, (QStringList{"A", "B", QString::fromLatin1(ChannelKindNames[ctVIN])}));
        QCOMPARE(stepA, (QStringList{QString::fromLatin1(ChannelKindNames[ctVIN]), "Pressure [bar]"}));
    }

    void anaSinOfAnEarlierStep()
    {
        // Choosing "sin" disables operand A, and clicking B's check box switches B to its list,
        // whose index 0 is step A; OK stores operator 1, Step(0) in B and clears A, then marks the
        // application unsaved and notifies the host exactly once.
        MakeChain<TAnaMathObject>({{None, Constant(256)}, {Constant(512), None}}, 0);
        bool unaryOff = false;
        const bool changed = EditStep(Ana(), 1, [&] {
            ChooseOperator(Ana(), "sin");
            unaryOff = !Ana().chbOperand1()->isEnabled() && Ana().edOperand1()->isReadOnly();
            Ana().chbOperand2()->click();
            QCOMPARE(Ana().cbOperand2()->currentIndex(), 0);
            Ana().btnOk()->click();
        });
        QVERIFY(unaryOff);
        QVERIFY(changed);
        QCOMPARE(Ana().result(), int(mrOk));
        const auto& step = dynamic_cast<const TMathObject&>(*Chain().Objects[1]);
        QCOMPARE(int(step.Operator), 1);
        QCOMPARE(step.Operand2, Step(0));
        QCOMPARE(int(step.Operand1.Kind), int(TOperand::okNone));
        QVERIFY(!appl_->Saved);
        QCOMPARE(host_->channelsChangedCount, 1);
    }

    void anaBinaryOperandsAndUnchangedOk()
    {
        // A channel is shown as "name [unit]" and a step reference as its list entry; OK with
        // nothing changed returns false and leaves Saved true. The second edit enters -12.5,
        // stored as -12.5 × 256 = -3200, and stores "-" as operator 4.
        MakeChain<TAnaMathObject>({{None, Constant(256)}, {TOperand{TOperand::okChannel, pressure_}, Step(0)}}, 3);
        QString shownA;
        bool bChecked = false;
        const bool changed = EditStep(Ana(), 1, [&] {
            shownA = Ana().cbOperand1()->currentText();
            bChecked = Ana().chbOperand2()->isChecked() && Ana().cbOperand2()->currentIndex() == 0;
            Ana().btnOk()->click();
        });
        QCOMPARE(shownA, QStringLiteral("Pressure [bar]"));
        QVERIFY(bChecked);
        QVERIFY(!changed);
        QCOMPARE(Ana().result(), int(mrOk));
        QVERIFY(appl_->Saved);

        // "-" of a constant and a channel.
        const bool edited = EditStep(Ana(), 1, [&] {
            ChooseOperator(Ana(), "-");
            Ana().chbOperand1()->click();
            Ana().edOperand1()->setText(QStringLiteral("-12.5"));
            Choose(Ana().cbOperand2(), key_);
            Ana().btnOk()->click();
        });
        QVERIFY(edited);
        const auto& step = dynamic_cast<const TMathObject&>(*Chain().Objects[1]);
        QCOMPARE(int(step.Operator), 4);
        QCOMPARE(step.Operand1, Constant(-3200));
        QCOMPARE(step.Operand2, (TOperand{TOperand::okChannel, key_}));
    }

    // A constant with more decimals than its edit shows (234.375 as
    // "234.38"): OK without an edit keeps it and is no change.
    void anaHiddenDecimalsUneditedAreNoChange()
    {
        // 60000 / 256 = 234.375 is shown as "234.38", and -1 / 256 ≈ -0.0039 as "0.00"; reading
        // the shown text back would give 234.38 × 256 = 60001.28, so the raw values must be kept
        // when the edits are untouched.
        MakeChain<TAnaMathObject>({{Constant(60000), Constant(-1)}}, 3);
        QString shownA, shownB;
        const bool changed = EditStep(Ana(), 0, [&] {
            shownA = Ana().edOperand1()->text();
            shownB = Ana().edOperand2()->text();
            Ana().btnOk()->click();
        });
        QCOMPARE(shownA, QStringLiteral("234.38"));
        QCOMPARE(shownB, QStringLiteral("0.00"));
        QVERIFY(user_->Texts().empty());
        QVERIFY(!changed);
        QCOMPARE(RefsOf(Chain()), (Refs{{Constant(60000), Constant(-1)}}));
        QVERIFY(appl_->Saved);
    }

    void anaRefusals()
    {
        // Channel 123456 is not in the application, so B's list has no selection (-1). Three OK
        // clicks are refused in turn: no operand, 40000 outside ±32000.00, and the blank operator
        // entry; each refusal keeps the dialog open with one message, and Cancel leaves the stored
        // operand unchanged.
        MakeChain<TAnaMathObject>({{None, TOperand{TOperand::okChannel, 123456}}}, 9);
        QStringList open;
        const bool changed = EditStep(Ana(), 0, [&] {
            // A channel that no longer exists is no choice.
            QVERIFY(Ana().chbOperand2()->isChecked());
            QCOMPARE(Ana().cbOperand2()->currentIndex(), -1);
            Ana().btnOk()->click();
            open << (Ana().isVisible() ? "open" : "closed");
            Ana().chbOperand2()->click();
            Ana().edOperand2()->setText(QStringLiteral("40000"));
            Ana().btnOk()->click();
            open << (Ana().isVisible() ? "open" : "closed");
            Ana().cbOperator()->setCurrentIndex(0);
            Ana().btnOk()->click();
            open << (Ana().isVisible() ? "open" : "closed");
            Ana().btnCancel()->click();
        });
        QVERIFY(!changed);
        QCOMPARE(open, (QStringList{"open", "open", "open"}));
        QCOMPARE(user_->Texts(),
                 (std::vector<std::string>{"Please select an operand.",
                                           "Operand B is out of range. Must be within the range -32000.00 - 32000.00.",
                                           "Please select operator."}));
        QCOMPARE(dynamic_cast<const TMathObject&>(*Chain().Objects[0]).Operand2,
                 (TOperand{TOperand::okChannel, 123456}));
    }

    void editorDeleteRefusesAUsedStepAndRenumbers()
    {
        // B is referenced by C, so Delete only shows the message. A is unused: after the scripted
        // Yes the step is removed, the editor ends with mrCancel while EditStep reports a change,
        // and C's Step(1) becomes Step(0).
        MakeChain<TAnaMathObject>({{None, Constant(256)}, {None, Constant(512)}, {None, Step(1)}}, 9);
        // B is used by C: refused, the dialog stays open.
        bool stayedOpen = false;
        EditStep(Ana(), 1, [&] {
            Ana().btnDelete()->click();
            stayedOpen = Ana().isVisible();
            Ana().btnCancel()->click();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(user_->Texts().at(0), std::string(ReferencedText));
        QCOMPARE(Chain().Objects.size(), size_t(3));
        // A is unused: asked, removed, C's reference moves to the new "A".
        const TBaseObject* first = Chain().Objects[0].get();
        user_->answers = {mrYes};
        const bool changed = EditStep(Ana(), 0, [&] { Ana().btnDelete()->click(); });
        QVERIFY(changed);
        QCOMPARE(Ana().result(), int(mrCancel));
        QCOMPARE(user_->Texts().at(1), std::string(DeleteQuestionText));
        QCOMPARE(RefsOf(Chain()), (Refs{{None, Constant(512)}, {None, Step(0)}}));
        // The removed step is handed out intact (the same pointer as before the delete), and
        // ownership now lies with the caller.
        std::unique_ptr<TBaseObject> removed = Ana().TakeRemovedObject();
        QCOMPARE(removed.get(), first);
        QVERIFY(!appl_->Saved);
    }

    // ---- the digital math editor

    void digStoreTable()
    {
        // "not" forces operand B onto its list and disables both check boxes; the list has "A" at
        // 0 and "Key" at 2, while the popup groups channels in submenus that show them as "name
        // [unit]".
        Show(logic_);
        MakeChain<TDigMathObject>({{None, TOperand{TOperand::okChannel, key_}}, {None, None}, {None, None}}, 1);
        // "not" on step B with B = A.
        QString caption;
        EditStep(Dig(), 1, [&] {
            caption = Dig().windowTitle();
            ChooseOperator(Dig(), "not");
            QVERIFY(Dig().chbOperand2()->isChecked());
            QVERIFY(!Dig().chbOperand2()->isEnabled());
            QVERIFY(!Dig().chbOperand1()->isEnabled());
            QCOMPARE(Dig().cbOperand2()->itemText(0), QStringLiteral("A"));
            // Digital channels by name alone; the popup names them in full.
            QCOMPARE(Dig().cbOperand2()->itemText(2), QStringLiteral("Key"));
            const QList<QAction*> popup = Dig().cbOperand2()->PopupMenu()->actions();
            QCOMPARE(popup.size(), 3);  // "A", the digital inputs, the digital math channels
            QCOMPARE(popup[0]->text(), QStringLiteral("A"));
            QCOMPARE(popup[1]->menu()->actions().at(0)->text(), QStringLiteral("Key [on]"));
            // Index 0 is step A, so B is stored as Step(0) and "not" as operator 1.
            Dig().cbOperand2()->UserChanged(0);
            Dig().btnOk()->click();
        });
        QCOMPARE(caption, QStringLiteral("Digital math object - B"));
        const auto& b = dynamic_cast<const TMathObject&>(*Chain().Objects[1]);
        QCOMPARE(int(b.Operator), 1);
        QCOMPARE(int(b.Operand1.Kind), int(TOperand::okNone));
        QCOMPARE(b.Operand2, Step(0));

        // "=" with the constant 1.00 in operand B.
        const bool changed = EditStep(Dig(), 2, [&] {
            ChooseOperator(Dig(), "=");
            QVERIFY(Dig().chbOperand2()->isEnabled());
            Dig().chbOperand1()->click();
            Choose(Dig().cbOperand1(), pressure_);
            // The check box toggles, so it is clicked only when B is still on its list, which
            // leaves B as a constant edit.
            if (Dig().chbOperand2()->isChecked())
                Dig().chbOperand2()->click();
            // The constant 1 is stored as 1 × 256 = 256, and "=" as operator 5.
            Dig().edOperand2()->setText(QStringLiteral("1"));
            Dig().btnOk()->click();
        });
        QVERIFY(changed);
        const auto& c = dynamic_cast<const TMathObject&>(*Chain().Objects[2]);
        QCOMPARE(int(c.Operator), 5);
        QCOMPARE(c.Operand1, (TOperand{TOperand::okChannel, pressure_}));
        QCOMPARE(c.Operand2, Constant(256));
    }

    void digOperatorChangesKeepWhatIsStillOffered()
    {
        Show(logic_);
        MakeChain<TDigMathObject>({{None, TOperand{TOperand::okChannel, key_}},
                                   {TOperand{TOperand::okChannel, door_}, Constant(256)}},
                                  0);
        // Step B is given operator 5 ("=", as digStoreTable shows) so the editor opens with a
        // channel in A and the constant 256 in B, shown as "1.00".
        dynamic_cast<TMathObject&>(*Chain().Objects[1]).Operator = 5;
        EditStep(Dig(), 1, [&] {
            QCOMPARE(Dig().cbOperand1()->currentText(), QStringLiteral("Door"));
            QVERIFY(!Dig().chbOperand2()->isChecked());
            QCOMPARE(Dig().edOperand2()->text(), QStringLiteral("1.00"));
            // "=" to "and": the digital channel stays, the constant goes.
            ChooseOperator(Dig(), "and");
            QVERIFY(Dig().chbOperand1()->isChecked() && !Dig().chbOperand1()->isEnabled());
            QVERIFY(Dig().chbOperand2()->isChecked() && !Dig().chbOperand2()->isEnabled());
            QCOMPARE(Dig().cbOperand1()->currentText(), QStringLiteral("Door"));
            QCOMPARE(Dig().cbOperand2()->currentText(), QStringLiteral("A"));
            // "and" to "<": no steps nor digital channels; the choice moves to the first channel.
            ChooseOperator(Dig(), "<");
            QCOMPARE(Dig().cbOperand1()->itemText(0), QString::fromLatin1(ChannelKindNames[ctVIN]));
            QCOMPARE(Dig().cbOperand1()->currentText(), QStringLiteral("Pressure [bar]"));
            QCOMPARE(Dig().cbOperand2()->currentText(), QStringLiteral("Pressure [bar]"));
            Dig().btnOk()->click();
        });
        const auto& b = dynamic_cast<const TMathObject&>(*Chain().Objects[1]);
        QCOMPARE(int(b.Operator), 7);
        QCOMPARE(b.Operand1, (TOperand{TOperand::okChannel, pressure_}));
        QCOMPARE(b.Operand2, (TOperand{TOperand::okChannel, pressure_}));
    }

    void digNeedsAnOperand()
    {
        Show(logic_);
        // Channel 99999 is not in the application: A has no selection, and OK is refused with a
        // single message while the dialog stays open.
        MakeChain<TDigMathObject>({{TOperand{TOperand::okChannel, 99999}, TOperand{TOperand::okChannel, key_}}}, 2);
        bool stayedOpen = false;
        EditStep(Dig(), 0, [&] {
            QCOMPARE(Dig().cbOperand1()->currentIndex(), -1);
            Dig().btnOk()->click();
            stayedOpen = Dig().isVisible();
            Dig().btnCancel()->click();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(user_->Texts(), std::vector<std::string>{"Please select an operand."});
    }

    // ---- the page "MathFunc"

    void pageShowsTheChain()
    {
        // The page has 16 label and box pairs, "A =" to "P ="; labels from the chain's length on
        // are hidden, and the result marker shows only once there are steps.
        QCOMPARE(dlg_->FunctionPageName(), std::string("MathFunc"));
        QVERIFY(Page().stResult->isHidden());
        MakeChain<TAnaMathObject>({{None, Constant(256)}, {None, Constant(512)}, {None, Step(1)}}, 9);
        // Box 5 lies beyond the three steps, so this focuses an empty box for the highlight check
        // further down.
        FocusStep(5);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(Page().MathStepLabels[static_cast<size_t>(i)]->isHidden(), i >= 3);
        QCOMPARE(Page().MathStepLabels[2]->text(), QStringLiteral("C ="));
        QCOMPARE(Page().MathStepLabels[15]->text(), QStringLiteral("P ="));
        QCOMPARE(Page().MathStepBoxes[2]->text(),
                 QString::fromStdString(Chain().Objects[2]->GetDescription(appl_.get())));
        // A is used by nobody: red; B is used; C is the result.
        QCOMPARE(Page().MathStepBoxes[0]->palette().color(QPalette::Window), QColor(Qt::red));
        QVERIFY(Page().MathStepBoxes[1]->palette().color(QPalette::Window) != QColor(Qt::red));
        QVERIFY(Page().MathStepBoxes[2]->palette().color(QPalette::Window) != QColor(Qt::red));
        QVERIFY(!Page().stResult->isHidden());
        // Pending events are processed so that layout has placed the result marker before its
        // geometry is compared with that of the last box.
        QCoreApplication::processEvents();
        QCOMPARE(Page().stResult->geometry().top(), Page().MathStepBoxes[2]->geometry().top());
        // The focused box is highlighted, an empty one is not.
        QCOMPARE(Page().MathStepBoxes[5]->palette().color(QPalette::Window),
                 QApplication::palette(Page().MathStepBoxes[5]).color(QPalette::Highlight));
        FocusStep(0);
        QCOMPARE(Page().MathStepBoxes[0]->palette().color(QPalette::Window),
                 QApplication::palette(Page().MathStepBoxes[0]).color(QPalette::Highlight));
        QCOMPARE(Page().MathStepBoxes[5]->palette().color(QPalette::Window),
                 QApplication::palette(Page().MathStepBoxes[5]).color(QPalette::Button));
    }

    void fullChainRefusesMore()
    {
        // Sixteen steps fill every box, so Add and Insert are disabled while Edit stays available,
        // and a direct InsertMathStep is refused with a message and no change.
        MakeChain<TAnaMathObject>(Refs(16, {None, Constant(256)}), 9);
        FocusStep(3);
        QVERIFY(!RunCommand("&Add object..."));
        QVERIFY(!RunCommand("&Insert object..."));
        QVERIFY(Command(dlg_->pmMathObjs(), QStringLiteral("&Edit object..."))->isEnabled());
        dlg_->InsertMathStep(3);
        QCOMPARE(user_->Texts(), std::vector<std::string>{"You cannot have more objects in this function."});
        QCOMPARE(Chain().Objects.size(), size_t(16));
        // Without a focused step box nothing is offered.
        dlg_->btnClose()->setFocus();
        dlg_->pmMathObjsPopup();
        for (QAction* action : dlg_->pmMathObjs()->actions())
            QVERIFY(!action->isEnabled());
    }

    void insertRenumbersAndCancelRestores()
    {
        // A, B, C = sin B, D = C + A
        const Refs before{{None, Constant(256)}, {None, Constant(512)}, {None, Step(1)}, {Step(2), Step(0)}};
        MakeChain<TAnaMathObject>(before, 9);
        FocusStep(1);
        QString caption;
        Refs during;
        WhileModal(&Ana(), [&] {
            caption = Ana().windowTitle();
            during = RefsOf(Chain());
            Ana().btnCancel()->click();
        });
        QVERIFY(RunCommand("&Insert object..."));
        QCOMPARE(caption, QStringLiteral("Analog math object - B"));
        // While the editor is open, the new empty step already sits at B and later references have
        // moved up (C's Step(1) is now Step(2), D's Step(2) is now Step(3)); Cancel restores the
        // chain exactly and Apply stays disabled.
        QCOMPARE(during, (Refs{{None, Constant(256)},
                               {None, None},
                               {None, Constant(512)},
                               {None, Step(2)},
                               {Step(3), Step(0)}}));
        QCOMPARE(RefsOf(Chain()), before);
        QVERIFY(!dlg_->btnApply()->isEnabled());

        // Confirmed: the new step stays, the references follow their steps.
        WhileModal(&Ana(), [&] {
            ChooseOperator(Ana(), "abs");
            Ana().edOperand2()->setText(QStringLiteral("3"));
            Ana().btnOk()->click();
        });
        QVERIFY(RunCommand("&Insert object..."));
        // On OK the new step keeps "abs" with 3 stored as 3 × 256 = 768, the moved references
        // stay, Apply becomes enabled and Saved turns false.
        QCOMPARE(RefsOf(Chain()), (Refs{{None, Constant(256)},
                                        {None, Constant(768)},
                                        {None, Constant(512)},
                                        {None, Step(2)},
                                        {Step(3), Step(0)}}));
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(!appl_->Saved);
    }

    void insertThenEditorDeleteThenCancelLeavesTheChain()
    {
        const Refs before{{None, Constant(256)}, {None, Constant(512)}, {None, Step(1)}, {Step(2), Step(0)}};
        MakeChain<TAnaMathObject>(before, 9);
        std::vector<const TBaseObject*> identities;
        for (const auto& object : Chain().Objects)
            identities.push_back(object.get());
        FocusStep(1);
        user_->answers = {mrYes};
        // Deleting the just inserted step from inside its editor ends the insert; the chain must
        // equal the old one and hold the same objects, not copies.
        WhileModal(&Ana(), [&] { Ana().btnDelete()->click(); });
        QVERIFY(RunCommand("&Insert object..."));
        QCOMPARE(RefsOf(Chain()), before);
        for (size_t i = 0; i < identities.size(); ++i)
            QCOMPARE(Chain().Objects[i].get(), identities[i]);
    }

    void deleteRefusesUsedStepsAndRenumbers()
    {
        MakeChain<TAnaMathObject>({{None, Constant(256)}, {None, Constant(512)}, {None, Step(1)}}, 9);
        FocusStep(1);
        // From the page, B (used by C) is refused; A is kept after No and removed after Yes, and
        // C's reference drops from Step(1) to Step(0).
        QVERIFY(RunCommand("&Delete object"));
        QCOMPARE(user_->Texts().at(0), std::string(ReferencedText));
        QCOMPARE(Chain().Objects.size(), size_t(3));
        FocusStep(0);
        user_->answers = {mrNo};
        QVERIFY(RunCommand("&Delete object"));
        QCOMPARE(Chain().Objects.size(), size_t(3));
        user_->answers = {mrYes};
        QVERIFY(RunCommand("&Delete object"));
        QCOMPARE(RefsOf(Chain()), (Refs{{None, Constant(512)}, {None, Step(0)}}));
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(!appl_->Saved);
        // Over the three Delete runs the host's stop-measuring counter reaches at least 3.
        QVERIFY(host_->stopMeasuringCount >= 3);
    }

    void doubleClickOnAnEmptyBoxAppends()
    {
        MakeChain<TAnaMathObject>({{None, Constant(256)}}, 9);
        QString caption;
        WhileModal(&Ana(), [&] {
            caption = Ana().windowTitle();
            ChooseOperator(Ana(), "cos");
            Ana().chbOperand2()->click();
            Ana().btnOk()->click();
        });
        // A double click on any empty box appends at the end of the chain, so box 9 creates step
        // B; "cos" with B switched to its list takes index 0, which is step A.
        QTest::mouseDClick(Page().MathStepBoxes[9], Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Analog math object - B"));
        QCOMPARE(RefsOf(Chain()), (Refs{{None, Constant(256)}, {None, Step(0)}}));
        // Cancelled, a new step goes again.
        WhileModal(&Ana(), [&] { Ana().btnCancel()->click(); });
        // Cancelling the editor of a new step adds nothing, so the chain keeps its two steps.
        QTest::mouseDClick(Page().MathStepBoxes[2], Qt::LeftButton);
        QCOMPARE(Chain().Objects.size(), size_t(2));
        // An existing step is edited.
        WhileModal(&Ana(), [&] {
            caption = Ana().windowTitle();
            Ana().btnCancel()->click();
        });
        QTest::mouseDClick(Page().MathStepBoxes[0], Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Analog math object - A"));
    }

    void liveValueBoxesWhileMeasuring()
    {
        // The steps are the application's (the editor shows them from there).
        Show(logic_);
        // The steps are put straight into the application's own MAC list while "Logic" is shown,
        // and showing "Sum" again picks them up.
        auto& chain = appl_->FindChannel(sum_)->List(0, oltAnaMath).Objects;
        for (int i = 0; i < 2; ++i)
            chain.push_back(std::make_unique<TAnaMathObject>());
        // Live values need both the host measuring and the channel selected; a value box exists
        // for each of the two steps and for none past the end.
        host_->measuring = true;
        appl_->FindChannel(sum_)->Selected = true;
        Show(sum_);
        QVERIFY(dlg_->ShowsLiveObjectValues());
        QVERIFY(dlg_->ObjectValueBox(oltAnaMath, 0));
        QVERIFY(dlg_->ObjectValueBox(oltAnaMath, 1));
        QVERIFY(!dlg_->ObjectValueBox(oltAnaMath, 2));
        QCoreApplication::processEvents();
        const TMathStaticText* box = Page().MathStepBoxes[1];
        const QLabel* value = dlg_->ObjectValueBox(oltAnaMath, 1);
        // The value label is placed in the right quarter of its box with a one-pixel margin: width
        // is box width / 4, right edge at width - 2, top at 1, height at box height - 2.
        const QRect inBox(value->mapTo(box, QPoint(0, 0)), value->size());
        QCOMPARE(inBox.width(), box->width() / 4);
        QCOMPARE(inBox.right(), box->width() - 2);
        QCOMPARE(inBox.top(), 1);
        QCOMPARE(inBox.height(), box->height() - 2);
        auto& measured = dynamic_cast<TAnaMathObject&>(*chain[1]);
        measured.SetFloatValue(2.5f);
        measured.Status = 100;
        // ShowObjectValues refreshes the labels from the steps, and the text must match
        // GetValueText with the locale's decimal separator.
        dlg_->ShowObjectValues(0);
        QCOMPARE(dlg_->ObjectValueBox(oltAnaMath, 1)->text(), QString::fromStdString(measured.GetValueText(LocaleDecimalSeparator())));
        // Reset before the test ends so no measuring state remains at teardown.
        host_->measuring = false;
    }

    // MAC and MDC chains built with the commands, applied, saved and loaded back.
    void chainsRoundTripThroughTheFile()
    {
        for (TChannelId id : {sum_, logic_}) {
            Show(id);
            const bool analog = id == sum_;
            // The casts give both branches the common editor base type, so one script drives
            // either editor.
            TMathDlgBase& editor = analog ? static_cast<TMathDlgBase&>(Ana()) : static_cast<TMathDlgBase&>(Dig());
            for (int n = 0; n < 4; ++n) {
                FocusStep(n);
                // Each new step n lists steps A to n-1 first, so index n-1 is the step just before
                // (n = 2 gives index 1, step B); n is captured by value.
                WhileModal(&editor, [&, n] {
                    ChooseOperator(editor, analog ? "+" : "and");
                    if (analog) {
                        editor.edOperand1()->setText(QString::number(n + 1));
                        editor.chbOperand2()->click();
                    }
                    editor.cbOperand2()->UserChanged(n > 0 ? n - 1 : 0);
                    editor.cbOperand1()->UserChanged(analog ? 0 : (n > 0 ? n - 1 : 0));
                    editor.btnOk()->click();
                });
                // Focusing the empty box n and running Add appends the step at that position, four
                // steps in all.
                QVERIFY(RunCommand("&Add object..."));
            }
            QCOMPARE(Chain().Objects.size(), size_t(4));
            // Insert one before the second, then delete an unused one.
            FocusStep(1);
            WhileModal(&editor, [&] {
                ChooseOperator(editor, analog ? "abs" : "not");
                if (analog)
                    editor.edOperand2()->setText(QStringLiteral("7"));
                else
                    editor.cbOperand2()->UserChanged(0);
                editor.btnOk()->click();
            });
            // Inserting with box 1 focused puts the new step at B and moves later steps and their
            // references up, five steps in all.
            QVERIFY(RunCommand("&Insert object..."));
            QCOMPARE(Chain().Objects.size(), size_t(5));
            // The last step is used by nobody: it goes.
            FocusStep(4);
            user_->answers = {mrYes};
            QVERIFY(RunCommand("&Delete object"));
            QCOMPARE(Chain().Objects.size(), size_t(4));
            // Apply copies the edited chain into the application, so the save below writes the
            // built chains.
            QVERIFY(dlg_->ApplyChanges());
        }
        const QString path = dir_.filePath(QStringLiteral("math.idt"));
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        for (TChannelId id : {sum_, logic_}) {
            const TChannel* before = appl_->FindChannel(id);
            const TChannel* back = reloaded.FindChannel(id);
            QVERIFY(back);
            // Each channel read back must match its saved state through Verify, and each chain
            // must keep four steps with the same operand pairs.
            back->Verify(*before, true);
            const uint8_t type = id == sum_ ? oltAnaMath : oltDigMath;
            QCOMPARE(back->List(0, type).Objects.size(), size_t(4));
            QCOMPARE(RefsOf(back->List(0, type)), RefsOf(before->List(0, type)));
        }
    }
};

// QTEST_MAIN builds the application object and runs every private slot; the moc include supplies
// the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(MathChainTest)
#include "MathChainTest.moc"
