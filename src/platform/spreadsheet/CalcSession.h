#pragma once
// One connection to a LibreOffice Calc through a named pipe and the one
// workbook the program works in. Every call blocks until the office answered
// and raises ESpreadsheetError on any failure; the caller picks the thread.
// A call that finds the connection gone raises ESpreadsheetConnectionLost and
// leaves the session unconnected.
// Only the workbook opened here is ever saved or closed.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vexa::spreadsheet {

class ESpreadsheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The office took a new connection and dropped it before it answered (one
// that has only just started, one too busy to finish the greeting): a new
// connection may be taken.
class ESpreadsheetConnectionDropped : public ESpreadsheetError {
public:
    using ESpreadsheetError::ESpreadsheetError;
};

// The connection to the office has gone (the office ended or crashed): the
// session has forgotten it and its workbook, and the next connect attaches
// anew. Its text says so in plain words.
class ESpreadsheetConnectionLost : public ESpreadsheetError {
public:
    ESpreadsheetConnectionLost() : ESpreadsheetError(CalcGoneText) {}
    static constexpr const char* CalcGoneText =
        "LibreOffice Calc has gone (it was closed or it crashed). The next link command attaches to Calc "
        "again and starts it when none runs.";
};

// A cell of the workbook's active sheet, both from 1 (column A = 1).
struct TCellPos {
    int Row = 0;
    int Column = 0;
    bool operator==(const TCellPos&) const = default;
    auto operator<=>(const TCellPos&) const = default;
};

// The accept string an office needs so that this program can attach to it.
std::string AcceptString(const std::string& PipeName);

class TCalcSession {
public:
    TCalcSession();
    ~TCalcSession();
    TCalcSession(const TCalcSession&) = delete;
    TCalcSession& operator=(const TCalcSession&) = delete;

    // Attaches to the office that accepts on the pipe; false when none does.
    bool Connect(const std::string& PipeName);
    bool Connected() const;
    // Forgets the connection (one whose office went away), keeping nothing open.
    void Disconnect();
    // Whether the office still answers on the connection.
    bool Alive();
    // Documents opened from now on get no window (an office without a display).
    void SetHidden(bool Hidden);

    // The workbook of that path: the office's document of that file when it
    // has one open, else the file loaded, else a new workbook with one sheet
    // stored there in the Excel 2007 XML format. Returns true when created.
    bool OpenWorkbook(const std::string& Path);
    bool HasWorkbook() const;
    std::string WorkbookPath() const;

    double ReadNumber(TCellPos Cell);
    std::vector<double> ReadNumbers(const std::vector<TCellPos>& Cells);
    void WriteNumber(TCellPos Cell, double Value);
    // Several cells of the active sheet at once.
    void WriteNumbers(const std::vector<std::pair<TCellPos, double>>& Values);
    // Test and set-up helpers on the same sheet.
    void WriteText(TCellPos Cell, const std::string& Text);
    void WriteFormula(TCellPos Cell, const std::string& Formula);
    std::string CellFormula(TCellPos Cell);
    // The cell of the workbook's cursor, none when there is no view.
    std::optional<TCellPos> ActiveCell();
    void SelectCell(TCellPos Cell);

    void Save();
    // The workbook is stored under another path (Excel 2007 XML) and named so.
    void SaveAs(const std::string& Path);
    // Saves and closes the workbook (nothing without one).
    void CloseWorkbook();
    // Asks the office to end.
    void TerminateOffice();

    // Events, called on a thread of the office connection.
    void SetOnSelectionChange(std::function<void(TCellPos)> Handler);
    void SetOnBeforeClose(std::function<void()> Handler);

    // Other documents of the office (for checks): open a new one at a path,
    // whether a document of that path is open and whether it is modified.
    void OpenOtherDocument(const std::string& Path);
    bool DocumentOpen(const std::string& Path);
    bool DocumentModified(const std::string& Path);

private:
    struct TState;
    std::unique_ptr<TState> d;
};

} // namespace vexa::spreadsheet
