/*
 * Keeps the Function page's object list rules as plain functions over list types, counts and
 * object lists. A drag first asks ObjectDropVerdict, and DropObject then carries it out on the
 * model lists. New objects come from NewObjectForList, and removed ones leave by identity through
 * TakeObjectOut. The popup's enabled commands, the list labels, the combine captions and the mode
 * picture names are derived from the list type and the channel kind.
 */
#include "editors/ObjectListRules.h"

#include "model/ChannelKinds.h"
#include "model/DigObject.h"

#include <algorithm>

namespace vexa {

namespace {

// -100 scaled by 256: the starting In 2 constant of the "-" lists.
constexpr int32_t MinusHundred = -100 * 256;

} // namespace

TObjectDrop ObjectDropVerdict(int sourceType, int targetType, bool sameList, int targetCount, bool copy)
{
    const bool sameFamily = (IsAnalogObjectList(sourceType) && IsAnalogObjectList(targetType)) ||
                            (IsDigitalObjectList(sourceType) && IsDigitalObjectList(targetType));
    // An object never crosses between analog lists (0-3) and digital lists (4-6); a type in
    // neither range is refused.
    if (!sameFamily)
        return TObjectDrop::Refused;
    // Example: a target list holding 7 takes a move or a copy. A list holding 8 accepts only a
    // move within itself and refuses any copy.
    if (targetCount < MaxObjectsPerList)
        return copy ? TObjectDrop::Copy : TObjectDrop::Move;
    // A full list only lets its own objects change places.
    if (targetCount == MaxObjectsPerList && sameList && !copy)
        return TObjectDrop::Move;
    return TObjectDrop::Refused;
}

int DropObject(TObjectListEntry& source, int sourceIndex, TObjectListEntry& target, int itemUnderPoint, bool copy)
{
    // A source index out of range changes nothing and returns -1.
    if (sourceIndex < 0 || sourceIndex >= static_cast<int>(source.Objects.size()))
        return -1;
    std::unique_ptr<TBaseObject> object;
    if (copy) {
        object = source.Objects[static_cast<size_t>(sourceIndex)]->CreateCopy();
    } else {
        object = std::move(source.Objects[static_cast<size_t>(sourceIndex)]);
        source.Objects.erase(source.Objects.begin() + sourceIndex);
    }
    // The index was taken before the object left its place; past the end appends.
    const int count = static_cast<int>(target.Objects.size());
    // Example: moving A from row 0 of A, B, C onto row 2 leaves B, C with a count of 2. Index 2
    // therefore appends, and the list becomes B, C, A.
    const int index = itemUnderPoint < 0 || itemUnderPoint >= count ? count : itemUnderPoint;
    target.Objects.insert(target.Objects.begin() + index, std::move(object));
    return index;
}

std::unique_ptr<TBaseObject> NewObjectForList(uint8_t listType)
{
    std::unique_ptr<TBaseObject> object = CreateObjectForList(listType);
    if (listType == oltControllingNeg || listType == oltLimitingNeg)
        if (auto* ana = dynamic_cast<TAnaObject*>(object.get()))
            ana->In2 = {TValueRec::vkConstant, MinusHundred};
    return object;
}

std::unique_ptr<TBaseObject> TakeObjectOut(TObjectListEntry& list, const TBaseObject* object)
{
    const auto found = std::find_if(list.Objects.begin(), list.Objects.end(),
                                    [object](const std::unique_ptr<TBaseObject>& o) { return o.get() == object; });
    if (found == list.Objects.end())
        return nullptr;
    std::unique_ptr<TBaseObject> taken = std::move(*found);
    // Erasing keeps the order of the remaining objects.
    list.Objects.erase(found);
    return taken;
}

TChannelId ObjectInputChannel(const TBaseObject& object)
{
    if (const auto* ana = dynamic_cast<const TAnaObject*>(&object))
        return ana->InputChannel;
    if (const auto* dig = dynamic_cast<const TDigObject*>(&object))
        return dig->Operand2.Kind == TOperand::okChannel ? dig->Operand2.Value : NoChannelId;
    return NoChannelId;
}

TObjectCommands ObjectCommandsEnabled(int count, const TBaseObject* selected, bool clipboardHolds)
{
    TObjectCommands commands;
    commands.Add = count < MaxObjectsPerList;
    commands.Edit = commands.Delete = commands.Cut = commands.Copy = selected != nullptr;
    if (selected)
        commands.Goto = dynamic_cast<const TAnaObject*>(selected) != nullptr ||
                        ObjectInputChannel(*selected) != NoChannelId;
    // Paste also needs room, so a list of 8 offers neither Add nor Paste.
    commands.Paste = clipboardHolds && commands.Add;
    return commands;
}

std::string DigitalListLabel(uint8_t kind, uint8_t listType)
{
    switch (kind) {
    case ctECNT:
        return listType == oltActivating ? "Increasing objects"
               : listType == oltLocking  ? "Decreasing objects"
                                         : "Resetting objects";
    case ctTMR:
    case ctHCNT:
    case ctMEM:
        return listType == oltActivating ? "Activating objects"
               : listType == oltLocking  ? "Locking objects"
                                         : "Resetting objects";
    default:
        // Any list type other than activating and locking gets the third label: resetting for the
        // kinds above, blocking here.
        return listType == oltActivating ? "Activating objects"
               : listType == oltLocking  ? "Locking objects"
                                         : "Blocking objects";
    }
}

std::array<std::string, 2> CombineCaptions(uint8_t listType)
{
    switch (listType) {
    case oltControllingPos:
    case oltControllingNeg:
        return {"x", "MaxOf"};
    case oltLimitingPos:
    case oltLimitingNeg:
        return {"x", "MinOf"};
    default:
        return {"and", "or"};
    }
}

std::string ModePictureName(TAnaObjectMode mode, uint8_t listType)
{
    switch (mode) {
    case aomFreeze:
        return "FREEZE";
    case aomReturn:
        // The return mode's picture depends on the list: the limiting lists use RT100, and every
        // other list uses RTZ.
        return listType == oltLimitingPos || listType == oltLimitingNeg ? "RT100" : "RTZ";
    case aomDigital:
        return "DIG";
    default:
        return {};
    }
}

bool ShowsObjectValuesOfKind(uint8_t kind)
{
    return InKindSet(KindSet({ctMAC, ctMDC, ctIAC, ctIDC, ctCOUT, ctDOUT, ctEGAS, ctECNT, ctCMSG, ctALRM, ctTMR,
                              ctHCNT, ctPWM, ctSSC, ctMSC, ctIMSG, ctMEM, ctELOG, ctSMSOUT}),
                     kind);
}

} // namespace vexa
