#pragma once
// Moving the contents of one folder into another, as the configuration does
// when the desktop folders get a new place.

#include <string>

namespace vexa {

// Moves the tree of source into dest (both folder paths ending in "/"): first
// each sub-folder, in name order, by the same operation into dest + its name +
// "/" (after the first failure the remaining sub-folders are not descended
// into); then dest is made with its missing parents and every remaining entry
// of source (files, and what is left of sub-folders) is renamed to dest + its
// name; source is removed when it ends up empty. An entry whose name already
// exists in dest is never replaced: it stays where it is and counts as a
// failure. True when every move worked.
bool MoveFolderTree(const std::string& source, const std::string& dest);

} // namespace vexa
