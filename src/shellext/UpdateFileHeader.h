#pragma once
// The header of a system-software update file (.ido) as the "File info" page
// shows it. The fields are read by the model's update-file reader; the page
// reports its failures with its own texts.

#include "model/UpdateFileHeader.h"

#include <string>

namespace vexa {

// Reads the header. Raises EFileError "Could not open file." when the file
// cannot be opened and EReadError "Could not read from file." for any short
// read, with " Too old." or " Too new." added for another format word.
TUpdateFileHeader ReadUpdateFileHeader(const std::string& fileName);

// "omKT-" and the name of the module type whose system-software id the header
// carries ("omKT-Unknown" for none), a blank and the version ("omKT-GJA 2.05").
std::string UpdateFileIdentity(const TUpdateFileHeader& header);

} // namespace vexa
