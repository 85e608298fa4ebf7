// The main window's navigator: the View menu's "Show navigator" (Ctrl+2) and
// its tool button, and the navigator following the current channel.

#include "tool/MainWindow.h"

#include "editors/NavigatorForm.h"
#include "tool/MainWindowNavigatorHost.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/ToolProperties.h"
#include "tool/SatelliteWindows.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

namespace vexa {

// Builds the navigator and the two commands that toggle it. The host adapter is created first
// because the form is built on it. The form gets its first place from SatelliteFirstPlace as a
// navigator-kind satellite. The menu item and the tool button both go to miNavigatorClick, and the
// form follows the current channel through the module pages' CurrentChannelChanged signal.
void TMainWindow::CreateNavigator()
{
    navigatorHost_ = std::make_unique<TMainWindowNavigatorHost>(*this);
    navigator_ = new TNavigatorForm(*navigatorHost_, this, ToolProperties.alwaysOnTop);
    MarkSatelliteWindow(navigator_, this);
    navigator_->SetFirstPlace(
        [this](QSize frame, QSize least) { return SatelliteFirstPlace(TSatelliteKind::Navigator, frame, least); });

    miNavigator_ = new QAction(QStringLiteral("Show &navigator"), this);
    miNavigator_->setObjectName(QStringLiteral("miNavigator"));
    miNavigator_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    // Application-wide, so Ctrl+2 still toggles the navigator while a satellite window, such as
    // the navigator itself, is the active window.
    miNavigator_->setShortcutContext(Qt::ApplicationShortcut);
    miNavigator_->setStatusTip(QStringLiteral("Show navigator"));
    connect(miNavigator_, &QAction::triggered, this, &TMainWindow::miNavigatorClick);
    const QList<QAction*> items = viewMenu_->actions();
    // The item lands right after miChanDlg_. If miChanDlg_ is last, value(size) gives null and
    // insertAction appends. If miChanDlg_ is not in the menu, indexOf gives -1 and value(0) puts
    // the item first.
    viewMenu_->insertAction(items.value(items.indexOf(miChanDlg_) + 1), miNavigator_);
    // The item's Show/Hide text is settled each time the View menu opens, so it matches the
    // navigator's visibility at that moment.
    connect(viewMenu_, &QMenu::aboutToShow, this, &TMainWindow::UpdateNavigatorCommand);

    sbNavigator_ = new QAction(QStringLiteral("Navigator"), this);
    sbNavigator_->setObjectName(QStringLiteral("sbNavigator"));
    sbNavigator_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SetNavigatorButtonHint(QStringLiteral("Show navigator"));
    connect(sbNavigator_, &QAction::triggered, this, &TMainWindow::miNavigatorClick);
    AddToolButton(sbNavigator_);

    // A cell taking the focus makes its channel current.
    connect(modulePages_.get(), &TModulePageSet::CurrentChannelChanged, this, [this](TChannelId id) {
        // A NoChannelId notice is ignored, so the navigator keeps showing the last channel rather
        // than being cleared.
        if (id != NoChannelId)
            ShowNavigatorChannel();
    });
}

// Called on construction (CreateNavigator) and through the host; it does nothing while
// sbNavigator_ is null. The same text goes to the tooltip and the status tip.
void TMainWindow::SetNavigatorButtonHint(const QString& hint)
{
    if (!sbNavigator_)
        return;
    sbNavigator_->setToolTip(hint);
    sbNavigator_->setStatusTip(hint);
}

// Safe before the navigator exists: a null navigator_ counts as hidden, so the item reads "Show".
void TMainWindow::UpdateNavigatorCommand()
{
    const bool shown = navigator_ && navigator_->isVisible();
    miNavigator_->setText(shown ? QStringLiteral("Hide &navigator") : QStringLiteral("Show &navigator"));
    miNavigator_->setStatusTip(shown ? QStringLiteral("Hide navigator") : QStringLiteral("Show navigator"));
}

// Shared by the menu item and the tool button. raise() brings the form in front of other windows
// when it is shown. The closing UpdateNavigatorCommand makes the item's text match at once rather
// than only at the next menu opening.
void TMainWindow::miNavigatorClick()
{
    if (!navigator_)
        return;
    if (navigator_->isVisible()) {
        navigator_->hide();
    } else {
        navigator_->show();
        navigator_->raise();
    }
    UpdateNavigatorCommand();
}

// Passes whatever GetCurrentChannel returns, null included, and leaves handling that to the form.
void TMainWindow::ShowNavigatorChannel()
{
    if (navigator_)
        navigator_->ShowChannel(GetCurrentChannel());
}

// A hidden navigator's caption is left stale; it is only refreshed while visible.
void TMainWindow::UpdateNavigatorCaption()
{
    if (navigator_ && navigator_->isVisible())
        navigator_->UpdateCaption();
}

} // namespace vexa
