// The spreadsheet link against a headless Calc of the test program's own.
#include "CalcOffice.h"
#include "WaitUntil.h"
#include "platform/spreadsheet/OfficePipe.h"
#include "platform/spreadsheet/SpreadsheetLink.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vexa::spreadsheet;

namespace {

CalcOffice* Office = nullptr;
std::string OfficeFailure;

class CalcEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        Office = new CalcOffice;
        OfficeFailure = Office->Start();
    }
    void TearDown() override
    {
        delete Office;
        Office = nullptr;
    }
};

// Links attach to the test's office and never start one of their own.
TLinkOptions Attached()
{
    TLinkOptions options;
    options.PipeName = Office->PipeName();
    options.OfficeCommand.clear();
    options.Hidden = true;
    return options;
}

// Long enough for Calc on a machine busy with other tests; returns as soon as
// it is done.
bool WaitFor(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The message of an open that fails; empty when the workbook opened.
std::string OpenFailure(TSpreadsheetLink& link, const std::string& workbook, int timeoutMs)
{
    try {
        link.Open(QString::fromStdString(workbook), timeoutMs);
    } catch (const ESpreadsheetError& error) {
        return error.what();
    }
    return std::string();
}

// What a signal of the link brought, kept on the test's thread. The link
// emits on a thread of its own: each emission is queued to a receiver of
// this thread, so the link's thread never touches what is kept here, and the
// receiver goes (with what is still queued to it) before what it kept.
template <typename... Args>
class TReceived {
public:
    template <typename Signal>
    TReceived(TSpreadsheetLink& link, Signal signal)
    {
        QObject::connect(&link, signal, &receiver_, [this](Args... args) { kept_.emplace_back(args...); },
                         Qt::QueuedConnection);
    }
    // What the link has emitted so far (it emits before the call that made it returns).
    int Count()
    {
        QCoreApplication::sendPostedEvents(&receiver_, QEvent::MetaCall);
        return int(kept_.size());
    }
    const std::tuple<Args...>& At(int i) const { return kept_.at(size_t(i)); }
    const std::tuple<Args...>& Last() const { return kept_.back(); }

private:
    std::vector<std::tuple<Args...>> kept_;
    QObject receiver_;
};

// A poll's answer: each cell's number, none for a cell that was not read.
using TPolled = QVector<std::optional<double>>;

TPolled PollOnce(TSpreadsheetLink& link, std::vector<TCellPos> cells, const std::string& workbook)
{
    TReceived<TPolled> answers(link, &TSpreadsheetLink::PollAnswered);
    link.Poll(std::move(cells), QString::fromStdString(workbook));
    if (!WaitFor([&] { return answers.Count() == 1; }))
        return {};
    return std::get<0>(answers.At(0));
}

class SpreadsheetLinkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OfficeFailure, "") << "Calc is needed for these tests"; }
    std::string Workbook(const std::string& name) { return Office->File(name); }
};

TEST_F(SpreadsheetLinkTest, WorkbookIsCreatedWhenAbsentAndReopenedWhenPresent)
{
    const std::string path = Workbook("crane.xlsx");
    {
        TSpreadsheetLink link(Attached());
        EXPECT_TRUE(link.Open(QString::fromStdString(path)));
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_TRUE(link.HasWorkbook());
        link.WriteNumber({3, 2}, 37.5);
        EXPECT_DOUBLE_EQ(link.ReadNumber({3, 2}), 37.5);
        EXPECT_EQ(link.Release(), "");
        EXPECT_FALSE(link.HasWorkbook());
        EXPECT_FALSE(Office->Inspector().DocumentOpen(path));
    }
    // The office was not ours: it still runs.
    EXPECT_TRUE(Office->Running());
    TSpreadsheetLink again(Attached());
    EXPECT_FALSE(again.Open(QString::fromStdString(path)));
    EXPECT_DOUBLE_EQ(again.ReadNumber({3, 2}), 37.5);
}

