// The digital and analog object editors on the channel editor's edit buffer:
// what they show per input, what OK stores (or refuses, with which message),
// Delete, and the editors made with the channel editor.

#include "editors/ChannelDlg.h"
#include "editors/ChannelPicker.h"
#include "editors/objects/AnaObjectDlg.h"
#include "editors/objects/DigObjectDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "model/ObjectList.h"

#include "EditorTestHost.h"
#include "ModalDialogDriver.h"
#include "ScriptedUserInteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;

using vexa::testing::WhileModal;

namespace {

// The channel is put on the HVQ master with the given kind, number, name and unit. It returns the
// id read back from the stored channel, which the tests then pass to pickers, operands and inputs.
TChannelId AddChannel(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name,
                      const std::string& unit)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtHVQ;
    channel->Number = number;
    channel->Name1 = name;
    channel->Unit1 = unit;
    return appl.AddChannel(std::move(channel))->GetId();
}

// Goes through UserChanged with the id's index among the picker's items, so the object dialog
// reacts as it would to a user's pick. An id that the picker does not offer gives index -1 (see
// anaValueChannelWithEmptyUnitWarns).
void Choose(TChannelPicker* picker, TChannelId id) { picker->UserChanged(PickerIndexOf(picker->Items(), id)); }

} // namespace

class ObjectDlgTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TestEditorHost> host_;
    std::unique_ptr<TChannelDlg> dlg_;
    std::unique_ptr<ScriptedUserInteraction> user_;
    // Ids of the seven channels made in init; each test reads them after init has filled them.
    TChannelId key_ = 0, pressure_ = 0, level_ = 0, speed_ = 0, selector_ = 0, gain_ = 0, valve_ = 0;

    TDigObjectDlg& Dig() { return *dlg_->DigObjectDlg(); }
    TAnaObjectDlg& Ana() { return *dlg_->AnaObjectDlg(); }
    TChannel& Buffer() { return dlg_->EditBuffer(); }

    // Appends a default-constructed T to list listType of the buffer's list 0 and returns it. The
    // list owns the object, so the reference is good until Delete takes it out.
    template <class T>
    T& AddObject(uint8_t listType)
    {
        // Buffer() is the channel editor's edit buffer, so the objects are edited there and not in
        // the application's channel.
        auto& list = Buffer().List(0, listType).Objects;
        list.push_back(std::make_unique<T>());
        return static_cast<T&>(*list.back());
    }

    // WhileModal is set up before EditObject because EditObject does not return while the dialog
    // is open. Every action here therefore ends with OK, Cancel or Delete closing it. The result
    // is EditObject's changed flag.
    bool EditDig(TDigObject& object, std::function<void()> action, uint8_t listType = oltActivating)
    {
        WhileModal(&Dig(), std::move(action));
        return Dig().EditObject(object, listType, Buffer(), 0);
    }

    bool EditAna(TAnaObject& object, std::function<void()> action, uint8_t listType = oltControllingPos)
    {
        WhileModal(&Ana(), std::move(action));
        return Ana().EditObject(object, listType, Buffer(), 0);
    }

