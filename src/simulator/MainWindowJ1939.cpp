// The simulator's main window: the J1939 gateway of a GJF2 module (the
// application its messages carry, the master restart it asks for) and the
// J1939 device panel under the GJF2's panel.
#include "simulator/MainWindow.h"

#include "simulator/SimulationFiles.h"
#include "simulator/engine/GJF2expansion.h"
#include "simulator/links/ExcelLinks.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/panels/GJF2Panel.h"
#include "simulator/panels/J1939Panel.h"

#include <QVBoxLayout>

namespace vexa::sim {

// Called from BuildPanel for GJF2 panels only; it returns silently unless the panel is a GJF2
// panel and the module is a GJF2 expansion. The device panel it adds is placed, registered and
// wired the way BuildPanel does it, but its callbacks reach the GJF2 module itself.
void TMainWindow::AddJ1939Panel(TModulePanel* panel, TVEXAExpansion* module)
{
    auto* gjf2Panel = qobject_cast<TGJF2Panel*>(panel);
    auto* gjf2 = qobject_cast<TGJF2expansion*>(module);
    if (!gjf2Panel || !gjf2)
        return;
    gjf2->SetApplication(applInfo_.get());
    // Queued, so the status text is shown from this window's event loop rather than inside the
    // emitting call.
    connect(gjf2, &TGJF2expansion::MasterRestartNeeded, this,
            [this] { ShowCanStatus(QStringLiteral("Restarting master...")); }, Qt::QueuedConnection);

    // The GJF2 panel may give no device panel; then nothing is placed or registered.
    TJ1939Panel* device = gjf2Panel->AddJ1939Panel();
    if (!device)
        return;
    device->setParent(panelBox_);
    device->setFixedWidth(device->LayoutWidth());
    panelLayout_->insertWidget(panelLayout_->count() - 1, device, 0, Qt::AlignLeft);
    panelList_.push_back(device);
    // Registered under its own type and number, so FindPanel finds it like any module panel.
    panelLookup_[size_t(PanelLookupIndex(device->ModuleType(), device->ModuleNumber()))] = device;
    device->SetPower(true);
    device->SetOnInputChange([gjf2](TChannelType kind, int index, int value, uint32_t field) {
        gjf2->SetInput(kind, index, value, field);
    });
    device->SetOnPowerChange([gjf2](bool on) { gjf2->SetEnabled(on); });
    device->SetOnStatusText([this](QWidget* sender, const QString& text) { PanelStatusText(sender, text); });
    device->SetDiagnostics(engine_.get(), [gjf2] { return gjf2->DiagnosticFrame(); });
    // No expansion of its own: the device is wired to the Excel links with a null module.
    excelLinks_->WirePanel(device, nullptr);
    AddToolLinkItems(*device);
    device->RefreshChannels();
    // The device panel starts collapsed.
    device->SetCollapsed(true);
}

} // namespace vexa::sim
