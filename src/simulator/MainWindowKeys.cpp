// The simulator's main window: the keys that move between panels and
// channels, collapse a panel, switch its power and slim fit the window.
#include "simulator/MainWindow.h"

#include "simulator/ChannelKeys.h"
#include "simulator/panels/ModulePanel.h"

#include <QApplication>

#include <algorithm>
#include <QKeyEvent>

namespace vexa::sim {

namespace {

// The position of the panel that holds the focus, or -1: the panel keys act on
// that panel alone.
int FocusedPanelIndex(const TMainWindow& window)
{
    for (int position = 0; position < window.PanelCount(); ++position)
        if (window.GetPanel(position)->Active())
            return position;
    return -1;
}

TModulePanel* ActivePanel(const TMainWindow& window)
{
    const int position = FocusedPanelIndex(window);
    return position >= 0 ? window.GetPanel(position) : nullptr;
}

} // namespace

int TMainWindow::GetActivePanelIndex() const
{
    // Moving between panels starts from the first when none holds the focus.
    return std::max(FocusedPanelIndex(*this), 0);
}

bool TMainWindow::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (held == (Qt::ControlModifier | Qt::ShiftModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        TModulePanel* panel = ActivePanel(*this);
        QWidget* focused = QApplication::focusWidget();
        TChannelType kind = ctNone;
        if (!panel || !focused || !panel->ChannelKindOfControl(focused, kind))
            return false;
        const std::optional<int> number = LetterChannelNumber(kind, panel->ModuleType(), key);
        if (number)
            panel->FocusChannel(MakeChannelId(kind, panel->ModuleType(), panel->ModuleNumber(), unsigned(*number)));
        return true;
    }
    if (held == (Qt::ControlModifier | Qt::AltModifier) && key == Qt::Key_S) {
        miSlimClick();
        return true;
    }
    if (held == Qt::ControlModifier && (key == Qt::Key_Space || key == Qt::Key_N)) {
        TModulePanel* panel = ActivePanel(*this);
        if (!panel)
            return false;
        if (key == Qt::Key_Space)
            panel->SetCollapsed(!panel->Collapsed());
        else
            panel->SetPower(!panel->Powered());
        return true;
    }
    return false;
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees the keys before the focused control does.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::NextModulClick()
{
    if (panelList_.empty())
        return;
    FocusPanel((GetActivePanelIndex() + 1) % PanelCount());
}

void TMainWindow::PrevModulClick()
{
    if (panelList_.empty())
        return;
    FocusPanel((GetActivePanelIndex() + PanelCount() - 1) % PanelCount());
}

} // namespace vexa::sim
