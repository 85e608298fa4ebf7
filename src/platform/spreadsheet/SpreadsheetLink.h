#pragma once
// The program's link to a spreadsheet: LibreOffice Calc attached through a
// pipe, and the one workbook the program works in. Every office call runs on a
// thread of the link's own, so the window never waits for the office longer
// than it chooses: a blocking call waits at most its time-out and then raises
// ESpreadsheetError "Calc does not answer"; writes and polls are queued and
// answer by signal. Writes to the same cell that queue up while the office is
// busy are merged (the last value goes). The office's events come back as
// queued signals.
//
// Only the workbook opened here is ever saved or closed, and only an office
// this link started itself is told to end. The link knows the process of an
// office it started: when that office has not answered yet, or does not
// answer its release, the link's end ends the process.
//
// An office that goes away (ended, crashed) is noticed by the first call that
// meets the gone connection: the link forgets the connection and its workbook,
// that call raises ESpreadsheetConnectionLost, CalcGone is emitted once for
// the loss, and the next Open attaches anew (starting an office when none
// listens), as the first did.

#include "platform/spreadsheet/OfficeSession.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace vexa::spreadsheet {

// How long the dialog's reads wait for the office.
inline constexpr int DialogWaitMs = 2000;
// How long an attach (with the start of an office of our own) may take.
inline constexpr int AttachWaitMs = 30000;
inline constexpr const char* NoAnswerText = "Calc does not answer";

// The office runs but did not answer within the caller's wait (busy with a
// long recalculation or a dialog of its own, or stopped).
class ESpreadsheetNoAnswer : public ESpreadsheetError {
public:
    ESpreadsheetNoAnswer() : ESpreadsheetError(NoAnswerText) {}
};

// Whether the installed office has a user interface (its display plug-ins).
bool OfficeHasUserInterface();

struct TLinkOptions {
    QString PipeName;
    // The office program started when none accepts on the pipe (empty: none).
    QString OfficeCommand = QStringLiteral("soffice");
    // Extra arguments of that start (a profile folder, --headless).
    QStringList OfficeArguments;
    // Workbooks without a window: needed by an office without a user
    // interface (the default there), and it starts such an office headless.
    bool Hidden = !OfficeHasUserInterface();
};

// "vexasim-" and the account's name: a pipe of the user's own.
QString DefaultPipeName();

class TSpreadsheetLink : public QObject {
    Q_OBJECT

public:
    // Loads the office connection's library (OfficeSessionLoader.h) on its
    // first use: raises ESpreadsheetError when it cannot be had.
    explicit TSpreadsheetLink(TLinkOptions Options, QObject* parent = nullptr);
    // Gives up an attach under way, releases the workbook (waiting a few
    // seconds at most), ends an office it started that is still there, and
    // ends the thread.
    ~TSpreadsheetLink() override;

    // The link's owner ends: an attach that waits for an office to come gives
    // up, and so does every Open that waits for it (ESpreadsheetNoAnswer); no
    // office is started any more. Calls on any thread.
    void Abandon();

    // Attaches (starting an office when none accepts) and opens the workbook
    // of the path; true when it was created. Raises on failure or time-out:
    // an attached office with the workbook open has TimeoutMs to answer (also
    // while the call waits behind one the office does not answer); an attach,
    // the start of an office and the load of the workbook AttachWaitMs at least.
    bool Open(const QString& WorkbookPath, int TimeoutMs = DialogWaitMs);
    // False until a workbook is open, and again after it was closed.
    bool HasWorkbook() const;
    bool StartedOwnOffice() const;
    QString WorkbookPath() const;

    std::optional<TCellPos> ActiveCell(int TimeoutMs = DialogWaitMs);
    QString CellFormula(TCellPos Cell, int TimeoutMs = DialogWaitMs);
    double ReadNumber(TCellPos Cell, int TimeoutMs = DialogWaitMs);
    void Save(int TimeoutMs = DialogWaitMs);
    // Stores the workbook under another path and keeps working in it.
    void SaveAs(const QString& Path, int TimeoutMs = AttachWaitMs);

    // Queued: a failure emits WriteFailed.
    void WriteNumber(TCellPos Cell, double Value);
    // Queued: the cells of the workbook of that path answer by PollAnswered,
    // in their order (0 for a text). A cell that was not read has no value:
    // one that fails, every cell after the connection has gone, and every
    // cell while no workbook or another one is open.
    void Poll(std::vector<TCellPos> Cells, const QString& WorkbookPath);
    // Saves and closes our workbook and ends an office we started; waits at
    // most TimeoutMs; failures are logged through the result text.
    QString Release(int TimeoutMs = DialogWaitMs);

signals:
    void SelectionChanged(int Row, int Column);
    void BeforeClose();
    void WriteFailed();
    void PollAnswered(QVector<std::optional<double>> Values);
    // The connection to the office has gone (once for each connection).
    void CalcGone();

private:
    struct TShared;
    std::shared_ptr<TShared> d;
};

} // namespace vexa::spreadsheet
