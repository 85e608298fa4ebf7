// The channel picker (bold kind headings, popup menu with a submenu per kind,
// headings skipped in the direction the user went) and the value-or-channel
// switch built on it.

#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "editors/EditorMessages.h"
#include "editors/ValueOrChannelSwitch.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include "ScriptedUserInteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace vexa;

namespace {

// Builds a channel of the given kind on an mtHVQ module, hands ownership to the application and
// returns the id the application gives it. The tests expect the picker to show Name1 both as item
// text and as tooltip.
TChannelId AddChannel(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtHVQ;
    channel->Number = number;
    channel->Name1 = name;
    return appl.AddChannel(std::move(channel))->GetId();
}

// The tests read a picker row's heading flag from this role. It is true for kind headings and
// false for channel rows.
constexpr int HeadingRole = Qt::UserRole + 1;

} // namespace

class ChannelPickerTest : public QObject {
    Q_OBJECT

private:
    // Shared by every test slot. It is filled once in initTestCase and never changed afterwards.
    TApplInfo appl_;
    // Ids of the four channels added in initTestCase, kept so the slots can compare against them.
    TChannelId key_ = 0, door_ = 0, lamp_ = 0, gain_ = 0;

private slots:
    void initTestCase()
    {
        appl_.AddModule(MakeModuleId(mtHVQ, 0));
        // Two DIN channels, one DOUT and one MAC give the digital fill two kind groups and leave
        // Gain as the only channel outside them.
        key_ = AddChannel(appl_, ctDIN, 0, "Key");
        door_ = AddChannel(appl_, ctDIN, 1, "Door");
        lamp_ = AddChannel(appl_, ctDOUT, 0, "Lamp");
        gain_ = AddChannel(appl_, ctMAC, 0, "Gain");
    }

    void fillListsExtrasHeadingsAndChannels()
    {
        TChannelPicker picker;
        picker.Fill(appl_, DigitalKinds, {"True"});
        // 6 = "True" + DIN heading + Key + Door + DOUT heading + Lamp. Gain is missing, so
        // DigitalKinds must leave MAC out.
        QCOMPARE(picker.count(), 6);
        QCOMPARE(picker.itemText(0), QString("True"));
        QCOMPARE(picker.itemText(1), QString(ChannelKindNames[ctDIN]));
        QVERIFY(picker.itemData(1, HeadingRole).toBool());
        QVERIFY(!picker.itemData(2, HeadingRole).toBool());
        // Filling selects nothing, not even the first extra.
        QCOMPARE(picker.currentIndex(), -1);
        // The popup: the fixed entry, then one submenu per kind.
        const QList<QAction*> top = picker.PopupMenu()->actions();
        // 3 = the "True" action plus one submenu each for DIN and DOUT. Headings turn into
        // submenus, not into actions of their own.
        QCOMPARE(top.size(), 3);
        QCOMPARE(top[0]->text(), QString("True"));
        QVERIFY(top[1]->menu());
        QCOMPARE(top[1]->menu()->actions().size(), 2);
        QCOMPARE(top[2]->menu()->actions().at(0)->text(), QString("Lamp"));
    }

    void popupClickSelectsAndFiresTheChange()
    {
        TChannelPicker picker;
        picker.Fill(appl_, DigitalKinds, {"True"});
        QSignalSpy changes(&picker, &TChannelPicker::OnChange);
        // top[2] is the DOUT submenu and its first action is Lamp. Triggering it stands in for a
        // user click.
        picker.PopupMenu()->actions().at(2)->menu()->actions().at(0)->trigger();
        QCOMPARE(picker.SelectedChannel(), lamp_);
        QCOMPARE(picker.toolTip(), QString("Lamp"));
        QCOMPARE(changes.count(), 1);
        // The extra at popup index 0 maps to combo index 0, which carries no channel.
        picker.PopupMenu()->actions().at(0)->trigger();
        QCOMPARE(picker.currentIndex(), 0);
        QCOMPARE(picker.SelectedChannel(), NoChannelId);
        QCOMPARE(changes.count(), 2);
    }

