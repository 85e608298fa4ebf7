#pragma once
// The main window's side of the spreadsheet link: attaching to Calc and
// opening the application's workbook (the settings or simulation file's name
// with ".xlsx"), "Link To &Excel", "Reset all &links" and "View &links", the
// link list, the writes of output values and the poll of the input cells.
//
// Nothing here waits for Calc longer than the dialog's 2 s: writes and polls
// are queued on the spreadsheet link's thread; a poll answers later and only
// then is the receive thread told that the next one may come. A link command
// waits for Calc on a thread of its own (one at a time, owned here) and goes
// on when Calc has answered (or has not, in time), as a request of another
// program does: from the event loop once the program is free
// (desktop/PendingRequests.h). The window takes input meanwhile. At the
// program's end a command that waits gives up, and an office the simulator
// started is ended, also one that has not answered yet.

#include "model/Identities.h"
#include "simulator/links/ExcelLinkList.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

class QAction;
class QMenu;

namespace vexa {
class TChannel;
class TFileWriter;
class TPendingRequests;
class TSeqReader;
} // namespace vexa

namespace vexa::spreadsheet {
class ESpreadsheetError;
class TSpreadsheetLink;
struct TCellPos;
}

namespace vexa::sim {

class TExcelWindow;
class TLinkWindow;
class TMainWindow;
class TModulePanel;
class TVEXAExpansion;

class TExcelLinks : public QObject {
    Q_OBJECT

public:
    explicit TExcelLinks(TMainWindow& Window);
    ~TExcelLinks() override;

    // The commands in the System menu ("Link To &Excel" enabled while a file is open).
    // "Link To &Excel" and "Reset all &links" go into System before
    // SystemBefore, "View &links" into View before ViewBefore.
    void CreateCommands(QMenu* System, QAction* SystemBefore, QMenu* View, QAction* ViewBefore);
    QAction* miLinkToExcel = nullptr;
    QAction* miResetLinks = nullptr;
    QAction* miViewLinks = nullptr;

    // A new panel: its link marks, cell writes, integration and popup items.
    void WirePanel(TModulePanel* Panel, TVEXAExpansion* Module);
    // Before the panels go: every link is removed.
    void PanelsGoing();

    // Attaches to Calc and opens the workbook; false (after the message) when it fails.
    bool OpenExcel();
    // Attaches and opens the workbook without holding the window, then links
    // the channel that had the focus (one command at a time).
    void miLinkToExcelClick();
    void LinkChannelToExcel(TChannelId ChannelId);
    // Quiet: no message when refused (reading a settings file).
    bool AddExcelLink(std::unique_ptr<TExcelCell> Link, bool Quiet);
    void RemoveExcelLink(TExcelCell* Link);
    void miResetLinksClick();
    bool HasExcelLinks() const;
    void miViewLinksClick(bool Show);
    void WriteExcelOutput(int Row, int Column, float Value);
    // The receive thread asks for a poll; Done is called once it was answered.
    void PollExcelInputs(std::function<void()> Done);
    // Our workbook saved and closed, an office we started ended.
    void ReleaseExcel();
    // The program ends: a command that waits for Calc gives up, then as
    // ReleaseExcel, and the link ends (an office we started that has not
    // answered is ended too). Nothing of the link is used afterwards.
    void EndLink();
    // Calc has answered a link command, which waits until the program is free.
    bool AnswerWaiting() const;
    // The workbook stored beside the settings file (an export).
    void SaveBeside(const QString& SettingsPath);

    // The settings block's part: the links written; read back (each one
    // whose channel is missing clears AllFound); after the block, Calc is
    // opened for the links, or released when there are none.
    void WriteLinks(TFileWriter& Writer) const;
    void ReadLinks(TSeqReader& Reader, int FormatVersion, bool& AllFound);
    void AfterSettingsRead();

    TExcelLinkList& List() { return *FList; }
    TExcelWindow* Dialog() const { return FDialog; }
    TLinkWindow* LinkWindow() const { return FLinkWindow; }
    spreadsheet::TSpreadsheetLink* Spreadsheet() const { return FSpreadsheet.get(); }
    // How the dialog is run (tests answer it); the default runs it modally.
    void SetDialogRunner(std::function<int(TExcelWindow&)> Runner) { FRunDialog = std::move(Runner); }
    int PollsAnswered() const { return FPollsAnswered; }

private:
    struct TCommandAnswer;
    // The link to Calc made (its library loaded); false after the message.
    bool MakeSpreadsheet();
    // Runs Ask on a thread of its own, where the link's calls may wait for
    // Calc, then Then on this thread while this object lives.
    void AskOffice(std::function<void(spreadsheet::TSpreadsheetLink&)> Ask, std::function<void()> Then);
    void CommandAnswered(TChannelId ChannelId, const QString& File, const TCommandAnswer& Answer);
    void LinkChannelToExcel(TChannelId ChannelId, std::optional<spreadsheet::TCellPos> Active);
    void LinkChannel(TChannelId ChannelId, const TChannel& Channel, int Index,
                     std::optional<spreadsheet::TCellPos> Active);
    TModulePanel* PanelOf(const TExcelCell& Link) const;
    void Changed(const TExcelCell& Link, bool Attached);
    QString WorkbookPath() const;
    void AddLinkMenuItems(TModulePanel* Panel);
    void PollAnswered(const QVector<std::optional<double>>& Values);
    void Inform(const std::string& Text, int Kind) const;
    // The open's failure: logged and shown with the reason; false. Calc that
    // does not answer is said to be so.
    bool OpenFailed(const spreadsheet::ESpreadsheetError& failure) const;
    // The office has gone: logged and said once.
    void CalcGone() const;
    // A link command's failure: shown, unless the office has gone (CalcGone says that).
    void CommandFailed(const spreadsheet::ESpreadsheetError& error);

    TMainWindow& FWindow;
    std::unique_ptr<TExcelLinkList> FList;
    // Made and ended on the window's thread; a command's thread uses it
    // while the command waits for Calc.
    std::unique_ptr<spreadsheet::TSpreadsheetLink> FSpreadsheet;
    // The last command's thread; it has ended, or ends soon, once Asking is over.
    std::thread FCommand;
    // The answers of commands that wait until the program is free.
    TPendingRequests* FAnswers = nullptr;
    // A command runs: from its start until it has gone on with the answer.
    bool FAsking = false;
    // Its busy cursor shows until Calc has answered.
    bool FWaitCursor = false;
    bool FEnded = false;
    std::map<const TModulePanel*, TVEXAExpansion*> FModules;
    TExcelWindow* FDialog = nullptr;
    TLinkWindow* FLinkWindow = nullptr;
    std::function<int(TExcelWindow&)> FRunDialog;
    bool FPickActive = false;
    QElapsedTimer FClock;
    qint64 FSilentUntil = 0;
    std::vector<TChannelId> FPolled;
    std::function<void()> FPollDone;
    int FPollsAnswered = 0;
};

} // namespace vexa::sim
