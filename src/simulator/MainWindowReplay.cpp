// The simulator's main window: replaying a graph log (.idl). Opening one
// loads the log with its application; the play, stop and track-bar controls
// and "&Start Playback" (F4) hand the logged inputs to the panels sample by
// sample, and the tool marks each sample on its graph.
#include "simulator/MainWindow.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/UserInteraction.h"
#include "simulator/LogReplayer.h"
#include "simulator/SimulationFiles.h"
#include "simulator/ToolLink.h"
#include "simulator/panels/ModulePanel.h"

#include <QAction>
#include <QMenu>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace vexa::sim {

void TMainWindow::CreateReplayCommands(QMenu* system, QWidget* toolPanel)
{
    QAction* first = system->actions().value(0);
    miPlayback = new QAction(QStringLiteral("&Start Playback"), this);
    miPlayback->setObjectName(QStringLiteral("miPlayback"));
    miPlayback->setShortcut(QKeySequence(Qt::Key_F4));
    miPlayback->setStatusTip(QStringLiteral("Start replay of an VEXA log file"));
    system->insertAction(first, miPlayback);
    system->insertSeparator(first);

    const auto makeButton = [&](const char* name, QStyle::StandardPixmap icon, int left, const char* tip,
                                const char* hint) {
        auto* button = new QToolButton(toolPanel);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setIcon(style()->standardIcon(icon));
        button->setIconSize(QSize(24, 24));
        button->setGeometry(left, 4, 32, 32);
        button->setToolTip(QString::fromLatin1(tip));
        button->setStatusTip(QString::fromLatin1(hint));
        return button;
    };
    sbPlay = makeButton("sbPlay", QStyle::SP_MediaPlay, 76, "Play", "Start replay of an VEXA log file.");
    sbStop = makeButton("sbStop", QStyle::SP_MediaStop, 108, "Stop", "Stop replay.");
    tbReplay = new QSlider(Qt::Horizontal, toolPanel);
    tbReplay->setObjectName(QStringLiteral("tbReplay"));
    tbReplay->setStatusTip(QStringLiteral("Move to make advances in the log file."));
    tbReplay->setRange(0, 100);
    tbReplay->setTickPosition(QSlider::NoTicks);
    tbReplay->setGeometry(148, 8, 200, 24);

    TLogReplayer::THooks hooks;
    hooks.applyValues = [this](const std::vector<TReplayValue>& values) { ApplyReplayValues(values); };
    hooks.timeMarker = [this](int32_t sample) {
        if (toolLink_)
            toolLink_->TimeMarker(sample);
    };
    hooks.noLog = [] { CurrentUserInteraction().ShowMessageBox(NoLogMessage, mkInformation, mbOK, 0, 0); };
    replay_ = new TLogReplayer(miPlayback, sbPlay, sbStop, tbReplay, std::move(hooks), this);
}

void TMainWindow::ApplyReplayValues(const std::vector<TReplayValue>& values)
{
    for (const TReplayValue& value : values) {
        const TChannel& channel = *value.Channel;
        // The panel that plays the channel's module (an HZ2's own inputs are a GJF2's).
        const std::optional<TSimulatedModule> simulated = SimulatedModuleOf(channel.ModuleType, channel.ModuleNumber);
        if (!simulated)
            continue;
        if (TModulePanel* panel = FindPanel(MakeModuleId(simulated->PanelType, simulated->Number)))
            panel->OutputChange(TChannelType(channel.Kind), channel.Number, value.Value);
    }
}

} // namespace vexa::sim
