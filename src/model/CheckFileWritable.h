#pragma once
// Refuses to save over a file the user marked read-only.

#include <string>

namespace vexa {

// When the file exists and is read-only (no write permission bit set, or this
// process may not write it), raises EFileError
// "Cannot save file "<name>". File is read-only.". A missing file passes.
void CheckFileWritable(const std::string& fileName);

} // namespace vexa
