/*
 * Keeps one TModulePanel row per module inside an inner widget that the scroll box scrolls.
 * RebuildOverview frees the old rows and builds new ones in module-list order, wiring each row's
 * ShowModulePage to this box's signal and giving it the current popup menu. SetRowWidth only
 * resizes the rows that exist. Both size the inner widget from the row count, so the scroll range
 * follows the rows.
 */
#include "tool/pages/SystemOverview.h"

#include "tool/pages/PageKeysToWindow.h"

#include "model/ApplInfo.h"
#include "model/Module.h"
#include "tool/pages/ModulePanel.h"
#include "tool/pages/OverviewLayout.h"

#include <algorithm>

namespace vexa {

TSystemOverview::TSystemOverview(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("scOverview"));
    setFrameShape(QFrame::NoFrame);
    rows_ = new QWidget;
    rows_->setObjectName(QStringLiteral("OverviewRows"));
    // Starts empty, so there is nothing to scroll until the first rebuild sizes it.
    rows_->resize(0, 0);
    setWidget(rows_);
    LeavePageKeysToTheWindow(this);
}

void TSystemOverview::FreePanels()
{
    // A row may be the sender of the event that led here: it goes once that is over.
    for (TModulePanel* panel : panels_) {
        panel->hide();
        panel->deleteLater();
    }
    panels_.clear();
}

void TSystemOverview::RebuildOverview(const TApplInfo& applInfo, int rowWidth)
{
    FreePanels();
    // A negative width becomes 0, so neither the rows nor the inner widget get a negative size.
    const int width = std::max(rowWidth, 0);
    int rowIndex = 0;
    for (const auto& module : applInfo.Modules()) {
        auto* panel = new TModulePanel(module.get(), rowIndex++, width, rows_);
        connect(panel, &TModulePanel::ShowModulePage, this, &TSystemOverview::ShowModulePage);
        panel->SetPopupMenu(popupMenu_);
        panel->show();
        panels_.push_back(panel);
    }
    rows_->resize(OverviewRowLeft + width, OverviewContentHeight(PanelCount()));
}

void TSystemOverview::SetRowWidth(int rowWidth)
{
    const int width = std::max(rowWidth, 0);
    for (TModulePanel* panel : panels_)
        panel->resize(width, panel->height());
    rows_->resize(OverviewRowLeft + width, OverviewContentHeight(PanelCount()));
}

TModulePanel* TSystemOverview::FindModulePanel(TModuleId moduleId) const
{
    for (TModulePanel* panel : panels_)
        if (panel->GetModuleId() == moduleId)
            return panel;
    return nullptr;
}

} // namespace vexa
