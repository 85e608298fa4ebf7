// The channel editor's Function page with object lists: the popup commands
// with the object editors, the clipboards across channels, drag and drop,
// the SSC and MSC tabs, the live object values, the properties of the kinds
// of the common page that have object lists, and their way through the file.

#include "EditorTestHost.h"
#include "ModalDialogDriver.h"
#include "MessageBoxDriver.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelPicker.h"
#include "editors/CommonPropPage.h"
#include "editors/FunctionPages.h"
#include "editors/ObjectListBox.h"
#include "editors/ObjectListRules.h"
#include "editors/objects/AnaObjectDlg.h"
#include "editors/objects/DigObjectDlg.h"
#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DigObject.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/StatusTexts.h"

#include "ChannelSamples.h"
#include "ScriptedUserInteraction.h"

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
#include <QTemporaryDir>
#include <QTimer>
#include <QLayout>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;

using vexa::testing::WhileModal;

namespace {

// The single HVQ module, index 0, that the sample applications are built on; Sample looks channels
// up under the same type and index.
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);

// Every kind of the page with sample objects in every state, channel 3;
// a second SSC (channel 4) and a second ALRM (channel 5).
void FillKinds(TApplInfo& appl)
{
    appl.AddModule(HvqId);
    // Builds one sample channel of the given kind and number, adjusts the kinds named below so the
    // editor keeps their values as they are, and gives ownership to appl.
    auto add = [&appl](uint8_t kind, uint8_t number) {
        auto channel = std::make_unique<TChannel>(kind);
        FillSampleChannel(*channel, kind, number);
        // References to channels the application has (the editor drops others).
        if (kind == ctMSC)
            channel->ChannelRef1 = MakeChannelId(ctDIN, mtHVQ, 0, 3);
        // DIN 3 exists in the finished application because ctDIN is in the loop's list of kinds.
        if (kind == ctELOG)
            channel->ChannelRef2 = MakeChannelId(ctDIN, mtHVQ, 0, 3);
        // Values its Properties page accepts as they are.
        if (kind == ctEGAS) {
            channel->RegI.Value = 33;
            channel->ScaledMin = 5000;
        }
        // The output page gets references to the MSC, SSC and MAC of number 3, which the same loop
        // creates.
        if (kind == ctCOUT)
            FitSampleToOutputPage(*channel, MakeChannelId(ctMSC, mtHVQ, 0, 3), MakeChannelId(ctSSC, mtHVQ, 0, 3),
                                  MakeChannelId(ctMAC, mtHVQ, 0, 3));
        appl.AddChannel(std::move(channel));
    };
    for (uint8_t kind : {ctDIN, ctVIN, ctIDC, ctECNT, ctALRM, ctTMR, ctHCNT, ctSSC, ctMSC, ctELOG, ctMAC, ctMDC, ctDOUT, ctCOUT, ctEGAS})
        add(kind, 3);
    // A second SSC, which the clipboard and state-keeping tests switch to.
    add(ctSSC, 4);
    add(ctALRM, 5);
    // Marked saved, so a test can see an accepted edit clear the flag and a cancelled one leave it
    // set.
    appl.Saved = true;
}

// The default number 3 reaches the sample that every kind got in FillKinds; 4 and 5 reach the
// second SSC and the second ALRM.
TChannel* Sample(TApplInfo& appl, uint8_t kind, uint8_t number = 3)
{
    return appl.FindChannel(MakeChannelId(kind, mtHVQ, 0, number));
}

// Keeps object addresses, not contents, so a before and after comparison shows that the same
// objects remain in the same order, not merely equal copies.
std::vector<const TBaseObject*> Identities(const TObjectListEntry& list)
{
    std::vector<const TBaseObject*> objects;
    for (const auto& object : list.Objects)
        objects.push_back(object.get());
    return objects;
}

// Matches the caption exactly, ampersand included; returns nullptr when no action matches, which
// RunCommand reports with the caption.
QAction* Command(QMenu* menu, const char* caption)
{
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String(caption))
            return action;
    return nullptr;
}

} // namespace

// init gives each test function a fresh application, host, dialog and scripted user; dir_ lives as
// long as the test object and holds the round trip's file.
class FunctionPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TestEditorHost> host_;
    std::unique_ptr<TChannelDlg> dlg_;
    // Scripted answers to message boxes: tests fill answers in the order the boxes come and read
    // the texts that were shown afterwards.
    std::unique_ptr<ScriptedUserInteraction> user_;
    QTemporaryDir dir_;

    // Edits land here first; ApplyChanges carries them to the channel, as
    // cutInOneChannelPasteIntoAnother checks before and after.
    TChannel& Buffer() { return dlg_->EditBuffer(); }
    TDOUTFuncPage& Dout() { return *dlg_->DOUTFuncPage(); }
    TSSCFuncPage& Ssc() { return *dlg_->SSCFuncPage(); }

    // The host's current channel is set before ShowChannel, the dialog is shown only once, and the
    // Function sheet is selected so the object lists are visible.
    void Show(TChannel* channel)
    {
        host_->currentChannel = channel;
        if (!dlg_->isVisible())
            dlg_->show();
        QVERIFY(dlg_->ShowChannel(channel, true));
        dlg_->PageControl()->setCurrentWidget(dlg_->tsFunc());
    }

    // Selects a row of the box and runs a popup command on it.
    void RunCommand(TObjectListBox* box, int row, const char* caption)
    {
        // Focus moves to the box as a right press would move it (see aRightPressFocusesTheList).
        box->setFocus();
        // A negative row leaves the selection as it is, for commands such as Add and Paste that
        // need no selected object.
        if (row >= 0)
            box->setCurrentRow(row);
        // PreparePopup returns the box's menu with its commands enabled for the list's current
        // state.
        QMenu* menu = dlg_->PreparePopup(box);
        QVERIFY(menu);
        QAction* action = Command(menu, caption);
        QVERIFY2(action, caption);
        // Every caller needs the command to be reachable by the user, so a disabled one fails
        // here, before the trigger.
        QVERIFY2(action->isEnabled(), caption);
        action->trigger();
    }

