#pragma once
// A refusal of a file names the file, so the user knows which one to look at:
// the reader's text is kept and the file is added to it, "Cannot read from
// file: /home/ann/crane.idt". A text of whole sentences is followed by the name
// as the corrupt-file text names it: "... cannot be opened. File name:
// "/home/ann/hvq.ido"".

#include <exception>
#include <string>

namespace vexa {

// The text with the file named; a text that names the file already is kept.
std::string TextNamingFile(const std::string& text, const std::string& fileName);

// Rethrows the failure with its text naming the file, of the same class and
// help context: the file errors (EFileError, EReadError, EWriteError), the
// stream read error and the general exception. Any other failure (a cancelled
// operation, a version or code refusal) leaves as it came.
[[noreturn]] void RethrowNamingTheFile(std::exception_ptr failure, const std::string& fileName);

} // namespace vexa
