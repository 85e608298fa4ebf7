// The graph's settings commands of the Measure menu and the graph's popup:
// graph properties, channel properties, the log's comment, and the opening and
// saving of measure-settings files (.idm).

#include "tool/MainWindow.h"

#include "desktop/ModalRunEnd.h"
#include "editors/GraphChanDlg.h"
#include "editors/GraphCommentDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"
#include "model/UserInteraction.h"
#include "reports/ColorRef.h"
#include "tool/ToolProperties.h"
#include "tool/controls/VertTabSet.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentDialogs.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/GraphPropDlg.h"
#include "tool/graph/TriggerPage.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QTabWidget>

namespace vexa {

namespace {

// Written as description, bar, pattern; QtNameFilters turns it into Qt's filter form.
constexpr const char* SettingsFilter = "Log settings (*.idm)|*.idm";
// Asked only when the graph log already holds data.
constexpr const char* LogClearedQuestion = "The log will be cleared. This cannot be undone. Do you want to continue?";

// Open mode needs an existing file; save mode takes any name and adds .idm when none is typed. A
// rejected dialog or an empty selection gives nullopt, otherwise the first selected file.
std::optional<QString> ChooseSettingsFile(QWidget* parent, const QString& folder, bool save)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(QString::fromLatin1(SettingsFilter)));
    dialog.setDefaultSuffix(QStringLiteral("idm"));
    dialog.setDirectory(folder);
    if (ExecSettled(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

void ShowFailure(const std::exception& failure)
{
    // The program's own Exception supplies its message and help context; any other std::exception
    // shows what() with context 0.
    const auto* own = dynamic_cast<const Exception*>(&failure);
    CurrentUserInteraction().ShowMessageBox(own ? own->Message() : std::string(failure.what()), mkError, mbOK,
                                            own ? own->HelpContext() : 0, 2);
}

} // namespace

void TMainWindow::CreateGraphSettingsCommands()
{
    // The handlers reach the file choosers and the dialog runs only through these members, and
    // both settings handlers check that a chooser is set.
    ChooseSettingsToOpen = [this](const QString& folder) { return ChooseSettingsFile(this, folder, false); };
    ChooseSettingsToSave = [this](const QString& folder) { return ChooseSettingsFile(this, folder, true); };
    ExecGraphDialog = [](QDialog& dialog) { return dialog.exec(); };

    // The handler is bound to this window. Unlike the file commands, these items get no status tip
    // or tool tip.
    const auto item = [this](const char* name, const char* caption, void (TMainWindow::*handler)()) {
        auto* action = new QAction(QString::fromLatin1(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    miGraphProp_ = item("miGraphProp", "Graph propert&ies...", &TMainWindow::miGraphPropClick);
    miChanProp_ = item("miChanProp", "C&hannel properties...", &TMainWindow::miChanPropClick);
    miGraphComm_ = item("miGraphComm", "Comm&ent...", &TMainWindow::miGraphCommClick);
    miOpenSettings_ = item("miOpenSettings", "&Open settings...", &TMainWindow::miOpenSettingsClick);
    miSaveSettings_ = item("miSaveSettings", "&Save settings...", &TMainWindow::miSaveSettingsClick);
    // Between the zoom and the print tags; the settings files at the end.
    QAction* printTags = measureMenu_->findChild<QAction*>(QStringLiteral("miCreatePrintTags"));
    // Searched first in the Measure menu, then anywhere under the window. If neither finds it,
    // printTags is null, and the inserts append to the menu's end.
    if (!printTags)
        printTags = findChild<QAction*>(QStringLiteral("miCreatePrintTags"));
    measureMenu_->insertActions(printTags, {miGraphProp_, miChanProp_, miGraphComm_});
    measureMenu_->insertSeparator(printTags);
    measureMenu_->addSeparator();
    measureMenu_->addAction(miOpenSettings_);
    measureMenu_->addAction(miSaveSettings_);
    // Enabling is worked out each time the menu opens.
    connect(measureMenu_, &QMenu::aboutToShow, this, &TMainWindow::GraphSettingsMenuClick);

    QMenu* popup = graphPage_->PopupMenu();
    popup->addSeparator();
    // The popup's item reuses the menu item's handler, so both open the same dialog.
    pmiGraphProp_ = item("pmiGraphProp", "Graph &properties...", &TMainWindow::miGraphPropClick);
    popup->addAction(pmiGraphProp_);
    // The page's channel double-edit and scale keeping come back here; the slot number of a kept
    // scale is ignored.
    graphPage_->OnEditChannel = [this](int slot) { EditGraphChannel(slot); };
    graphPage_->OnChannelScaleKept = [this](int) { MarkApplicationChanged(); };
}

void TMainWindow::GraphSettingsMenuClick()
{
    miChanProp_->setEnabled(!applInfo_->MeasuredChannels().empty());
    miGraphComm_->setEnabled(graphLog_->HasData);
    // The Open settings item is disabled while measuring; the handler also checks for the case
    // where it runs anyway.
    miOpenSettings_->setEnabled(!measuring_);
}

void TMainWindow::miGraphPropClick()
{
    TGraphPropDlg dialog(ToolProperties.vxHints, this);
    TGraphInfo& log = *graphLog_;
    dialog.SetValues(log.ShowGrid, log.BackgroundColor, log.GridColor, log.LineWidth, log.ActiveLineWidth);
    // The log's values change only when the dialog is accepted; Cancel leaves them as they were.
    if (ExecGraphDialog(dialog) != QDialog::Accepted)
        return;
    dialog.GetValues(log.ShowGrid, log.BackgroundColor, log.GridColor, log.LineWidth, log.ActiveLineWidth);
    graphPage_->LayoutGraph();
}

void TMainWindow::miChanPropClick() { EditGraphChannel(graphLog_->ActiveSlot); }

void TMainWindow::EditGraphChannel(int slot)
{
    // The slot must lie below both ChannelCount and GraphSlotCount. With ChannelCount 3, slots 0
    // to 2 pass and 3 returns. A ChannelCount above GraphSlotCount still stops at GraphSlotCount
    // minus 1.
    if (graphLog_->ChannelCount <= 0 || slot < 0 || slot >= std::min(graphLog_->ChannelCount, GraphSlotCount))
        return;
    TChannel* channel = graphLog_->Channels[static_cast<size_t>(slot)];
    if (!channel)
        return;
    TGraphChanDlg dialog(ToolProperties.vxHints, this);
    dialog.Execute = [this](TGraphChanDlg& shown) { return ExecGraphDialog(shown); };
    // The stored colour is converted for the dialog and written back only when EditChannel returns
    // true.
    QColor colour = ColorRefToQColor(graphLog_->ChannelColors[static_cast<size_t>(slot)]);
    if (!dialog.EditChannel(*channel, colour))
        return;
    graphLog_->ChannelColors[static_cast<size_t>(slot)] = QColorToColorRef(colour);
    graphPage_->ChannelScaleChanged(slot);
    graphPage_->ChannelTabs()->update();
    MarkApplicationChanged();
}

void TMainWindow::miGraphCommClick()
{
    TGraphCommentDlg dialog(*graphLog_, *applInfo_, ToolProperties.vxHints, this);
    if (ExecGraphDialog(dialog) != QDialog::Accepted)
        return;
    const std::string header = dialog.Header();
    const std::string comment = dialog.Comment();
    // Saved is cleared only when the header or the comment differs, but both are written back
    // either way.
    if (header != graphLog_->Title || comment != graphLog_->Comment) {
        applInfo_->Saved = false;
        UpdateSaveButton(false);
    }
    graphLog_->Title = header;
    graphLog_->Comment = comment;
}

void TMainWindow::miOpenSettingsClick()
{
    // Checked here as well as through the disabled menu item.
    if (measuring_)
        return;
    try {
        StopMeasuring();
        const std::optional<QString> chosen =
            ChooseSettingsToOpen ? ChooseSettingsToOpen(QString::fromStdString(documents_->FilePath())) : std::nullopt;
        if (!chosen)
            return;
        // Asked only now: a cancelled file dialog leaves the log.
        if (graphLog_->HasData) {
            if (CurrentUserInteraction().ShowMessageBox(LogClearedQuestion, mkConfirmation, mbYes | mbNo, 0, 2) !=
                mrYes)
                return;
            // Resets the view and, unless an application file is open, renames the document to
            // NoName.
            ClearGraphLog();
        }
        // Runs whether or not a log was cleared, so the view is empty before the settings are
        // read.
        ResetGraphView();
        // The folder is taken before the read, so a read that fails still moves the default
        // folder.
        documents_->SetFilePathFrom(chosen->toStdString());
        OpenMeasureSettings(*chosen);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

void TMainWindow::OpenMeasureSettings(const QString& fileName)
{
    ReadMeasureSettingsFile(*graphLog_, fileName.toStdString());
    // Read before the views are refreshed. It is restored only when the refilled tabs reach that
    // index, otherwise the page's own choice stays.
    const int activeSlot = graphLog_->ActiveSlot;
    RefreshViews();
    graphPage_->FillGraphChannels();
    if (activeSlot < graphPage_->ChannelTabs()->Tabs().Count()) {
        graphPage_->ChannelTabs()->SetTabIndex(activeSlot);
        graphLog_->ActiveSlot = static_cast<uint8_t>(activeSlot);
    }
    // Shown or not, the trigger page holds the settings read: its fields are
    // what measuring's start and the saves read.
    ShowTriggerSettings();
    UpdateTriggerControls();
    SetMeasureControls(measuring_ ? 2 : 1);
    graphPage_->LayoutGraph();
}

void TMainWindow::miSaveSettingsClick()
{
    // The file holds what the trigger page shows; an invalid field has said
    // why and nothing is saved.
    if (!ReadTriggerSettings())
        return;
    try {
        const std::optional<QString> chosen =
            ChooseSettingsToSave ? ChooseSettingsToSave(QString::fromStdString(documents_->FilePath())) : std::nullopt;
        if (!chosen)
            return;
        // As with opening, the folder is remembered before the write, so it moves even if the
        // write throws.
        documents_->SetFilePathFrom(chosen->toStdString());
        SaveMeasureSettings(*chosen);
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

void TMainWindow::SaveMeasureSettings(const QString& fileName)
{
    // Any exception passes to the caller; miSaveSettingsClick shows it through ShowFailure.
    WriteMeasureSettingsFile(*graphLog_, fileName.toStdString());
}

} // namespace vexa
