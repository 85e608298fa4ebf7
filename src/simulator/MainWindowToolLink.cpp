// The simulator's main window: its side of the link to the development tool.
// "Use Automatic &Update" lets the tool's file notices reload the simulator
// (the panels' settings kept through "backup.iss" in the private folder);
// "Update VEXAdevelop" (F2, the System menu and the channels' popups) makes
// the tool show the focused channel.
#include "simulator/MainWindow.h"

#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/TempPaths.h"
#include "model/UserInteraction.h"
#include "platform/peerlink/PeerFolder.h"
#include "simulator/DebugLog.h"
#include "simulator/FileRefusal.h"
#include "simulator/SimStatusBar.h"
#include "simulator/ToolLink.h"
#include "simulator/ToolLinkRules.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace vexa::sim {

namespace {

const char* const AutomaticUpdateKey = "MainWindow/AutomaticUpdate";

void ShowError(const std::exception& error)
{
    CurrentUserInteraction().ShowMessageBox(error.what(), mkError, mbOK, 0, 0);
}

} // namespace

void TMainWindow::CreateToolLinkCommands(QMenu* file, QMenu* system)
{
    // Between the settings items and the history.
    miAutoUpdate = new QAction(QStringLiteral("Use Automatic &Update"), this);
    miAutoUpdate->setObjectName(QStringLiteral("miAutoUpdate"));
    file->insertAction(miHistoryLine, miAutoUpdate);
    miAutoUpdate->setStatusTip(QStringLiteral("Check to accept automatic update from VEXAdevelop"));
    miAutoUpdate->setCheckable(true);
    miAutoUpdate->setChecked(SettingsStore().value(QString::fromLatin1(AutomaticUpdateKey), true).toBool());

    QAction* restart = system->actions().value(0);
    miUpdateVEXAdev = new QAction(QStringLiteral("Update VEXAdevelop"), this);
    miUpdateVEXAdev->setObjectName(QStringLiteral("miUpdateVEXAdev"));
    miUpdateVEXAdev->setShortcut(QKeySequence(Qt::Key_F2));
    miUpdateVEXAdev->setStatusTip(QStringLiteral("Focus on the selected channel in VEXAdevelop"));
    miUpdateVEXAdev->setEnabled(false);
    system->insertAction(restart, miUpdateVEXAdev);
    system->insertSeparator(restart);
    connect(miUpdateVEXAdev, &QAction::triggered, this, &TMainWindow::miUpdateVEXAdevClick);

    toolLink_ = new TToolLink(0, this);
    toolLink_->OnFileNotice = [this](const QByteArray& text) { FileNoticeReceived(text); };
    toolLink_->OnFileOpen = [this](const QString& fileName) {
        // The user started the simulator again: this window is the one to use.
        raise();
        activateWindow();
        OpenNamedFile(fileName);
    };
    // "Update VEXAdevelop" only while a tool is known.
    connect(toolLink_, &TToolLink::ToolWindowChanged, this, [this](uint32_t tool) {
        miUpdateVEXAdev->setEnabled(tool != 0);
        for (QAction* item : findChildren<QAction*>(QStringLiteral("miPopupUpdateVEXAdev")))
            item->setEnabled(tool != 0);
    });
    connect(system, &QMenu::aboutToShow, this,
            [this] { miUpdateVEXAdev->setEnabled(toolLink_->ToolWindow() != 0); });
    if (!toolLink_->Open(DefaultPeerFolder())) {
        WriteDebugLine(QStringLiteral("No link to VEXAdevelop: ") + toolLink_->ErrorText());
        qWarning().noquote() << "VEXAsimulate: no link to the development tool:" << toolLink_->ErrorText();
        // Where the user looks: the status bar's first panel and its hint.
        toolLinkRefused_ = QStringLiteral("No link to VEXAdevelop: ") + toolLink_->ErrorText();
        statusBar_->SetPanelText(HintPanel, toolLinkRefused_);
    }
}

void TMainWindow::CloseToolLink()
{
    if (toolLink_)
        toolLink_->Close();
}

void TMainWindow::AddToolLinkItems(TModulePanel& panel)
{
    // The channels' popups (the module menu is no child of the panel).
    const QList<QMenu*> popups = panel.findChildren<QMenu*>();
    if (popups.isEmpty())
        return;
    auto* item = new QAction(QStringLiteral("Update &VEXAdevelop"), &panel);
    item->setObjectName(QStringLiteral("miPopupUpdateVEXAdev"));
    // Shown beside the item; the key itself is the System menu's.
    item->setShortcut(QKeySequence(Qt::Key_F2));
    item->setShortcutContext(Qt::WidgetShortcut);
    item->setEnabled(toolLink_ && toolLink_->ToolWindow() != 0);
    connect(item, &QAction::triggered, this, &TMainWindow::miUpdateVEXAdevClick);
    for (QMenu* popup : popups) {
        // Beside the spreadsheet link item when there is one, at the top otherwise.
        const QList<QAction*> actions = popup->actions();
        QAction* first = actions.value(0);
        if (first && first->objectName() == QLatin1String("miPopupLinkToExcel")) {
            popup->insertAction(actions.value(1), item);
            continue;
        }
        popup->insertAction(first, item);
        popup->insertSeparator(first);
        connect(popup, &QMenu::aboutToShow, item,
                [this, item] { item->setEnabled(toolLink_ && toolLink_->ToolWindow() != 0); });
    }
}

TChannelId TMainWindow::GetFocusedChannelId() const
{
    return FocusedChannelOfTag(ChannelTag(focusWidget()),
                               [this](TChannelId id) { return applInfo_->FindChannel(id) != nullptr; });
}

void TMainWindow::miUpdateVEXAdevClick()
{
    const TChannelId id = GetFocusedChannelId();
    if (id != NoChannelId)
        toolLink_->GotoChannel(id);
}

QString TMainWindow::BackupSettingsPath() const
{
    return QDir(QString::fromStdString(PrivateTempFolder())).filePath(QStringLiteral("backup.iss"));
}

void TMainWindow::FileNoticeReceived(const QByteArray& text)
{
    if (!miAutoUpdate->isChecked()) {
        WriteDebugLine(QStringLiteral("VEXAdevelop tried to Use Automatic Update; disabled"));
        WriteDebugText(QString());
        return;
    }
    const std::optional<TFileNoticeParts> notice = ParseFileNotice(text);
    if (!notice) {
        WriteDebugLine(QStringLiteral("VEXAdevelop: a notice without a file was ignored"));
        return;
    }
    WriteDebugLine(QStringLiteral("VEXAdevelop: ") + notice->File);
    if (notice->IsError()) {
        CurrentUserInteraction().ShowMessageBox(notice->Document.toStdString(), mkWarning, mbOK, 0, 0);
        return;
    }
    // The caption and the file commands show the tool's document; a file of
    // the user's that was open stays in the history, the document never
    // enters it. A file that cannot be opened leaves everything as it was.
    const QString backup = BackupSettingsPath();
    bool saved = false;
    try {
        saved = ExportSettingsFile(backup);
    } catch (const std::exception& error) {
        ShowError(error);
    }
    bool opened = false;
    try {
        opened = OpenSimulationFile(notice->File, true, notice->Document);
    } catch (...) {
        ShowFileRefusal(std::current_exception(), notice->File);
    }
    if (!saved)
        return;
    if (opened) {
        try {
            ImportSettingsFile(backup);
        } catch (...) {
            ShowFileRefusal(std::current_exception(), backup);
        }
    }
    QFile::remove(backup);
}

} // namespace vexa::sim
