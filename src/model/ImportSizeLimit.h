#pragma once
// Files read whole into memory (phone books, handheld databases) are refused
// above a size far beyond any real one, so a wrong or hostile file cannot
// exhaust the memory.

#include <cstdint>
#include <string>

namespace vexa {

inline constexpr uint64_t MaxImportFileSize = 16u * 1024 * 1024;

// "The file "<name>" is too large to be read (more than 16 MB)."
std::string ImportTooLargeText(const std::string& fileName);

} // namespace vexa