private slots:
    // Each test gets a fresh application with one HVQ master and channels of the kinds the editors
    // treat differently: digital Key, analog Pressure and Level in bar, Speed in rpm, state
    // selection Selector, Gain with no unit, and Valve in %.
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        appl_->AddModule(MakeModuleId(mtHVQ, 0));
        key_ = AddChannel(*appl_, ctDIN, 0, "Key", "");
        pressure_ = AddChannel(*appl_, ctVIN, 0, "Pressure", "bar");
        level_ = AddChannel(*appl_, ctVIN, 1, "Level", "bar");
        speed_ = AddChannel(*appl_, ctFIN, 0, "Speed", "rpm");
        selector_ = AddChannel(*appl_, ctSSC, 0, "Selector", "");
        gain_ = AddChannel(*appl_, ctMAC, 0, "Gain", "");
        valve_ = AddChannel(*appl_, ctDAC, 0, "Valve", "%");
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
        user_ = std::make_unique<ScriptedUserInteraction>();
        // Valve is the channel being edited, so its "%" is the unit that output channels are held
        // to (see anaUnchangedOkReturnsFalse).
        QVERIFY(dlg_->ShowChannel(appl_->FindChannel(valve_), false));
        // Set after setup so each test can tell from Saved whether an edit marked the application
        // changed: a reported change clears it, and no change leaves it true.
        appl_->Saved = true;
    }

    void cleanup()
    {
        // The dialog goes first because it was built on host_ and works on the current
        // application; the current pointer is cleared before the application is freed.
        dlg_.reset();
        user_.reset();
        host_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
    }

    void madeWithTheChannelEditor()
    {
        QVERIFY(dlg_->DigObjectDlg());
        QVERIFY(dlg_->AnaObjectDlg());
        QCOMPARE(dlg_->DigObjectDlg()->parentWidget(), dlg_.get());
        QCOMPARE(dlg_->AnaObjectDlg()->parentWidget(), dlg_.get());
        QCOMPARE(Dig().windowTitle(), QStringLiteral("Object"));
    }

    // A new digital object opens in comparison mode on the first channel with the operator
    // disabled. OK without edits writes these defaults (no operator, digital constant 1, no third
    // operand), yet reports no change and leaves Saved true.
    void digNewObjectConfirmedUnchanged()
    {
        auto& object = AddObject<TDigObject>(oltActivating);
        const bool changed = EditDig(object, [this] {
            QCOMPARE(Dig().windowTitle(), QStringLiteral("Activating object"));
            QVERIFY(Dig().rbComparison()->isChecked());
            QCOMPARE(Dig().cbOperandA()->currentIndex(), 0);
            QVERIFY(!Dig().cbOperator()->isEnabled());
            Dig().btnOk()->click();
        });
        QVERIFY(!changed);
        QCOMPARE(Dig().result(), int(mrOk));
        QCOMPARE(object.Operator2, uint8_t(coNone));
        QCOMPARE(object.Operand3, (TOperand{TOperand::okNone, 0}));
        QCOMPARE(object.Operand2, (TOperand{TOperand::okDigitalConstant, 1}));
        QCOMPARE(Buffer().List(0, oltActivating).Objects.size(), size_t(1));
        QVERIFY(appl_->Saved);
    }

    void digCaptionsByListType()
    {
        for (const auto& [listType, caption] : {std::pair{oltActivating, "Activating object"},
                                                std::pair{oltBlocking, "Blocking object"},
                                                std::pair{oltLocking, "Locking object"}}) {
            auto& object = AddObject<TDigObject>(listType);
            QString shown;
            // Cancel is used after reading the title so each object stays as added; the result
            // mrCancel is checked per list type.
            EditDig(
                object,
                [&] {
                    shown = Dig().windowTitle();
                    Dig().btnCancel()->click();
                },
                listType);
            QCOMPARE(shown, QString::fromLatin1(caption));
            QCOMPARE(Dig().result(), int(mrCancel));
        }
    }

    // A state selection channel allows four operators, forces the state box on and disabled, and
    // lists ten entries from "0: None" to "Error" at index 9.
    void digStateSelectionEntries()
    {
        auto& object = AddObject<TDigObject>(oltActivating);
        const bool changed = EditDig(object, [this] {
            Choose(Dig().cbOperandA(), selector_);
            QCOMPARE(Dig().cbOperator()->count(), 4);
            QCOMPARE(Dig().cbOperator()->currentIndex(), 0);
            QVERIFY(Dig().chbOperandB()->isChecked());
            QVERIFY(!Dig().chbOperandB()->isEnabled());
            QCOMPARE(Dig().cbOperandB()->currentIndex(), 0);
            QCOMPARE(Dig().cbOperandB()->itemText(0), QStringLiteral("0: None"));
            QCOMPARE(Dig().cbOperandB()->itemText(9), QStringLiteral("Error"));
            // Entry 3 is stored as the digital constant 768, that is 3 × 256. The change clears
            // Saved and notifies the host exactly once.
            Dig().cbOperandB()->UserChanged(3);
            Dig().btnOk()->click();
        });
        QVERIFY(changed);
        QCOMPARE(object.Operand2, (TOperand{TOperand::okChannel, selector_}));
        QCOMPARE(object.Operator2, uint8_t(coEqual));
        QCOMPARE(object.Operand3, (TOperand{TOperand::okDigitalConstant, 768}));
        QVERIFY(!appl_->Saved);
        QCOMPARE(host_->channelsChangedCount, 1);
    }

    void digInputClassChanges()
    {
        auto& object = AddObject<TDigObject>(oltActivating);
        object.Operand2 = {TOperand::okChannel, pressure_};
        object.Operator2 = coGreater;
        // 1280 is 5 × 256, shown as "5.00"; with coGreater set, the operator box shows index 3.
        object.Operand3 = {TOperand::okConstant, 1280};
        EditDig(object, [this] {
            QCOMPARE(Dig().edOperandB()->text(), QStringLiteral("5.00"));
            QCOMPARE(Dig().cbOperator()->currentIndex(), 3);
            // Analog to analog keeps operator and operand.
            Choose(Dig().cbOperandA(), level_);
            QCOMPARE(Dig().cbOperator()->currentIndex(), 3);
            QCOMPARE(Dig().edOperandB()->text(), QStringLiteral("5.00"));
            // To a digital channel: "=" and the true state; two operators only.
            Choose(Dig().cbOperandA(), key_);
            QCOMPARE(Dig().cbOperator()->count(), 2);
            QCOMPARE(Dig().cbOperator()->currentIndex(), 0);
            QVERIFY(Dig().cbOperandB()->isVisibleTo(&Dig()));
            QCOMPARE(Dig().cbOperandB()->currentIndex(), 1);
            // Digital back to analog: "=" and the constant 0.00.
            Choose(Dig().cbOperandA(), speed_);
            QCOMPARE(Dig().cbOperator()->currentIndex(), 0);
            QVERIFY(Dig().edOperandB()->isVisibleTo(&Dig()));
            QCOMPARE(Dig().edOperandB()->text(), QStringLiteral("0.00"));
            // To a state selection: its "0: None".
            Choose(Dig().cbOperandA(), selector_);
            QCOMPARE(Dig().cbOperandB()->currentIndex(), 0);
            Dig().btnOk()->click();
        });
        QCOMPARE(object.Operand3, (TOperand{TOperand::okDigitalConstant, 0}));
        QCOMPARE(object.Operator2, uint8_t(coEqual));
    }

    void digErrorFlagNeedsEqualOrNotEqual()
    {
        auto& object = AddObject<TDigObject>(oltActivating);
        object.Operand2 = {TOperand::okChannel, pressure_};
        object.Operator2 = coEqual;
        object.Operand3 = {TOperand::okConstant, 0};
        bool stayedOpen = false;
        const bool changed = EditDig(object, [&] {
            // Clicking the checkbox swaps the constant edit for the state box, whose entry 0 here
            // is stored as okErrorFlag 0.
            Dig().chbOperandB()->click();
            QVERIFY(Dig().cbOperandB()->isVisibleTo(&Dig()));
            Dig().cbOperandB()->UserChanged(0);
            // Operator action 2 with the error flag is refused and the dialog stays open; action 1
            // is accepted and stores coNotEqual.
            Dig().pmOperator()->actions().at(2)->trigger();
            Dig().btnOk()->click();
            stayedOpen = Dig().isVisible();
            Dig().pmOperator()->actions().at(1)->trigger();
            Dig().btnOk()->click();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(user_->Texts().at(0),
                 std::string("You can only use operators \"=\" and \"<>\" when you are using the \"Error\" flag."));
        QVERIFY(changed);
        QCOMPARE(object.Operator2, uint8_t(coNotEqual));
        QCOMPARE(object.Operand3, (TOperand{TOperand::okErrorFlag, 0}));
    }

    void digConstantsRefused()
    {
        auto& object = AddObject<TDigObject>(oltActivating);
        object.Operand2 = {TOperand::okChannel, pressure_};
        object.Operator2 = coEqual;
        object.Operand3 = {TOperand::okConstant, 256};
        bool stayedOpen = false;
        const bool changed = EditDig(object, [&] {
            // An empty text and 32000.01 each raise a message and keep the dialog open. Cancel
            // then leaves the stored constant 256 untouched.
            Dig().edOperandB()->setText(QString());
            Dig().btnOk()->click();
            Dig().edOperandB()->setText(QStringLiteral("32000.01"));
            Dig().btnOk()->click();
            stayedOpen = Dig().isVisible();
            Dig().btnCancel()->click();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(user_->Texts(), (std::vector<std::string>{
                                     "'' is not a valid floating point value",
                                     "Operand is out of range. Must be within the range -32000.00 - 32000.00."}));
        QVERIFY(!changed);
        QCOMPARE(Dig().result(), int(mrCancel));
        QCOMPARE(object.Operand3, (TOperand{TOperand::okConstant, 256}));
    }

    void digIntervalOutside()
    {
        auto& object = AddObject<TDigObject>(oltBlocking);
        EditDig(
            object,
            [this] {
                // Switching to interval mode picks Pressure with limits 0.00 to 100.00. The limits
                // 10 and 20 are stored as 2560 and 5120 (× 256). Outside sets both operators to 4
                // and turns the second label to ">".
                Dig().rbInterval()->click();
                QCOMPARE(Dig().cbInterval()->SelectedChannel(), pressure_);
                QCOMPARE(Dig().edLow()->text(), QStringLiteral("0.00"));
                QCOMPARE(Dig().edHigh()->text(), QStringLiteral("100.00"));
                QCOMPARE(Dig().lblOp1()->text(), QStringLiteral("<"));
                Dig().edLow()->setText(QStringLiteral("10"));
                Dig().edHigh()->setText(QStringLiteral("20"));
                Dig().rbOutside()->click();
                QCOMPARE(Dig().lblOp2()->text(), QStringLiteral(">"));
                Dig().btnOk()->click();
            },
            oltBlocking);
        QCOMPARE(object.Operator1, uint8_t(4));
        QCOMPARE(object.Operator2, uint8_t(4));
        QCOMPARE(object.Operand1, (TOperand{TOperand::okConstant, 2560}));
        QCOMPARE(object.Operand2, (TOperand{TOperand::okChannel, pressure_}));
        QCOMPARE(object.Operand3, (TOperand{TOperand::okConstant, 5120}));
    }

    void digIntervalLimitChannelWithWrongUnit()
    {
        auto& object = AddObject<TDigObject>(oltActivating);
        EditDig(object, [this] {
            Dig().rbInterval()->click();
            Dig().chbHigh()->click();
            // A high limit taken from Speed (rpm) against Pressure (bar) only warns. OK still
            // closes with mrOk and stores the channel; without Outside, Operator1 is 3 rather than
            // 4.
            Choose(Dig().cbHigh(), speed_);
            Dig().btnOk()->click();
        });
        QCOMPARE(user_->Texts(), std::vector<std::string>{"\"Speed [rpm]\" has wrong unit. It should be [bar]."});
        QCOMPARE(Dig().result(), int(mrOk));
        QCOMPARE(object.Operand3, (TOperand{TOperand::okChannel, speed_}));
        QCOMPARE(object.Operator1, uint8_t(3));
    }

    void digDeleteTakesTheObjectOut()
    {
        auto& object = AddObject<TDigObject>(oltLocking);
        // The scripted Yes answers the confirmation. Delete then closes with mrCancel but reports
        // a change, empties the list and clears Saved.
        user_->answers = {mrYes};
        const bool changed = EditDig(object, [this] { Dig().btnDelete()->click(); }, oltLocking);
        QVERIFY(changed);
        QCOMPARE(Dig().result(), int(mrCancel));
        QVERIFY(Buffer().List(0, oltLocking).Objects.empty());
        QCOMPARE(user_->Texts(), std::vector<std::string>{
                                     "The object will be removed. This cannot be undone. Do you want to continue?"});
        QVERIFY(!appl_->Saved);
        // Still alive: the caller takes it over.
        const std::unique_ptr<TBaseObject> removed = Dig().TakeRemovedObject();
        QCOMPARE(removed.get(), static_cast<TBaseObject*>(&object));
    }

    void digDeleteAnsweredNo()
    {
        auto& object = AddObject<TDigObject>(oltLocking);
        // After No the object stays in the list, there is nothing to take, and Saved stays true.
        user_->answers = {mrNo};
        EditDig(object, [this] {
            Dig().btnDelete()->click();
            Dig().btnCancel()->click();
        }, oltLocking);
        QCOMPARE(Buffer().List(0, oltLocking).Objects.size(), size_t(1));
        QVERIFY(!Dig().TakeRemovedObject());
        QVERIFY(appl_->Saved);
    }

    void anaCaptionsByListType()
    {
        const std::pair<uint8_t, const char*> captions[] = {{oltControllingPos, "Controlling object +"},
                                                            {oltLimitingPos, "Limiting object +"},
                                                            {oltControllingNeg, "Controlling object -"},
                                                            {oltLimitingNeg, "Limiting object -"}};
        for (const auto& [listType, caption] : captions) {
            auto& object = AddObject<TAnaObject>(listType);
            object.InputChannel = pressure_;
            QString shown, returnText;
            std::string curve;
            EditAna(
                object,
                [&] {
                    shown = Ana().windowTitle();
                    // Clicking Return shows how the button text and curve name differ: the
                    // limiting lists use "to 100" and LRT100EN, the controlling ones "to zero" and
                    // LRTZEN. In each case a curve image is set.
                    Ana().rbReturn()->click();
                    returnText = Ana().rbReturn()->text();
                    curve = Ana().CurveName();
                    Ana().btnCancel()->click();
                },
                listType);
            QCOMPARE(shown, QString::fromLatin1(caption));
            const bool limiting = listType == oltLimitingPos || listType == oltLimitingNeg;
            QCOMPARE(returnText, limiting ? QStringLiteral("&Return to 100") : QStringLiteral("&Return to zero"));
            QCOMPARE(curve, std::string(limiting ? "LRT100EN" : "LRTZEN"));
            QVERIFY(!Ana().imCurve()->pixmap().isNull());
        }
    }

    void anaInputTurnedDigital()
    {
        auto& object = AddObject<TAnaObject>(oltControllingPos);
        object.InputChannel = pressure_;
        // 256 and 2560 are 1.00 and 10.00 in Pressure's scale. After the input turns to the
        // digital Key, they become its false and true texts, read-only, and are stored as the
        // constants 0 and 1.
        object.In1 = {TValueRec::vkConstant, 256};
        object.In2 = {TValueRec::vkConstant, 2560};
        const TChannel* key = appl_->FindChannel(key_);
        const bool changed = EditAna(object, [&] {
            QCOMPARE(Ana().lblInLoUnit()->text(), QStringLiteral("bar"));
            QCOMPARE(Ana().CurveName(), std::string("LFREEZEEN"));
            Choose(Ana().cbChannel(), key_);
            QCOMPARE(Ana().edIn1()->text(), QString::fromStdString(key->GetFalseText()));
            QCOMPARE(Ana().edIn2()->text(), QString::fromStdString(key->GetTrueText()));
            QVERIFY(Ana().edIn1()->isReadOnly());
            QVERIFY(!Ana().chbIn1()->isEnabled());
            QVERIFY(!Ana().rbFreeze()->isEnabled());
            QCOMPARE(Ana().CurveName(), std::string("LDIGEN"));
            Ana().btnOk()->click();
        });
        QVERIFY(changed);
        QCOMPARE(object.InputChannel, key_);
        QCOMPARE(object.In1, (TValueRec{TValueRec::vkConstant, 0}));
        QCOMPARE(object.In2, (TValueRec{TValueRec::vkConstant, 1}));
        QVERIFY(!appl_->Saved);
    }

    void anaLimits()
    {
        auto& object = AddObject<TAnaObject>(oltControllingPos);
        object.InputChannel = pressure_;
        bool stayedOpen = false;
        const bool changed = EditAna(object, [&] {
            // 32000.01 is refused. -32000 is then stored as -32000 × 256 = -8192000, and 100.00 as
            // 25600.
            Ana().edIn1()->setText(QStringLiteral("32000.01"));
            Ana().btnOk()->click();
            stayedOpen = Ana().isVisible();
            Ana().edIn1()->setText(QStringLiteral("-32000"));
            Ana().edOut1()->setText(QStringLiteral("100.00"));
            Ana().btnOk()->click();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(user_->Texts(),
                 std::vector<std::string>{"In 1 is out of range. Must be within the range -32000.00 - 32000.00."});
        QVERIFY(changed);
        QCOMPARE(object.In1, (TValueRec{TValueRec::vkConstant, -32000 * 256}));
        QCOMPARE(object.Out1, (TValueRec{TValueRec::vkConstant, 25600}));
    }

    void anaFailedThenCorrectedOkWritesEarlierFields()
    {
        auto& object = AddObject<TAnaObject>(oltControllingPos);
        object.InputChannel = pressure_;
        const TValueRec out2 = object.Out2;
        const bool changed = EditAna(object, [this] {
            // The first OK fails on Out 2 = 200, outside 0 to 100. After Out 2 is set back, the
            // second OK writes In 1 = 10 as 2560, and Out 2 still equals the value saved before
            // editing.
            Ana().edIn1()->setText(QStringLiteral("10"));
            Ana().edOut2()->setText(QStringLiteral("200"));
            Ana().btnOk()->click();
            // Back to what the object holds: only In 1 differs now.
            Ana().edOut2()->setText(QStringLiteral("100"));
            Ana().btnOk()->click();
        });
        QCOMPARE(user_->Texts(),
                 std::vector<std::string>{"Out 2 is out of range. Must be within the range 0.00 - 100.00."});
        QVERIFY(changed);
        QCOMPARE(object.In1, (TValueRec{TValueRec::vkConstant, 2560}));
        QCOMPARE(object.Out2, out2);
    }

    void anaUnchangedOkReturnsFalse()
    {
        auto& object = AddObject<TAnaObject>(oltLimitingPos);
        object.InputChannel = pressure_;
        // Out 1 comes from the channel Gain, so its checkbox is shown checked with Gain selected.
        // OK still warns about the unit but reports no change and leaves every field as before.
        object.Out1 = {TValueRec::vkChannel, gain_};
        const TAnaObjectFields before = AnaObjectFieldsOf(object);
        const bool changed = EditAna(
            object,
            [this] {
                QVERIFY(Ana().chbOut1()->isChecked());
                QCOMPARE(Ana().cbOut1()->SelectedChannel(), gain_);
                Ana().btnOk()->click();
            },
            oltLimitingPos);
        QVERIFY(!changed);
        QCOMPARE(Ana().result(), int(mrOk));
        QCOMPARE(AnaObjectFieldsOf(object), before);
        QVERIFY(appl_->Saved);
        // Out 1 is a channel with an empty unit against the edited channel's "%".
        QCOMPARE(user_->Texts(), std::vector<std::string>{"\"Gain\" has wrong unit. It should be [%]."});
    }

    // Constants with more decimals than the edits show (234.375 as "234.38",
    // 99.996 as "100.00"): OK without an edit keeps them and is no change.
    void anaHiddenDecimalsUneditedAreNoChange()
    {
        auto& object = AddObject<TAnaObject>(oltControllingPos);
        object.InputChannel = pressure_;
        // 60000 / 256 = 234.375 and 25599 / 256 ≈ 99.996. Parsing "234.38" again would give
        // 60001.28, so the unchanged fields show the shown texts were not written back.
        object.In1 = {TValueRec::vkConstant, 60000};
        object.Out2 = {TValueRec::vkConstant, 25599};
        const TAnaObjectFields before = AnaObjectFieldsOf(object);
        QString in1, out2;
        const bool changed = EditAna(object, [&] {
            in1 = Ana().edIn1()->text();
            out2 = Ana().edOut2()->text();
            Ana().btnOk()->click();
        });
        QCOMPARE(in1, QStringLiteral("234.38"));
        QCOMPARE(out2, QStringLiteral("100.00"));
        QVERIFY(user_->Texts().empty());
        QVERIFY(!changed);
        QCOMPARE(AnaObjectFieldsOf(object), before);
        QVERIFY(appl_->Saved);
    }

    void digHiddenDecimalsUneditedAreNoChange()
    {
        auto& comparison = AddObject<TDigObject>(oltActivating);
        comparison.Operand2 = {TOperand::okChannel, pressure_};
        comparison.Operator2 = coLess;
        // The interval's low limit 1 is 1 / 256 ≈ 0.004, shown as "0.00". OK keeps the raw 1 and
        // 60000, and neither object reports a change.
        comparison.Operand3 = {TOperand::okConstant, 60000};
        const bool comparisonChanged = EditDig(comparison, [this] { Dig().btnOk()->click(); });
        auto& interval = AddObject<TDigObject>(oltActivating);
        interval.Operator1 = 3;
        interval.Operand1 = {TOperand::okConstant, 1};
        interval.Operator2 = 3;
        interval.Operand2 = {TOperand::okChannel, pressure_};
        interval.Operand3 = {TOperand::okConstant, 60000};
        QString low;
        const bool intervalChanged = EditDig(interval, [&] {
            low = Dig().edLow()->text();
            Dig().btnOk()->click();
        });
        QVERIFY(user_->Texts().empty());
        QVERIFY(!comparisonChanged);
        QCOMPARE(comparison.Operand3, (TOperand{TOperand::okConstant, 60000}));
        QCOMPARE(low, QStringLiteral("0.00"));
        QVERIFY(!intervalChanged);
        QCOMPARE(interval.Operand1, (TOperand{TOperand::okConstant, 1}));
        QCOMPARE(interval.Operand3, (TOperand{TOperand::okConstant, 60000}));
        QVERIFY(appl_->Saved);
    }

    void anaValueChannelWithEmptyUnitWarns()
    {
        auto& object = AddObject<TAnaObject>(oltControllingPos);
        object.InputChannel = pressure_;
        const bool changed = EditAna(object, [this] {
            // Checking In 1 swaps its edit for a channel picker, which offers only value channels.
            Ana().chbIn1()->click();
            QVERIFY(Ana().cbIn1()->isVisibleTo(&Ana()));
            // Digital channels are no values.
            QCOMPARE(PickerIndexOf(Ana().cbIn1()->Items(), key_), -1);
            // Gain's empty unit against Pressure's bar only warns. The channel is still stored as
            // In 1.
            Choose(Ana().cbIn1(), gain_);
            Ana().btnOk()->click();
        });
        QCOMPARE(user_->Texts(), std::vector<std::string>{"\"Gain\" has wrong unit. It should be [bar]."});
        QVERIFY(changed);
        QCOMPARE(object.In1, (TValueRec{TValueRec::vkChannel, gain_}));
    }

    void anaEmptyApplicationLeavesOnlyCancel()
    {
        TApplInfo empty;
        // Points the current application at one with no channels while the edit buffer still comes
        // from appl_.
        SetCurrentApplInfo(&empty);
        auto& object = AddObject<TAnaObject>(oltControllingPos);
        bool okEnabled = true;
        const bool changed = EditAna(object, [&] {
            okEnabled = Ana().btnOk()->isEnabled();
            Ana().btnCancel()->click();
        });
        // Restored before any QCOMPARE because a failing comparison returns at once and would
        // leave the current pointer aimed at the local application as it is destroyed.
        SetCurrentApplInfo(appl_.get());
        QCOMPARE(user_->Texts(), std::vector<std::string>{"No channels available."});
        QVERIFY(!okEnabled);
        QVERIFY(!changed);
        QCOMPARE(Ana().result(), int(mrCancel));
    }

    void anaDelete()
    {
        auto& object = AddObject<TAnaObject>(oltControllingNeg);
        object.InputChannel = pressure_;
        // Like the digital delete: Yes empties the list, the result is mrCancel, and the removed
        // object is still there to take.
        user_->answers = {mrYes};
        const bool changed = EditAna(object, [this] { Ana().btnDelete()->click(); }, oltControllingNeg);
        QVERIFY(changed);
        QCOMPARE(Ana().result(), int(mrCancel));
        QVERIFY(Buffer().List(0, oltControllingNeg).Objects.empty());
        QVERIFY(Ana().TakeRemovedObject());
    }
};

// Runs every private slot as a test, with init before and cleanup after each one.
QTEST_MAIN(ObjectDlgTest)
#include "ObjectDlgTest.moc"
