#pragma once
// The channel records of the application file: the compact record of format
// 3.00 and later (written as 3.15) and the fixed record of the older formats,
// which is only read. The readers take the application they read into: its
// modules and channels decide whether a record is valid, and the channel
// resolves its references there.

#include <string>

namespace vexa {

class TApplInfo;
class TBufReader;
class TChannel;
class TFileWriter;
class TSeqReader;
struct TObjectListEntry;

// The channel's compact record at the writer's position. For JGAS, JAOUT and
// JDOUT the source address in the identifier first follows the module's
// SenderAddress.
void WriteChannelToFile(TChannel& channel, TFileWriter& file);

// A compact record into a new channel (created with ctNone), with the
// ReadFormatVersion gates. Raises EReadError when the application has no
// module for the channel or holds its identity already, and EStreamReadError
// (corrupt file) for a kind of 39 or more, an identity outside the
// application's lookup or a count no writer could have stored.
void ReadChannelFromBuffer(TChannel& channel, TBufReader& data, TApplInfo& target, const std::string& fileName);

// An old fixed record into a new channel (created with ctNone); the same
// checks. Equal min and max (or scaled min and max) are reset after telling
// the user.
void ReadChannelFixed(TChannel& channel, TSeqReader& file, TApplInfo& target, const std::string& fileName);

// Raises the duplicate error when the application holds the channel's identity.
void CheckChannelIsNew(const TChannel& channel, const TApplInfo& target);

// The object-list records (the combine byte for list types 0 to 6, the count,
// the object records).
void WriteObjectList(const TObjectListEntry& list, TFileWriter& file);
void ReadObjectList(TObjectListEntry& list, TBufReader& data, const std::string& fileName);
void ReadObjectListFixed(TObjectListEntry& list, TSeqReader& file, const std::string& fileName);

} // namespace vexa
