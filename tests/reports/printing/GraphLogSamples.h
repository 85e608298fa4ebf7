#pragma once
// Small graph logs to print: slots with their channels and samples, the plot
// points built as the graph view builds them, and the view's scales. The
// globals the log reads (sample interval, plot points) are restored afterwards.

#include "reports/GraphPrintView.h"
#include "reports/PrintJob.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"

#include "PrintSamples.h"

#include <string>
#include <vector>

namespace printtest {

class TGraphLogSample {
public:
    explicit TGraphLogSample(vexa::TApplInfo& appl, uint16_t sampleInterval = 100, int32_t plotPoints = 400)
        : appl_(appl), savedInterval_(vexa::SampleInterval), savedPoints_(vexa::PlotPointCount)
    {
        vexa::SampleInterval = sampleInterval;
        vexa::PlotPointCount = plotPoints;
        graph.ApplInfo = &appl;
        graph.LineWidth = 1;
        graph.ActiveLineWidth = 2;
    }
    ~TGraphLogSample()
    {
        vexa::SampleInterval = savedInterval_;
        vexa::PlotPointCount = savedPoints_;
    }
    TGraphLogSample(const TGraphLogSample&) = delete;
    TGraphLogSample& operator=(const TGraphLogSample&) = delete;

    // A slot logging a new channel of that kind on the HVQ, scaled min .. max
    // on the graph; colour as stored (0x00BBGGRR).
    vexa::TChannel* AddSlot(const std::vector<float>& samples, const std::string& name, const std::string& unit = "bar",
                            float min = 0, float max = 10, uint8_t kind = vexa::ctVIN, int32_t colour = 0x0000FF)
    {
        const int slot = graph.ChannelCount++;
        vexa::TChannel* channel = AddChannel(appl_, kind, vexa::mtHVQ, static_cast<uint8_t>(slot), name);
        channel->Unit1 = unit;
        graph.Channels[static_cast<size_t>(slot)] = channel;
        graph.Visible[static_cast<size_t>(slot)] = true;
        graph.ChannelColors[static_cast<size_t>(slot)] = colour;
        vexa::TSingleList& list = graph.Samples[static_cast<size_t>(slot)];
        for (size_t i = 0; i < samples.size(); ++i)
            list.Put(static_cast<int32_t>(i), samples[i]);
        view.ScaleMin[static_cast<size_t>(slot)] = min;
        view.ScaleMax[static_cast<size_t>(slot)] = max;
        return channel;
    }

    // The whole log in view, the cursors at its ends, the plot points built.
    void Finish()
    {
        graph.FinishLog(graph.SampleCount() - 1);
        graph.BuildPlotPoints(true);
    }

    vexa::TGraphPrintSource Source() const { return {&graph, view}; }

    vexa::TGraphInfo graph;
    vexa::TGraphPrintView view;

private:
    vexa::TApplInfo& appl_;
    uint16_t savedInterval_;
    int32_t savedPoints_;
};

} // namespace printtest
