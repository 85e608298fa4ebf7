#pragma once
// File names as the programs keep them: absolute and clean. A name the user
// typed relative to the folder a program was started in ("./crane.idt",
// "sim/every.idt") means nothing once the program runs in another folder, so
// every name is made absolute when a program takes it (command line, dialogs,
// dropped files, names handed over) and kept that way in the documents, the
// recent files and the remembered folders.

#include <string>
#include <string_view>

namespace vexa {

// The name made absolute against the current folder, without "." and ".."
// parts and without doubled separators. A name that ends in a separator (a
// folder) keeps one. An empty name stays empty.
std::string AbsoluteFileName(std::string_view fileName);

// True when both names, made absolute as above, are the same text (letter
// case ignored, as the recent files compare their entries).
bool SameAbsoluteFileName(std::string_view a, std::string_view b);

} // namespace vexa