TEST_F(SpreadsheetLinkTest, TextReadsAsZeroAndFormulasAreSeen)
{
    TSpreadsheetLink link(Attached());
    link.Open(QString::fromStdString(Workbook("cells.xlsx")));
    TCalcSession& calc = Office->Inspector();
    calc.SetHidden(true);
    calc.OpenWorkbook(Workbook("cells.xlsx"));
    calc.WriteText({1, 1}, "pressure");
    calc.WriteFormula({2, 1}, "=6*7");
    calc.WriteNumber({3, 1}, -12.25);
    EXPECT_DOUBLE_EQ(link.ReadNumber({1, 1}), 0.0);
    EXPECT_DOUBLE_EQ(link.ReadNumber({2, 1}), 42.0);
    EXPECT_EQ(link.CellFormula({2, 1}), "=6*7");
    EXPECT_EQ(link.CellFormula({3, 1}), "-12.25");

    EXPECT_EQ(PollOnce(link, {{1, 1}, {2, 1}, {3, 1}, {9, 52}}, Workbook("cells.xlsx")),
              (TPolled{0.0, 42.0, -12.25, 0.0}));
}

TEST_F(SpreadsheetLinkTest, APollGivesNoValueForWhatItDidNotRead)
{
    const std::string path = Workbook("partly.xlsx");
    TSpreadsheetLink link(Attached());
    link.Open(QString::fromStdString(path));
    TCalcSession& calc = Office->Inspector();
    calc.SetHidden(true);
    calc.OpenWorkbook(path);
    calc.WriteNumber({1, 1}, 4.5);
    calc.WriteText({2, 1}, "pressure");
    calc.WriteNumber({3, 1}, 250);
    // A cell before the sheet's first row and one beyond its last fail
    // alone: the cells around them are read.
    EXPECT_EQ(PollOnce(link, {{1, 1}, {0, 1}, {2, 1}, {2000000, 1}, {3, 1}}, path),
              (TPolled{4.5, std::nullopt, 0.0, std::nullopt, 250.0}));
    // The cells of another workbook are not read in this one.
    EXPECT_EQ(PollOnce(link, {{1, 1}, {3, 1}}, Workbook("another.xlsx")), (TPolled{std::nullopt, std::nullopt}));
    // The workbook closed in Calc: nothing is read, and the link has no workbook.
    calc.CloseWorkbook();
    EXPECT_EQ(PollOnce(link, {{1, 1}, {3, 1}}, path), (TPolled{std::nullopt, std::nullopt}));
    EXPECT_FALSE(link.HasWorkbook());
    // Opened again: read again.
    link.Open(QString::fromStdString(path));
    EXPECT_EQ(PollOnce(link, {{1, 1}, {3, 1}}, path), (TPolled{4.5, 250.0}));
}

TEST_F(SpreadsheetLinkTest, SelectionInCalcComesBackAsSignalAndActiveCell)
{
    TSpreadsheetLink link(Attached());
    link.Open(QString::fromStdString(Workbook("pick.xlsx")));
    TReceived<int, int> picked(link, &TSpreadsheetLink::SelectionChanged);
    Office->Inspector().SetHidden(true);
    Office->Inspector().OpenWorkbook(Workbook("pick.xlsx"));
    Office->Inspector().SelectCell({7, 52});
    ASSERT_TRUE(WaitFor([&] { return picked.Count() > 0; }));
    EXPECT_EQ(picked.Last(), std::make_tuple(7, 52));
    const std::optional<TCellPos> active = link.ActiveCell();
    ASSERT_TRUE(active);
    EXPECT_EQ(*active, (TCellPos{7, 52}));
}

TEST_F(SpreadsheetLinkTest, OtherDocumentsStayOpenAndUnsaved)
{
    const std::string other = Workbook("users-own.xlsx");
    TCalcSession& calc = Office->Inspector();
    calc.SetHidden(true);
    calc.OpenOtherDocument(other);
    ASSERT_TRUE(calc.DocumentModified(other));
    {
        TSpreadsheetLink link(Attached());
        link.Open(QString::fromStdString(Workbook("ours.xlsx")));
        link.WriteNumber({1, 1}, 5);
        link.SaveAs(QString::fromStdString(Workbook("beside.xlsx")));
        EXPECT_TRUE(std::filesystem::exists(Workbook("beside.xlsx")));
        EXPECT_EQ(link.Release(), "");
    }
    EXPECT_TRUE(calc.DocumentOpen(other));
    EXPECT_TRUE(calc.DocumentModified(other));
    EXPECT_TRUE(Office->Running());
}

