/*
 * Converts between column numbers and cell references made of a one- or two-letter column and a
 * positive row, such as "B7" or "AB12".
 */
#include "simulator/links/CellReference.h"

#include <cctype>

namespace vexa::sim {

std::string ColumnLetters(int Column)
{
    if (Column < 1)
        return std::string();
    if (Column <= 26)
        return std::string(1, char('A' + Column - 1));
    // Columns above 26 take two letters: for 28, (27/26)-1 gives 'A' and 27%26 gives 'B', making
    // "AB".
    return std::string{char('A' + (Column - 1) / 26 - 1), char('A' + (Column - 1) % 26)};
}

std::string CellReferenceText(int Row, int Column) { return ColumnLetters(Column) + std::to_string(Row); }

std::optional<TCellReference> ParseCellReference(std::string_view Text)
{
    size_t at = 0;
    int column = 0;
    // Reads at most two letters in either case, so "ab12" gives column 1*26+2 = 28. A third letter
    // then fails the digit check.
    while (at < Text.size() && at < 2 && std::isalpha(static_cast<unsigned char>(Text[at]))) {
        column = column * 26 + (std::toupper(static_cast<unsigned char>(Text[at])) - 'A' + 1);
        ++at;
    }
    // Needs at least one letter and at least one character after the letters.
    if (at == 0 || at == Text.size())
        return std::nullopt;
    long long row = 0;
    for (; at < Text.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(Text[at])))
            return std::nullopt;
        row = row * 10 + (Text[at] - '0');
        // Stops as soon as the row exceeds the int range, and row 0, as in "A0", is rejected
        // below.
        if (row > 0x7FFFFFFF)
            return std::nullopt;
    }
    if (row < 1)
        return std::nullopt;
    return TCellReference{int(row), column};
}

} // namespace vexa::sim
