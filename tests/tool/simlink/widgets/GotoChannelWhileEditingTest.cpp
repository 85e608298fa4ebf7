// The simulator's go-to-channel while the channel editor runs one of its own
// dialogs or popups (an object's dialog, the object list's popup menu, an
// output's Limits): the editor keeps its channel and edit buffer until they
// close, so what is typed there lands in the channel it was typed for; then
// the editor asks whether to apply its changes and shows the channel asked for.

#include "ChannelSamples.h"
#include "ModalDialogDriver.h"
#include "SimulatorTestPeer.h"
#include "ToolTestEnvironment.h"
#include "WaitUntil.h"

#include "editors/ChannelDlg.h"
#include "editors/FunctionPages.h"
#include "editors/ObjectListBox.h"
#include "editors/objects/AnaObjectDlg.h"
#include "editors/outputs/COUTPropPage.h"
#include "editors/outputs/LimitsDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "platform/peerlink/PeerFolder.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using vexa::testing::ActOnNextDialog;

namespace {

namespace CTI = CurrentTableIndex;

// Not a process id: the peer in this process needs an id of its own.
constexpr uint32_t PeerId = 0x40000003;
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
const TChannelId BoomUp = MakeChannelId(ctCOUT, mtHVQ, 0, 1);
const TChannelId BoomDown = MakeChannelId(ctCOUT, mtHVQ, 0, 2);

enum TEditorWindow { ewObjectDialog, ewObjectPopup, ewLimitsDialog };

// Two outputs and the channels their sample settings refer to.
QString WriteCrane(const QTemporaryDir& dir)
{
    TApplInfo appl;
    appl.AddModule(HvqId);
    for (uint8_t kind : {ctMSC, ctSSC, ctMAC, ctVIN}) {
        auto channel = std::make_unique<TChannel>(kind);
        FillSampleChannel(*channel, kind, 3);
        appl.AddChannel(std::move(channel));
    }
    for (const auto& [number, name] : {std::pair{1, "Boom up"}, std::pair{2, "Boom down"}}) {
        auto channel = std::make_unique<TChannel>(ctCOUT);
        FillSampleChannel(*channel, ctCOUT, uint8_t(number));
        FitSampleToOutputPage(*channel, MakeChannelId(ctMSC, mtHVQ, 0, 3), MakeChannelId(ctSSC, mtHVQ, 0, 3),
                              MakeChannelId(ctMAC, mtHVQ, 0, 3));
        channel->Name1 = name;
        appl.AddChannel(std::move(channel));
    }
    const QString path = dir.filePath(QStringLiteral("Crane.idt"));
    appl.SaveToFile(path.toStdString());
    return path;
}

QAction* Command(QMenu* menu, const char* caption)
{
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String(caption))
            return action;
    return nullptr;
}

// The first list of the output's function page that holds an object.
TObjectListBox* ListWithAnObject(const TChannelDlg& editor)
{
    for (const TObjectListGroup* group : editor.COUTFuncPage()->Groups())
        if (group->list->count() > 0 && group->list->isVisible())
            return group->list;
    return nullptr;
}

TObjectListBox* ListOfType(const TChannelDlg& editor, uint8_t listType)
{
    for (const TObjectListGroup* group : editor.COUTFuncPage()->Groups())
        if (group->list->Tag() == listType && group->list->isVisible())
            return group->list;
    return nullptr;
}

} // namespace

class GotoChannelWhileEditingTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void theChannelChangesOnlyOnceTheEditorIsFree_data()
    {
        QTest::addColumn<int>("editorWindow");
        QTest::addRow("under an object's dialog") << int(ewObjectDialog);
        QTest::addRow("under the object list's popup") << int(ewObjectPopup);
        QTest::addRow("under an output's Limits") << int(ewLimitsDialog);
    }

    void theChannelChangesOnlyOnceTheEditorIsFree()
    {
        QFETCH(int, editorWindow);
        QTemporaryDir dir;
        TMainWindow window;
        window.show();
        window.OpenFile(WriteCrane(dir));
        TChannel* boomUp = window.ApplInfo().FindChannel(BoomUp);
        TChannel* boomDown = window.ApplInfo().FindChannel(BoomDown);
        QVERIFY(boomUp && boomDown);
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(DefaultPeerFolder()));
        QVERIFY(ProcessEventsUntil([&] { return peer.ToolWindow() != 0; }));

        QVERIFY(window.SelectChannel(BoomUp));
        window.ShowChannelEditor();
        TChannelDlg& editor = *window.ChannelDlg();
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.CurrentChannel(), boomUp);
        editor.PageControl()->setCurrentWidget(editor.tsFunc());
        editor.LoadObjectListPage(editor.COUTFuncPage());

        // The simulator's F2 on "Boom down" while the editor's window is open;
        // the window's messages are handled as its own loop would.
        TPeerSendResult answer = TPeerSendResult::Failed;
        bool keptWhileOpen = false;
        const auto gotoBoomDown = [&] {
            answer = peer.GotoChannel(BoomDown);
            QCoreApplication::sendPostedEvents(&window);
            QCoreApplication::processEvents();
            keptWhileOpen = editor.CurrentChannel() == boomUp && editor.EditBuffer().GetId() == BoomUp &&
                            window.CurrentChannelId() == int(BoomUp);
        };
        // Yes to applying the changes when the editor leaves "Boom up".
        interaction_->answers = {mrYes};

        const int16_t boomDownLimit = boomDown->CurrentTable[CTI::MaxMinCurrentPos];
        const uint8_t listType = ListWithAnObject(editor) ? ListWithAnObject(editor)->Tag() : 0;
        const size_t objectsBefore = boomUp->List(0, listType).Objects.size();
        const size_t boomDownObjects = boomDown->List(0, listType).Objects.size();
        bool seen = false;
        switch (editorWindow) {
        case ewObjectDialog: {
            TObjectListBox* box = ListWithAnObject(editor);
            QVERIFY(box);
            QMenu* menu = editor.PreparePopup(box);
            ActOnNextDialog<TAnaObjectDlg>(
                [&](TAnaObjectDlg* dialog) {
                    gotoBoomDown();
                    dialog->btnOk()->click();
                },
                &seen);
            Command(menu, "&Add object...")->trigger();
            break;
        }
        case ewObjectPopup: {
            TObjectListBox* box = ListWithAnObject(editor);
            QVERIFY(box);
            box->setFocus();
            box->setCurrentRow(0);
            // While the menu is open: the go-to, then "Copy object", and the menu closes.
            QTimer poll;
            connect(&poll, &QTimer::timeout, this, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu || seen)
                    return;
                seen = true;
                gotoBoomDown();
                Command(menu, "&Copy object")->trigger();
                menu->close();
            });
            poll.start(10);
            emit box->PopupRequested(box, box->mapToGlobal(QPoint(4, 4)));
            break;
        }
        case ewLimitsDialog:
            ActOnNextDialog<TLimitsDlg>(
                [&](TLimitsDlg* dialog) {
                    gotoBoomDown();
                    dialog->edMaxMinP->setText(QStringLiteral("1200"));
                    dialog->btnOk->click();
                },
                &seen);
            editor.COUTPage()->btnCOUTLimits->click();
            break;
        }
        QVERIFY(seen);
        QCOMPARE(answer, TPeerSendResult::Handled);
        QVERIFY2(keptWhileOpen, "the editor's channel changed under its own window");

        // Once the window has closed, the editor asks and shows "Boom down".
        QVERIFY(ProcessEventsUntil([&] { return editor.CurrentChannel() == boomDown; }));
        QCOMPARE(window.CurrentChannelId(), int(BoomDown));
        QVERIFY(interaction_->answers.empty() || editorWindow == ewObjectPopup);
        switch (editorWindow) {
        case ewObjectDialog:
            // The object was added to "Boom up", and applied there.
            QCOMPARE(boomUp->List(0, listType).Objects.size(), objectsBefore + 1);
            QCOMPARE(boomDown->List(0, listType).Objects.size(), boomDownObjects);
            break;
        case ewObjectPopup: {
            // The copy taken is "Boom up"'s object: pasted into "Boom down".
            TObjectListBox* box = ListOfType(editor, listType);
            QVERIFY(box);
            QMenu* menu = editor.PreparePopup(box);
            QVERIFY(Command(menu, "&Paste object")->isEnabled());
            Command(menu, "&Paste object")->trigger();
            const auto& pasted = editor.EditBuffer().List(0, listType).Objects;
            QCOMPARE(pasted.size(), boomDownObjects + 1);
            break;
        }
        case ewLimitsDialog:
            QCOMPARE(boomUp->CurrentTable[CTI::MaxMinCurrentPos], int16_t(1200));
            QCOMPARE(boomDown->CurrentTable[CTI::MaxMinCurrentPos], boomDownLimit);
            QCOMPARE(editor.EditBuffer().CurrentTable[CTI::MaxMinCurrentPos], boomDownLimit);
            break;
        }
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(GotoChannelWhileEditingTest)
#include "GotoChannelWhileEditingTest.moc"
