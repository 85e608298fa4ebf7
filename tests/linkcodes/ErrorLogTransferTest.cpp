// The error and event log against the master-module emulator on the fake port:
// the records of each protocol's form, the dates the master may write, the
// cleared-by header, refusals, the end of the log and the user's abort; the
// clear message, its refusals and the restart after it.

#include "link/ErrorLogTransfer.h"

#include "MasterApplicationStore.h"
#include "MasterIdentities.h"
#include "MasterLogStore.h"
#include "TempDir.h"
#include "TransferFixture.h"

#include "model/ApplInfo.h"
#include "model/Codepage.h"
#include "model/DateTime.h"
#include "model/ErrorLog.h"
#include "model/IDPCommands.h"
#include "model/LogRecord.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"
#include "platform/protect/StartupKey.h"

#include <optional>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// Encodes calendar parts with EncodeDateTime, so an expected time reads as the date the master
// wrote.
TDateTime At(int year, int month, int day, int hour, int minute, int second)
{
    TDateTimeParts p;
    p.Year = year;
    p.Month = month;
    p.Day = day;
    p.Hour = hour;
    p.Minute = minute;
    p.Second = second;
    return EncodeDateTime(p);
}

// The emulated master answers log requests from store and application requests from application.
// An extra handler counts every request and can abort the progress during a chosen one.
class ErrorLogTransferTest : public TransferFixture<TMasterLogStore> {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        // Sees each request before the master answers it; the user aborts
        // while the abortAtRequest-th is under way.
        Master().AddHandler([this](const TIDPMsg&) -> std::optional<TIDPMsg> {
            // Counts requests of any command. At the abortAtRequest-th one it aborts and records
            // how many requests the master had by then, which must remain the total afterwards. A
            // zero never matches, since the count starts at 1.
            if (++requestsSeen == abortAtRequest) {
                progress.Abort();
                requestsAtAbort = Master().Requests().size();
            }
            return std::nullopt;
        });
        TeachLogCommands(Master(), store);
        TeachApplicationCommands(Master(), application);
    }
    void UseProtocol(TVersion protocol)
    {
        // The tool's connected version and the store's protocol move together, so both sides use
        // the same record form.
        ConnectedIdpVersion = protocol;
        store.Protocol = protocol;
    }
    void Receive() { ReceiveErrorLogFromMaster(*link, log, progress); }
    // The index-th cmdGetLog request among all the master saw; at() throws when there are fewer.
    const TIDPMsg& Request(size_t index) const
    {
        std::vector<const TIDPMsg*> logRequests;
        for (const TIDPMsg& r : master->Emulator().Requests())
            if (r.GetCommand() == cmdGetLog)
                logRequests.push_back(&r);
        return *logRequests.at(index);
    }

    // Runs transfer with an abort taken during its abortAt-th request (none
    // for 0); what it raised, and through requestsSeen how many it made.
    std::string RunAbortingAt(int abortAt, const std::function<void()>& transfer)
    {
        progress.Restart();
        requestsSeen = 0;
        abortAtRequest = abortAt;
        const std::string outcome = Failure(transfer);
        // Set back to 0 so that requests made outside the run never abort.
        abortAtRequest = 0;
        return outcome;
    }

    TMasterApplicationStore application;
    TErrorLog log;
    int abortAtRequest = 0;
    int requestsSeen = 0;
    size_t requestsAtAbort = 0;
};

TEST_F(ErrorLogTransferTest, OldMasterSendsTwelveByteErrorRecords)
{
    UseProtocol(TVersion(4, 6));
    // Protocol 4.6 uses the old twelve-byte form: the year byte 9 reads as 2009, and all three
    // records, the one from Events included, count as errors.
    store.Errors = {OldLogRecordBytes({9, 3, 14, 10, 20, 30}, 0x0102, 0x00C5),
                    OldLogRecordBytes({9, 3, 15, 11, 0, 0}, 0x0203, 7)};
    store.Events = {OldLogRecordBytes({9, 4, 1, 0, 0, 1}, 0x0304, 2)};
    Receive();

    ASSERT_EQ(log.GetCount(), 3u);
    const TLogRecord& first = log.GetRecord(0);
    EXPECT_EQ(first.Kind, 0);
    EXPECT_EQ(first.Status, 0x00C5u);
    EXPECT_EQ(first.Id, 0x0102u);
    EXPECT_EQ(first.Value, 0);
    EXPECT_EQ(first.IntValue, 0);
    EXPECT_DOUBLE_EQ(first.Time, At(2009, 3, 14, 10, 20, 30));
    EXPECT_EQ(log.ErrorCount, 3);
    EXPECT_EQ(log.EventCount, 0);
    // Progress stands at the number of records taken.
    EXPECT_EQ(progress.Position(), 3);
    EXPECT_EQ(progress.Message(), "Receiving error log...");
    // Two-byte requests: the first block, then the next ones until an empty reply.
    EXPECT_EQ(Requests(cmdGetLog), 3);
    EXPECT_EQ(Request(0).GetDataLength(), 2);
    EXPECT_EQ(Request(0).GetWord(0), 0);
    EXPECT_EQ(Request(1).GetWord(0), 1);
    // The old form carries no cleared-by header, so both slots keep their default texts.
    EXPECT_EQ(log.ErrorClearedById, "Unknown");
    EXPECT_EQ(log.EventClearedByLabel, "-");
}

