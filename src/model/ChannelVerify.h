#pragma once
// Comparing two channels: the object lists of two channels, as the channel
// comparison does for each list a transfer carries (TChannel::Verify is
// declared in Channel.h), and the channels as they are held.

#include "model/ObjectList.h"

namespace vexa {

class TChannel;

// Raises channel's verify error when the lists differ in their combine byte,
// their object count or any object (TBaseObject::IsEqual, position by position).
void VerifyObjectList(const TChannel& channel, const TObjectListEntry& list, const TObjectListEntry& other);
// Whether the lists differ in the ways VerifyObjectList reports.
bool ObjectListsDiffer(const TObjectListEntry& list, const TObjectListEntry& other);

// Whether two channels differ in the fields TChannel::Verify compares
// (adjustable values included, channel's flags telling which fields count),
// each value taken as the channels hold it: texts whole and unconverted,
// numbers in their full range. Unknown kinds raise Verify's error.
bool StoredChannelsDiffer(const TChannel& channel, const TChannel& other);

} // namespace vexa
