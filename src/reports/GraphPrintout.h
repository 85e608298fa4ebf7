#pragma once
// The graph page of the printed application: the graph log as the graph page
// shows it, with its curves in a framed plot, grid, scale labels and cursor
// marks, the channel legend, the statistics of the active channel between the
// cursors, the log's comment and the print tags. The log is not changed.

#include "reports/GraphPrintView.h"

namespace vexa {

class TApplInfo;
class TGraphInfo;
class TPrintCanvas;

inline constexpr const char* GraphTitle = "Graph";

// Starts with the page header of applInfo (titled with the log's title, or
// "Graph"); colour draws the background, grid, curves and tags in the log's
// colours, otherwise everything is black on white.
void PrintGraph(const TGraphInfo& graph, const TApplInfo& applInfo, TPrintCanvas& canvas, bool colour,
                int& pageCounter, int totalPages, const TGraphPrintView& view);

} // namespace vexa