    void keysSkipHeadingsInTheirDirection()
    {
        TChannelPicker picker;
        picker.Fill(appl_, DigitalKinds, {"True"});
        picker.show();
        picker.setFocus();
        QSignalSpy changes(&picker, &TChannelPicker::OnChange);
        // The spy is already listening here, yet the final count of 4 matches the four key
        // presses. So SelectIndex itself fires no change.
        picker.SelectIndex(0);
        QTest::keyClick(&picker, Qt::Key_Down);
        // Down from 0 lands on the DIN heading at 1 and moves on forward to 2.
        QCOMPARE(picker.currentIndex(), 2);  // over the DIN heading onto "Key"
        QTest::keyClick(&picker, Qt::Key_Down);
        // The first Down goes from 2 to 3. The second hits the heading at 4 and moves on to 5.
        QTest::keyClick(&picker, Qt::Key_Down);
        QCOMPARE(picker.currentIndex(), 5);  // over the DOUT heading onto "Lamp"
        // Up from 5 hits the heading at 4 and is carried backward to 3 rather than forward again.
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(picker.currentIndex(), 3);  // back over it onto "Door"
        QCOMPARE(picker.toolTip(), QString("Door"));
        QCOMPARE(changes.count(), 4);
        // A heading at the top leads to item 1.
        TChannelPicker plain;
        // With no extras, index 0 is the DIN heading.
        plain.Fill(appl_, DigitalKinds);
        // Calling UserChanged directly is the same as the user landing on index 0. There is
        // nothing above the heading, so the picker goes to 1 (Key).
        plain.UserChanged(0);
        QCOMPARE(plain.currentIndex(), 1);
    }

    void loaderSelectionFiresNothing()
    {
        TChannelPicker picker;
        // AllKinds includes MAC and VIN, with "None" as the one extra at index 0.
        picker.Fill(appl_, AllKinds, {"None"});
        QSignalSpy changes(&picker, &TChannelPicker::OnChange);
        picker.SelectChannel(door_);
        QCOMPARE(picker.SelectedChannel(), door_);
        QCOMPARE(picker.toolTip(), QString("Door"));
        // No channel carries this id (VIN number 9), and the test expects the picker to land on
        // index 0, the "None" extra.
        picker.SelectChannel(MakeChannelId(ctVIN, mtHVQ, 0, 9), 0);
        QCOMPARE(picker.currentIndex(), 0);
        // Neither load fires OnChange, since only user changes are reported.
        QCOMPARE(changes.count(), 0);
    }

    void switchShowsConstantOrChannel()
    {
        TValueOrChannelSwitch box;
        box.show();
        // A channel record pointing at Gain, which exists in appl_.
        TValueRec record{TValueRec::vkChannel, gain_};
        box.Load(appl_, record);
        // The box is enabled because the application has channels, and checked because the record
        // holds a channel. The edit is hidden while the picker shows the channel.
        QVERIFY(box.CheckBox()->isEnabled());
        QVERIFY(box.CheckBox()->isChecked());
        QVERIFY(box.Edit()->isHidden());
        QCOMPARE(box.Picker()->SelectedChannel(), gain_);
        // Loading a constant flips back: the picker is hidden and the edit shows the value in
        // decimal.
        record = {TValueRec::vkConstant, 42};
        box.Load(appl_, record);
        QVERIFY(box.Picker()->isHidden());
        QCOMPARE(box.Edit()->text(), QString("42"));
    }

