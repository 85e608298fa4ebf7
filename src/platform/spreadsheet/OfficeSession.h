#pragma once
// TOfficeSession: what the spreadsheet link asks of its connection to an
// office (CalcSession.h has the meaning of each call). The program reaches the
// office only through this interface: the connection to LibreOffice Calc
// lives in a plug-in library of its own (CalcPlugin.cpp), loaded on the first
// use of the link (OfficeSessionLoader.h), so the program starts and runs on a
// machine without the office.

#include "platform/spreadsheet/CalcSession.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexa::spreadsheet {

class TOfficeSession {
public:
    virtual ~TOfficeSession() = default;

    // The accept string an office needs so that this session can attach to it.
    virtual std::string AcceptString(const std::string& PipeName) const = 0;
    virtual bool Connect(const std::string& PipeName) = 0;
    virtual bool Connected() const = 0;
    virtual void Disconnect() = 0;
    virtual void SetHidden(bool Hidden) = 0;

    virtual bool OpenWorkbook(const std::string& Path) = 0;
    virtual bool HasWorkbook() const = 0;
    virtual std::string WorkbookPath() const = 0;

    virtual double ReadNumber(TCellPos Cell) = 0;
    virtual std::vector<double> ReadNumbers(const std::vector<TCellPos>& Cells) = 0;
    virtual void WriteNumbers(const std::vector<std::pair<TCellPos, double>>& Values) = 0;
    virtual std::string CellFormula(TCellPos Cell) = 0;
    virtual std::optional<TCellPos> ActiveCell() = 0;

    virtual void Save() = 0;
    virtual void SaveAs(const std::string& Path) = 0;
    virtual void CloseWorkbook() = 0;
    virtual void TerminateOffice() = 0;

    virtual void SetOnSelectionChange(std::function<void(TCellPos)> Handler) = 0;
    virtual void SetOnBeforeClose(std::function<void()> Handler) = 0;
};

// The plug-in's one entry point: a new session, owned by the caller.
using TCreateOfficeSession = TOfficeSession* (*)();
inline constexpr const char* CreateOfficeSessionSymbol = "VexaCreateOfficeSession";

} // namespace vexa::spreadsheet
