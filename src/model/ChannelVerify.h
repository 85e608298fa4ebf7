#pragma once
// Comparing the object lists of two channels, as the channel comparison does
// for each list a transfer carries (TChannel::Verify is declared in Channel.h).

#include "model/ObjectList.h"

namespace vexa {

class TChannel;

// Raises channel's verify error when the lists differ in their combine byte,
// their object count or any object (TBaseObject::IsEqual, position by position).
void VerifyObjectList(const TChannel& channel, const TObjectListEntry& list, const TObjectListEntry& other);

} // namespace vexa