private slots:
    // Runs before every test function, so edits, clipboards and the Saved flag do not carry over;
    // the host exists before the dialog, which takes it by reference.
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        FillKinds(*appl_);
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
        user_ = std::make_unique<ScriptedUserInteraction>();
    }
    // The dialog goes first, while the application and host it refers to still exist; the current
    // application is cleared before it is destroyed.
    void cleanup()
    {
        dlg_.reset();
        user_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
        host_.reset();
    }

    // One row per kind that shows object lists on the DOUTFunc or SSCFunc page, with the captions
    // of its three lists; counters, timers and hour counters name the third list after resetting.
    void kindsOpenTheirPage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("block");
        QTest::newRow("IDC") << int(ctIDC) << "DOUTFunc" << "Activating objects" << "Locking objects"
                             << "Blocking objects";
        QTest::newRow("ECNT") << int(ctECNT) << "DOUTFunc" << "Increasing objects" << "Decreasing objects"
                              << "Resetting objects";
        QTest::newRow("ALRM") << int(ctALRM) << "DOUTFunc" << "Activating objects" << "Locking objects"
                              << "Blocking objects";
        QTest::newRow("TMR") << int(ctTMR) << "DOUTFunc" << "Activating objects" << "Locking objects"
                             << "Resetting objects";
        QTest::newRow("HCNT") << int(ctHCNT) << "DOUTFunc" << "Activating objects" << "Locking objects"
                              << "Resetting objects";
        QTest::newRow("ELOG") << int(ctELOG) << "DOUTFunc" << "Activating objects" << "Locking objects"
                              << "Blocking objects";
        QTest::newRow("SSC") << int(ctSSC) << "SSCFunc" << "Activating objects" << "Locking objects"
                             << "Blocking objects";
        QTest::newRow("MSC") << int(ctMSC) << "SSCFunc" << "Activating objects" << "Locking objects"
                             << "Blocking objects";
    }
    void kindsOpenTheirPage()
    {
        QFETCH(int, kind);
        QFETCH(QString, page);
        QFETCH(QString, active);
        QFETCH(QString, lock);
        QFETCH(QString, block);
        TChannel* channel = Sample(*appl_, uint8_t(kind));
        Show(channel);
        QVERIFY(dlg_->PageControl()->isTabVisible(dlg_->PageControl()->indexOf(dlg_->tsFunc())));
        QCOMPARE(QString::fromStdString(dlg_->FunctionPageName()), page);
        // SSC and MSC share the SSC page, every other kind here uses the DOUT page, so the three
        // groups are taken from the page that is up.
        const bool ssc = page == QLatin1String("SSCFunc");
        const TObjectListGroup& a = ssc ? Ssc().Active : Dout().Active;
        const TObjectListGroup& l = ssc ? Ssc().Lock : Dout().Lock;
        const TObjectListGroup& b = ssc ? Ssc().Block : Dout().Block;
        QCOMPARE(a.label->text(), active);
        QCOMPARE(l.label->text(), lock);
        QCOMPARE(b.label->text(), block);
        // State 0's lists: two activating objects, one each in the others, with their combine choice.
        QCOMPARE(a.list->count(), 2);
        // The first item's text is the object's description against the current application.
        QCOMPARE(b.list->count(), 1);
        QCOMPARE(a.list->item(0)->text(),
                 QString::fromStdString(channel->List(0, oltActivating).Objects[0]->GetDescription(appl_.get())));
        // rb1 is the "or" choice and is checked exactly when the list's Combine is 1.
        QCOMPARE(a.rb1->isChecked(), channel->List(0, oltActivating).Combine == 1);
        QCOMPARE(b.rb1->isChecked(), channel->List(0, oltBlocking).Combine == 1);
        QCOMPARE(a.rb0->text(), QString("and"));
        QCOMPARE(a.rb1->text(), QString("or"));
        // The state controls belong to the digital outputs only.
        QVERIFY(Dout().State.cbMultiFunc->isHidden());
        // Loading a channel is not an edit, so Apply stays off.
        QVERIFY(!dlg_->btnApply()->isEnabled());
    }

    // The current outputs load their page elsewhere; its lists are tried here.
    void outputListsAndTheirNewObjects()
    {
        // COUT's page is loaded here by hand after Show; its groups have "+" and "-" lists,
        // control lists combine by MaxOf, limiting lists by MinOf and locking lists by or.
        TChannel* output = Sample(*appl_, ctCOUT);
        Show(output);
        dlg_->LoadObjectListPage(dlg_->COUTFuncPage());
        TCOUTFuncPage& page = *dlg_->COUTFuncPage();
        QCOMPARE(QString::fromStdString(dlg_->FunctionPageName()), QString("COUTFunc"));
        QCOMPARE(page.CtrlP.label->text(), QString("Controlling objects +"));
        QCOMPARE(page.LimitM.label->text(), QString("Limiting objects -"));
        QCOMPARE(page.CtrlP.rb0->text(), QString("x"));
        QCOMPARE(page.CtrlP.rb1->text(), QString("MaxOf"));
        QCOMPARE(page.LimitP.rb1->text(), QString("MinOf"));
        QCOMPARE(page.LockP.rb1->text(), QString("or"));
        QVERIFY(!page.CtrlM.list->isHidden());
        QVERIFY(!page.LockingListUp());
        QCOMPARE(page.CtrlM.list->count(), 1);
        // Nine rows fill a list.
        const int rowHeight = std::max(page.CtrlP.list->height(), page.CtrlP.list->minimumHeight()) / 9;
        // The row height is a ninth of the list's height, or of its minimum height when the list
        // is smaller; a 180-pixel list has 20-pixel rows, and DOUT's lists share the same height.
        QCOMPARE(page.LimitM.list->RowHeight(), rowHeight);
        QCOMPARE(Dout().Lock.list->RowHeight(), rowHeight);
        // COUT's lists get the analog object menu.
        QCOMPARE(dlg_->PreparePopup(page.CtrlP.list), dlg_->pmAnaObjs());

        // An analog object whose input exists shows the picture of its mode.
        auto& objects = Buffer().List(0, oltLimitingPos).Objects;
        // Only the first limiting object gets an existing input and is unfrozen; the picture is
        // kept under Qt::UserRole + 1 of the item, and CtrlP's first object, left as it was, has
        // none.
        static_cast<TAnaObject&>(*objects[0]).InputChannel = Sample(*appl_, ctVIN)->GetId();
        static_cast<TAnaObject&>(*objects[0]).Freeze = false;
        dlg_->RefreshFunctionPage();
        QVERIFY(!page.LimitP.list->item(0)->data(Qt::UserRole + 1).value<QPixmap>().isNull());
        QVERIFY(page.CtrlP.list->item(0)->data(Qt::UserRole + 1).value<QPixmap>().isNull());

        // A new object of a "-" list starts at -100.00, of a "+" list at 100.00.
        for (const auto& [box, in2] : {std::pair{page.CtrlM.list, -25600}, std::pair{page.LimitP.list, 25600}}) {
            // In2 counts 1/256 units: -25600 / 256 = -100.00 for a "-" list, 25600 for a "+" list.
            int32_t shown = 0;
            // The handler is set up before the command, because the command blocks in the modal
            // editor; it reads the value the editor shows, then cancels.
            WhileModal(dlg_->AnaObjectDlg(), [this, &shown] {
                shown = dlg_->AnaObjectDlg()->Fields().In2.Value;
                dlg_->AnaObjectDlg()->btnCancel()->click();
            });
            RunCommand(box, -1, "&Add object...");
            QCOMPARE(shown, in2);
        }
        // Both cancels leave CtrlM at its one object.
        QCOMPARE(page.CtrlM.list->count(), 1);

        // E-Gas has no "-" lists; its locking list moves up.
        Show(Sample(*appl_, ctEGAS));
        // The page has to be loaded again after each Show, so its layout follows the new channel.
        dlg_->LoadObjectListPage(dlg_->COUTFuncPage());
        QVERIFY(page.CtrlM.list->isHidden());
        QVERIFY(page.LimitM.label->isHidden());
        QVERIFY(page.LockingListUp());
        QCOMPARE(page.LockP.list->count(), 1);
        // Back on COUT, the "-" lists return and the locking list goes down again.
        Show(output);
        dlg_->LoadObjectListPage(dlg_->COUTFuncPage());
        QVERIFY(!page.LockingListUp());
        QVERIFY(!page.CtrlM.list->isHidden());
    }

    void theHintFollowsTheMouse()
    {
        Show(Sample(*appl_, ctTMR));
        TObjectListBox* box = Dout().Active.list;
        const QRect first = box->visualItemRect(box->item(0));
        // Over an item the box's tool tip is that item's text.
        QTest::mouseMove(box->viewport(), first.center());
        QCOMPARE(box->toolTip(), box->item(0)->text());
        // TMR's activating list holds two objects in room for nine rows, so near the viewport's
        // bottom there is no item and the tip is cleared.
        QTest::mouseMove(box->viewport(), QPoint(first.center().x(), box->viewport()->height() - 2));
        QCOMPARE(box->toolTip(), QString());
    }

    void addThenCancelLeavesTheListUnchanged()
    {
        Show(Sample(*appl_, ctALRM));
        // The cancelled editor must neither add an object nor replace the existing ones.
        const std::vector<const TBaseObject*> before = Identities(Buffer().List(0, oltActivating));
        WhileModal(dlg_->DigObjectDlg(), [this] { dlg_->DigObjectDlg()->btnCancel()->click(); });
        RunCommand(Dout().Active.list, -1, "&Add object...");
        QCOMPARE(Identities(Buffer().List(0, oltActivating)), before);
        QCOMPARE(Dout().Active.list->count(), 2);
        QVERIFY(!dlg_->btnApply()->isEnabled());
        // A cancelled add leaves the application marked saved.
        QVERIFY(appl_->Saved);
        QVERIFY(host_->stopMeasuringCount > 0);
    }

    void addThenTheEditorsDeleteLeavesTheListUnchanged()
    {
        Show(Sample(*appl_, ctALRM));
        const std::vector<const TBaseObject*> before = Identities(Buffer().List(0, oltBlocking));
        // The editor's Delete asks first; the scripted yes lets it through, and a new object that
        // is deleted is simply not added.
        user_->answers = {mrYes};
        WhileModal(dlg_->DigObjectDlg(), [this] { dlg_->DigObjectDlg()->btnDelete()->click(); });
        RunCommand(Dout().Block.list, -1, "&Add object...");
        QCOMPARE(Identities(Buffer().List(0, oltBlocking)), before);
        QCOMPARE(Dout().Block.list->count(), 1);
    }

    void addThenOkAppendsAndMarksTheChange()
    {
        Show(Sample(*appl_, ctALRM));
        WhileModal(dlg_->DigObjectDlg(), [this] { dlg_->DigObjectDlg()->btnOk()->click(); });
        RunCommand(Dout().Lock.list, -1, "&Add object...");
        // The locking list grows from one object to two.
        QCOMPARE(Buffer().List(0, oltLocking).Objects.size(), size_t(2));
        QCOMPARE(Dout().Lock.list->count(), 2);
        QVERIFY(dlg_->btnApply()->isEnabled());
        // An accepted object clears the application's Saved flag at once, before any Apply.
        QVERIFY(!appl_->Saved);
    }

    void editingAnObjectThatTheEditorDeletesRemovesIt()
    {
        Show(Sample(*appl_, ctIDC));
        user_->answers = {mrYes};
        // A double click opens the editor for the selected row, here the second object; deleting
        // it leaves only the first, the same object as before.
        Dout().Active.list->setCurrentRow(1);
        const TBaseObject* first = Buffer().List(0, oltActivating).Objects[0].get();
        WhileModal(dlg_->DigObjectDlg(), [this] { dlg_->DigObjectDlg()->btnDelete()->click(); });
        dlg_->lbDblClick(Dout().Active.list);
        QCOMPARE(Identities(Buffer().List(0, oltActivating)), std::vector<const TBaseObject*>{first});
        QCOMPARE(Dout().Active.list->count(), 1);
        QVERIFY(dlg_->btnApply()->isEnabled());
    }

    void popupEnablingFollowsListAndSelection()
    {
        Show(Sample(*appl_, ctTMR));
        TObjectListBox* box = Dout().Active.list;
        QMenu* menu = dlg_->PreparePopup(box);
        // A DOUT list of a timer gets the digital object menu; with nothing selected only Add is
        // on, and Paste is off while the fresh dialog's clipboard is empty.
        QCOMPARE(menu, dlg_->pmDigObjs());
        QVERIFY(Command(menu, "&Add object...")->isEnabled());
        QVERIFY(!Command(menu, "&Edit object...")->isEnabled());
        QVERIFY(!Command(menu, "&Paste object")->isEnabled());
        // The sample objects read "True": no input channel to go to.
        box->setCurrentRow(0);
        // After each change the menu is prepared again, which updates the same menu object's
        // enabling.
        dlg_->PreparePopup(box);
        for (const char* caption : {"&Edit object...", "&Delete object", "Cu&t object", "&Copy object"})
            QVERIFY2(Command(menu, caption)->isEnabled(), caption);
        QVERIFY(!Command(menu, "&Goto input channel")->isEnabled());
        auto& objects = Buffer().List(0, oltActivating).Objects;
        // A channel as operand 2 enables Goto; triggering it asks the host to go to that channel,
        // which the host records.
        static_cast<TDigObject&>(*objects[0]).Operand2 = {TOperand::okChannel, Sample(*appl_, ctDIN)->GetId()};
        dlg_->PreparePopup(box);
        QVERIFY(Command(menu, "&Goto input channel")->isEnabled());
        Command(menu, "&Goto input channel")->trigger();
        QCOMPARE(host_->goneTo, std::vector<TChannelId>{Sample(*appl_, ctDIN)->GetId()});
        // Copy changes nothing and leaves measuring alone.
        const int stops = host_->stopMeasuringCount;
        // Copy fills the digital clipboard only; the analog one stays empty.
        Command(menu, "&Copy object")->trigger();
        QCOMPARE(host_->stopMeasuringCount, stops);
        QVERIFY(!dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->DigObjectClipboard());
        QVERIFY(!dlg_->AnaObjectClipboard());
        // A full list offers neither Add nor Paste, and Add still refuses.
        while (objects.size() < size_t(MaxObjectsPerList))
            objects.push_back(CreateObjectForList(oltActivating));
        // Filled to MaxObjectsPerList, the list turns both Add and Paste off.
        dlg_->PreparePopup(box);
        QVERIFY(!Command(menu, "&Add object...")->isEnabled());
        QVERIFY(!Command(menu, "&Paste object")->isEnabled());
        // Called directly, past the disabled commands: each refusal shows FullFunctionText once
        // and adds nothing.
        dlg_->miPasteObjClick();
        dlg_->miAddObjClick();
        QCOMPARE(user_->Texts(), (std::vector<std::string>{FullFunctionText, FullFunctionText}));
        QCOMPARE(objects.size(), size_t(MaxObjectsPerList));
    }

    void aRightPressFocusesTheList()
    {
        Show(Sample(*appl_, ctTMR));
        // The dialog is made the active window so setFocus and the click's focus change take
        // effect.
        QApplication::setActiveWindow(dlg_.get());
        Dout().Active.list->setFocus();
        TObjectListBox* box = Dout().Block.list;
        // The right press opens a popup; the timer closes whatever popup is active after 50 ms so
        // the click can return.
        QTimer::singleShot(50, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        // (5, 5) lies inside the blocking list's viewport, which had no focus before.
        QTest::mouseClick(box->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(box->hasFocus());
    }

    void deleteAsksAndRemoves()
    {
        Show(Sample(*appl_, ctECNT));
        // First box answered No, second Yes: the first Delete keeps both objects, the second
        // removes one.
        user_->answers = {mrNo, mrYes};
        RunCommand(Dout().Active.list, 0, "&Delete object");
        QCOMPARE(Buffer().List(0, oltActivating).Objects.size(), size_t(2));
        RunCommand(Dout().Active.list, 0, "&Delete object");
        QCOMPARE(Buffer().List(0, oltActivating).Objects.size(), size_t(1));
        // The last box shown is the second Delete's question.
        QCOMPARE(user_->boxes.back().Text,
                 std::string("The object will be removed. This cannot be undone. Do you want to continue?"));
        QVERIFY(dlg_->btnApply()->isEnabled());
    }

    // Numbers in the descriptions follow the locale like every other number.
    void descriptionsUseTheLocalesDecimalSeparator()
    {
        TChannel* counter = Sample(*appl_, ctECNT);
        const TChannel* input = Sample(*appl_, ctVIN);
        auto object = std::make_unique<TDigObject>();
        object->Operand2 = {TOperand::okChannel, input->GetId()};
        object->Operator2 = coGreater;
        // 2560 / 256 = 10, shown as "10,00" under a German locale.
        object->Operand3 = {TOperand::okConstant, 2560};
        counter->List(0, oltActivating).Objects.push_back(std::move(object));
        const int row = static_cast<int>(counter->List(0, oltActivating).Objects.size()) - 1;
        // The locale is changed only around Show and restored at once; the row text is built while
        // the channel loads and keeps the comma.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Show(counter);
        QLocale::setDefault(previous);
        // A description reads the channel's name in brackets, the operator and the constant.
        QCOMPARE(Dout().Active.list->item(row)->text(),
                 QStringLiteral("(") + QString::fromStdString(input->GetName()) + QStringLiteral(") > 10,00"));
    }

    void cutInOneChannelPasteIntoAnother()
    {
        TChannel* alarm = Sample(*appl_, ctALRM);
        Show(alarm);
        // The description is taken before the cut, to compare with what is pasted later.
        const std::string description = Buffer().List(0, oltActivating).Objects[1]->GetDescription();
        RunCommand(Dout().Active.list, 1, "Cu&t object");
        QCOMPARE(Buffer().List(0, oltActivating).Objects.size(), size_t(1));
        QVERIFY(dlg_->btnApply()->isEnabled());
        // Only after Apply does the channel itself lose the object.
        QVERIFY(dlg_->ApplyChanges());
        QCOMPARE(alarm->List(0, oltActivating).Objects.size(), size_t(1));

        // Another channel, another kind: the clipboard is still there, and stays after a paste.
        TChannel* selector = Sample(*appl_, ctSSC, 4);
        Show(selector);
        // The third state's tab of the second SSC.
        Ssc().tcState->setCurrentIndex(2);
        // Two pastes from one cut: the clipboard is not emptied by a paste.
        RunCommand(Ssc().Block.list, -1, "&Paste object");
        RunCommand(Ssc().Block.list, -1, "&Paste object");
        const auto& pasted = Buffer().List(2, oltBlocking).Objects;
        // SSC 4's third state held one blocking object; two pastes make three.
        QCOMPARE(pasted.size(), size_t(3));
        QCOMPARE(pasted[1]->GetDescription(), description);
        QCOMPARE(pasted[2]->GetDescription(), description);
        // Each paste makes its own object, so the two are not the same.
        QVERIFY(pasted[1].get() != pasted[2].get());
        QVERIFY(dlg_->ApplyChanges());
        QCOMPARE(selector->List(2, oltBlocking).Objects.size(), size_t(3));
    }

    void dragAndDropWorksOnTheBuffer()
    {
        Show(Sample(*appl_, ctALRM));
        TObjectListBox* active = Dout().Active.list;
        TObjectListBox* lock = Dout().Lock.list;
        const std::vector<const TBaseObject*> activeBefore = Identities(Buffer().List(0, oltActivating));
        // The boxes take drops (their own drag and drop is off).
        QVERIFY(lock->acceptDrops());
        QVERIFY(lock->viewport()->acceptDrops());
        QVERIFY(active->Draggable());
        // The last argument is the Ctrl key: without it a drop moves, with it it copies.
        QCOMPARE(dlg_->lbDragOver(active, lock, false), TObjectDrop::Move);
        QCOMPARE(dlg_->lbDragOver(active, lock, true), TObjectDrop::Copy);
        // Ctrl copies and leaves the source.
        active->setCurrentRow(1);
        // A copy dropped at index 0 leaves the activating list's objects exactly as before.
        dlg_->lbDragDrop(active, lock, 0, true);
        QCOMPARE(Identities(Buffer().List(0, oltActivating)), activeBefore);
        QCOMPARE(Buffer().List(0, oltLocking).Objects.size(), size_t(2));
        QVERIFY(dlg_->btnApply()->isEnabled());
        // A move below the last item appends.
        active->setCurrentRow(0);
        // Index -1 drops below the last item, which appends.
        dlg_->lbDragDrop(active, lock, -1, false);
        QCOMPARE(Buffer().List(0, oltActivating).Objects.size(), size_t(1));
        // A move carries the original object, not a copy of it.
        QCOMPARE(Buffer().List(0, oltLocking).Objects.back().get(), activeBefore[0]);
        QCOMPARE(lock->count(), 3);
    }

    void sscStateNameRenamesItsTabOnCollect()
    {
        Show(Sample(*appl_, ctSSC));
        // Eight tabs, one per SSC state.
        QCOMPARE(Ssc().tcState->count(), 8);
        // The tabs keep their height however small the window is.
        QCoreApplication::processEvents();
        // The events are processed first so the layout has settled before the height is read.
        QCOMPARE(Ssc().tcState->height(), Ssc().tcState->sizeHint().height());
        // A tab reads "&n: name", with the state number as its mnemonic.
        QCOMPARE(Ssc().tcState->tabText(0), QString("&1: State 1"));
        QVERIFY(!Ssc().edStateName->isHidden());
        QCOMPARE(Ssc().edStateName->text(), QString("State 1"));
        Ssc().edStateName->setText(QStringLiteral("Lifting"));
        QVERIFY(dlg_->btnApply()->isEnabled());
        // Collect renames the current tab after its state name.
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(Ssc().tcState->tabText(0), QString("&1: Lifting"));
        // The renamed state is a change not yet applied.
        QVERIFY(dlg_->PendingChanges());
        // Leaving a tab renames it too.
        Ssc().tcState->setCurrentIndex(3);
        Ssc().edStateName->setText(QStringLiteral("Lowering"));
        // Leaving state 4 for state 6 stores the name in the buffer and renames the tab left.
        Ssc().tcState->setCurrentIndex(5);
        QCOMPARE(Ssc().tcState->tabText(3), QString("&4: Lowering"));
        QCOMPARE(Buffer().StateNames[3], std::string("Lowering"));
        QCOMPARE(dlg_->CurrentState(), 5);
    }

    void stateKeptFromSscToSscAndModeOneForMsc()
    {
        Show(Sample(*appl_, ctSSC));
        Ssc().tcState->setCurrentIndex(4);
        QCOMPARE(dlg_->CurrentState(), 4);
        // Going from one SSC to another keeps state 4, and the lists show that state of the new
        // channel.
        Show(Sample(*appl_, ctSSC, 4));
        QCOMPARE(dlg_->CurrentState(), 4);
        QCOMPARE(Ssc().tcState->currentIndex(), 4);
        QCOMPARE(Ssc().Active.list->count(), int(Sample(*appl_, ctSSC, 4)->List(4, oltActivating).Objects.size()));
        // An MSC always starts at mode 1 and has four modes, named "Mode &n", without a state name
        // edit.
        Show(Sample(*appl_, ctMSC));
        QCOMPARE(dlg_->CurrentState(), 0);
        QCOMPARE(Ssc().tcState->count(), 4);
        QCOMPARE(Ssc().tcState->tabText(0), QString("Mode &1"));
        QCOMPARE(Ssc().tcState->tabText(3), QString("Mode &4"));
        QVERIFY(Ssc().edStateName->isHidden());
    }

    void mscWithoutItsEnablingChannelShowsTrueAndStoresNone()
    {
        TChannel* msc = Sample(*appl_, ctMSC);
        // DIN 9 is not in the application, since FillKinds made only DIN 3.
        msc->ChannelRef1 = MakeChannelId(ctDIN, mtHVQ, 0, 9);
        dlg_->show();
        QVERIFY(dlg_->ShowChannel(msc, false));
        QCOMPARE(dlg_->CommonPage()->lblCmd->text(), QString("Enabling channel"));
        // A missing enabling channel is shown as "True".
        QCOMPARE(dlg_->CommonPage()->cbCmd->currentText(), QString("True"));
        QVERIFY(dlg_->CollectPage());
        // Collecting stores no channel, which differs from the loaded DIN 9 and so counts as a
        // change.
        QCOMPARE(Buffer().ChannelRef1, NoChannelId);
        QVERIFY(dlg_->PendingChanges());
        // An existing digital channel is shown and kept.
        msc->ChannelRef1 = Sample(*appl_, ctDIN)->GetId();
        QVERIFY(dlg_->ShowChannel(msc, false));
        QCOMPARE(dlg_->CommonPage()->cbCmd->currentText(),
                 QString::fromStdString(Sample(*appl_, ctDIN)->GetDisplayName()));
        QVERIFY(dlg_->CollectPage());
        // An existing reference survives Collect unchanged, so nothing is pending.
        QVERIFY(!dlg_->PendingChanges());
    }

    void elogInputChannelFromAllKinds()
    {
        TChannel* elog = Sample(*appl_, ctELOG);
        elog->ChannelRef2 = Sample(*appl_, ctVIN)->GetId();
        Show(elog);
        QCOMPARE(dlg_->CommonPage()->lblCmd->text(), QString("Input channel"));
        QCOMPARE(dlg_->CommonPage()->cbCmd->SelectedChannel(), Sample(*appl_, ctVIN)->GetId());
        // UserChanged plays a user's pick at the index of the MAC channel, which the ELOG's picker
        // offers.
        dlg_->CommonPage()->cbCmd->UserChanged(PickerIndexOf(dlg_->CommonPage()->cbCmd->Items(),
                                                             Sample(*appl_, ctMAC)->GetId()));
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(Buffer().ChannelRef2, Sample(*appl_, ctMAC)->GetId());
    }

    void showObjectValuesTakesTheMastersState()
    {
        TChannel* ssc = Sample(*appl_, ctSSC);
        // Live values need both a selected channel and a host that is measuring.
        ssc->Selected = true;
        host_->measuring = true;
        Show(ssc);
        QVERIFY(dlg_->ShowsLiveObjectValues());
        QCOMPARE(dlg_->FunctionPageName(), std::string("SSCFunc"));
        QVERIFY(dlg_->ObjectValueBox(oltActivating, 0));
        QVERIFY(dlg_->ObjectValueBox(oltActivating, 1));
        // State 0's activating list holds two objects, so there are boxes for rows 0 and 1 only.
        QVERIFY(!dlg_->ObjectValueBox(oltActivating, 2));
        // A box lies over the right 40 % of its row, 4 pixels from the list's edge, also after a resize.
        TObjectListBox* list = Ssc().Active.list;
        // Checked at the first size and after growing 120 pixels; for a 250-pixel list a box is
        // qRound(100.0) = 100 wide and ends at pixel 246.
        for (int grow : {0, 120}) {
            dlg_->resize(dlg_->width() + grow, dlg_->height());
            QCoreApplication::processEvents();
            const QLabel* first = dlg_->ObjectValueBox(oltActivating, 0);
            QCOMPARE(first->width(), qRound(list->width() * 0.4));
            // The box is a child of the viewport, so its position is mapped into the list's
            // coordinates.
            QCOMPARE(list->viewport()->mapTo(list, first->pos()).x() + first->width(), list->width() - 4);
            QCOMPARE(first->y(), list->visualItemRect(list->item(0)).top());
        }

        TBaseObject& measured = *ssc->List(2, oltBlocking).Objects[0];
        // Values are set on the channel, not on the edit buffer: the boxes read them from the
        // channel.
        measured.Value = 1;
        measured.Status = 100;
        // Showing values of state 2 also switches the page to state 2.
        dlg_->ShowObjectValues(2);
        QCOMPARE(dlg_->CurrentState(), 2);
        QCOMPARE(Ssc().tcState->currentIndex(), 2);
        QLabel* box = dlg_->ObjectValueBox(oltBlocking, 0);
        QVERIFY(box);
        QCOMPARE(box->text(), QString::fromStdString(measured.GetValueText(LocaleDecimalSeparator())));
        QCOMPARE(box->toolTip(), QString::fromStdString(StatusCodeText(100)));
        // With this status the box's background is white.
        QCOMPARE(box->palette().color(QPalette::Window), QColor(255, 255, 255));

        // A state the channel cannot have is ignored.
        dlg_->ShowObjectValues(9);
        // 9 is beyond the SSC's eight states, so the page stays on state 2.
        QCOMPARE(dlg_->CurrentState(), 2);
        // A list whose objects differ in number from the edit buffer's gets no values.
        Buffer().List(2, oltLocking).Objects.push_back(CreateObjectForList(oltLocking));
        // The buffer's locking list now holds one object more than the channel's.
        dlg_->RefreshFunctionPage();
        ssc->List(2, oltLocking).Objects[0]->Status = 200;
        dlg_->ShowObjectValues(2);
        // The count mismatch leaves the box empty even though the channel's object has a status.
        QCOMPARE(dlg_->ObjectValueBox(oltLocking, 0)->text(), QString());
        // The Properties sheet shows no object values.
        dlg_->PageControl()->setCurrentWidget(dlg_->tsProp());
        // Switching to the Properties sheet ends the live values.
        QVERIFY(!dlg_->ShowsLiveObjectValues());
    }

    void noValueBoxesUnderAWyk2Master()
    {
        TApplInfo wyk2;
        wyk2.AddModule(MakeModuleId(mtWYK2, 0));
        auto channel = std::make_unique<TChannel>(ctALRM);
        FillSampleChannel(*channel, ctALRM);
        channel->SetId(MakeChannelId(ctALRM, mtWYK2, 0, 0));
        channel->Selected = true;
        TChannel* alarm = wyk2.AddChannel(std::move(channel));
        // The dialog now works against the local WYK2 application.
        SetCurrentApplInfo(&wyk2);
        host_->measuring = true;
        Show(alarm);
        QCOMPARE(Dout().Active.list->count(), 2);
        // A WYK2 master gets the lists but no value boxes.
        QVERIFY(!dlg_->ObjectValueBox(oltActivating, 0));
        // The channel and the current application are dropped before the local application goes
        // out of scope.
        dlg_->ShowChannel(nullptr, false);
        SetCurrentApplInfo(appl_.get());
    }

    void combineChoiceIsStoredAtTheClick()
    {
        Show(Sample(*appl_, ctECNT));
        const uint8_t before = Buffer().List(0, oltBlocking).Combine;
        // The button that is not checked yet, whatever the sample holds.
        QRadioButton* other = before == 1 ? Dout().Block.rb0 : Dout().Block.rb1;
        other->click();
        // The click stores the new choice in the buffer at once, without a Collect.
        QCOMPARE(Buffer().List(0, oltBlocking).Combine, uint8_t(before == 1 ? 0 : 1));
        QVERIFY(dlg_->btnApply()->isEnabled());
    }

    void propertiesOfTheKinds()
    {
        TCommonPropPage& page = *dlg_->CommonPage();
        Show(Sample(*appl_, ctALRM));
        QCOMPARE(page.lblTimeOn->text(), QString("Active time [ms]"));
        QCOMPARE(page.lblTimeOff->text(), QString("Passive time [ms]"));
        // 150 is the sample's active time.
        QCOMPARE(page.edTimeOn->text(), QString("150"));
        page.edTimeOn->setText(QStringLiteral("32001"));
        QString message;
        // The next message box's text is caught, so Collect's refusal can be read.
        testing::CaptureNextMessageBox(&message);
        QVERIFY(!dlg_->CollectPage());
        // Active time takes 0 to 32000 ms, so 32001 is refused and Collect fails.
        QCOMPARE(message, QString("Active time [ms] is out of range. Must be within the range 0 - 32000."));
        page.edTimeOn->setText(QStringLiteral("32000"));
        page.edTimeOff->setText(QStringLiteral("0"));
        QVERIFY(dlg_->CollectPage());
        // Both ends of the range are accepted and stored as int16_t.
        QCOMPARE(Buffer().DelayOn, int16_t(32000));
        QCOMPARE(Buffer().DelayOff, int16_t(0));

        Show(Sample(*appl_, ctIDC));
        QCOMPARE(page.lblTimeOn->text(), QString("Delay on [ms]"));
        QCOMPARE(page.cbCommon->text(), QString("&Toggle"));
        QVERIFY(!page.cbCommon->isHidden());
        // The sample IDC has Toggle set; one click clears it.
        page.cbCommon->click();
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!Buffer().Toggle);

        Show(Sample(*appl_, ctECNT));
        QCOMPARE(page.cbCommon->text(), QString("&Store value"));
        QCOMPARE(page.cbCommon2->text(), QString("Allow reset to &zero"));
        // ECNT's second box starts checked; clearing it clears Adjustable[0] and leaves StoreValue
        // as it was.
        QVERIFY(page.cbCommon2->isChecked());
        page.cbCommon2->click();
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!Buffer().Adjustable[0]);
        QVERIFY(Buffer().StoreValue);

        Show(Sample(*appl_, ctHCNT));
        QCOMPARE(page.cbCommon->text(), QString("Allow reset to &zero"));
        QVERIFY(!page.btnChangeValue->isHidden());
        QVERIFY(page.btnChangeValue->isEnabled());
        // The host records which hour counter it was asked to change.
        page.btnChangeValue->click();
        QCOMPARE(host_->hourCountersChanged, std::vector<TChannelId>{Sample(*appl_, ctHCNT)->GetId()});

        Show(Sample(*appl_, ctMAC));
        QVERIFY(!page.edUnit1->isHidden());
        QCOMPARE(page.edUnit1->text(), QString("bar"));
        page.edUnit1->setText(QStringLiteral("l/min"));
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(Buffer().Unit1, std::string("l/min"));
        // Only the first unit was edited; the second keeps the sample's "kPa".
        QCOMPARE(Buffer().Unit2, std::string("kPa"));
    }

    void idcToggleHiddenUnderWyk2AndKept()
    {
        TApplInfo wyk2;
        wyk2.AddModule(MakeModuleId(mtWYK2, 0));
        auto channel = std::make_unique<TChannel>(ctIDC);
        FillSampleChannel(*channel, ctIDC);
        channel->SetId(MakeChannelId(ctIDC, mtWYK2, 0, 0));
        TChannel* idc = wyk2.AddChannel(std::move(channel));
        SetCurrentApplInfo(&wyk2);
        Show(idc);
        // WYK2 hides the toggle box, yet Collect keeps the sample's Toggle and finds no change.
        QVERIFY(dlg_->CommonPage()->cbCommon->isHidden());
        QVERIFY(dlg_->CollectPage());
        QVERIFY(Buffer().Toggle);
        QVERIFY(!dlg_->PendingChanges());
        // Dropped before the local application goes out of scope.
        dlg_->ShowChannel(nullptr, false);
        SetCurrentApplInfo(appl_.get());
    }

    void multiFunctionStateControls()
    {
        // The digital output loads its page elsewhere; its state controls are tried here.
        TChannel* dout = Sample(*appl_, ctDOUT);
        // A state channel in ChannelRef2 makes the DOUT a multi-function output.
        dout->ChannelRef2 = Sample(*appl_, ctSSC, 4)->GetId();
        Show(dout);
        dlg_->LoadObjectListPage(dlg_->DOUTFuncPage());
        TStateControls& state = Dout().State;
        QVERIFY(!state.cbMultiFunc->isHidden());
        QVERIFY(state.cbMultiFunc->isEnabled());
        // With SSC 4 as the state channel the box is checked and the combo lists its eight states.
        QVERIFY(state.cbMultiFunc->isChecked());
        QCOMPARE(state.cbStateCh->SelectedChannel(), Sample(*appl_, ctSSC, 4)->GetId());
        QCOMPARE(state.cbFunc->count(), 8);
        QCOMPARE(state.cbFunc->itemText(1), QString("2: State 2"));
        state.cbFunc->setCurrentIndex(6);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a
        // user's pick would.
        emit state.cbFunc->activated(6);
        QCOMPARE(dlg_->CurrentState(), 6);
        QCOMPARE(Dout().Active.list->count(), int(Buffer().List(6, oltActivating).Objects.size()));
        QVERIFY(dlg_->CollectMultiFunction());
        QCOMPARE(Buffer().ChannelRef2, Sample(*appl_, ctSSC, 4)->GetId());
        // Off: state 1 is shown, and the other states lose their objects at the collect.
        state.cbMultiFunc->click();
        // Turning multi-function off goes back to state 1 and disables the state combo.
        QCOMPARE(dlg_->CurrentState(), 0);
        QVERIFY(!state.cbFunc->isEnabled());
        QVERIFY(dlg_->CollectMultiFunction());
        QVERIFY(!Buffer().MultiState);
        // Collect clears the state channel and the multi-state flag.
        QCOMPARE(Buffer().ChannelRef2, NoChannelId);
        // The other states' lists are emptied, while state 1's objects stay.
        QVERIFY(Buffer().List(3, oltActivating).Objects.empty());
        QVERIFY(!Buffer().List(0, oltActivating).Objects.empty());
    }

    void multiFunctionDisabledWithoutSsc()
    {
        TApplInfo plain;
        // This application has no SSC, so there is no state channel to pick and multi-function
        // stays disabled.
        plain.AddModule(HvqId);
        auto channel = std::make_unique<TChannel>(ctDOUT);
        FillSampleChannel(*channel, ctDOUT);
        TChannel* dout = plain.AddChannel(std::move(channel));
        SetCurrentApplInfo(&plain);
        Show(dout);
        dlg_->LoadObjectListPage(dlg_->DOUTFuncPage());
        QVERIFY(!Dout().State.cbMultiFunc->isEnabled());
        // Dropped before the local application goes out of scope.
        dlg_->ShowChannel(nullptr, false);
        SetCurrentApplInfo(appl_.get());
    }

    // Each kind, edited on its Function page in several states, comes back
    // from the file as it was applied.
    void eachKindRoundTripsThroughTheFile()
    {
        // The file lives in dir_, which lasts for the whole test object.
        const QString path = dir_.filePath(QStringLiteral("function.idt"));
        for (uint8_t kind : {ctIDC, ctECNT, ctALRM, ctTMR, ctHCNT, ctSSC, ctMSC, ctELOG, ctMAC, ctMDC}) {
            TChannel* channel = Sample(*appl_, kind);
            Show(channel);
            // Each name is made distinct with the kind's abbreviation, to check after the reload.
            dlg_->CommonPage()->edName1->setText(QStringLiteral("Edited ") + ChannelKindAbbrevs[kind]);
            const bool states = kind == ctSSC || kind == ctMSC;
            // SSC and MSC are edited in states 1 and 3, the other kinds in state 1 only.
            for (int state : states ? std::vector<int>{0, 2} : std::vector<int>{0}) {
                if (states)
                    Ssc().tcState->setCurrentIndex(state);
                const TObjectListGroup& active = states ? Ssc().Active : Dout().Active;
                const TObjectListGroup& block = states ? Ssc().Block : Dout().Block;
                // Copying the first activating object and pasting it into the blocking list takes
                // that list from one object to two; the combine choice is then flipped.
                RunCommand(active.list, 0, "&Copy object");
                RunCommand(block.list, -1, "&Paste object");
                (block.rb1->isChecked() ? block.rb0 : block.rb1)->click();
            }
            // Each channel is applied before the next Show, so its edits reach the application.
            QVERIFY2(dlg_->ApplyChanges(), ChannelKindAbbrevs[kind]);
        }
        // Saved and loaded into a separate application, so the reloaded channels share nothing
        // with the edited ones.
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        for (uint8_t kind : {ctIDC, ctECNT, ctALRM, ctTMR, ctHCNT, ctSSC, ctMSC, ctELOG, ctMAC, ctMDC}) {
            const TChannel* before = Sample(*appl_, kind);
            const TChannel* back = reloaded.FindChannel(before->GetId());
            QVERIFY2(back, ChannelKindAbbrevs[kind]);
            // Verify compares the reloaded channel with the applied one as a whole.
            back->Verify(*before, true);
            QCOMPARE(back->Name1, std::string("Edited ") + ChannelKindAbbrevs[kind]);
            // MAC and MDC are checked only through Verify and their name.
            if (kind == ctMAC || kind == ctMDC)
                continue;
            QCOMPARE(back->List(0, oltBlocking).Objects.size(), size_t(2));
            if (kind == ctSSC || kind == ctMSC) {
                // The edited state 3 has two blocking objects and its flipped combine choice.
                QCOMPARE(back->List(2, oltBlocking).Objects.size(), size_t(2));
                QCOMPARE(back->List(2, oltBlocking).Combine, before->List(2, oltBlocking).Combine);
                // State 2, never edited, keeps its one blocking object.
                QCOMPARE(back->List(1, oltBlocking).Objects.size(), size_t(1));
            }
        }
    }
};

QTEST_MAIN(FunctionPageTest)
#include "FunctionPageTest.moc"
