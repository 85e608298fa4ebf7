#include "platform/spreadsheet/SpreadsheetLink.h"

#include "platform/spreadsheet/OfficePipe.h"
#include "platform/spreadsheet/OfficeSessionLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <atomic>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <pwd.h>
#include <csignal>

namespace vexa::spreadsheet {

namespace {

constexpr int ConnectRetryMs = 250;
// How long the end of the program waits for the office.
constexpr int EndWaitMs = 2000;
// How often a waiting open looks whether its call attaches.
constexpr int AttachLookMs = 20;
constexpr const char* AbandonedText = "The link to Calc has ended.";

// Marks an open's call as one that attaches, while it runs.
class TAttaching {
public:
    TAttaching(std::atomic<bool>& flag, bool attaches) : flag_(flag) { flag_.store(attaches); }
    ~TAttaching() { flag_.store(false); }
    TAttaching(const TAttaching&) = delete;
    TAttaching& operator=(const TAttaching&) = delete;

private:
    std::atomic<bool>& flag_;
};

void IgnoreBrokenPipes()
{
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGPIPE, SIG_IGN);
}

// Whether a process of the group still runs; one that has ended and waits
// for its parent to take its end does not.
bool GroupRuns(pid_t group)
{
    if (::kill(-group, 0) != 0)
        return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        std::getline(file, stat);
        // "pid (name) state ppid pgrp ...": the name may hold spaces and parentheses.
        const size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        char state = 0;
        long parent = 0;
        long processGroup = 0;
        if (std::sscanf(stat.c_str() + nameEnd + 1, " %c %ld %ld", &state, &parent, &processGroup) == 3 &&
            processGroup == group && state != 'Z' && state != 'X')
            return true;
    }
    return false;
}

// Ends the processes of the group: asked first (a stopped one is continued,
// so that it hears it), killed when they have not ended within WaitMs.
void EndProcessGroup(pid_t group, int waitMs)
{
    ::kill(-group, SIGTERM);
    ::kill(-group, SIGCONT);
    QElapsedTimer waited;
    waited.start();
    while (GroupRuns(group)) {
        if (waited.elapsed() >= waitMs) {
            ::kill(-group, SIGKILL);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(AttachLookMs));
    }
}

} // namespace

bool OfficeHasUserInterface()
{
    return !QDir(QStringLiteral(VEXA_OFFICE_PROGRAM_DIR))
                .entryList({QStringLiteral("libvclplug_*")}, QDir::Files)
                .isEmpty();
}

