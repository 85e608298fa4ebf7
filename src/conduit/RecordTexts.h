#pragma once
// The text fields of the messages that a handheld database keeps as records:
// the messages carry them in the wire's code page 850, the records in
// Windows-1252. Fields (data offset, size in bytes): application info 11
// description 16 (20), comment 38 (256), identity 294 (40), label 334 (32);
// short application info 12 description 16 (20), identity 38 (40), label 78
// (32); module 121 names 2 and 18 (16 each); channel 200 names 4 and 30 (26
// each). Other commands are kept byte for byte. A field converts up to its
// NUL and is padded with NULs, keeping its NUL; fields beyond the data are
// left out.

#include <cstdint>
#include <span>
#include <string>

namespace vexa {

// For storing: code page 850 to Windows-1252; the comment of 11 also loses
// its carriage returns (a carriage return right behind a removed one stays).
void RecordTextsToAnsi(uint16_t command, std::span<uint8_t> data);
// For answering: Windows-1252 to code page 850; the comment of 11 gets a
// carriage return in front of every line feed, within its field.
void RecordTextsToOem(uint16_t command, std::span<uint8_t> data);

// The carriage-return rules of the comment on their own.
std::string RemoveCarriageReturns(const std::string& text);
std::string AddCarriageReturns(const std::string& text);

} // namespace vexa
