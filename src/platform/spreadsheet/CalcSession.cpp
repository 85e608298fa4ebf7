/*
 * Drives a running spreadsheet office over a UNO pipe. A per-process local component context
 * resolves the office's remote context, and the desktop is made from that. The desktop finds or
 * loads the workbook, whose active sheet serves cell reads and writes. Every office call goes
 * through Guarded, which turns UNO exceptions into ESpreadsheetError and drops the connection when
 * the desktop no longer answers. The workbook reference and path are shared with the listener
 * callbacks under workbookGuard, and the two handlers under handlerGuard. Connect comes first,
 * then OpenWorkbook, then the cell calls.
 */
#include "platform/spreadsheet/CalcSession.h"

#include "platform/spreadsheet/OfficePipe.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/sheet/XCellAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseBroadcaster.hpp>
#include <com/sun/star/util/XCloseListener.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/view/XSelectionChangeListener.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <osl/file.hxx>
#include <rtl/ustring.hxx>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace vexa::spreadsheet {

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OString;
using rtl::OUString;
using rtl::OStringToOUString;
using rtl::OUStringToOString;

namespace {

// The office's filter for .xlsx workbooks.
constexpr const char* WorkbookFilter = "Calc MS Excel 2007 XML";

// The length is given explicitly, so bytes after an embedded NUL are kept; the text is decoded as
// UTF-8.
OUString ToOU(const std::string& text)
{
    return OStringToOUString(OString(text.c_str(), sal_Int32(text.size())), RTL_TEXTENCODING_UTF8);
}

// getStr is read up to its first NUL, so a converted text that contains NUL ends there.
std::string FromOU(const OUString& text) { return std::string(OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr()); }

OUString FileUrl(const std::string& path)
{
    OUString url;
    // Relative paths resolve against the current directory, and "." and ".." drop out. Run from
    // /home/a, "data/../book.xlsx" becomes /home/a/book.xlsx, so FindDocument matches it however
    // the path was written.
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    if (osl::FileBase::getFileURLFromSystemPath(ToOU(absolute), url) != osl::FileBase::E_None)
        throw ESpreadsheetError("Not a file name: " + path);
    return url;
}

Sequence<css::beans::PropertyValue> FilterArgs()
{
    css::beans::PropertyValue filter;
    filter.Name = "FilterName";
    // Passed with each storeAsURL, so the file is written as xlsx whatever its extension.
    filter.Value <<= OUString::createFromAscii(WorkbookFilter);
    return Sequence<css::beans::PropertyValue>(&filter, 1);
}

// The local side of every connection, made once per process from the office's
// own bootstrap settings.
Reference<css::uno::XComponentContext> LocalContext()
{
    // The first caller bootstraps and later callers share the result. A failed bootstrap leaves
    // the context empty, so the next call tries again.
    static std::mutex guard;
    static Reference<css::uno::XComponentContext> context;
    std::lock_guard lock(guard);
    if (!context.is()) {
        try {
            // The office's bootstrap settings name its type libraries.
            ::setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" VEXA_OFFICE_PROGRAM_DIR "/fundamentalrc", 0);
            context = cppu::defaultBootstrap_InitialComponentContext();
        } catch (const css::uno::Exception& error) {
            throw ESpreadsheetError("The office's UNO runtime does not start: " + FromOU(error.Message));
        }
    }
    return context;
}

class TSelectionListener : public cppu::WeakImplHelper1<css::view::XSelectionChangeListener> {
public:
    explicit TSelectionListener(std::function<void(const Any&)> Changed) : FChanged(std::move(Changed)) {}
    void SAL_CALL selectionChanged(const css::lang::EventObject& event) override
    {
        // The event source is asked for its current selection; a source that is not a selection
        // supplier is ignored.
        Reference<css::view::XSelectionSupplier> supplier(event.Source, UNO_QUERY);
        if (supplier.is())
            FChanged(supplier->getSelection());
    }
    void SAL_CALL disposing(const css::lang::EventObject&) override {}

private:
    std::function<void(const Any&)> FChanged;
};

class TCloseListener : public cppu::WeakImplHelper1<css::util::XCloseListener> {
public:
    explicit TCloseListener(std::function<void(bool)> Closing) : FClosing(std::move(Closing)) {}
    // The veto flag is ignored, and nothing here vetoes: false only tells the callback that the
    // close is about to happen.
    void SAL_CALL queryClosing(const css::lang::EventObject&, sal_Bool) override { FClosing(false); }
    void SAL_CALL notifyClosing(const css::lang::EventObject&) override { FClosing(true); }
    void SAL_CALL disposing(const css::lang::EventObject&) override {}

private:
    std::function<void(bool)> FClosing;
};

std::optional<TCellPos> CellOfSelection(const Any& selection)
{
    Reference<css::sheet::XCellAddressable> cell(selection, UNO_QUERY);
    if (cell.is()) {
        const css::table::CellAddress address = cell->getCellAddress();
        // UNO addresses count from 0 and TCellPos from 1: A1 (Row 0, Column 0) becomes {1, 1}.
        return TCellPos{address.Row + 1, address.Column + 1};
    }
    Reference<css::sheet::XCellRangeAddressable> range(selection, UNO_QUERY);
    if (range.is()) {
        const css::table::CellRangeAddress address = range->getRangeAddress();
        // A range gives its top-left cell: B3:D5 has StartRow 2 and StartColumn 1 and becomes {3,
        // 2}.
        return TCellPos{address.StartRow + 1, address.StartColumn + 1};
    }
    // Selections that are neither a cell nor a single range, such as several ranges, give nothing.
    return std::nullopt;
}

} // namespace

