#pragma once
// The link marks of one module panel: per channel row the position of its
// link in the main window's link list, or -1. Voltage inputs (and the J1939
// analog inputs) share one array, digital inputs (and J1939 digital inputs)
// another; current and digital outputs are kept per output pair.

#include "model/ChannelKinds.h"

#include <array>

namespace vexa::sim {

class TPanelLinks {
public:
    TPanelLinks() { Clear(); }

    // The position kept for a row; -1 for none or a kind without links.
    int Find(TChannelType Kind, int Index) const;
    // Stores a position; false for a kind without links or a row beyond the array.
    bool Set(TChannelType Kind, int Index, int Position);
    // A link left the list: every position above it moves down by one.
    void LinkRemoved(int RemovedPosition);
    void Clear();
    bool HasArray(TChannelType Kind) const;

private:
    int* Entry(TChannelType Kind, int Index);

    std::array<int, 24> FVinLinks{};
    std::array<int, 4> FFinLinks{};
    std::array<int, 16> FDinLinks{};
    std::array<int, 3> FDacLinks{};
    std::array<int, 16> FCoutLinks{};
    std::array<int, 8> FDoutLinks{};
    std::array<int, 6> FPwmLinks{};
    std::array<int, 1> FEgasLinks{};
};

} // namespace vexa::sim
