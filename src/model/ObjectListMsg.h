#pragma once
// An object list inside a channel message: u16 object count, for the list
// types 0-6 the combine byte as a flag word, then each object's protocol form.
// The same framing is used for writing and reading, at a running data offset.

#include "model/ObjectList.h"

#include <cstdint>

namespace vexa {

class TIDPMsg;

// Writes the list at pos and advances pos past it.
void PutObjectListToMsg(const TObjectListEntry& list, TIDPMsg& msg, int32_t& pos);
// Reads a list at pos into entry (objects of the class of its list type are
// appended; the list is not emptied first) and advances pos. A list that does
// not lie within the message's data raises ECommError "Invalid data"; objects
// read before the failure stay in the list.
void GetObjectListFromMsg(const TIDPMsg& msg, TObjectListEntry& list, int32_t& pos);

} // namespace vexa