// Connect resolves "uno:" followed by this text, so both ends must use the same PipeName.
std::string AcceptString(const std::string& PipeName) { return "pipe,name=" + PipeName + ";urp;StarOffice.ComponentContext"; }

struct TCalcSession::TState {
    // The office's component context; together with desktop, it is set by Connect and cleared by
    // Disconnect.
    Reference<css::uno::XComponentContext> remote;
    // Set means connected: Connected looks at this alone, and Connect sets it last.
    Reference<css::frame::XDesktop2> desktop;
    Reference<css::frame::XModel> workbook;
    std::string path;
    // Both listeners are made on the first OpenWorkbook and reused for every later workbook of the
    // session.
    Reference<css::view::XSelectionChangeListener> selectionListener;
    Reference<css::util::XCloseListener> closeListener;
    std::mutex handlerGuard;
    std::function<void(TCellPos)> onSelection;
    std::function<void()> onBeforeClose;
    std::mutex workbookGuard;
    // Read by LoadArgs at each load, so SetHidden affects only workbooks loaded afterwards.
    bool hidden = false;

    Sequence<css::beans::PropertyValue> LoadArgs() const
    {
        // When not hidden, no load arguments are given and the office's defaults apply.
        if (!hidden)
            return {};
        css::beans::PropertyValue hide;
        hide.Name = "Hidden";
        hide.Value <<= true;
        return Sequence<css::beans::PropertyValue>(&hide, 1);
    }

    // Returns a copy taken under the lock, so callers talk to the office without holding it.
    Reference<css::frame::XModel> Workbook()
    {
        std::lock_guard lock(workbookGuard);
        return workbook;
    }
    Reference<css::frame::XModel> RequireWorkbook()
    {
        Reference<css::frame::XModel> model = Workbook();
        if (!model.is())
            throw ESpreadsheetError("No workbook is open.");
        return model;
    }
    // Uses the sheet active in the current view; when there is no such view or it reports no
    // sheet, the first sheet by index is used.
    Reference<css::sheet::XSpreadsheet> Sheet()
    {
        Reference<css::frame::XModel> model = RequireWorkbook();
        Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
        if (view.is()) {
            Reference<css::sheet::XSpreadsheet> active = view->getActiveSheet();
            if (active.is())
                return active;
        }
        Reference<css::sheet::XSpreadsheetDocument> document(model, UNO_QUERY_THROW);
        Reference<css::container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
        return Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(0), UNO_QUERY_THROW);
    }
    static Reference<css::table::XCell> Cell(const Reference<css::sheet::XSpreadsheet>& sheet, TCellPos pos)
    {
        // Anything below 1 is rejected before converting. getCellByPosition takes the column first
        // and counts from 0: {Row 3, Column 2} becomes (1, 2).
        if (pos.Row < 1 || pos.Column < 1)
            throw ESpreadsheetError("Not a cell of the sheet.");
        return sheet->getCellByPosition(pos.Column - 1, pos.Row - 1);
    }
    // Walks all components the desktop has open and compares URLs in FileUrl's normalised form; it
    // gives an empty reference when none matches.
    Reference<css::frame::XModel> FindDocument(const OUString& url)
    {
        Reference<css::container::XEnumeration> items = desktop->getComponents()->createEnumeration();
        while (items->hasMoreElements()) {
            Reference<css::frame::XModel> model(items->nextElement(), UNO_QUERY);
            if (model.is() && model->getURL() == url)
                return model;
        }
        return {};
    }
    // Only the workbook is cleared; path keeps the last name.
    void Forget()
    {
        std::lock_guard lock(workbookGuard);
        workbook.clear();
    }
};

