// The View menu's "Ne&xt window" (F11) and "&Previous window" (F12): the main
// window, the channel editor, the navigator and the multimeter in a ring; and
// which of them was activated last.

#include "tool/MainWindow.h"

#include "editors/ChannelDlg.h"
#include "editors/NavigatorForm.h"
#include "tool/measuring/Multimeter.h"
#include "tool/ToolWindowRing.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QWindow>

namespace vexa {

namespace {

// Index of the multimeter in the ring, matching its fourth place in the windows array that
// StepToolWindows builds (main window, channel editor, navigator, multimeter).
constexpr int MultimeterToolWindow = 3;

} // namespace

void TMainWindow::CreateWindowRing()
{
    miNextWindow_ = new QAction(QStringLiteral("Ne&xt window"), this);
    miNextWindow_->setObjectName(QStringLiteral("miNextWindow"));
    miNextWindow_->setShortcut(QKeySequence(Qt::Key_F11));
    // An application-wide shortcut lets F11 and F12 work while a satellite window such as the
    // navigator has focus, not only the main window.
    miNextWindow_->setShortcutContext(Qt::ApplicationShortcut);
    miNextWindow_->setStatusTip(QStringLiteral("Focus on next window"));
    miPrevWindow_ = new QAction(QStringLiteral("&Previous window"), this);
    miPrevWindow_->setObjectName(QStringLiteral("miPrevWindow"));
    miPrevWindow_->setShortcut(QKeySequence(Qt::Key_F12));
    miPrevWindow_->setShortcutContext(Qt::ApplicationShortcut);
    miPrevWindow_->setStatusTip(QStringLiteral("Focus on previous window"));
    viewMenu_->addSeparator();
    viewMenu_->addAction(miNextWindow_);
    viewMenu_->addAction(miPrevWindow_);
    connect(miNextWindow_, &QAction::triggered, this, &TMainWindow::miNextWindowClick);
    connect(miPrevWindow_, &QAction::triggered, this, &TMainWindow::miPrevWindowClick);
    // Each time the View menu opens, the ring commands are enabled only if at least one of the
    // three satellite windows is visible, because the main window alone has nothing to step to;
    // the multimeter entry's text and tip follow whether it is shown now.
    connect(viewMenu_, &QMenu::aboutToShow, this, [this] {
        const bool any = (channelDlg_ && channelDlg_->isVisible()) || (navigator_ && navigator_->isVisible()) ||
                         (measureForm_ && measureForm_->isVisible());
        miNextWindow_->setEnabled(any);
        miPrevWindow_->setEnabled(any);
        const bool meter = measureForm_ && measureForm_->isVisible();
        miShowMultimeter_->setText(meter ? QStringLiteral("Hide &multimeter") : QStringLiteral("Show &multimeter"));
        miShowMultimeter_->setStatusTip(meter ? QStringLiteral("Hide multimeter") : QStringLiteral("Show multimeter"));
    });
    // Closed, the menu leaves the keys to the commands.
    connect(viewMenu_, &QMenu::aboutToHide, this, [this] {
        miNextWindow_->setEnabled(true);
        miPrevWindow_->setEnabled(true);
    });
    // The multimeter counts as the tool window activated last once it is active.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        // Focus moving to any other window leaves ActiveToolWindow as it was. UpdateEditCommands
        // runs on every focus change, including a null window when the application loses focus.
        if (window && measureForm_ && measureForm_->windowHandle() == window)
            ActiveToolWindow = MultimeterToolWindow;
        UpdateEditCommands();
    });
}

void TMainWindow::StepToolWindows(bool forward)
{
    // The order here fixes each window's index in the ring, so it must match MultimeterToolWindow
    // and ToolWindowCount. The editor and navigator come from guarded pointers and may be null;
    // the visibility test below covers that.
    const std::array<QWidget*, ToolWindowCount> windows{this, channelDlg_.data(), navigator_.data(), measureForm_};
    std::array<bool, ToolWindowCount> visible{};
    // Stays -1 when none of the four is the active window, for example while some other dialog has
    // focus; StepToolWindow gets it unchanged.
    int active = -1;
    for (int at = 0; at < ToolWindowCount; ++at) {
        QWidget* window = windows[static_cast<size_t>(at)];
        visible[static_cast<size_t>(at)] = window && window->isVisible();
        if (window && QApplication::activeWindow() == window)
            active = at;
    }
    QWidget* next = windows[static_cast<size_t>(StepToolWindow(active, visible, forward))];
    // raise() comes first so the chosen window is on top before activateWindow() gives it keyboard
    // focus.
    next->raise();
    next->activateWindow();
}

void TMainWindow::miNextWindowClick() { StepToolWindows(true); }

void TMainWindow::miPrevWindowClick() { StepToolWindows(false); }

} // namespace vexa
