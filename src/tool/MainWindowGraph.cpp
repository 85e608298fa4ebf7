// The main window's side of the graph page: the page itself, its settings,
// the log commands of the Measure menu, the Edit menu's Copy of the log, and
// the graph log file commands.

#include "tool/MainWindow.h"

#include "model/ApplInfo.h"
#include "model/GraphInfo.h"
#include "model/UserInteraction.h"
#include "tool/documents/DocumentController.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/GraphSettings.h"
#include "tool/graph/TriggerPage.h"
#include "tool/StatusPanels.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vexa {

void TMainWindow::CreateGraphPage()
{
    graphPage_ = new TGraphPage(*graphLog_, *applInfo_, tsGraph_);
    auto* layout = new QVBoxLayout(tsGraph_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graphPage_);
    graphPage_->SetGlitchDetect(ReadGraphSettings(*graphLog_));
    graphPage_->RemovePrintTags();
    // While the graph page measures, every new sample draws one segment.
    graphLog_->SetOnSample([this](TGraphInfo&, int32_t from, int32_t to, int32_t slot, float value, float previous) {
        graphPage_->DrawSampleSegment(from, to, slot, value, previous);
    });

    editMenu_ = new QMenu(QStringLiteral("&Edit"), this);
    editMenu_->setObjectName(QStringLiteral("EditMenu"));
    menuBar()->insertMenu(helpMenu_->menuAction(), editMenu_);
    miCopy_ = editMenu_->addAction(QStringLiteral("&Copy"));
    miCopy_->setObjectName(QStringLiteral("miCopy"));
    miCopy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    miCopy_->setStatusTip(QStringLiteral("Copy"));
    connect(miCopy_, &QAction::triggered, this, &TMainWindow::miCopyClick);
    // The menu's channel commands join it with the window's edit commands.
    CreateTriggerPage();
}

void TMainWindow::GraphPageShown()
{
    graphPage_->FillGraphChannels();
    graphPage_->LayoutGraph();
    if (graphPage_->NotebookPage() == trigPage_)
        ShowTriggerSettings();
    UpdateTriggerControls();
}

void TMainWindow::GraphFileOpened()
{
    // The page is filled before it is shown: showing it lays it out again.
    graphPage_->ShowOpenedLog();
    pageControl_->setCurrentWidget(tsGraph_);
    // The log's trigger settings reach the page even where it is not shown:
    // its fields are what measuring's start and the saves read.
    ShowTriggerSettings();
}

bool TMainWindow::GraphLogCopyable() const
{
    return pageControl_->currentWidget() == tsGraph_ && graphLog_->HasData;
}

void TMainWindow::CopyGraphLog()
{
    if (!GraphLogCopyable())
        return;
    QString text;
    {
        BusyScope busy;
        int shown = -1;
        text = graphPage_->CopyLogAsText([this, &shown](int percent) {
            if (percent == shown)
                return;
            shown = percent;
            statusPanels_->SetMessage(QStringLiteral("Copying: ") + QString::number(percent) + QStringLiteral(" %"));
            statusPanels_->repaint();
        });
        statusPanels_->SetMessage({});
    }
    QGuiApplication::clipboard()->setText(text);
}

void TMainWindow::miClearLogClick()
{
    if (!graphLog_->HasData)
        return;
    const int answer = CurrentUserInteraction().ShowMessageBox(
        "All measured values will be deleted. This cannot be undone. Do you want to proceed?", mkConfirmation,
        mbYes | mbNo, 0, 0);
    if (answer == mrYes)
        ClearGraphLog();
}

void TMainWindow::ClearGraphLog()
{
    ResetGraphView();
    if (DocumentKind() != dkApplicationFile)
        SetDocument(dkNoFile, QStringLiteral("NoName"), false);
}

void TMainWindow::ResetGraphView() { graphPage_->ResetGraphView(); }

void TMainWindow::OpenGraphFile(const QString& fileName) { documents_->OpenFile(fileName.toStdString()); }

void TMainWindow::SaveGraphFile(const QString& fileName)
{
    BusyScope busy;
    graphLog_->SaveToFile(fileName.toStdString());
}

int32_t TMainWindow::LastSampleIndex() const { return graphPage_->LastSampleIndex(); }

void TMainWindow::MoveLeftCursor(int& delta) { graphPage_->MoveLeftCursor(delta); }

void TMainWindow::MoveRightCursor(int& delta) { graphPage_->MoveRightCursor(delta); }

bool TMainWindow::HasPrintTags() const { return graphPage_->HasPrintTags(); }

void TMainWindow::CreatePrintTags() { graphPage_->CreatePrintTags(); }

TGraphPrintView TMainWindow::GraphPrintView() const { return graphPage_->PrintView(); }

void TMainWindow::WriteGraphSettingsOnExit() { WriteGraphSettings(*graphLog_, graphPage_->GlitchDetect()); }

} // namespace vexa