namespace {

// Runs a call on the office: its failures become ESpreadsheetError, and a
// failure because the connection has gone (the office ended: a disposed
// bridge) makes the session forget the connection and says so.
template <typename F>
auto Guarded(TCalcSession& session, F&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const ESpreadsheetError&) {
        // Errors already in this form pass through unchanged, such as a missing workbook or a bad
        // cell position.
        throw;
    } catch (const css::uno::Exception& error) {
        // Alive probes the desktop with one more call. Only when that probe fails too is the
        // failure taken as a lost connection; a UNO error from a live office stays an ordinary
        // ESpreadsheetError.
        if (session.Connected() && !session.Alive()) {
            session.Disconnect();
            throw ESpreadsheetConnectionLost();
        }
        throw ESpreadsheetError("Calc: " + FromOU(error.Message));
    }
}

} // namespace

TCalcSession::TCalcSession() : d(std::make_unique<TState>()) {}

// Only the listeners are removed; the workbook stays open in the office. UNO exceptions are
// swallowed, since the office may already be gone.
TCalcSession::~TCalcSession()
{
    try {
        if (Reference<css::frame::XModel> model = d->Workbook(); model.is()) {
            Reference<css::view::XSelectionSupplier> supplier(model->getCurrentController(), UNO_QUERY);
            if (supplier.is() && d->selectionListener.is())
                supplier->removeSelectionChangeListener(d->selectionListener);
            Reference<css::util::XCloseBroadcaster> broadcaster(model, UNO_QUERY);
            if (broadcaster.is() && d->closeListener.is())
                broadcaster->removeCloseListener(d->closeListener);
        }
    } catch (const css::uno::Exception&) {
    }
}

bool TCalcSession::Connect(const std::string& PipeName)
{
    // Made outside Guarded: a bootstrap failure is already an ESpreadsheetError.
    const Reference<css::uno::XComponentContext> local = LocalContext();
    return Guarded(*this, [&] {
        Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
        try {
            Reference<css::uno::XInterface> remote =
                resolver->resolve(ToOU("uno:" + AcceptString(PipeName)));
            d->remote.set(remote, UNO_QUERY_THROW);
            // The socket was this user's just before the connect; the program
            // that answered must be this user's as well, or nothing is asked of it.
            if (const std::string foreign = ForeignPipePeer(PipeName); !foreign.empty()) {
                d->remote.clear();
                throw ESpreadsheetError(foreign);
            }
            d->desktop = css::frame::Desktop::create(d->remote);
        } catch (const css::connection::NoConnectException&) {
            return false;
        } catch (const css::lang::DisposedException& error) {
            d->remote.clear();
            throw ESpreadsheetConnectionDropped("Calc: " + FromOU(error.Message));
        }
        return true;
    });
}

// Any exception from this cheap round trip means the bridge no longer answers.
bool TCalcSession::Alive()
{
    if (!d->desktop.is())
        return false;
    try {
        d->desktop->getComponents();
        return true;
    } catch (const css::uno::Exception&) {
        return false;
    }
}

void TCalcSession::SetHidden(bool Hidden) { d->hidden = Hidden; }

bool TCalcSession::Connected() const { return d->desktop.is(); }

// The workbook is cleared under its lock first, so listener callbacks already see no workbook.
void TCalcSession::Disconnect()
{
    d->Forget();
    d->desktop.clear();
    d->remote.clear();
}

