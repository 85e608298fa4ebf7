#pragma once
// One input of the handheld-database fuzz target: the bytes are a whole
// database file (.pdb). A database that reads is written again and must read
// back to the same database; its header read alone must agree. Only the
// reader's refusal (EReadError with its reason) is expected; anything else (a
// sanitizer report, a difference) is a finding. Shared by the libFuzzer target
// and the corpus replay test.

#include "model/Exceptions.h"
#include "platform/handheld/PdbDatabase.h"

#include <cstdlib>

namespace vexafuzz {

inline bool SameRecords(const vexa::TPdbDatabase& a, const vexa::TPdbDatabase& b)
{
    if (a.Records.size() != b.Records.size())
        return false;
    for (size_t i = 0; i < a.Records.size(); ++i)
        if (a.Records[i].Attributes != b.Records[i].Attributes || a.Records[i].UniqueId != b.Records[i].UniqueId ||
            a.Records[i].Data != b.Records[i].Data)
            return false;
    return true;
}

inline bool SameHeader(const vexa::TPdbDatabase& a, const vexa::TPdbDatabase& b)
{
    return a.Name == b.Name && a.Attributes == b.Attributes && a.Version == b.Version &&
           a.CreationDate == b.CreationDate && a.ModificationDate == b.ModificationDate &&
           a.LastBackupDate == b.LastBackupDate && a.ModificationNumber == b.ModificationNumber && a.Type == b.Type &&
           a.Creator == b.Creator && a.UniqueIdSeed == b.UniqueIdSeed;
}

// Returns whether the bytes read as a database.
inline bool FuzzHandheldDatabase(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    vexa::TPdbDatabase db;
    try {
        db = vexa::ReadPdb(bytes);
    } catch (const vexa::EReadError&) {
        return false;
    }
    if (!SameHeader(vexa::ReadPdbHeader(bytes), db))
        std::abort();
    const vexa::TPdbDatabase again = vexa::ReadPdb(vexa::WritePdb(db));
    if (!SameHeader(again, db) || !SameRecords(again, db) || again.AppInfo != db.AppInfo ||
        again.SortInfo != db.SortInfo)
        std::abort();
    return true;
}

} // namespace vexafuzz
