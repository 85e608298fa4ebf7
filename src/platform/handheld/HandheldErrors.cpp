/*
 * Maps a result code to a short English text for the host's messages; a code that neither the sync
 * manager nor this library defines gets a generic text.
 */
#include "platform/handheld/HandheldErrors.h"

namespace vexa {

std::string HandheldErrorText(int32_t code)
{
    switch (code) {
    case HhOk: return "no error";
    // The manager's own codes are handled first, then this library's from 0x4801 upward.
    case HhErrNotFound: return "database not found";
    case HhErrExists: return "database exists already";
    case HhErrBadArgument: return "bad argument";
    case HhErrBadHandle: return "no open database with that handle";
    case HhErrTooManyOpen: return "too many open databases";
    case HhErrNoRecord: return "no such record";
    case HhErrRecordTooLarge: return "record too large";
    case HhErrDamaged: return "not a readable handheld database";
    case HhErrFileIo: return "file could not be read or written";
    case HhErrBadName: return "database name cannot be used as a file name";
    case HhErrNoFolder: return "no handheld folder attached";
    case HhErrFolderInUse: return "the handheld folder is in use by another sync";
    case HhErrAlreadyOpen: return "database is open already";
    case HhErrDatabaseOpen: return "database is open";
    case HhErrNotRegistered: return "no conduit registered";
    case HhErrAlreadyRegistered: return "a conduit is registered already";
    case HhErrNameTaken: return "the file name of the database holds another database";
    case HhErrFolderMissing: return "the handheld folder does not exist";
    // An unknown code keeps its number: 12345 gives "error 12345", and -1 gives "error -1".
    default: return "error " + std::to_string(code);
    }
}

} // namespace vexa
