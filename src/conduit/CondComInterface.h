#pragma once
// TCondComInterface: the link of the handheld sync. The tool's transfer
// routines run against it unchanged: every request they would send to a
// master module is answered from the records of the open handheld database,
// and every message they would send to a master is stored as a new record.
// It stands on a port that is never opened, so a sync never takes the tool's
// serial port.
//
// Records: command and data length big-endian, then the data (texts in
// Windows-1252, RecordTexts.h). One database at a time: opened for a fetch
// (OpenHandheldApp) or created for a send (CreateHandheldApp), then closed.

#include "conduit/HandheldAppHeader.h"
#include "link/ComInterface.h"
#include "platform/handheld/SyncTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexa {

class TCommProgress;

// The largest record the transfer buffer takes.
inline constexpr size_t HandheldRecordBufferSize = 1500;
// The header (command and data length) of a record.
inline constexpr size_t RecordHeaderSize = 4;
// The name of the databases the handheld program fills and the conduit makes.
inline constexpr const char* ApplicationDbBase = "VEXAapp";
inline constexpr unsigned FirstApplicationDbNumber = 50;
inline constexpr unsigned LastApplicationDbNumber = 60;
inline constexpr uint16_t ApplicationDbVersion = 2;
// The help context of a database written by a newer handheld program.
inline constexpr int32_t NewerFormatCode = 16399;
// The error codes the responder answers with.
inline constexpr uint8_t NoModuleInfoErrorCode = 11;
inline constexpr uint8_t UnsupportedErrorCode = 2;

// One record of a section, as read: command, data length and data.
struct THandheldRecord {
    uint16_t Index = 0;
    uint16_t Command = 0;
    std::vector<uint8_t> Data;
};

class TCondComInterface : public TComInterface {
public:
    TCondComInterface(QSettings& settings, TCommProgress& progress);
    ~TCondComInterface() override;

    // The link's two blocking operations, answered by AnswerRequest. A request
    // without an answer: SendAndWait gives no reply; SendAndWaitOrRaise gives
    // the acknowledge to a message it stored and raises the link's
    // no-response error otherwise. Error replies are returned, not raised.
    const TIDPMsg* SendAndWait(const TIDPMsg& msg, uint32_t extraTimeout, bool retry) override;
    const TIDPMsg& SendAndWaitOrRaise(const TIDPMsg& msg, int32_t replyCommand, uint32_t extraTimeout,
                                      bool retry) override;

    bool AnswersFromHandheld() const override { return true; }

    // The reply to one request (none where a master would answer nothing).
    std::optional<TIDPMsg> AnswerRequest(const TIDPMsg& msg);
    // Stores msg as the next record; raises "failed write rec: " with the
    // manager's code.
    int32_t StoreMessage(const TIDPMsg& msg);

    // --- The database ---
    // Opens entry's database for a fetch: 0 when it is an application database
    // filled by the handheld program (header checked, caches filled), 1 when
    // it is none to fetch. Raises on errors; the database is then closed.
    int32_t OpenHandheldApp(const TDbListEntry& entry);
    // Creates the first free "VEXAapp50" .. "VEXAapp60" from the create
    // record's base name and writes its header; the record then holds the
    // name made. A number whose database cannot be made or written (a damaged
    // or foreign file in its way) is logged by name and the next one tried.
    // Raises when no number is left.
    int32_t CreateHandheldApp(TCreateDB& create);
    // Closes the database; with rewrite the header copy is written back first
    // and a database of fewer than 3 records is deleted (name). Returns the
    // result of the close or the delete.
    int32_t CloseHandheldApp(bool rewrite, const std::string& name);
    // Fills both record caches from the header's sections.
    void CacheRecords();

    bool DatabaseOpen() const { return dbOpen_; }
    THandheldAppHeader& Header() { return header_; }
    const THandheldAppHeader& Header() const { return header_; }
    // The master's module type of the application being sent, 11 while fetching.
    uint8_t MasterIndex = 11;
    uint16_t ApplicationPresent() const { return applicationPresent_; }
    // The identification of the open database found no master module record.
    bool MasterMissing() const { return masterMissing_; }
    const std::string& DatabaseName() const { return dbName_; }
    uint16_t NextRecordIndex() const { return nextRecordIndex_; }

private:
    // The manager's read into the transfer buffer; -1 for a record longer
    // than the buffer.
    int32_t ReadRecord(uint16_t index);
    // The log line of a number that could not be used.
    static void LogCreateFailure(const std::string& dbName, int32_t code);
    // Index -1 rewrites the record read last.
    int32_t WriteRecord(int32_t index, uint32_t size);
    // Reads the record at index and checks its layout; nullopt when it cannot
    // be read; a damaged record raises.
    std::optional<THandheldRecord> ReadMessageRecord(uint16_t index);
    void FillCaches();
    void FillCache(std::vector<THandheldRecord>& cache, uint16_t first, uint16_t count, size_t nameAt);
    uint16_t RecordCount();

    TIDPMsg AnswerIdentify();
    std::optional<TIDPMsg> AnswerApplInfo();
    TIDPMsg AnswerModuleInfo(const TIDPMsg& msg);
    TIDPMsg AnswerList(uint16_t replyCommand, const std::vector<THandheldRecord>& cache, uint16_t command,
                       size_t idBytes);
    TIDPMsg AnswerMatch(const TIDPMsg& msg, const std::vector<THandheldRecord>& cache, uint16_t command,
                        uint16_t requestAt, size_t bytes);
    std::optional<TIDPMsg> AnswerLog(const TIDPMsg& msg);
    TIDPMsg AnswerAdjustables(const TIDPMsg& msg);
    TIDPMsg AnswerValue(const TIDPMsg& msg);
    void NoteStored(uint16_t command, const TIDPMsg& msg);
    void LogMissingMaster();
    [[noreturn]] void Damaged(uint16_t index, const std::string& reason) const;

    TCommProgress& progress_;
    std::array<uint8_t, HandheldRecordBufferSize> buffer_ {};
    uint32_t readSize_ = 0;
    uint32_t lastReadId_ = 0;
    uint8_t dbHandle_ = 0;
    bool dbOpen_ = false;
    std::string dbName_;
    uint16_t applicationPresent_ = 0;
    uint16_t nextRecordIndex_ = 1;
    uint16_t logRecordIndex_ = 0;
    THandheldAppHeader header_;
    std::vector<THandheldRecord> moduleCache_;
    std::vector<THandheldRecord> channelCache_;
    TIDPMsg reply_;
    bool stored_ = false;
    bool masterMissing_ = false;
};

} // namespace vexa
