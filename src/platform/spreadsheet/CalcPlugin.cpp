// The spreadsheet link's plug-in library: the LibreOffice Calc connection
// behind the program's office session interface. Only this library links the
// office's UNO libraries.
#include "platform/spreadsheet/CalcSession.h"
#include "platform/spreadsheet/OfficeSession.h"

namespace vexa::spreadsheet {
namespace {

// Forwards each office-session call to one TCalcSession. TCalcSession's WriteText, WriteFormula,
// SelectCell and its document checks are not forwarded here.
class TCalcPluginSession final : public TOfficeSession {
public:
    std::string AcceptString(const std::string& PipeName) const override
    {
        // Qualified, so the call reaches the free function of the same name and not this member,
        // which would call itself.
        return vexa::spreadsheet::AcceptString(PipeName);
    }
    // False when no office answers on the pipe; other UNO failures come out as TCalcSession's
    // exceptions.
    bool Connect(const std::string& PipeName) override { return calc_.Connect(PipeName); }
    bool Connected() const override { return calc_.Connected(); }
    void Disconnect() override { calc_.Disconnect(); }
    void SetHidden(bool Hidden) override { calc_.SetHidden(Hidden); }

    bool OpenWorkbook(const std::string& Path) override { return calc_.OpenWorkbook(Path); }
    bool HasWorkbook() const override { return calc_.HasWorkbook(); }
    std::string WorkbookPath() const override { return calc_.WorkbookPath(); }

    // The cell calls throw when no workbook is open; they do not return a default.
    double ReadNumber(TCellPos Cell) override { return calc_.ReadNumber(Cell); }
    std::vector<double> ReadNumbers(const std::vector<TCellPos>& Cells) override { return calc_.ReadNumbers(Cells); }
    void WriteNumbers(const std::vector<std::pair<TCellPos, double>>& Values) override { calc_.WriteNumbers(Values); }
    std::string CellFormula(TCellPos Cell) override { return calc_.CellFormula(Cell); }
    std::optional<TCellPos> ActiveCell() override { return calc_.ActiveCell(); }

    void Save() override { calc_.Save(); }
    void SaveAs(const std::string& Path) override { calc_.SaveAs(Path); }
    void CloseWorkbook() override { calc_.CloseWorkbook(); }
    void TerminateOffice() override { calc_.TerminateOffice(); }

    void SetOnSelectionChange(std::function<void(TCellPos)> Handler) override
    {
        calc_.SetOnSelectionChange(std::move(Handler));
    }
    void SetOnBeforeClose(std::function<void()> Handler) override { calc_.SetOnBeforeClose(std::move(Handler)); }

private:
    // Held by value: the office connection's references go with this object.
    TCalcSession calc_;
};

} // namespace
} // namespace vexa::spreadsheet

// extern "C" with default visibility exports the factory under this unmangled name, so the program
// can look it up after loading the library; the caller owns the object returned.
extern "C" __attribute__((visibility("default"))) vexa::spreadsheet::TOfficeSession* VexaCreateOfficeSession()
{
    return new vexa::spreadsheet::TCalcPluginSession();
}
