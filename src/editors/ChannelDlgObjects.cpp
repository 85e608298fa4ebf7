// The commands on the objects of the Function page's lists: the popup menus
// with add, edit, delete, cut, copy, paste and goto, the double click, and
// drag and drop between the lists. Every command works on the edit buffer.

#include "editors/ChannelDlg.h"
#include "editors/ChannelEditorHost.h"
#include "editors/EditorMessages.h"
#include "editors/ObjectListBox.h"
#include "editors/ObjectListRules.h"
#include "editors/objects/AnaObjectDlg.h"
#include "editors/objects/DigObjectDlg.h"
#include "editors/objects/ObjectEditorTexts.h"
#include "model/AnaObject.h"
#include "model/Channel.h"
#include "model/DigObject.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QAction>
#include <QMenu>

namespace vexa {

namespace {

// Runs the object commands of the Function page's list boxes on the edit buffer's list for
// currentState_. PreparePopup stores the box and its first selected object in popupListBox_ and
// selectedObject_. The menu handlers read them back through PopupEntry, which gives null when no
// box is stored or currentState_ lies outside 0 to ChannelStateCount-1. Analog and digital lists
// each have their own clipboard, which owns its object. MenuAction finds the action at a given
// position while counting only non-separators, so separators never shift the enable mapping.
QAction* MenuAction(QMenu* menu, int position)
{
    int index = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (index++ == position)
            return action;
    }
    return nullptr;
}

} // namespace

// Every analog list type shares one clipboard and every other type shares the digital one. An
// object cut from one analog list can therefore be pasted into any analog list.
std::unique_ptr<TBaseObject>& TChannelDlg::ClipboardOf(uint8_t listType)
{
    return IsAnalogObjectList(listType) ? anaObjectClipboard_ : digObjectClipboard_;
}

TObjectListEntry* TChannelDlg::PopupEntry() const
{
    if (!popupListBox_ || currentState_ < 0 || currentState_ >= ChannelStateCount)
        return nullptr;
    return &editBuffer_->List(currentState_, popupListBox_->Tag());
}

// Disables every action first. When the state is invalid, the menu comes back with all actions
// disabled and both stored pointers cleared, so every handler returns at once. The enabled array
// follows the menu's non-separator order, from Add through Goto.
QMenu* TChannelDlg::PreparePopup(TObjectListBox* box)
{
    if (!box)
        return nullptr;
    QMenu* menu = IsAnalogObjectList(box->Tag()) ? pmAnaObjs_ : pmDigObjs_;
    for (QAction* action : menu->actions())
        action->setEnabled(false);
    popupListBox_ = nullptr;
    selectedObject_ = nullptr;
    if (currentState_ < 0 || currentState_ >= ChannelStateCount)
        return menu;
    popupListBox_ = box;
    const TObjectListEntry* entry = PopupEntry();
    selectedObject_ = box->FirstSelectedObject();
    const TObjectCommands commands = ObjectCommandsEnabled(static_cast<int>(entry->Objects.size()), selectedObject_,
                                                           ClipboardOf(box->Tag()) != nullptr);
    const bool enabled[] = {commands.Add, commands.Edit, commands.Delete, commands.Cut,
                            commands.Copy, commands.Paste, commands.Goto};
    for (int position = 0; position < 7; ++position)
        if (QAction* action = MenuAction(menu, position))
            action->setEnabled(enabled[position]);
    return menu;
}

// The editor is chosen by the object's dynamic type. The result is true only on OK. An object of
// neither type returns false with changed false.
bool TChannelDlg::RunObjectEditor(TBaseObject& object, uint8_t listType, bool& changed,
                                  std::unique_ptr<TBaseObject>& removed)
{
    TObjectDlgBase* editor = nullptr;
    if (auto* ana = dynamic_cast<TAnaObject*>(&object)) {
        editor = anaObjectDlg_;
        changed = anaObjectDlg_->EditObject(*ana, listType, *editBuffer_, currentState_);
    } else if (auto* dig = dynamic_cast<TDigObject*>(&object)) {
        editor = digObjectDlg_;
        changed = digObjectDlg_->EditObject(*dig, listType, *editBuffer_, currentState_);
    } else {
        changed = false;
        return false;
    }
    // An object the editor's Delete took out goes to the caller, who frees it once.
    removed = editor->TakeRemovedObject();
    return editor->result() == mrOk;
}

// The new object is appended and shown before the editor opens. On anything but OK it is taken out
// again by pointer. A full list shows an error instead.
void TChannelDlg::miAddObjClick()
{
    TObjectListEntry* entry = PopupEntry();
    if (!entry)
        return;
    TObjectListBox* box = popupListBox_;
    const uint8_t type = box->Tag();
    host_.StopMeasuring();
    if (static_cast<int>(entry->Objects.size()) >= MaxObjectsPerList) {
        ShowEditorError(QString::fromLatin1(FullFunctionText));
        return;
    }
    entry->Objects.push_back(NewObjectForList(type));
    TBaseObject* added = entry->Objects.back().get();
    RefreshFunctionPage();
    bool changed = false;
    std::unique_ptr<TBaseObject> removed;
    if (RunObjectEditor(*added, type, changed, removed)) {
        MarkChanged();
    } else {
        // Cancel (or the editor's Delete) keeps the list as it was; the new
        // object is found by itself, wherever it is now.
        TakeObjectOut(*entry, added);
    }
    RefreshFunctionPage();
}

