// The simulator's main window: the View menu's commands (display language,
// popup hints, fitting the window to the panels, collapsing them all, slim
// fit, resetting injected errors).
#include "simulator/MainWindow.h"

#include "desktop/FramePlacement.h"
#include "model/NameDisplay.h"
#include "simulator/PopupHintFilter.h"
#include "simulator/SimStatusBar.h"
#include "simulator/panels/ModulePanel.h"

#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vexa::sim {

void TMainWindow::SetDisplayLanguage(uint8_t language)
{
    language_ = language;
    // Any value but language 2 shows the first language.
    NameDisplay = language == 1 ? 1 : 0;
    if (language == 0)
        miLang1->setChecked(true);
    else if (language == 1)
        miLang2->setChecked(true);
}

void TMainWindow::miLangClick(int tag)
{
    (tag == 0 ? miLang1 : miLang2)->setChecked(true);
    if (tag == language_)
        return;
    SetDisplayLanguage(uint8_t(tag));
    for (TModulePanel* panel : panelList_)
        panel->RefreshChannels();
}

bool TMainWindow::PopupHints() const { return miPopupHints->isChecked(); }

void TMainWindow::SetPopupHints(bool shown)
{
    if (!popupHintFilter_)
        popupHintFilter_ = new TPopupHintFilter(this);
    popupHintFilter_->SetShown(shown);
    miPopupHints->setChecked(shown);
}

void TMainWindow::miAdjustClick(bool fromMenu)
{
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    int widest = 0;
    int panelsHeight = 0;
    for (const TModulePanel* panel : panelList_) {
        widest = std::max(widest, panel->LayoutWidth());
        panelsHeight += panel->height();
    }
    // The frame (title bar and borders) lies outside the window's own size.
    const int frameWidth = frameGeometry().width() - width();
    const int frameHeight = frameGeometry().height() - height();
    const int needed = (menuBar()->isVisible() ? menuBar()->height() : 0) + panelsHeight + toolPanel_->height() +
                       statusBar_->height();
    // The room below the window's top on its own screen, wherever that screen lies.
    const QScreen* screen = this->screen();
    const int screenBottom = screen ? screen->geometry().top() + screen->geometry().height() : needed + frameHeight;
    const int limit = fromMenu ? screenBottom - frameGeometry().top() - 30 - frameHeight : height();
    // Panels that will scroll need room beside them for the scroll bar.
    const int scrollBar = needed > limit ? scrollBox_->verticalScrollBar()->sizeHint().width() : 0;
    resize(std::max(widest + 10 - frameWidth + scrollBar, 1), std::max(std::min(needed, limit), 1));
    statusBar_->repaint();
}

void TMainWindow::miMinimizeClick()
{
    const bool collapsed = miMinimize->isChecked();
    for (TModulePanel* panel : panelList_)
        panel->SetCollapsed(collapsed);
    miAdjustClick(true);
}

void TMainWindow::miSlimClick()
{
    if (panelList_.empty())
        return;
    hide();
    if (slimFit_)
        LeaveSlimFit();
    else
        EnterSlimFit();
    slimFit_ = !slimFit_;
    show();
    activateWindow();
    if (slimFit_)
        PlaceSlimWindow();
    FocusPanel(slimPanel_);
}

void TMainWindow::EnterSlimFit()
{
    int widest = 0;
    int panelsHeight = 0;
    slimPanel_ = 0;
    for (int position = 0; position < PanelCount(); ++position) {
        TModulePanel* panel = panelList_[size_t(position)];
        if (panel->Collapsed()) {
            panel->hide();
            continue;
        }
        panelsHeight += panel->height();
        widest = std::max(widest, panel->LayoutWidth());
        slimPanel_ = position;
    }
    savedGeometry_ = geometry();
    savedCorner_ = FramePlace(this).Corner();
    setWindowFlag(Qt::FramelessWindowHint, true);
    menuBar()->hide();
    statusBar_->hide();
    toolPanel_->hide();
    // Panels taller than the work area scroll inside it.
    const QScreen* screen = this->screen();
    const int frameHeight = frameGeometry().height() - height();
    const int areaHeight = screen ? screen->availableGeometry().height() - frameHeight : panelsHeight;
    if (panelsHeight > areaHeight) {
        panelsHeight = areaHeight;
        widest += scrollBox_->verticalScrollBar()->sizeHint().width();
    }
    resize(std::max(widest, 1), std::max(panelsHeight, 1));
    PlaceSlimWindow();
}

void TMainWindow::PlaceSlimWindow()
{
    // Bottom left of the work area (a window manager may place it otherwise).
    const QScreen* screen = this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, width(), height());
    move(area.left(), area.bottom() + 1 - frameGeometry().height());
}

void TMainWindow::LeaveSlimFit()
{
    for (TModulePanel* panel : panelList_)
        panel->show();
    setWindowFlag(Qt::FramelessWindowHint, false);
    statusBar_->show();
    menuBar()->show();
    toolPanel_->show();
    resize(savedGeometry_.size());
    FramePlace(this).Restore(savedCorner_);
}

void TMainWindow::FocusPanel(int position)
{
    if (TModulePanel* panel = GetPanel(position))
        panel->setFocus(Qt::OtherFocusReason);
}

void TMainWindow::miResetClick()
{
    for (TModulePanel* panel : panelList_)
        panel->ResetErrors();
}

} // namespace vexa::sim