// Returns true only when a new file was created. It reuses a document the office already has open
// under the same URL. Otherwise it loads the existing file, or creates an empty spreadsheet and
// stores it at Path as xlsx.
bool TCalcSession::OpenWorkbook(const std::string& Path)
{
    if (!d->desktop.is())
        throw ESpreadsheetError("Not attached to Calc.");
    return Guarded(*this, [&] {
        const OUString url = FileUrl(Path);
        bool created = false;
        Reference<css::frame::XModel> model = d->FindDocument(url);
        if (!model.is()) {
            Reference<css::frame::XComponentLoader> loader(d->desktop, UNO_QUERY_THROW);
            // exists sees Path relative to the same current directory that FileUrl resolved it
            // against.
            if (std::filesystem::exists(Path)) {
                model.set(loader->loadComponentFromURL(url, "_blank", 0, d->LoadArgs()), UNO_QUERY);
            } else {
                model.set(loader->loadComponentFromURL("private:factory/scalc", "_blank", 0, d->LoadArgs()), UNO_QUERY);
                if (model.is()) {
                    Reference<css::frame::XStorable> storable(model, UNO_QUERY_THROW);
                    storable->storeAsURL(url, FilterArgs());
                    created = true;
                }
            }
        }
        Reference<css::sheet::XSpreadsheetDocument> sheets(model, UNO_QUERY);
        if (!sheets.is())
            throw ESpreadsheetError("Calc did not open the workbook " + Path + ".");
        {
            std::lock_guard lock(d->workbookGuard);
            d->workbook = model;
            d->path = Path;
        }
        // The callbacks capture the state, not the session, to read the handlers and the workbook.
        TState* state = d.get();
        if (!d->selectionListener.is())
            d->selectionListener = new TSelectionListener([state](const Any& selection) {
                // The handler is copied under the lock and called outside it, so it may itself
                // replace the handlers without deadlocking.
                std::function<void(TCellPos)> handler;
                {
                    std::lock_guard lock(state->handlerGuard);
                    handler = state->onSelection;
                }
                if (handler)
                    if (std::optional<TCellPos> cell = CellOfSelection(selection))
                        handler(*cell);
            });
        if (!d->closeListener.is())
            d->closeListener = new TCloseListener([state](bool closed) {
                // notifyClosing: the workbook is going, so later cell calls fail with "No workbook
                // is open".
                if (closed) {
                    state->Forget();
                    return;
                }
                // Before the workbook closes: it is stored once more.
                try {
                    Reference<css::frame::XStorable> storable(state->Workbook(), UNO_QUERY);
                    if (storable.is())
                        storable->store();
                } catch (const css::uno::Exception&) {
                }
                std::function<void()> handler;
                {
                    std::lock_guard lock(state->handlerGuard);
                    handler = state->onBeforeClose;
                }
                if (handler)
                    handler();
            });
        // Attached only after the workbook is recorded, so the first events already find it.
        Reference<css::view::XSelectionSupplier> supplier(model->getCurrentController(), UNO_QUERY);
        if (supplier.is())
            supplier->addSelectionChangeListener(d->selectionListener);
        Reference<css::util::XCloseBroadcaster> broadcaster(model, UNO_QUERY);
        if (broadcaster.is())
            broadcaster->addCloseListener(d->closeListener);
        return created;
    });
}

bool TCalcSession::HasWorkbook() const { return d->Workbook().is(); }

std::string TCalcSession::WorkbookPath() const
{
    std::lock_guard lock(d->workbookGuard);
    return d->path;
}

// A one-cell ReadNumbers, so it has the same errors and the same text rule.
double TCalcSession::ReadNumber(TCellPos Cell) { return ReadNumbers({Cell}).front(); }

std::vector<double> TCalcSession::ReadNumbers(const std::vector<TCellPos>& Cells)
{
    return Guarded(*this, [&] {
        Reference<css::sheet::XSpreadsheet> sheet = d->Sheet();
        std::vector<double> values;
        values.reserve(Cells.size());
        for (const TCellPos& pos : Cells) {
            Reference<css::table::XCell> cell = TState::Cell(sheet, pos);
            // Text cells read as 0; other cells give getValue's number, a formula its result.
            values.push_back(cell->getType() == css::table::CellContentType_TEXT ? 0.0 : cell->getValue());
        }
        return values;
    });
}

void TCalcSession::WriteNumber(TCellPos Cell, double Value)
{
    Guarded(*this, [&] { TState::Cell(d->Sheet(), Cell)->setValue(Value); });
}

void TCalcSession::WriteNumbers(const std::vector<std::pair<TCellPos, double>>& Values)
{
    Guarded(*this, [&] {
        Reference<css::sheet::XSpreadsheet> sheet = d->Sheet();
        for (const auto& [cell, value] : Values)
            TState::Cell(sheet, cell)->setValue(value);
    });
}

void TCalcSession::WriteText(TCellPos Cell, const std::string& Text)
{
    Guarded(*this, [&] { TState::Cell(d->Sheet(), Cell)->setFormula(ToOU(Text)); });
}

void TCalcSession::WriteFormula(TCellPos Cell, const std::string& Formula) { WriteText(Cell, Formula); }

std::string TCalcSession::CellFormula(TCellPos Cell)
{
    // getFormula gives the formula of a formula cell and the content of other cells as text.
    return Guarded(*this, [&] { return FromOU(TState::Cell(d->Sheet(), Cell)->getFormula()); });
}