TEST_F(ErrorLogTransferTest, OldStatusWordIsTakenOnlyWhereTheLogFileKeepsIt)
{
    // Below protocol 4.07 the status comes as a word, but a status code is one
    // byte and the .ide file holds no other: a word beyond 255 is invalid data,
    // refused before the log can be saved. What is taken is saved and opened
    // again whole, and a refusal leaves the next download as it would be.
    struct Case {
        uint16_t Status;
        bool Taken;
    } cases[] = {{0x00FF, true}, {0x0100, false}, {0xFFFF, false}, {0x1804, false}, {0x0000, true}};
    UseProtocol(TVersion(4, 6));
    TempDir dir;
    const std::string file = dir.File("received.ide");
    // The first record always holds status 7; the second holds the case's status, which is taken
    // up to 0x00FF and refused from 0x0100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        store.Errors = {OldLogRecordBytes({9, 3, 14, 10, 20, 30}, 0x0102, 7),
                        OldLogRecordBytes({9, 3, 15, 11, 0, 0}, 0x0203, c.Status)};
        TApplInfo appl;
        // Received together with an application, the one the log is saved with below.
        const std::string failure = Failure([&] { ReceiveErrorLogFromMaster(*link, log, progress, &appl); });
        if (!c.Taken) {
            EXPECT_EQ(failure, "comm: Invalid data");
            continue;
        }
        ASSERT_EQ(failure, "(nothing raised)");
        // A taken log that is saved and loaded again keeps both statuses unchanged.
        log.SaveToFile(file, appl);
        TErrorLog opened;
        TApplInfo openedAppl;
        ASSERT_NO_THROW(opened.LoadFromFile(file, openedAppl, false));
        ASSERT_EQ(opened.GetCount(), 2u);
        EXPECT_EQ(opened.GetRecord(0).Status, 7u);
        EXPECT_EQ(opened.GetRecord(1).Status, c.Status);
    }
}

TEST_F(ErrorLogTransferTest, SixteenByteRecordsCarryKindValueAndStatus)
{
    UseProtocol(TVersion(4, 7));
    // From 4.7 each record is 16 bytes and carries a kind: 0 for the error and 1 for the event.
    // The value comes back in both IntValue and Value.
    store.Errors = {LogRecordBytes({10, 5, 6, 7, 8, 9}, 0xFF010AFF, 0, 0x1234, 12)};
    store.Events = {LogRecordBytes({10, 5, 7, 7, 8, 9}, 0x0101, 1, 0xFFFE, 3)};
    Receive();

    ASSERT_EQ(log.GetCount(), 2u);
    EXPECT_EQ(log.GetRecord(0).Kind, 0);
    EXPECT_EQ(log.GetRecord(0).Status, 12u);
    EXPECT_EQ(log.GetRecord(0).IntValue, 0x1234);
    EXPECT_EQ(log.GetRecord(0).Value, 0x1234);
    EXPECT_TRUE(log.GetRecord(0).IsModuleEntry());
    EXPECT_EQ(log.GetRecord(1).Kind, 1);
    EXPECT_EQ(log.GetRecord(1).IntValue, 0xFFFE);
    EXPECT_EQ(log.GetRecord(1).Value, 0xFFFE); // byte 14 is 0: positive 24-bit value
    EXPECT_EQ(log.EventCount, 1);
    EXPECT_EQ(log.ErrorCount, 1);
    EXPECT_DOUBLE_EQ(log.FirstEvent, At(2010, 5, 7, 7, 8, 9));
    EXPECT_EQ(progress.Message(), "Receiving error/event log...");
    // The request grows to 20 bytes, with the block number as the word at 16.
    EXPECT_EQ(Request(0).GetDataLength(), 20);
    EXPECT_EQ(Request(0).GetWord(16), 0);
    EXPECT_EQ(Request(1).GetWord(16), 1);
}

