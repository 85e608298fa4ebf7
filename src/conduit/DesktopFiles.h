#pragma once
// The files of a desktop folder that a sync delivers.

#include <string>
#include <vector>

namespace vexa {

// The names (without folder) of the regular files in folder whose extension
// is extension (with its dot) in any letter case, in name order. A missing
// folder has none.
std::vector<std::string> FilesWithExtension(const std::string& folder, const std::string& extension);

} // namespace vexa