std::optional<TCellPos> TCalcSession::ActiveCell()
{
    // With no workbook or no selection supplier, this gives nothing instead of an error.
    return Guarded(*this, [&]() -> std::optional<TCellPos> {
        Reference<css::frame::XModel> model = d->Workbook();
        if (!model.is())
            return std::nullopt;
        Reference<css::view::XSelectionSupplier> supplier(model->getCurrentController(), UNO_QUERY);
        if (!supplier.is())
            return std::nullopt;
        return CellOfSelection(supplier->getSelection());
    });
}

void TCalcSession::SelectCell(TCellPos Cell)
{
    Guarded(*this, [&] {
        Reference<css::view::XSelectionSupplier> supplier(d->RequireWorkbook()->getCurrentController(),
                                                          UNO_QUERY_THROW);
        supplier->select(Any(TState::Cell(d->Sheet(), Cell)));
    });
}

void TCalcSession::Save()
{
    // store writes to the URL and with the filter the document was last loaded or stored with.
    Guarded(*this, [&] { Reference<css::frame::XStorable>(d->RequireWorkbook(), UNO_QUERY_THROW)->store(); });
}

void TCalcSession::SaveAs(const std::string& Path)
{
    Guarded(*this, [&] {
        // The path changes only after storeAsURL succeeds; when it throws, the old path stays.
        Reference<css::frame::XStorable>(d->RequireWorkbook(), UNO_QUERY_THROW)->storeAsURL(FileUrl(Path), FilterArgs());
        std::lock_guard lock(d->workbookGuard);
        d->path = Path;
    });
}

void TCalcSession::CloseWorkbook()
{
    // With no workbook there is nothing to do, and the office is not called.
    Reference<css::frame::XModel> model = d->Workbook();
    if (!model.is())
        return;
    Guarded(*this, [&] {
        Reference<css::util::XCloseBroadcaster> broadcaster(model, UNO_QUERY);
        // Removed first, so this close neither stores again through the listener nor runs
        // onBeforeClose.
        if (broadcaster.is() && d->closeListener.is())
            broadcaster->removeCloseListener(d->closeListener);
        Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)->store();
        // Forgotten before close, so the session has no workbook whatever close then does.
        d->Forget();
        Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
    });
}

void TCalcSession::TerminateOffice()
{
    if (!d->desktop.is())
        return;
    try {
        // A terminate that ends the bridge before it answers comes out as ConnectionLost, after
        // Guarded has already disconnected; that counts as done. Other failures propagate and
        // leave the desktop set.
        Guarded(*this, [&] { d->desktop->terminate(); });
    } catch (const ESpreadsheetConnectionLost&) {
        // It ended before it answered: as asked.
    }
    // Clearing the desktop makes Connected false; remote and workbook stay unless Guarded
    // disconnected.
    d->desktop.clear();
}

void TCalcSession::SetOnSelectionChange(std::function<void(TCellPos)> Handler)
{
    std::lock_guard lock(d->handlerGuard);
    d->onSelection = std::move(Handler);
}

void TCalcSession::SetOnBeforeClose(std::function<void()> Handler)
{
    std::lock_guard lock(d->handlerGuard);
    d->onBeforeClose = std::move(Handler);
}

// Creates a second workbook at Path with 1 in A1 through the same desktop. It is neither recorded
// as the session's workbook nor given listeners.
void TCalcSession::OpenOtherDocument(const std::string& Path)
{
    Guarded(*this, [&] {
        Reference<css::frame::XComponentLoader> loader(d->desktop, UNO_QUERY_THROW);
        Reference<css::frame::XModel> model(loader->loadComponentFromURL("private:factory/scalc", "_blank", 0, d->LoadArgs()),
                                            UNO_QUERY_THROW);
        Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)->storeAsURL(FileUrl(Path), FilterArgs());
        Reference<css::sheet::XSpreadsheetDocument> document(model, UNO_QUERY_THROW);
        Reference<css::container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
        Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(0), UNO_QUERY_THROW);
        sheet->getCellByPosition(0, 0)->setValue(1.0);
    });
}

// Compares normalised URLs, so a relative and an absolute path to one file both match.
bool TCalcSession::DocumentOpen(const std::string& Path)
{
    return Guarded(*this, [&] { return d->FindDocument(FileUrl(Path)).is(); });
}

bool TCalcSession::DocumentModified(const std::string& Path)
{
    return Guarded(*this, [&] {
        Reference<css::util::XModifiable> model(d->FindDocument(FileUrl(Path)), UNO_QUERY);
        // A document that is not open counts as not modified.
        return model.is() && model->isModified();
    });
}

} // namespace vexa::spreadsheet
