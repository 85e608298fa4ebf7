/*
 * Builds one overview row for a module and routes mouse input from its parts. The constructor
 * reads the row's name, picture and values from OverviewRowFor once and keeps only the module id;
 * later updates look the module up again by that id. Every shown value passes through ShowValues,
 * which stores the whole value set in values_, so ShowVersions and ShowStatus change their lines
 * on a copy and keep the others. Each label has the row as its event filter: a press anywhere
 * records the module in PopupModuleId, and a left release on the picture or name that was also
 * pressed emits ShowModulePage.
 */
#include "tool/pages/ModulePanel.h"

#include "model/ApplInfo.h"
#include "model/Module.h"
#include "tool/pages/ModulePicture.h"
#include "tool/pages/OverviewLayout.h"
#include "tool/pages/PopupModuleId.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace vexa {

TModulePanel::TModulePanel(const TModule* module, int rowIndex, int rowWidth, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ModulePanel"));
    // A null module leaves id -1 and no labels; the other methods check the id before touching
    // them.
    if (!module)
        return;
    const TOverviewRow row = OverviewRowFor(*module);
    moduleId_ = row.moduleId;
    setFrameShape(QFrame::NoFrame);
    setGeometry(OverviewRowLeft, OverviewRowTop(rowIndex), rowWidth, OverviewRowHeight);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("ModulePicture"));
    picture_->setAttribute(Qt::WA_TranslucentBackground);
    picture_->setPixmap(ModulePicture(QString::fromStdString(row.pictureName)));
    picture_->adjustSize();
    picture_->move(OverviewPictureLeft, OverviewPictureTop(picture_->height()));
    picture_->setCursor(Qt::PointingHandCursor);
    // The filter turns a click on the picture into a page request.
    picture_->installEventFilter(this);

    nameLabel_ = AddLabel(QString::fromStdString(row.name), OverviewNameLeft, OverviewNameTop);
    nameLabel_->setObjectName(QStringLiteral("NameLabel"));
    QFont bold = nameLabel_->font();
    bold.setBold(true);
    nameLabel_->setFont(bold);
    nameLabel_->adjustSize();
    nameLabel_->setCursor(Qt::PointingHandCursor);

    // Every value label starts right of the widest caption, so the values line up.
    int widestCaption = 0;
    for (size_t line = 0; line < OverviewLineCount; ++line) {
        captionLabels_[line] = AddLabel(QString::fromLatin1(OverviewCaptionTexts[line]), OverviewNameLeft,
                                        OverviewLineTop(static_cast<int>(line)));
        widestCaption = std::max(widestCaption, captionLabels_[line]->width());
    }
    for (size_t line = 0; line < OverviewLineCount; ++line)
        valueLabels_[line] = AddLabel({}, OverviewValueLeft(widestCaption), captionLabels_[line]->y());

    ShowValues(row.values);
}

QLabel* TModulePanel::AddLabel(const QString& text, int left, int top)
{
    auto* label = new QLabel(text, this);
    label->adjustSize();
    label->move(left, top);
    label->installEventFilter(this);
    return label;
}

void TModulePanel::UpdateFromModule(const TApplInfo& applInfo)
{
    ClearValues();
    // A row without an id skips the lookup; a module no longer in the application leaves the
    // values empty and the name as it was.
    const TModule* module = moduleId_ < 0 ? nullptr : applInfo.FindModule(moduleId_);
    if (!module)
        return;
    ShowVersions(module->SerialNumber, module->HardwareVersion, module->SoftwareVersion);
    nameLabel_->setText(QString::fromStdString(module->GetFullCaption()));
    nameLabel_->adjustSize();
}

void TModulePanel::ShowVersions(uint32_t serial, const TVersion& hardwareVersion, const TVersion& softwareVersion)
{
    // Works on a copy so the lines not set here keep their values.
    TOverviewValues values = values_;
    SetVersionValues(values, serial, hardwareVersion, softwareVersion);
    ShowValues(values);
}

void TModulePanel::ShowStatus(int status)
{
    TOverviewValues values = values_;
    values[olStatus] = ModuleStatusValue(status);
    ShowValues(values);
}

// An empty value set gives every line an empty text.
void TModulePanel::ClearValues() { ShowValues({}); }

void TModulePanel::ShowValues(const TOverviewValues& values)
{
    // The values are stored even on a row with no labels, where nothing is shown.
    values_ = values;
    if (moduleId_ < 0)
        return;
    for (size_t line = 0; line < OverviewLineCount; ++line) {
        valueLabels_[line]->setText(QString::fromStdString(values[line]));
        // Resizing after each text keeps the label as wide as its value.
        valueLabels_[line]->adjustSize();
    }
}

// Makes this row's module the one the overview's commands act on, -1 for an empty row.
void TModulePanel::PanelMouseDown() { PopupModuleId = moduleId_; }

void TModulePanel::mousePressEvent(QMouseEvent* event)
{
    PanelMouseDown();
    // Accepting keeps the press from reaching the widgets behind the row.
    event->accept();
}

void TModulePanel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void TModulePanel::contextMenuEvent(QContextMenuEvent* event)
{
    // The parts pass their requests on to the row: every part shows the row's menu.
    if (!popupMenu_ || moduleId_ < 0) {
        // Ignored, the request goes on to the parent widget.
        event->ignore();
        return;
    }
    // The module is the one the last mouse-down picked.
    event->accept();
    // The menu pops up at the cursor and returns at once; its commands read PopupModuleId.
    popupMenu_->popup(event->globalPos());
}

bool TModulePanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only the picture and the name lead to the page; caption and value labels only pick the
    // module.
    const bool clickable = watched == picture_ || watched == nameLabel_;
    if (event->type() == QEvent::MouseButtonPress) {
        PanelMouseDown();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left press is remembered, so a right press never ends in a click.
        pressedPart_ = mouse->button() == Qt::LeftButton ? watched : nullptr;
        // The press stays with the part, so that the row sees it once.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must be the left button inside the same part: pressing on the picture and
        // releasing on the name, or dragging off it, gives no click.
        const bool click = clickable && mouse->button() == Qt::LeftButton && pressedPart_ == watched &&
                           static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
        pressedPart_ = nullptr;
        event->accept();
        if (click)
            emit ShowModulePage(moduleId_);
        return true;
    }
    // Other events, the context menu among them, pass through unfiltered.
    return QFrame::eventFilter(watched, event);
}

} // namespace vexa
