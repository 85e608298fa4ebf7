/*
 * Lists the files of a folder that have a given extension, compares extensions in any letter case,
 * and returns bare names in sorted order.
 */
#include "conduit/DesktopFiles.h"

#include "model/SafeSave.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace vexa {

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

std::vector<std::string> FilesWithExtension(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    std::error_code ec;
    const std::string wanted = Lower(extension);
    // Errors end the listing instead of throwing, so a missing folder or a failed step keeps the
    // names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read is skipped.
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (Lower(ExtractFileExt(name)) == wanted)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vexa