TEST_F(ErrorLogTransferTest, OutOfRangeDatePartsAreMapped)
{
    // As the cases show: a day above 31 becomes 1; month 0 or 13 becomes 1; day 0 becomes 1; hour
    // 24 and minute or second 60 become 0; and a day past the month's end falls to its last day,
    // 29 in leap year 2012 and 28 in 2013.
    struct Case {
        std::array<uint8_t, 6> Written;
        TDateTime Expected;
    } cases[] = {
        {{12, 0, 32, 24, 5, 6}, At(2012, 1, 1, 0, 5, 6)},
        {{12, 13, 0, 23, 60, 60}, At(2012, 1, 1, 23, 0, 0)},
        {{13, 2, 30, 1, 2, 3}, At(2013, 2, 28, 1, 2, 3)},
        {{12, 2, 31, 1, 2, 3}, At(2012, 2, 29, 1, 2, 3)},
        {{12, 4, 31, 0, 0, 0}, At(2012, 4, 30, 0, 0, 0)},
    };
    UseProtocol(TVersion(6, 2));
    // Each case goes into the store as one error record with the written date parts.
    for (const Case& c : cases)
        store.Errors.push_back(LogRecordBytes(c.Written, 0x0101, 0, 0, 1));
    Receive();
    ASSERT_EQ(log.GetCount(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_DOUBLE_EQ(log.GetRecord(i).Time, cases[i].Expected) << i;
}

TEST_F(ErrorLogTransferTest, PartialRecordAtTheEndIsIgnored)
{
    UseProtocol(TVersion(6, 2));
    // The first reply ends with eight stray bytes, too few for a record; they are dropped and the
    // two whole records are kept.
    store.FirstReplyRecords = {LogRecordBytes({11, 1, 1, 0, 0, 0}, 0x0101, 1, 5, 0),
                               LogRecordBytes({11, 1, 2, 0, 0, 0}, 0x0102, 1, 6, 0),
                               std::vector<uint8_t>(8, 0x55)};
    Receive();
    ASSERT_EQ(log.GetCount(), 2u);
    EXPECT_EQ(log.GetRecord(1).IntValue, 6);
}

TEST_F(ErrorLogTransferTest, FirstReplyHoldsRecordsUpTo602AndTheHeaderFrom603)
{
    const std::vector<uint8_t> inFirst = LogRecordBytes({11, 1, 1, 0, 0, 0}, 0x0101, 1, 5, 0);
    const std::vector<uint8_t> stored = LogRecordBytes({11, 1, 2, 0, 0, 0}, 0x0102, 1, 6, 0);

    UseProtocol(TVersion(6, 2));
    // At 6.2 the first reply carries records, so the one given there joins the stored event,
    // making two records.
    store.FirstReplyRecords = {inFirst};
    store.Events = {stored};
    Receive();
    EXPECT_EQ(log.GetCount(), 2u);

    // From 6.3 the first reply carries the cleared-by header instead, so only the stored event is
    // read.
    UseProtocol(TVersion(6, 3));
    // The error slot holds a short id, a label converted from the code page, and a date on 29
    // February 2020, a leap day that exists.
    store.ErrorClearedBy = {"ole@pc1", std::string("S\x94ren", 5), {20, 2, 29, 13, 14, 15}};
    // Slots filled to their ends: no NUL inside them.
    store.EventClearedBy = {std::string(40, 'i'), std::string(32, 'l'), {21, 2, 29, 0, 0, 0}};
    Receive();
    ASSERT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.GetRecord(0).IntValue, 6);
    EXPECT_EQ(log.ErrorClearedById, "ole@pc1");
    EXPECT_EQ(log.ErrorClearedByLabel, "Sören"); // 0x94 in code page 850
    EXPECT_DOUBLE_EQ(log.ErrorClearedDate, At(2020, 2, 29, 13, 14, 15));
    EXPECT_EQ(log.EventClearedById, std::string(40, 'i'));
    EXPECT_EQ(log.EventClearedByLabel, std::string(32, 'l'));
    EXPECT_EQ(log.EventClearedDate, 0); // 29 February 2021 does not exist
}

TEST_F(ErrorLogTransferTest, RefusedFirstRequestFails)
{
    UseProtocol(TVersion(6, 3));
    // Refusing request 0, the first one, fails the whole read with the get text.
    store.FailRequest = 0;
    EXPECT_EQ(Failure([&] { Receive(); }), "get: Get error/event log rejected");
}

TEST_F(ErrorLogTransferTest, ErrorReplyInTheMiddleEndsTheLog)
{
    UseProtocol(TVersion(6, 3));
    // With one record per reply, refusing request 2 stops the read after the first record, and no
    // failure is raised.
    store.RecordsPerReply = 1;
    store.Events = {LogRecordBytes({11, 1, 1, 0, 0, 0}, 0x0101, 1, 5, 0),
                    LogRecordBytes({11, 1, 2, 0, 0, 0}, 0x0102, 1, 6, 0)};
    store.FailRequest = 2;
    Receive();
    EXPECT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.EventCount, 1);
}

