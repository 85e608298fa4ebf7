#pragma once
// The small application of the measuring tests (FillMeasuredApplication),
// saved as path, opened in the window and sent to its master, which then
// holds what the window shows; returns its channels' ids.

#include "MasterHeldMeasuring.h"

#include "link/ApplicationSend.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "tool/MainWindow.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vexa::test {

inline std::vector<int32_t> OpenAndSendMeasuredApplication(TMainWindow& window, const QString& path)
{
    TApplInfo appl;
    const std::vector<int32_t> ids = FillMeasuredApplication(appl, 50);
    appl.SaveToFile(path.toStdString());
    window.OpenFile(path);
    THeadlessCommProgress progress;
    SendApplicationToMaster(*window.Link(), window.ApplInfo(), progress, {});
    window.ApplInfo().Sent = true;
    return ids;
}

} // namespace vexa::test