TEST_F(SpreadsheetLinkTest, StoppedCalcNeverHoldsTheCallerLongerThanItsWait)
{
    TSpreadsheetLink link(Attached());
    link.Open(QString::fromStdString(Workbook("frozen.xlsx")));
    Office->Freeze();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 100; ++i)
        link.WriteNumber({1, 1}, i);
    link.Poll({{1, 1}}, QString::fromStdString(Workbook("frozen.xlsx")));
    // None of them waited for Calc: one wait alone would take this long (all
    // of them, a hundred times as long).
    EXPECT_LT(timer.elapsed(), DialogWaitMs);
    timer.restart();
    try {
        link.ReadNumber({1, 1});
        ADD_FAILURE() << "a read of a stopped Calc answered";
    } catch (const ESpreadsheetError& error) {
        EXPECT_STREQ(error.what(), NoAnswerText);
    }
    EXPECT_GE(timer.elapsed(), DialogWaitMs - 50);
    // The wait's end is due then; a busy machine may be late with it, never this late.
    EXPECT_LT(timer.elapsed(), DialogWaitMs + vexa::test::EventWaitMs);
    TReceived<TPolled> answers(link, &TSpreadsheetLink::PollAnswered);
    Office->Continue();
    // The queued writes went as one: the last value stands.
    ASSERT_TRUE(WaitFor([&] { return answers.Count() == 1; }));
    EXPECT_DOUBLE_EQ(link.ReadNumber({1, 1}), 99.0);
}

TEST_F(SpreadsheetLinkTest, AnOpenBehindACallTheStoppedOfficeHoldsWaitsTheDialogsTime)
{
    TSpreadsheetLink link(Attached());
    const QString path = QString::fromStdString(Workbook("behind.xlsx"));
    link.Open(path);
    Office->Freeze();
    // The office holds the poll; the open of the workbook already open waits behind it.
    link.Poll({{1, 1}}, path);
    QElapsedTimer timer;
    timer.start();
    // Its own wait: as long as the dialog's, the attach time is for attaches.
    try {
        link.Open(path);
        ADD_FAILURE() << "opened in a stopped Calc";
    } catch (const ESpreadsheetError& error) {
        EXPECT_STREQ(error.what(), NoAnswerText);
    }
    // The wait's end is due after DialogWaitMs; a busy machine may be late with it, never this late.
    EXPECT_LT(timer.elapsed(), DialogWaitMs + vexa::test::EventWaitMs);
    Office->Continue();
    // The office back: the same link goes on with its workbook.
    EXPECT_EQ(OpenFailure(link, path.toStdString(), AttachWaitMs), "");
    EXPECT_TRUE(link.HasWorkbook());
}

TEST_F(SpreadsheetLinkTest, NoOfficeOnThePipeIsACleanFailure)
{
    TLinkOptions options = Attached();
    options.PipeName = QStringLiteral("vexa-test-nobody-listens");
    TSpreadsheetLink link(options);
    const std::string failure = OpenFailure(link, Workbook("none.xlsx"), 5000);
    EXPECT_NE(failure, "") << "opened without an office";
    EXPECT_NE(failure.find("No Calc accepts on the pipe"), std::string::npos) << failure;
    EXPECT_FALSE(link.HasWorkbook());
}

