#pragma once
// TSystemOverview: the scroll box of the "System overview" page (scOverview),
// one TModulePanel per module of the application in module-list order. Rows
// exist only as the last rebuild made them; nothing of a row is stored.

#include "model/Identities.h"

#include <QMenu>
#include <QPointer>
#include <QScrollArea>

#include <vector>


namespace vexa {

class TApplInfo;
class TModulePanel;

class TSystemOverview : public QScrollArea {
    Q_OBJECT

public:
    explicit TSystemOverview(QWidget* parent = nullptr);

    // Throws every row away, then makes one row of the given width per module.
    void RebuildOverview(const TApplInfo& applInfo, int rowWidth);
    // Every row becomes rowWidth wide (the window was resized).
    void SetRowWidth(int rowWidth);
    // The row of the module, searched in row order; none when it has no row.
    TModulePanel* FindModulePanel(TModuleId moduleId) const;
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    TModulePanel* Panel(int index) const { return panels_.at(static_cast<size_t>(index)); }
    // The popup menu of every row (pmSystemOverview), given to rows made from now on.
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }

signals:
    // A click on a row's picture or name.
    void ShowModulePage(TModuleId moduleId);

private:
    void FreePanels();

    QWidget* rows_ = nullptr;
    std::vector<TModulePanel*> panels_;
    QPointer<QMenu> popupMenu_;
};

} // namespace vexa
