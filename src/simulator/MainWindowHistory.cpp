// The simulator's main window: the recent files of the File menu and files
// dropped on the window. A settings file (".iss") is imported, any other file
// opened.
#include "simulator/MainWindow.h"

#include "desktop/ApplicationHintPause.h"
#include "desktop/HistorySettings.h"
#include "desktop/SettingsStore.h"
#include "desktop/TextShortening.h"
#include "model/Exceptions.h"
#include "model/UserInteraction.h"
#include "simulator/FileRefusal.h"
#include "simulator/PopupHintFilter.h"
#include "simulator/panels/ModulePanel.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <cerrno>

namespace vexa::sim {

namespace {

// The longest dropped file name taken; a longer one is ignored.
constexpr int MaxDroppedNameLength = 255;

bool IsSettingsName(const QString& fileName) { return fileName.endsWith(QStringLiteral(".iss"), Qt::CaseInsensitive); }

// The open's own text for a file that is not there.
QString MissingFileText(const QString& fileName)
{
    return QStringLiteral("Could not open file %1, error code: %2").arg(QDir::toNativeSeparators(fileName)).arg(ENOENT);
}

} // namespace

void TMainWindow::AddToHistory(const QString& fileName)
{
    history_.Add(fileName);
    UpdateHistoryMenu();
}

void TMainWindow::AddCurrentFileToHistory()
{
    AddToHistory(currentFileFromTool_ ? QString() : currentFile_);
}

void TMainWindow::UpdateHistoryMenu()
{
    const QStringList& entries = history_.Entries();
    miHistoryLine->setVisible(!entries.isEmpty());
    for (int tag = 0; tag < HistorySize; ++tag) {
        QAction* item = miHistory[size_t(tag)];
        item->setVisible(tag < entries.size());
        if (tag >= entries.size())
            continue;
        item->setText(QStringLiteral("&") + QString::number(tag + 1) + QLatin1Char(' ') +
                      ShortenFileName(entries[tag], 25));
        item->setStatusTip(entries[tag]);
        item->setToolTip(entries[tag]);
    }
}

void TMainWindow::miHistoryClick(int tag)
{
    // The entry leaves the history: an open that fails drops it for good, one
    // that succeeds brings it back when the next file replaces it.
    const QString entry = history_.Take(tag);
    UpdateHistoryMenu();
    if (entry.isEmpty())
        return;
    // A file that has gone is named before anything is closed: the open
    // simulation stays as it is.
    if (!QFileInfo::exists(entry)) {
        CurrentUserInteraction().ShowMessageBox(MissingFileText(entry).toStdString(), mkError, mbOK, 0, 0);
        return;
    }
    try {
        const bool taken = IsSettingsName(entry) ? ImportSettingsFile(entry) : OpenSimulationFile(entry, false);
        if (!taken)
            return;
        if (TModulePanel* first = GetPanel(0))
            first->setFocus(Qt::OtherFocusReason);
    } catch (const EOperationCancelled&) {
        UpdateHistoryMenu();
    } catch (...) {
        ShowFileRefusal(std::current_exception(), entry);
    }
}

void TMainWindow::OpenNamedFile(const QString& fileName)
{
    try {
        OpenSimulationFile(fileName, false);
    } catch (...) {
        ShowFileRefusal(std::current_exception(), fileName);
    }
}

void TMainWindow::OpenDroppedFile(const QString& fileName)
{
    if (fileName.isEmpty() || fileName.size() > MaxDroppedNameLength)
        return;
    try {
        if (IsSettingsName(fileName))
            ImportSettingsFile(fileName);
        else
            OpenSimulationFile(fileName, false);
    } catch (...) {
        ShowFileRefusal(std::current_exception(), fileName);
    }
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainWindow::dropEvent(QDropEvent* event)
{
    // Only the first of the files dropped counts.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString fileName = urls.constFirst().toLocalFile();
    // The drop ends before the file opens (an open may show a message box).
    QMetaObject::invokeMethod(this, [this, fileName] { OpenDroppedFile(fileName); }, Qt::QueuedConnection);
}

void TMainWindow::ReadHistoryAndHints()
{
    history_ = TFileHistory(ReadHistory());
    UpdateHistoryMenu();
    SetPopupHints(ReadBool(QStringLiteral("MainWindow"), QStringLiteral("PopupHints"), true));
    ApplyApplicationHintPauses(SimulatorHintPause, SimulatorHintHidePause);
}

} // namespace vexa::sim