TEST_F(SpreadsheetLinkTest, APipeOfAnotherUserIsNeverUsed)
{
    // Another user got to the pipe's socket name first and listens there.
    TLinkOptions options = Attached();
    options.PipeName = QStringLiteral("vexa-test-planted-%1").arg(::getpid());
    const std::string path = "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_" + options.PipeName.toStdString();
    const int planted = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(planted, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::unlink(path.c_str());
    ASSERT_EQ(::bind(planted, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(planted, 4), 0);
    const uid_t otherUser = ::getuid() == 0 ? 65534 : 0;
    if (::chown(path.c_str(), otherUser, otherUser) != 0) {
        ::close(planted);
        ::unlink(path.c_str());
        GTEST_SKIP() << "only root can give the planted socket to another user";
    }
    {
        TSpreadsheetLink link(options);
        const std::string failure = OpenFailure(link, Workbook("planted.xlsx"), 5000);
        EXPECT_NE(failure, "") << "opened through another user's pipe";
        EXPECT_NE(failure.find("belongs to another user"), std::string::npos) << failure;
        EXPECT_FALSE(link.HasWorkbook());
    }
    const int accepted = ::accept4(planted, nullptr, nullptr, SOCK_CLOEXEC);
    EXPECT_LT(accepted, 0) << "the link connected to the planted socket";
    if (accepted >= 0)
        ::close(accepted);
    ::close(planted);
    ::unlink(path.c_str());
}

TEST_F(SpreadsheetLinkTest, APipePlantedByAnotherUserWhileCalcStartsIsNeverConnectedTo)
{
    // The office's command line names the pipe for everyone to read: another
    // user plants a socket there while the link waits for the office to come.
    const uid_t otherUser = ::getuid() == 0 ? 65534 : 0;
    {
        const std::string probe = Workbook("owner-probe");
        std::ofstream(probe).put('x');
        if (::chown(probe.c_str(), otherUser, otherUser) != 0)
            GTEST_SKIP() << "only root can give the planted socket to another user";
    }
    TLinkOptions options = Attached();
    options.PipeName = QStringLiteral("vexa-test-raced-%1").arg(::getpid());
    // An "office" that starts and never listens: the link keeps waiting.
    options.OfficeCommand = QStringLiteral("true");
    const std::string path = "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_" + options.PipeName.toStdString();
    ::unlink(path.c_str());
    const int planted = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(planted, 0);
    std::atomic<bool> plantedInTime {false};
    std::thread planter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        plantedInTime = ::bind(planted, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                        && ::chown(path.c_str(), otherUser, otherUser) == 0 && ::listen(planted, 4) == 0;
    });
    {
        TSpreadsheetLink link(options);
        const std::string failure = OpenFailure(link, Workbook("raced.xlsx"), 8000);
        EXPECT_NE(failure, "") << "opened through another user's pipe";
        EXPECT_NE(failure.find("belongs to another user"), std::string::npos) << failure;
        EXPECT_NE(failure.find(path), std::string::npos) << failure;
        EXPECT_FALSE(link.HasWorkbook());
        EXPECT_FALSE(link.StartedOwnOffice());
    }
    planter.join();
    EXPECT_TRUE(plantedInTime);
    const int accepted = ::accept4(planted, nullptr, nullptr, SOCK_CLOEXEC);
    EXPECT_LT(accepted, 0) << "the link connected to the planted socket";
    if (accepted >= 0)
        ::close(accepted);
    ::close(planted);
    ::unlink(path.c_str());
}

TEST_F(SpreadsheetLinkTest, AKilledOfficeIsSaidGoneOnceAndTheNextOpenAttachesAnew)
{
    // An office of this test's own, killed as a crash would end it.
    CalcOffice doomed("doomed");
    ASSERT_EQ(doomed.Start(), "");
    TLinkOptions options = Attached();
    options.PipeName = doomed.PipeName();
    // When none listens, the link starts one on the same profile.
    options.OfficeCommand = QStringLiteral("/usr/lib/libreoffice/program/soffice.bin");
    options.OfficeArguments = doomed.ProfileArguments();
    const std::string path = doomed.File("doomed.xlsx");
    TSpreadsheetLink link(options);
    TReceived<> gone(link, &TSpreadsheetLink::CalcGone);
    ASSERT_EQ(OpenFailure(link, path, AttachWaitMs), "");
    EXPECT_FALSE(link.StartedOwnOffice());
    link.WriteNumber({1, 1}, 7);
    EXPECT_DOUBLE_EQ(link.ReadNumber({1, 1}), 7.0);

    doomed.Kill();
    // The first call that meets the gone office says so in plain words.
    std::string said;
    try {
        link.ReadNumber({1, 1});
    } catch (const ESpreadsheetConnectionLost& error) {
        said = error.what();
    } catch (const ESpreadsheetError& error) {
        ADD_FAILURE() << "not said as a gone office: " << error.what();
    }
    EXPECT_EQ(said, ESpreadsheetConnectionLost::CalcGoneText);
    EXPECT_FALSE(link.HasWorkbook());
    ASSERT_TRUE(WaitFor([&] { return gone.Count() > 0; }));
    // The session is forgotten: what comes now neither repeats it nor shows
    // the office's own words.
    // A poll then reads nothing: it gives no value.
    link.WriteNumber({1, 1}, 8);
    EXPECT_EQ(PollOnce(link, {{1, 1}}, path), TPolled{std::nullopt});
    try {
        link.ActiveCell();
    } catch (const ESpreadsheetError& error) {
        EXPECT_EQ(std::string(error.what()).find("URP"), std::string::npos) << error.what();
    }
    EXPECT_EQ(gone.Count(), 1);

    // The next open attaches anew: nobody listens on the pipe, so the link
    // starts an office, as at the first.
    ASSERT_EQ(OpenFailure(link, path, AttachWaitMs + vexa::test::EventWaitMs), "");
    EXPECT_TRUE(link.HasWorkbook());
    EXPECT_TRUE(link.StartedOwnOffice());
    link.WriteNumber({2, 1}, 12.5);
    EXPECT_DOUBLE_EQ(link.ReadNumber({2, 1}), 12.5);
    EXPECT_EQ(gone.Count(), 1);
    // The office it started is ended with the link's release.
    EXPECT_EQ(link.Release(), "");
    EXPECT_FALSE(link.StartedOwnOffice());
}

// An office that takes a connection and drops it at once (one that has just
// started, one too busy to finish the greeting) is asked again with a new
// connection until the attach's wait is up. Stands between the link and the
// test's office: the first `drops` connections are closed as soon as they
// come, the rest are passed on to the office byte for byte.
class DroppingPipe {
public:
    DroppingPipe(const std::string& pipe, const std::string& office, int drops)
        : path_(PipeSocketPath("/tmp", pipe)), officePath_(PipeSocketPath("/tmp", office)), drops_(drops)
    {
        ::unlink(path_.c_str());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = Address(path_);
        listening_ = listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                     && ::listen(listener_, 8) == 0;
        if (listening_)
            thread_ = std::thread([this] { Serve(); });
    }
    ~DroppingPipe()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (std::thread& relay : relays_)
            relay.join();
        if (listener_ >= 0)
            ::close(listener_);
        ::unlink(path_.c_str());
    }
    bool Listening() const { return listening_; }
    int Dropped() const { return dropped_; }
    int PassedOn() const { return passedOn_; }

private:
    static sockaddr_un Address(const std::string& path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return address;
    }
    void Serve()
    {
        while (!stop_) {
            pollfd waiting {listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            if (dropped_ < drops_) {
                ++dropped_;
                ::close(client);
                continue;
            }
            const int office = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address = Address(officePath_);
            if (::connect(office, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::close(office);
                ::close(client);
                continue;
            }
            ++passedOn_;
            relays_.emplace_back([this, client, office] { Relay(client, office); });
        }
    }
    void Relay(int client, int office)
    {
        pollfd ends[2] {{client, POLLIN, 0}, {office, POLLIN, 0}};
        char buffer[65536];
        bool open = true;
        while (open && !stop_) {
            if (::poll(ends, 2, 50) <= 0)
                continue;
            for (int i = 0; i < 2 && open; ++i) {
                if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t got = ::read(ends[i].fd, buffer, sizeof buffer);
                if (got <= 0) {
                    open = false;
                    break;
                }
                for (ssize_t sent = 0; sent < got;) {
                    const ssize_t put = ::send(ends[1 - i].fd, buffer + sent, size_t(got - sent), MSG_NOSIGNAL);
                    if (put <= 0) {
                        open = false;
                        break;
                    }
                    sent += put;
                }
            }
        }
        ::close(client);
        ::close(office);
    }

    std::string path_;
    std::string officePath_;
    int drops_ = 0;
    int listener_ = -1;
    bool listening_ = false;
    std::atomic<bool> stop_ {false};
    std::atomic<int> dropped_ {0};
    std::atomic<int> passedOn_ {0};
    std::thread thread_;
    std::vector<std::thread> relays_;
};

TEST_F(SpreadsheetLinkTest, AnOfficeThatDropsAFreshConnectionIsAskedAgain)
{
    TLinkOptions options = Attached();
    options.PipeName = QStringLiteral("vexa-test-dropping-%1").arg(::getpid());
    DroppingPipe pipe(options.PipeName.toStdString(), Office->Pipe(), 3);
    ASSERT_TRUE(pipe.Listening());
    const std::string path = Workbook("dropped.xlsx");
    {
        TSpreadsheetLink link(options);
        EXPECT_EQ(OpenFailure(link, path, 60000), "");
        EXPECT_TRUE(link.HasWorkbook());
        link.WriteNumber({2, 2}, 12.5);
        EXPECT_DOUBLE_EQ(link.ReadNumber({2, 2}), 12.5);
        EXPECT_EQ(link.Release(), "");
    }
    EXPECT_EQ(pipe.Dropped(), 3);
    EXPECT_GE(pipe.PassedOn(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new CalcEnvironment);
    return RUN_ALL_TESTS();
}
