#pragma once
// Cell references in A1 style: column letters (A-Z, then AA-ZZ) and the row
// number, both counted from 1.

#include <optional>
#include <string>
#include <string_view>

namespace vexa::sim {

inline constexpr int LastReferenceColumn = 702; // ZZ

std::string ColumnLetters(int Column);
std::string CellReferenceText(int Row, int Column);

struct TCellReference {
    int Row = 0;
    int Column = 0;
};
// Letters in either case then the row's digits (az7 is row 7, column 52);
// none for anything else, a row of 0 or one beyond the 32-bit range.
std::optional<TCellReference> ParseCellReference(std::string_view Text);

} // namespace vexa::sim