TEST_F(ErrorLogTransferTest, AbortBetweenRepliesEndsTheRead)
{
    UseProtocol(TVersion(6, 3));
    store.RecordsPerReply = 1;
    store.Events = {LogRecordBytes({11, 1, 1, 0, 0, 0}, 0x0101, 1, 5, 0),
                    LogRecordBytes({11, 1, 2, 0, 0, 0}, 0x0102, 1, 6, 0)};
    // The user aborts while the second request is under way.
    int messages = 0;
    // The abort raises the cancellation, and no third cmdGetLog request follows.
    progress.OnMessage = [&](const std::string&) {
        if (++messages == 2)
            progress.Abort();
    };
    EXPECT_EQ(Failure([&] { Receive(); }), "cancelled: Transmission aborted");
    EXPECT_EQ(Requests(cmdGetLog), 2);
}

TEST_F(ErrorLogTransferTest, AbortTakenDuringAnyRequestEndsTheReadThere)
{
    // The header, each reply of records and the empty reply that ends the
    // log: an abort taken while one of them is under way asks for nothing more
    // and ends the read, however far it had come.
    UseProtocol(TVersion(6, 3));
    store.RecordsPerReply = 1;
    store.Events = {LogRecordBytes({11, 1, 1, 0, 0, 0}, 0x0101, 1, 5, 0),
                    LogRecordBytes({11, 1, 2, 0, 0, 0}, 0x0102, 1, 6, 0)};
    // A run with no abort counts the requests it makes; the loop then aborts during each of them
    // in turn.
    ASSERT_EQ(RunAbortingAt(0, [&] { Receive(); }), "(nothing raised)");
    const int total = requestsSeen;
    ASSERT_GE(total, 4);
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("abort during request " + std::to_string(k) + " of " + std::to_string(total));
        EXPECT_EQ(RunAbortingAt(k, [&] { Receive(); }), "cancelled: Transmission aborted");
        // The master saw no request after the one during which the abort was taken.
        EXPECT_EQ(Master().Requests().size(), requestsAtAbort);
    }
}

class ClearLogTest : public ErrorLogTransferTest {
protected:
    // Makes the master identify as the given type and protocol, and lets the store answer in that
    // protocol.
    void Identify(TModuleType type, TVersion protocol)
    {
        TMasterReport report = MasterOfType(type);
        report.Protocol = protocol;
        Master().SetAnswer(cmdIdentify, IdentifyReplyOf(report));
        store.Protocol = protocol;
    }
};

TEST_F(ClearLogTest, AbortTakenDuringAnyRequestEndsTheClearThere)
{
    // The identification, the clear and the restart of the master.
    Identify(mtHVQ, TVersion(6, 3));
    ASSERT_EQ(RunAbortingAt(0, [&] { ClearLogInMaster(*link, mlEventLog, progress); }), "(nothing raised)");
    const int total = requestsSeen;
    // The clear makes three requests in all, so each one is tried as the abort point.
    ASSERT_EQ(total, 3);
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("abort during request " + std::to_string(k));
        EXPECT_EQ(RunAbortingAt(k, [&] { ClearLogInMaster(*link, mlEventLog, progress); }),
                  "cancelled: Transmission aborted");
        EXPECT_EQ(Master().Requests().size(), requestsAtAbort);
    }
}

