#pragma once
// The rules of the Function page's object lists, without widgets: how many
// objects a list takes, which lists a dragged object may go to and where it
// lands, what a new object starts with, which popup commands are offered, the
// lists' labels by channel kind, and which live object values may be shown.

#include "model/AnaObject.h"
#include "model/Identities.h"
#include "model/ObjectList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vexa {

// A list of the Function page holds at most this many objects.
inline constexpr int MaxObjectsPerList = 8;
// What a full list answers to Add and Paste.
inline constexpr const char* FullFunctionText = "You cannot have more objects in this function.";

// Lists of types 0-3 hold analog objects, 4-6 digital objects.
constexpr bool IsAnalogObjectList(int listType) { return listType >= oltControllingPos && listType <= oltLimitingNeg; }
constexpr bool IsDigitalObjectList(int listType) { return listType >= oltActivating && listType <= oltLocking; }

// How an object dragged from one list to another may be dropped.
enum class TObjectDrop { Refused, Move, Copy };
// The source and target lists by type; sameList when both are one box;
// targetCount the objects the target holds; copy while Ctrl is held.
TObjectDrop ObjectDropVerdict(int sourceType, int targetType, bool sameList, int targetCount, bool copy);

// Drops the object at sourceIndex of source onto target: a copy (the source
// keeps it) or a move. itemUnderPoint is the index of the target's item under
// the drop point as the box showed it before the object left its place; -1
// (below the last item) appends. Returns the object's index in target, or -1
// when nothing was dropped (no such source object).
int DropObject(TObjectListEntry& source, int sourceIndex, TObjectListEntry& target, int itemUnderPoint, bool copy);

// A new object for a list of that type with its class defaults; an analog
// object of a "-" list (controlling -, limiting -) has In 2 at -100.00.
std::unique_ptr<TBaseObject> NewObjectForList(uint8_t listType);

// Takes the object out of the list by its identity; null when the list does
// not hold it (an object editor's Delete took it out already).
std::unique_ptr<TBaseObject> TakeObjectOut(TObjectListEntry& list, const TBaseObject* object);

// The channel an object reads: an analog object's input channel, a digital
// object's input operand when that is a channel; NoChannelId otherwise.
TChannelId ObjectInputChannel(const TBaseObject& object);

// Which commands of an object list's popup menu are enabled.
struct TObjectCommands {
    bool Add = false;
    bool Edit = false;
    bool Delete = false;
    bool Cut = false;
    bool Copy = false;
    bool Paste = false;
    bool Goto = false;
    friend bool operator==(const TObjectCommands&, const TObjectCommands&) = default;
};
// count objects in the list, the selected object (or null), whether the
// clipboard of the list's family holds an object.
TObjectCommands ObjectCommandsEnabled(int count, const TBaseObject* selected, bool clipboardHolds);

// The label of a list of the "DOUTFunc" page (types 4, 5, 6) by channel kind.
std::string DigitalListLabel(uint8_t kind, uint8_t listType);
// The captions of a list's two combine buttons (combine 0, combine 1).
std::array<std::string, 2> CombineCaptions(uint8_t listType);

// The picture of an analog object's mode: "FREEZE", "RTZ" (controlling
// lists) or "RT100" (limiting lists), "DIG"; empty for none.
std::string ModePictureName(TAnaObjectMode mode, uint8_t listType);

// Kinds whose Function page shows live object values while measured.
bool ShowsObjectValuesOfKind(uint8_t kind);
// A state the master reports for the shown page: -1 (none) to 7.
constexpr bool IsReportedStateValid(int state) { return state >= -1 && state < ChannelStateCount; }
// The live values of a measured list fit the list shown when both hold the
// same number of objects.
inline bool ObjectValuesFit(const TObjectListEntry& shown, const TObjectListEntry& measured)
{
    return shown.Objects.size() == measured.Objects.size();
}

} // namespace vexa