QString DefaultPipeName()
{
    QString user;
    if (const passwd* entry = getpwuid(getuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    if (user.isEmpty())
        user = QString::number(getuid());
    return QStringLiteral("vexasim-") + user;
}

struct TSpreadsheetLink::TShared {
    TLinkOptions options;
    std::mutex guard;
    std::condition_variable wake;
    std::deque<std::function<void(TOfficeSession&)>> tasks;
    std::map<TCellPos, double> writes;
    bool stop = false;
    TSpreadsheetLink* owner = nullptr;
    std::atomic<bool> hasWorkbook{false};
    std::atomic<bool> startedOwn{false};
    // The process group of the office this link started (0: none), until
    // that office is told to end: should it not answer, the link's end ends it.
    std::atomic<pid_t> officeGroup{0};
    // The owner ends: no attach waits for an office to come, none is started.
    std::atomic<bool> abandoned{false};
    // True while an open's call attaches (connects, starts an office) or
    // loads its workbook: its caller waits for it as long as an attach may take.
    std::atomic<bool> attaching{false};
    QString path;
    // Made on the caller's thread, used and ended on the link's own.
    std::unique_ptr<TOfficeSession> office;
    std::thread thread;

    template <typename Signal, typename... Args>
    void Emit(Signal signal, Args... args)
    {
        std::lock_guard lock(guard);
        if (owner)
            (owner->*signal)(args...);
    }

    // The session has forgotten its gone connection: so does the link, and
    // says so (once: the connection is forgotten).
    void NoteLost(bool say = true)
    {
        hasWorkbook.store(false);
        startedOwn.store(false);
        // An office of ours that has gone is forgotten with its group.
        if (pid_t group = officeGroup.load(); group != 0 && !GroupRuns(group))
            officeGroup.compare_exchange_strong(group, 0);
        if (say)
            Emit(&TSpreadsheetLink::CalcGone);
    }

    void Push(std::function<void(TOfficeSession&)> task)
    {
        {
            std::lock_guard lock(guard);
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    }

    void Loop()
    {
        const std::unique_ptr<TOfficeSession> own = std::move(office);
        TOfficeSession& session = *own;
        for (;;) {
            std::map<TCellPos, double> pending;
            std::function<void(TOfficeSession&)> task;
            {
                std::unique_lock lock(guard);
                wake.wait(lock, [this] { return stop || !tasks.empty() || !writes.empty(); });
                if (stop && tasks.empty())
                    return;
                pending.swap(writes);
                if (!tasks.empty()) {
                    task = std::move(tasks.front());
                    tasks.pop_front();
                }
            }
            if (!pending.empty() && session.HasWorkbook()) {
                try {
                    session.WriteNumbers({pending.begin(), pending.end()});
                } catch (const ESpreadsheetConnectionLost&) {
                    NoteLost();
                } catch (const ESpreadsheetError&) {
                    Emit(&TSpreadsheetLink::WriteFailed);
                }
            }
            if (task)
                task(session);
            hasWorkbook.store(session.HasWorkbook());
        }
    }

    // The cells of the workbook of that path, each that was read with its
    // number: none while another workbook or none is open, none after the
    // connection has gone, and none for a cell that fails.
    QVector<std::optional<double>> ReadCells(TOfficeSession& session, const std::vector<TCellPos>& cells,
                                             const std::string& path)
    {
        QVector<std::optional<double>> values(qsizetype(cells.size()));
        if (!session.HasWorkbook() || session.WorkbookPath() != path)
            return values;
        try {
            const std::vector<double> read = session.ReadNumbers(cells);
            for (size_t i = 0; i < cells.size() && i < read.size(); ++i)
                values[qsizetype(i)] = read[i];
            return values;
        } catch (const ESpreadsheetConnectionLost&) {
            NoteLost();
            return values;
        } catch (const ESpreadsheetError&) {
            // One cell at a time below: only the failing ones stay unread.
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            try {
                values[qsizetype(i)] = session.ReadNumber(cells[i]);
            } catch (const ESpreadsheetConnectionLost&) {
                NoteLost();
                break;
            } catch (const ESpreadsheetError&) {
            }
        }
        return values;
    }

    // Runs Call on the thread and waits at most TimeoutMs for its result. A
    // gone connection is said unless the call only lets the office go.
    enum class TLoss { Said, Silent };
    template <typename R>
    R Call(std::function<R(TOfficeSession&)> call, int timeoutMs, TLoss loss = TLoss::Said)
    {
        std::future<R> result = Queue(std::move(call), loss);
        if (result.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
            throw ESpreadsheetNoAnswer();
        return result.get();
    }

    // Call's part on the thread: the call queued, its result to come.
    template <typename R>
    std::future<R> Queue(std::function<R(TOfficeSession&)> call, TLoss loss)
    {
        auto promise = std::make_shared<std::promise<R>>();
        std::future<R> result = promise->get_future();
        Push([this, promise, loss, call = std::move(call)](TOfficeSession& session) {
            try {
                if constexpr (std::is_void_v<R>) {
                    call(session);
                    promise->set_value();
                } else {
                    promise->set_value(call(session));
                }
            } catch (const ESpreadsheetConnectionLost&) {
                NoteLost(loss == TLoss::Said);
                promise->set_exception(std::current_exception());
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
        return result;
    }

    enum class TConnect { Connected, NotListening, Dropped };

    // One attempt to attach through the pipe: nothing is connected to but a
    // socket of this user, checked just before the connect; a pipe that is
    // not ours ends the attach. An office that drops the new connection is
    // told apart from one that does not listen (yet): why is kept in `dropped`.
    TConnect TryConnect(TOfficeSession& session, const std::string& pipe, std::string& dropped)
    {
        const TPipeSocketCheck check = CheckPipeSocket(pipe);
        if (check.State == TPipeSocketState::Foreign)
            throw ESpreadsheetError(check.Reason);
        if (check.State != TPipeSocketState::Ours)
            return TConnect::NotListening;
        try {
            return session.Connect(pipe) ? TConnect::Connected : TConnect::NotListening;
        } catch (const ESpreadsheetConnectionDropped& error) {
            dropped = error.what();
            return TConnect::Dropped;
        }
    }

    // Waits Ms, or less when the owner abandons the link meanwhile: false then.
    bool Pause(int ms)
    {
        std::unique_lock lock(guard);
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return abandoned.load(); });
    }

    // Asks again every ConnectRetryMs for at most AttachWaitMs, while the
    // office is still to come (`ownOffice`, started by us) or drops what it
    // takes, and the owner waits for it.
    bool WaitForConnect(TOfficeSession& session, const std::string& pipe, bool ownOffice, std::string& dropped)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(AttachWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!Pause(ConnectRetryMs))
                return false;
            const TConnect result = TryConnect(session, pipe, dropped);
            if (result == TConnect::Connected)
                return true;
            if (result == TConnect::NotListening && !ownOffice)
                return false;
        }
        return false;
    }

    void Attach(TOfficeSession& session)
    {
        const std::string pipe = options.PipeName.toStdString();
        session.SetHidden(options.Hidden);
        if (session.Connected())
            return;
        if (abandoned.load())
            throw ESpreadsheetError(AbandonedText);
        std::string dropped;
        const TConnect first = TryConnect(session, pipe, dropped);
        if (first == TConnect::Connected)
            return;
        // An office listens but dropped the connection (one started a moment
        // ago, one busy): it is asked again, as it is after our own start.
        if (first == TConnect::Dropped && WaitForConnect(session, pipe, false, dropped))
            return;
        if (options.OfficeCommand.isEmpty() || first == TConnect::Dropped)
            throw ESpreadsheetError(dropped.empty() ? "No Calc accepts on the pipe " + pipe + "." : dropped);
        QStringList arguments = options.OfficeArguments;
        if (options.Hidden)
            arguments << QStringLiteral("--headless");
        arguments << QStringLiteral("--norestore") << QStringLiteral("--nologo") << QStringLiteral("--nodefault")
                  << QStringLiteral("--accept=") + QString::fromStdString(session.AcceptString(pipe));
        // One we started before that has not come in its time goes first.
        if (const pid_t earlier = officeGroup.exchange(0))
            EndProcessGroup(earlier, EndWaitMs);
        qint64 pid = 0;
        if (!QProcess::startDetached(options.OfficeCommand, arguments, QString(), &pid))
            throw ESpreadsheetError("Calc (" + options.OfficeCommand.toStdString() + ") does not start.");
        // It runs in a session of its own: its process group holds it and
        // what it starts (the office's program behind its start script).
        // Never this program's own group.
        const pid_t group = ::getpgid(pid_t(pid));
        officeGroup.store(group > 0 && group != ::getpgrp() ? group : 0);
        if (WaitForConnect(session, pipe, true, dropped)) {
            startedOwn.store(true);
            return;
        }
        if (abandoned.load())
            throw ESpreadsheetError(AbandonedText);
        throw ESpreadsheetError(dropped.empty() ? "Calc started but does not accept on the pipe " + pipe + "." : dropped);
    }
};

TSpreadsheetLink::TSpreadsheetLink(TLinkOptions Options, QObject* parent)
    : QObject(parent), d(std::make_shared<TShared>())
{
    // An office that closes its end (dropped at its start, ended, crashed)
    // while the bridge writes to it must cost the connection, not the
    // program: the write fails and the bridge ends the calls over it.
    IgnoreBrokenPipes();
    d->office = CreateOfficeSession();
    d->options = std::move(Options);
    if (d->options.PipeName.isEmpty())
        d->options.PipeName = DefaultPipeName();
    d->owner = this;
    d->thread = std::thread([shared = d] { shared->Loop(); });
}

TSpreadsheetLink::~TSpreadsheetLink()
{
    // The end waits for no office to come.
    Abandon();
    Release(EndWaitMs);
    {
        std::lock_guard lock(d->guard);
        d->owner = nullptr;
        d->stop = true;
    }
    d->wake.notify_all();
    // An office we started that was not told to end (it has not answered
    // yet, or did not answer the release) ends with the link, and a call of
    // the thread that waits for it with it.
    if (const pid_t group = d->officeGroup.exchange(0))
        EndProcessGroup(group, EndWaitMs);
    // An office that does not answer keeps the thread: it is left to end
    // with the process, holding its own share of the state.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    d->Push([done](TOfficeSession&) { done->set_value(); });
    if (ended.wait_for(std::chrono::milliseconds(EndWaitMs)) == std::future_status::ready)
        d->thread.join();
    else
        d->thread.detach();
}

void TSpreadsheetLink::Abandon()
{
    {
        std::lock_guard lock(d->guard);
        d->abandoned.store(true);
    }
    d->wake.notify_all();
}

bool TSpreadsheetLink::Open(const QString& WorkbookPath, int TimeoutMs)
{
    const std::string path = WorkbookPath.toStdString();
    TShared* shared = d.get();
    std::future<bool> opened = d->Queue<bool>(
        [shared, path](TOfficeSession& session) {
            const TAttaching attaching(shared->attaching, !session.Connected());
            shared->Attach(session);
            if (session.HasWorkbook() && session.WorkbookPath() == path)
                return false;
            // The workbook is loaded or made: as long as an attach may take.
            shared->attaching.store(true);
            if (session.HasWorkbook())
                session.CloseWorkbook();
            session.SetOnSelectionChange([shared](TCellPos cell) {
                shared->Emit(&TSpreadsheetLink::SelectionChanged, cell.Row, cell.Column);
            });
            session.SetOnBeforeClose([shared] { shared->Emit(&TSpreadsheetLink::BeforeClose); });
            try {
                return session.OpenWorkbook(path);
            } catch (const ESpreadsheetError&) {
                // An office that went away since the last attach: once more
                // with a new connection (or a new office).
                session.Disconnect();
                shared->Attach(session);
                return session.OpenWorkbook(path);
            }
        },
        TShared::TLoss::Said);
    // Queued behind a call the office does not answer, or an office that
    // does not answer the open: TimeoutMs; an attach takes its own time.
    QElapsedTimer waited;
    waited.start();
    while (opened.wait_for(std::chrono::milliseconds(AttachLookMs)) != std::future_status::ready) {
        if (d->abandoned.load())
            throw ESpreadsheetNoAnswer();
        const int limit = d->attaching.load() ? std::max(TimeoutMs, AttachWaitMs) : TimeoutMs;
        if (waited.elapsed() >= limit)
            throw ESpreadsheetNoAnswer();
    }
    const bool created = opened.get();
    d->hasWorkbook.store(true);
    std::lock_guard lock(d->guard);
    d->path = WorkbookPath;
    return created;
}

bool TSpreadsheetLink::HasWorkbook() const { return d->hasWorkbook.load(); }

bool TSpreadsheetLink::StartedOwnOffice() const { return d->startedOwn.load(); }

QString TSpreadsheetLink::WorkbookPath() const
{
    std::lock_guard lock(d->guard);
    return d->path;
}

std::optional<TCellPos> TSpreadsheetLink::ActiveCell(int TimeoutMs)
{
    return d->Call<std::optional<TCellPos>>([](TOfficeSession& session) { return session.ActiveCell(); }, TimeoutMs);
}

QString TSpreadsheetLink::CellFormula(TCellPos Cell, int TimeoutMs)
{
    return QString::fromStdString(
        d->Call<std::string>([Cell](TOfficeSession& session) { return session.CellFormula(Cell); }, TimeoutMs));
}

double TSpreadsheetLink::ReadNumber(TCellPos Cell, int TimeoutMs)
{
    return d->Call<double>([Cell](TOfficeSession& session) { return session.ReadNumber(Cell); }, TimeoutMs);
}

void TSpreadsheetLink::Save(int TimeoutMs)
{
    d->Call<void>([](TOfficeSession& session) { session.Save(); }, TimeoutMs);
}

void TSpreadsheetLink::SaveAs(const QString& Path, int TimeoutMs)
{
    const std::string path = Path.toStdString();
    d->Call<void>([path](TOfficeSession& session) { session.SaveAs(path); }, TimeoutMs);
    std::lock_guard lock(d->guard);
    d->path = Path;
}

void TSpreadsheetLink::WriteNumber(TCellPos Cell, double Value)
{
    {
        std::lock_guard lock(d->guard);
        d->writes[Cell] = Value;
    }
    d->wake.notify_one();
}

void TSpreadsheetLink::Poll(std::vector<TCellPos> Cells, const QString& WorkbookPath)
{
    TShared* shared = d.get();
    d->Push([shared, cells = std::move(Cells), path = WorkbookPath.toStdString()](TOfficeSession& session) {
        shared->Emit(&TSpreadsheetLink::PollAnswered, shared->ReadCells(session, cells, path));
    });
}

QString TSpreadsheetLink::Release(int TimeoutMs)
{
    TShared* shared = d.get();
    try {
        d->Call<void>(
            [shared](TOfficeSession& session) {
                session.CloseWorkbook();
                if (shared->startedOwn.exchange(false)) {
                    session.TerminateOffice();
                    // Told to end: it is no longer ours to end.
                    shared->officeGroup.store(0);
                }
            },
            TimeoutMs, TShared::TLoss::Silent);
    } catch (const ESpreadsheetError& error) {
        return QString::fromStdString(error.what());
    }
    d->hasWorkbook.store(false);
    return QString();
}

} // namespace vexa::spreadsheet
