/*
 * Decides whether the user may open a file that carries an application code. A code is first
 * matched against the code table or the known codes, and only on a miss is the user asked through
 * the current code entry. Any answer but OK raises the same permission error. Older files have
 * their plain code read out through OldCodeFromField first.
 */
#include "model/ApplCodeCheck.h"

#include "model/AppCodeList.h"
#include "model/Codepage.h"
#include "model/CorruptFile.h"
#include "model/Descrambler.h"
#include "model/Exceptions.h"
#include "model/AppCodeEntry.h"
#include "model/MessageBoxTypes.h"

#include <algorithm>
#include <span>

namespace vexa {

namespace {

EIdError WrongCodeError(const std::string& fileName)
{
    return EIdError("You do not have permission to open file \"" + fileName + "\". Wrong application code.");
}

} // namespace

void CheckApplicationCode(const TAppCodeTransform& codeField, const std::string& fileName)
{
    // A transform found in the table passes without asking the user.
    if (AppCodeTable.HoldsTransform(codeField))
        return;
    if (CurrentAppCodeEntry().ExecuteForTransform(codeField) != mrOk)
        throw WrongCodeError(fileName);
}

std::string OldCodeFromField(const TAppCodeTransform& codeField, const TVersion& format, const std::string& fileName)
{
    std::span<const uint8_t> scrambled;
    if (format.GetNumber() >= 118) {
        scrambled = std::span<const uint8_t>(codeField.data(), MaxAppCodeLength);
    } else {
        // Older formats keep a length in byte 0 and the scrambled code from byte 1.
        const size_t length = codeField[0];
        if (length > MaxAppCodeLength)
            throw CorruptFileError(fileName);
        scrambled = std::span<const uint8_t>(codeField.data() + 1, length);
    }
    const std::vector<uint8_t> plain = DescrambleBuffer(scrambled);
    // Everything from the first zero byte on is dropped; with no zero byte the whole descrambled
    // buffer is the code.
    const auto end = std::find(plain.begin(), plain.end(), uint8_t{0});
    return AnsiToUtf8(std::string(plain.begin(), end));
}

void CheckOldApplicationCode(const std::string& code, const std::string& fileName)
{
    if (code.empty() || KnownAppCodes.Contains(code))
        return;
    if (CurrentAppCodeEntry().ExecuteForCode(code) != mrOk)
        throw WrongCodeError(fileName);
}

} // namespace vexa
