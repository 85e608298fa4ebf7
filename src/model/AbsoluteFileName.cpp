#include "model/AbsoluteFileName.h"

#include "model/Utf8Text.h"

#include <filesystem>
#include <system_error>

namespace vexa {

std::string AbsoluteFileName(std::string_view fileName)
{
    if (fileName.empty())
        return {};
    const std::filesystem::path name{std::string(fileName)};
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(name, error);
    // Without a current folder (it was removed) the name is only cleaned.
    if (error)
        absolute = name;
    return absolute.lexically_normal().string();
}

bool SameAbsoluteFileName(std::string_view a, std::string_view b)
{
    return SameTextIgnoringCase(AbsoluteFileName(a), AbsoluteFileName(b));
}

} // namespace vexa
