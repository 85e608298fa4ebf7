#pragma once
// Handheld application databases for the conduit's tests: made by the
// responder's own writer (create, stored messages, close), then changed as
// the handheld program changes them (offset 7 set to 0, its own records
// appended), and read back as files.

#include "conduit/CondComInterface.h"
#include "conduit/ConduitIdentity.h"
#include "platform/handheld/PdbDatabase.h"
#include "platform/handheld/SyncManager.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace vexa::test {

// A record as the handheld keeps a message: command and length big-endian, data.
inline std::vector<uint8_t> MessageRecord(uint16_t command, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> record = {uint8_t(command >> 8), uint8_t(command), uint8_t(data.size() >> 8),
                                   uint8_t(data.size())};
    record.insert(record.end(), data.begin(), data.end());
    return record;
}

inline void AppendRecord(TPdbDatabase& db, const std::vector<uint8_t>& bytes)
{
    TPdbRecord record;
    record.UniqueId = 0x100 + uint32_t(db.Records.size());
    record.Data = bytes;
    db.Records.push_back(record);
}

inline void SetHeaderWord(TPdbDatabase& db, size_t at, uint16_t value)
{
    db.Records[0].Data[at] = uint8_t(value >> 8);
    db.Records[0].Data[at + 1] = uint8_t(value);
}

inline TCreateDB ApplicationCreateRecord()
{
    TCreateDB create {};
    create.Creator = ConduitCreator;
    create.Flags = dbCopyPrevention;
    create.Type = ConduitDbType;
    create.Version = ApplicationDbVersion;
    std::strcpy(create.Name, ApplicationDbBase);
    return create;
}

// Writes a database through link (master type given) holding the messages,
// sets offset 7 to 0 as the handheld program leaves it, applies edit and
// returns the database's name. The handheld folder must be attached.
inline std::string MakeFilledDatabase(TCondComInterface& link, const std::string& folder, uint8_t masterType,
                                      const std::vector<TIDPMsg>& messages, const std::string& fileName,
                                      const std::function<void(TPdbDatabase&)>& edit = {})
{
    link.MasterIndex = masterType;
    TCreateDB create = ApplicationCreateRecord();
    link.CreateHandheldApp(create);
    link.Header().SetFileName(fileName);
    for (const TIDPMsg& msg : messages)
        link.SendAndWaitOrRaise(msg, -1, 0, false);
    link.CloseHandheldApp(false, create.Name);
    const std::string file = folder + "/" + create.Name + ".pdb";
    TPdbDatabase db = LoadPdbFile(file);
    std::copy(link.Header().Bytes.begin(), link.Header().Bytes.end(), db.Records[0].Data.begin());
    db.Records[0].Data[hah::MadeByConduit] = 0;
    if (edit)
        edit(db);
    SavePdbFile(file, db);
    link.MasterIndex = 11;
    return create.Name;
}

inline TDbListEntry EntryNamed(const std::string& name)
{
    TDbListEntry entry {};
    std::strncpy(entry.Name, name.c_str(), sizeof entry.Name - 1);
    return entry;
}

} // namespace vexa::test
