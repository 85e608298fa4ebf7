#pragma once
// TModulePanel: one row of the system overview: the picture of the module's
// type, its full caption in bold and the four caption lines with their values.
// The row knows its module by id only (GetModuleId); UpdateFromModule looks it
// up again. A mouse-down on the row or any of its parts makes its module the
// one the overview's commands act on (PopupModuleId); a click on the picture
// or the name asks for the module's page; a right click on any part opens the
// overview's popup menu.

#include "model/Identities.h"
#include "tool/pages/OverviewRows.h"

#include <QFrame>
#include <QMenu>
#include <QPointer>

#include <array>
#include <cstdint>

class QLabel;

namespace vexa {

class TApplInfo;
class TModule;
class TVersion;

class TModulePanel : public QFrame {
    Q_OBJECT

public:
    // Without a module the row has id -1 and no parts.
    TModulePanel(const TModule* module, int rowIndex, int rowWidth, QWidget* parent);

    // Empties the values, then shows the name and versions of the module with
    // this row's id when the application has it.
    void UpdateFromModule(const TApplInfo& applInfo);
    void ShowVersions(uint32_t serial, const TVersion& hardwareVersion, const TVersion& softwareVersion);
    void ShowStatus(int status);
    void ClearValues();
    TModuleId GetModuleId() const { return moduleId_; }
    // The overview's popup menu (the row keeps no menu of its own).
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* PopupMenu() const { return popupMenu_; }

    QLabel* Picture() const { return picture_; }
    QLabel* NameLabel() const { return nameLabel_; }
    QLabel* CaptionLabel(TOverviewLine line) const { return captionLabels_[line]; }
    QLabel* ValueLabel(TOverviewLine line) const { return valueLabels_[line]; }

signals:
    // A click on the picture or the name.
    void ShowModulePage(TModuleId moduleId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QLabel* AddLabel(const QString& text, int left, int top);
    void ShowValues(const TOverviewValues& values);
    void PanelMouseDown();

    TModuleId moduleId_ = -1;
    QLabel* picture_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    std::array<QLabel*, OverviewLineCount> captionLabels_{};
    std::array<QLabel*, OverviewLineCount> valueLabels_{};
    TOverviewValues values_;
    QObject* pressedPart_ = nullptr;
    QPointer<QMenu> popupMenu_;
};

} // namespace vexa