void TChannelDlg::miEditObjClick()
{
    if (PopupEntry() && selectedObject_)
        lbDblClick(popupListBox_);
}

// Looks the selected object up by pointer in the buffer's list of the current state. If the object
// is not found there, nothing happens. On Cancel the object stays; the page is redrawn and marked
// changed only when the editor changed the object.
void TChannelDlg::lbDblClick(TObjectListBox* box)
{
    if (!box || currentState_ < 0 || currentState_ >= ChannelStateCount)
        return;
    const TBaseObject* selected = box->FirstSelectedObject();
    TObjectListEntry& entry = editBuffer_->List(currentState_, box->Tag());
    auto found = std::find_if(entry.Objects.begin(), entry.Objects.end(),
                              [selected](const std::unique_ptr<TBaseObject>& o) { return o.get() == selected; });
    if (!selected || found == entry.Objects.end())
        return;
    host_.StopMeasuring();
    bool changed = false;
    std::unique_ptr<TBaseObject> removed;
    RunObjectEditor(**found, box->Tag(), changed, removed);
    if (changed) {
        RefreshFunctionPage();
        MarkChanged();
    }
}

void TChannelDlg::miDelObjClick()
{
    TObjectListEntry* entry = PopupEntry();
    if (!entry || !selectedObject_)
        return;
    host_.StopMeasuring();
    if (CurrentUserInteraction().ShowMessageBox(DeleteObjectQuestion, mkConfirmation, mbYes | mbNo, 0, mbYes) !=
        mrYes)
        return;
    // The unique_ptr returned here is a temporary, so the deleted object is destroyed at the end
    // of this statement.
    if (!TakeObjectOut(*entry, selectedObject_))
        return;
    // The pointer would now dangle, so it is cleared.
    selectedObject_ = nullptr;
    RefreshFunctionPage();
    MarkChanged();
}

// Ownership moves from the list into the clipboard. Whatever object the clipboard held before is
// destroyed.
void TChannelDlg::miCutObjClick()
{
    TObjectListEntry* entry = PopupEntry();
    if (!entry || !selectedObject_)
        return;
    host_.StopMeasuring();
    std::unique_ptr<TBaseObject> taken = TakeObjectOut(*entry, selectedObject_);
    if (!taken)
        return;
    ClipboardOf(popupListBox_->Tag()) = std::move(taken);
    selectedObject_ = nullptr;
    RefreshFunctionPage();
    MarkChanged();
}

// Copying leaves the buffer untouched, so there is no MarkChanged and no stop of the measuring.
void TChannelDlg::miCopyObjClick()
{
    if (!PopupEntry() || !selectedObject_)
        return;
    ClipboardOf(popupListBox_->Tag()) = selectedObject_->CreateCopy();
}

// The pasted copy goes to the end of the list, not next to the selection.
void TChannelDlg::miPasteObjClick()
{
    TObjectListEntry* entry = PopupEntry();
    if (!entry)
        return;
    const std::unique_ptr<TBaseObject>& clipboard = ClipboardOf(popupListBox_->Tag());
    if (!clipboard)
        return;
    host_.StopMeasuring();
    if (static_cast<int>(entry->Objects.size()) >= MaxObjectsPerList) {
        ShowEditorError(QString::fromLatin1(FullFunctionText));
        return;
    }
    // The clipboard keeps its object for the next paste.
    entry->Objects.push_back(clipboard->CreateCopy());
    RefreshFunctionPage();
    MarkChanged();
}

// Hands the input channel of the selected object to the host, which moves to that channel.
void TChannelDlg::miGotoClick()
{
    if (!PopupEntry() || !selectedObject_)
        return;
    host_.StopMeasuring();
    const TChannelId input = ObjectInputChannel(*selectedObject_);
    host_.GoToChannel(input);
}

// Refuses the drop when either box is missing, the target is not draggable or the state is
// invalid. Otherwise ObjectDropVerdict decides from the two list types, whether source and target
// are the same box, the target's size and the copy flag.
TObjectDrop TChannelDlg::lbDragOver(TObjectListBox* source, TObjectListBox* target, bool copy) const
{
    if (!source || !target || !target->Draggable() || currentState_ < 0 || currentState_ >= ChannelStateCount)
        return TObjectDrop::Refused;
    const int targetCount = static_cast<int>(editBuffer_->List(currentState_, target->Tag()).Objects.size());
    return ObjectDropVerdict(source->Tag(), target->Tag(), source == target, targetCount, copy);
}

// Checks the drop again with lbDragOver, so a drop is never accepted that the drag-over would
// refuse.
void TChannelDlg::lbDragDrop(TObjectListBox* source, TObjectListBox* target, int itemUnderPoint, bool copy)
{
    if (lbDragOver(source, target, copy) == TObjectDrop::Refused)
        return;
    host_.StopMeasuring();
    const int sourceRow = source->FirstSelectedRow();
    if (sourceRow < 0)
        return;
    TObjectListEntry& from = editBuffer_->List(currentState_, source->Tag());
    TObjectListEntry& to = editBuffer_->List(currentState_, target->Tag());
    // The row shows the object at the same place of the buffer's list.
    if (DropObject(from, sourceRow, to, itemUnderPoint, copy) < 0)
        return;
    MarkChanged();
    RefreshFunctionPage();
}

} // namespace vexa
