#include "conduit/ConduitIdentity.h"

#include <QDir>

namespace vexa {

std::string DefaultTargetDir()
{
    return (QDir::homePath() + "/VEXA software/Applications").toStdString();
}

} // namespace vexa