TEST_F(ClearLogTest, MessageCarriesIdentityDateAndLog)
{
    // The 45-character id is cut to 39 at offset 16, with a NUL at 55. The label goes in the code
    // page at 56 and is also cut (31 of 40 characters below). The date bytes at 88 are year minus
    // 2000, month, day, hour, minute and second. The word at 94 is 2 for the event log and 3 for
    // the error log.
    const std::string longId(45, 'x');
    const TIDPMsg msg = ClearLogMessage(mlEventLog, longId, "Jürgen Ærø with a long label", At(2026, 12, 13, 1, 2, 3));
    ASSERT_EQ(msg.GetCommand(), cmdClearLog);
    ASSERT_EQ(msg.GetDataLength(), 96);
    EXPECT_EQ(msg.GetString(16), std::string(39, 'x'));
    EXPECT_EQ(msg.GetByte(55), 0);
    EXPECT_EQ(msg.GetOemString(56), "Jürgen Ærø with a long label");
    EXPECT_EQ(msg.GetByte(57), 0x81); // ü in code page 850
    const std::vector<uint8_t> date = {26, 12, 13, 1, 2, 3};
    for (uint16_t i = 0; i < 6; ++i)
        EXPECT_EQ(msg.GetByte(88 + i), date[i]);
    EXPECT_EQ(msg.GetWord(94), 2);
    EXPECT_EQ(ClearLogMessage(mlErrorLog, "a", "b", 0).GetWord(94), 3);
    EXPECT_EQ(ClearLogMessage(mlErrorLog, "a", std::string(40, 'y'), 0).GetString(56), std::string(31, 'y'));
}

TEST_F(ClearLogTest, ClearingTheEventLogRestartsTheMaster)
{
    Identify(mtHVQ, TVersion(6, 3));
    store.Events = {LogRecordBytes({11, 1, 1, 0, 0, 0}, 0x0101, 1, 5, 0)};
    store.Errors = {LogRecordBytes({11, 1, 1, 0, 0, 0}, 0x0101, 0, 5, 0)};
    ClearLogInMaster(*link, mlEventLog, progress);

    // The clear message reached the store once, with its log word 2 stored low byte first. The id
    // the store recorded is the startup key id, cut to 39 characters and put in the code page.
    ASSERT_EQ(store.Clears.size(), 1u);
    EXPECT_EQ(store.Clears[0][94], 2);
    EXPECT_EQ(store.Clears[0][95], 0);
    EXPECT_EQ(store.EventClearedBy.Id, Utf8ToOem(CutToCharacters(StartupKeyId(), 39)));
    EXPECT_TRUE(store.Events.empty());
    // Only the event log was emptied; the error record remains.
    EXPECT_EQ(store.Errors.size(), 1u);
    // The clear is followed by one control request with value 1, and progress ends at 3 with "Send
    // OK".
    EXPECT_EQ(application.Controls, std::vector<uint16_t>{1});
    EXPECT_EQ(progress.Position(), 3);
    EXPECT_EQ(progress.Message(), "Send OK");
}

TEST_F(ClearLogTest, RefusedClearDoesNotRestart)
{
    Identify(mtHVQ, TVersion(6, 3));
    // The store refuses the clear: the message arrives once, the get text comes back, and no
    // control request follows.
    store.RefuseClear = 3;
    EXPECT_EQ(Failure([&] { ClearLogInMaster(*link, mlErrorLog, progress); }), "get: Clearing of log rejected.");
    EXPECT_EQ(store.Clears.size(), 1u);
    EXPECT_TRUE(application.Controls.empty());
}

TEST_F(ClearLogTest, UnsupportedMastersAreRefusedBeforeSending)
{
    struct Case {
        TModuleType Type;
        TVersion Protocol;
        std::string Failure;
    } cases[] = {
        {mtWYK2, ExpectedIdpVersions[mtWYK2], "get: The current master module does not support error/event log."},
        {mtHVQ, TVersion(4, 1), "get: Not supported in this omKT version. Please upgrade omKT and try again."},
    };
    // A WYK2 master has no log at all, and an HVQ at protocol 4.1 is too old for the clear. Each
    // fails with its own text before any clear or control request goes out.
    for (const Case& c : cases) {
        Identify(c.Type, c.Protocol);
        EXPECT_EQ(Failure([&] { ClearLogInMaster(*link, mlErrorLog, progress); }), c.Failure);
    }
    EXPECT_EQ(Requests(cmdClearLog), 0);
    EXPECT_EQ(Requests(cmdControl), 0);
}

} // namespace
