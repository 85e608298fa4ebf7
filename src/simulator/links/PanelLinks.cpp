/*
 * Keeps one panel's link positions in fixed per-kind arrays, where -1 means no link. Find, Set and
 * HasArray all go through Entry, which picks the array for a kind and bounds-checks the row. It
 * gives null for kinds without an array or for rows outside one. LinkRemoved and Clear touch every
 * array.
 */
#include "simulator/links/PanelLinks.h"

namespace vexa::sim {

namespace {

// A negative index or one at N or above gives null, not an out-of-range access.
template <size_t N>
int* At(std::array<int, N>& entries, int index)
{
    return index >= 0 && size_t(index) < N ? &entries[size_t(index)] : nullptr;
}

} // namespace

int* TPanelLinks::Entry(TChannelType Kind, int Index)
{
    switch (Kind) {
    case ctVIN:
    case ctJAIN:
        return At(FVinLinks, Index);
    case ctDIN:
    case ctJDIN:
        return At(FDinLinks, Index);
    case ctFIN:
        return At(FFinLinks, Index);
    case ctDAC:
        return At(FDacLinks, Index);
    case ctCOUT:
        return At(FCoutLinks, Index);
    case ctDOUT:
        return At(FDoutLinks, Index);
    case ctEGAS:
        return At(FEgasLinks, Index);
    case ctPWM:
        return At(FPwmLinks, Index);
    default:
        return nullptr;
    }
}

bool TPanelLinks::HasArray(TChannelType Kind) const
{
    // Every array has at least one entry, so asking for row 0 tells whether the kind has an array
    // at all.
    return const_cast<TPanelLinks*>(this)->Entry(Kind, 0) != nullptr;
}

int TPanelLinks::Find(TChannelType Kind, int Index) const
{
    const int* entry = const_cast<TPanelLinks*>(this)->Entry(Kind, Index);
    return entry ? *entry : -1;
}

bool TPanelLinks::Set(TChannelType Kind, int Index, int Position)
{
    int* entry = Entry(Kind, Index);
    if (!entry)
        return false;
    *entry = Position;
    return true;
}

void TPanelLinks::LinkRemoved(int RemovedPosition)
{
    // Positions above the removed one move down. For example, removing 2 turns 3 into 2 and 5 into
    // 4, while 2, 1 and -1 stay as they are.
    const auto lower = [RemovedPosition](auto& entries) {
        for (int& entry : entries)
            if (entry > RemovedPosition)
                --entry;
    };
    lower(FVinLinks), lower(FFinLinks), lower(FDinLinks), lower(FDacLinks);
    lower(FCoutLinks), lower(FDoutLinks), lower(FPwmLinks), lower(FEgasLinks);
}

void TPanelLinks::Clear()
{
    FVinLinks.fill(-1), FFinLinks.fill(-1), FDinLinks.fill(-1), FDacLinks.fill(-1);
    FCoutLinks.fill(-1), FDoutLinks.fill(-1), FPwmLinks.fill(-1), FEgasLinks.fill(-1);
}

} // namespace vexa::sim
