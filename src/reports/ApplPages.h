#pragma once
// The printed pages of an application: the page header that every printed page
// opens with, and the channel table cut into pages with a black group bar over
// every run of channels of one kind on one module. The pages are numbered
// through one counter that the print job owns; the total is counted first, on
// the same printer, by the same layout walk.

#include "model/DateTime.h"

#include <string>

namespace vexa {

class TApplInfo;
class TPrintCanvas;

// The local date and time at which the running print job began; every header
// of the job shows it.
extern TDateTime PrintDateTime;

inline constexpr const char* ChannelsTitle = "Channels";
inline constexpr const char* NoDescriptionText = "No application description";

// "Page %d (%d)".
std::string PageNumberText(int page, int totalPages);

// Starts a page (a new one unless pageCounter is 1) and draws its header with
// the title; the counter goes up by one. Leaves Arial 8 regular in black.
void PrintPageHeader(const TApplInfo& applInfo, TPrintCanvas& canvas, const std::string& title, int& pageCounter,
                     int totalPages);

// The number of pages PrintChannels prints on this canvas; at least 1.
int CountChannelPages(const TApplInfo& applInfo, TPrintCanvas& canvas);
// The channel table, starting with a page header "Channels".
void PrintChannels(const TApplInfo& applInfo, TPrintCanvas& canvas, int& pageCounter, int totalPages);

} // namespace vexa
