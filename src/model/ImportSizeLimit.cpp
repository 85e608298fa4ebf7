/*
 * Builds the refusal text, giving the limit in whole megabytes (16).
 */
#include "model/ImportSizeLimit.h"

namespace vexa {

std::string ImportTooLargeText(const std::string& fileName)
{
    return "The file \"" + fileName + "\" is too large to be read (more than " +
           std::to_string(MaxImportFileSize / (1024 * 1024)) + " MB).";
}

} // namespace vexa
