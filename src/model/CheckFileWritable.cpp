#include "model/CheckFileWritable.h"

#include "model/Exceptions.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

void CheckFileWritable(const std::string& fileName)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        return;
    // The permission bits decide even for a user who could override them: a file
    // marked read-only is never replaced behind the user's back.
    const bool noWriteBit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (noWriteBit || ::access(fileName.c_str(), W_OK) != 0)
        throw EFileError("Cannot save file \"" + fileName + "\". File is read-only.");
}

} // namespace vexa
