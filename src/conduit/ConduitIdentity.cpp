/*
 * Gives the folder for desktop files: the stored creator value when it is present and non-empty,
 * else a fixed folder under home.
 */
#include "conduit/ConduitIdentity.h"

#include "platform/handheld/CreatorValues.h"

#include <QDir>

namespace vexa {

std::string DefaultTargetDir()
{
    return (QDir::homePath() + "/VEXA software/Applications").toStdString();
}

std::string StoredTargetDir()
{
    const std::string stored = CmGetCreatorValueString(ConduitCreator, TargetDirValue, std::string());
    return stored.empty() ? DefaultTargetDir() : stored;
}

} // namespace vexa
