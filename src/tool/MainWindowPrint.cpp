// The print command: the application's channel table and module pages, and
// the graph log with what the graph page shows of it.

#include "tool/MainWindow.h"

#include "model/GraphInfo.h"
#include "reports/PrintCommand.h"
#include "tool/ToolProperties.h"
#include "tool/documents/DocumentController.h"
#include "tool/graph/GraphPage.h"

namespace vexa {

namespace {

// The plot points a log is printed with while no graph view has laid them out.
constexpr int32_t PrintPlotPoints = 1000;

} // namespace

void TMainWindow::PrintDocument()
{
    TGraphInfo& graph = GraphLog();
    if (graph.HasData && PlotPointCount <= 0) {
        PlotPointCount = PrintPlotPoints;
        graph.BuildPlotPoints(graphPage_->GlitchDetect());
    }
    TPrintCommandContext context{documents_->DocumentName(), documents_->FilePath(), ToolProperties.vxHints};
    context.graph = &graph;
    context.graphView = [this] { return GraphPrintView(); };
    context.hasPrintTags = [this] { return HasPrintTags(); };
    context.createPrintTags = [this] { CreatePrintTags(); };
    printCommand_->Execute(*applInfo_, context);
}

} // namespace vexa