    void switchClicksSelectTheFirstChannelAndBackToZero()
    {
        TValueOrChannelSwitch box;
        box.show();
        TValueRec record{TValueRec::vkConstant, 5};
        box.Load(appl_, record);
        QSignalSpy changes(&box, &TValueOrChannelSwitch::OnChange);
        // Checking the box hides the edit and selects the picker's first channel, which the test
        // expects to be Gain.
        QTest::mouseClick(box.CheckBox(), Qt::LeftButton);
        QVERIFY(box.Edit()->isHidden());
        QCOMPARE(box.Picker()->SelectedChannel(), gain_);
        // Unchecking returns to a constant of 0, not to the earlier 5.
        QTest::mouseClick(box.CheckBox(), Qt::LeftButton);
        QVERIFY(!box.Edit()->isHidden());
        QCOMPARE(box.Edit()->text(), QString("0"));
        // One OnChange per click.
        QCOMPARE(changes.count(), 2);
    }

    void vanishedParameterChannelBecomesConstantZero()
    {
        // This application has no channels, so gain_ cannot be found in it.
        TApplInfo empty;
        TValueOrChannelSwitch box;
        QSignalSpy changes(&box, &TValueOrChannelSwitch::OnChange);
        TValueRec record{TValueRec::vkChannel, gain_};
        // Load writes back into the record it is given. The lost channel becomes constant 0, the
        // checkbox is disabled since there is nothing to pick, and one change is fired.
        box.Load(empty, record);
        QCOMPARE(record, (TValueRec{TValueRec::vkConstant, 0}));
        QVERIFY(!box.CheckBox()->isEnabled());
        QCOMPARE(box.Edit()->text(), QString("0"));
        QCOMPARE(changes.count(), 1);
    }

    void switchCollects()
    {
        // Records message boxes instead of showing them, so Texts() can be compared.
        ScriptedUserInteraction user;
        TValueOrChannelSwitch box;
        box.show();
        TValueRec record{TValueRec::vkConstant, 5};
        box.Load(appl_, record);
        bool changed = false;
        box.Edit()->setText(QStringLiteral("-20"));
        // The range is -100..100 and the field name is "Gain". -20 differs from the loaded 5, so
        // Collect sets changed.
        QVERIFY(box.Collect(record, changed, -100, 100, QStringLiteral("Gain")));
        QCOMPARE(record, (TValueRec{TValueRec::vkConstant, -20}));
        QVERIFY(changed);
        // Checked with nothing chosen: a channel is required.
        box.CheckBox()->setChecked(true);
        // Index -1 clears the picker's selection while the box stays checked.
        box.Picker()->SelectIndex(-1);
        QVERIFY(!box.Collect(record, changed, -100, 100, QStringLiteral("Gain")));
        QCOMPARE(user.Texts(), std::vector<std::string>{"Channel does not exist."});
        box.Picker()->SelectChannel(gain_);
        // Once a channel is chosen, the same call succeeds and stores the channel.
        QVERIFY(box.Collect(record, changed, -100, 100, QStringLiteral("Gain")));
        QCOMPARE(record, (TValueRec{TValueRec::vkChannel, gain_}));
    }

    void twoFieldsThatMustDifferNameBothAndFocusTheSecond()
    {
        ScriptedUserInteraction user;
        QWidget form;
        // An earlier field in the form. It would take default focus, so focus ending on second
        // shows that CheckNotSame moved it there.
        auto* first = new QLineEdit(&form);
        auto* second = new QLineEdit(&form);
        form.show();
        // false means the two values differ, so no box is shown and true is returned.
        QVERIFY(CheckNotSame(false, QStringLiteral("Scaled min"), QStringLiteral("Scaled max"), second));
        QVERIFY(user.boxes.empty());
        // true means the values are equal. The call refuses with one error box naming both fields
        // and focuses the widget passed in.
        QVERIFY(!CheckNotSame(true, QStringLiteral("Scaled min"), QStringLiteral("Scaled max"), second));
        QCOMPARE(user.Texts(), std::vector<std::string>{"\"Scaled min\" and \"Scaled max\" cannot be same."});
        QCOMPARE(user.boxes[0].Kind, mkError);
        QCOMPARE(form.focusWidget(), static_cast<QWidget*>(second));
        Q_UNUSED(first);
    }
};

// Creates the application object the widgets need and runs each private slot in turn.
QTEST_MAIN(ChannelPickerTest)
#include "ChannelPickerTest.moc"
