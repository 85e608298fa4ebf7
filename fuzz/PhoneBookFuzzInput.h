#pragma once
// One input of the phone-book fuzz target: the bytes are a phone-book file as
// the import reads it. A file that reads is exported again and that export must
// read back to the same entries (the import's own writer round trip). Only a
// refusal with its message is expected; anything else (an exception, a
// sanitizer report, entries that change on the round trip) is a finding. Shared
// by the libFuzzer target and the corpus replay test.

#include "link/PhoneBookFile.h"

#include <cstdlib>

namespace vexafuzz {

// Returns whether the bytes read as a phone book.
inline bool FuzzPhoneBookFile(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<vexa::TPhoneEntry> entries;
    QString error;
    if (!vexa::ParsePhoneBookRegFile(bytes, entries, error)) {
        if (error.isEmpty() || !entries.empty())
            std::abort();
        return false;
    }
    std::vector<vexa::TPhoneEntry> again;
    if (!vexa::ParsePhoneBookRegFile(vexa::PhoneBookRegFile(entries), again, error) || again != entries)
        std::abort();
    return true;
}

} // namespace vexafuzz
