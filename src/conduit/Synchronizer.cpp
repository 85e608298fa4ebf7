/*
 * Runs one sync. Perform checks the sync type, reads the system info and registers. It then builds
 * the settings, application codes, progress, link, application and error-log objects, fetches each
 * listed handheld database into "From Palm" and sends each ".idt" and ".ido" file of "To Palm".
 * Each fetch and send logs its own failure and returns a code that is ORed into the result, so one
 * failing file does not stop the others. The sync's objects exist only during Perform, and the
 * previous current application is restored before they are freed. Delivered files are renamed with
 * ".sent".
 */
#include "conduit/Synchronizer.h"

#include "conduit/CondComInterface.h"
#include "conduit/ConduitIdentity.h"
#include "conduit/DesktopFiles.h"
#include "conduit/SyncAppCodes.h"

#include "link/ApplicationReceive.h"
#include "link/ApplicationSend.h"
#include "link/ErrorLogTransfer.h"
#include "link/IdentifyMaster.h"
#include "model/ApplInfo.h"
#include "model/ChannelKinds.h"
#include "model/ErrorLog.h"
#include "model/ErrorLogText.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/RegularFile.h"
#include "model/SafeSave.h"

#include "model/Exceptions.h"
#include "model/SystemError.h"
#include "model/Version.h"
#include "model/omKT.h"
#include "platform/handheld/CreatorValues.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/PdbDatabase.h"
#include "platform/handheld/SyncManager.h"

#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace {

// The code of a failure: the help context of the program's exceptions.
int32_t CodeOf(const std::exception& e)
{
    // Only the program's own Exception carries a help context; any other std::exception gives 0,
    // which the callers read as having no code.
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->HelpContext();
    return 0;
}

std::string CodeDigits(int32_t code)
{
    char text[16];
    // Eight uppercase hex digits of the code's bits: -1 gives "FFFFFFFF".
    std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(code));
    return text;
}

// The update file read in chunks; a read error (not the end of the file) raises.
class TUpdateFileReader {
public:
    explicit TUpdateFileReader(const std::string& fileName) : fd_(OpenRegularFileForReading(fileName)) {}
    ~TUpdateFileReader() { Close(); }
    TUpdateFileReader(const TUpdateFileReader&) = delete;
    TUpdateFileReader& operator=(const TUpdateFileReader&) = delete;

    uint64_t Size() const
    {
        struct stat st {};
        // A failing fstat gives 0, which makes the progress maximum 1.
        return ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    }

    // Up to count bytes; fewer only at the end of the file.
    size_t Read(uint8_t* target, size_t count)
    {
        size_t done = 0;
        // The loop repeats because read may return fewer bytes than asked. EINTR retries, 0 (end
        // of file) stops early, and any other error throws.
        while (done < count) {
            const ssize_t n = ::read(fd_, target + done, count - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw Exception("read error: ", 0);
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        return done;
    }

    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // Setting fd_ to -1 makes the destructor's later call close nothing.
        fd_ = -1;
    }

private:
    int fd_;
};

// Limits of an application the handheld takes.
constexpr size_t MaxHandheldChannels = 350;
constexpr int MaxHandheldOutputs = 48;
constexpr unsigned MinGjaCycleTime = 50;
constexpr unsigned MaxGjaCycleTime = 75;

// Desktop-format flags.
constexpr uint32_t FlagApplication = 0x01;
constexpr uint32_t FlagErrorLog = 0x02;
constexpr uint32_t FlagDateSpan = 0x20;
// formatFlags_ holds bit 0 for the .idt file, bit 1 for the .ide file, and bits 2 to 4 for the
// text kind: 1 both, 2 errors, 3 events, 4 errors and events. Bit 5 puts the date span in the text
// names.
constexpr unsigned TextKindShift = 2;
constexpr uint32_t TextKindMask = 0x07;

// A name from the handheld that may serve as a file name in "From Palm".
bool UsableFileName(const std::string& name)
{
    // The name is appended to the folder path, so an empty name, "." and "..", and any name
    // containing a slash are refused.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The date span for a file name: a short date format with slashes would make
// a path of it.
std::string SpanPart(const TErrorLog& log, int kind, bool withSpan)
{
    if (!withSpan)
        return {};
    std::string span = log.GetDateSpanText(kind);
    std::replace(span.begin(), span.end(), '/', '-');
    return " " + span;
}

int32_t WriteNewRecord(uint8_t handle, uint16_t index, uint8_t* bytes, size_t size)
{
    TRawRecordInfo record {};
    record.FileHandle = handle;
    record.RecId = 0;
    record.RecIndex = index;
    record.Attribs = 0;
    record.CatId = 0;
    // The size is cast to 32 bits for both RecSize and BufSize; the record gets id 0, no
    // attributes and category 0.
    record.RecSize = static_cast<uint32_t>(size);
    record.BufSize = static_cast<uint32_t>(size);
    record.Bytes = bytes;
    return SyncWriteRec(record);
}

} // namespace

TSynchronizer::TSynchronizer(const TSyncProperties& properties, TProgressFactory makeProgress)
    : properties_(properties), makeProgress_(std::move(makeProgress))
{
    // The caller's database list is copied and properties_ is pointed at the copy, so the caller's
    // array need not outlive the synchronizer; an empty list leaves the pointer null.
    if (properties.RemoteDbList && properties.RemoteCount > 0)
        remoteDbs_.assign(properties.RemoteDbList, properties.RemoteDbList + properties.RemoteCount);
    properties_.RemoteDbList = remoteDbs_.empty() ? nullptr : remoteDbs_.data();
}

TSynchronizer::~TSynchronizer()
{
    if (conduitHandle_ != 0)
        Unregister(0);
}

int32_t TSynchronizer::Register()
{
    return SyncRegisterConduit(conduitHandle_);
}

int32_t TSynchronizer::Unregister(int32_t /*failed*/)
{
    // The failed flag is not used. conduitHandle_ is zeroed even when unregistering fails, so a
    // second call returns 0.
    if (conduitHandle_ == 0)
        return 0;
    const int32_t result = SyncUnRegisterConduit(conduitHandle_);
    conduitHandle_ = 0;
    return result;
}

std::string TSynchronizer::ToHandheldFolder() const
{
    return targetDir_ + "/" + ToHandheldFolderName + "/";
}

std::string TSynchronizer::FromHandheldFolder() const
{
    return targetDir_ + "/" + FromHandheldFolderName + "/";
}

void TSynchronizer::ReadCreatorValues()
{
    // The configuration shows a stored 0 as 1 (the application file only): the sync does the same.
    formatFlags_ = CmGetCreatorValueDword(ConduitCreator, FormatFlagsValue, 1);
    if (formatFlags_ == 0)
        formatFlags_ = 1;
    targetDir_ = StoredTargetDir();
    // Trailing slashes are stripped but a lone "/" is kept, so the folder paths built from it get
    // one separator ("/x" plus "/To Palm/").
    while (targetDir_.size() > 1 && targetDir_.back() == '/')
        targetDir_.pop_back();
}

void TSynchronizer::LogMissingDesktopFolders()
{
    for (const std::string& folder : {ToHandheldFolder(), FromHandheldFolder()}) {
        struct stat st {};
        // Only logs; the sync goes on without the folder.
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            LogAddEntry("- Directory not found: " + folder, slWarning, false);
    }
}

int32_t TSynchronizer::FillRemoteDbEntry(int32_t index)
{
    // A negative or too-large index gives SyncErrNoMemory and leaves current_ unchanged.
    if (index < 0 || size_t(index) >= remoteDbs_.size())
        return SyncErrNoMemory;
    current_ = remoteDbs_[size_t(index)];
    return 0;
}

bool TSynchronizer::FetchFiles(int32_t& result)
{
    progress_->SetMessage("Getting applications");
    for (int32_t i = 0; i < properties_.RemoteCount; ++i) {
        // An abort stops the loop but still returns true, and Perform then checks the abort itself
        // before sending.
        if (progress_->Aborted())
            break;
        if (const int32_t rc = FillRemoteDbEntry(i)) {
            // A failing entry replaces the result with its own code, dropping the codes ORed in
            // before, and ends the fetch.
            result = rc;
            return false;
        }
        progress_->ResetProgress();
        appl_->Clear();
        // The codes of several databases are ORed together, so the result shows that some fetch
        // failed, not which one.
        result |= FetchFromHandheld();
    }
    return true;
}

int32_t TSynchronizer::LogFetchFailure(const std::exception& e, int32_t code)
{
    if (code == 0)
        code = CodeOf(e);
    std::string name = link_->Header().FileName();
    if (name.empty())
        name = std::string(current_.Name, ::strnlen(current_.Name, sizeof current_.Name));
    std::string line = "  -" + name + ": " + e.what() + " ";
    if (code != 0)
        line += CodeDigits(code);
    LogAddEntry(line, slText, false);
    // A failure without a code returns -1, so the ORed result of a sync never stays 0 after a
    // logged failure.
    return code != 0 ? code : -1;
}

int32_t TSynchronizer::FetchFromHandheld()
{
    try {
        // A result of 1 marks a database not to fetch: 0 is returned and nothing is logged. An
        // open that throws is logged without attempting a close.
        if (link_->OpenHandheldApp(current_) == 1)
            return 0;
    } catch (const std::exception& e) {
        return LogFetchFailure(e, 0);
    }
    try {
        const std::string noMaster = "No master module record in handheld database " + link_->DatabaseName();
        try {
            ReceiveApplicationFromMaster(*link_, *appl_, *progress_, false, std::string());
        } catch (const EOperationCancelled&) {
            // Cancellation passes on unchanged. Other receive failures are replaced by the
            // missing-master text only when the link reports that no master was found.
            throw;
        } catch (const std::exception&) {
            // Without a master the identification already failed: say why.
            if (link_->MasterMissing())
                throw Exception(noMaster);
            throw;
        }
        if (!appl_->GetMasterModule())
            throw Exception(noMaster);
        const std::string base = link_->Header().FileName();
        if (!UsableFileName(base))
            throw Exception("The application's file name \"" + base + "\" cannot name a file");
        if (formatFlags_ > FlagApplication)
            ReceiveErrorLogFromMaster(*link_, *errorLog_, *progress_, appl_.get());

        const std::string path = FromHandheldFolder() + base;
        // Flags 0x2B (binary 101011) give bits 0 and 1, text kind (43 >> 2) & 7 = 2 and bit 5: the
        // files are .idt, .ide and "<base> <span>.errors.txt".
        const unsigned textKind = (formatFlags_ >> TextKindShift) & TextKindMask;
        const bool withSpan = (formatFlags_ & FlagDateSpan) != 0;
        std::string list;
        if (formatFlags_ & FlagApplication) {
            appl_->SaveToFile(path + ".idt");
            list += ".idt/";
        }
        if (formatFlags_ & FlagErrorLog) {
            errorLog_->SaveToFile(path + ".ide", *appl_);
            list += ".ide/";
        }
        if (textKind == 1) {
            errorLog_->ExportText(path + SpanPart(*errorLog_, ltkBoth, withSpan) + ".txt", ltkBoth, *appl_);
            list += ".txt/";
        }
        if (textKind == 2 || textKind == 4) {
            errorLog_->ExportText(path + SpanPart(*errorLog_, ltkErrors, withSpan) + ".errors.txt", ltkErrors,
                                  *appl_);
            list += ".errors.txt/";
        }
        if (textKind == 3 || textKind == 4) {
            errorLog_->ExportText(path + SpanPart(*errorLog_, ltkEvents, withSpan) + ".events.txt", ltkEvents,
                                  *appl_);
            list += ".events.txt/";
        }
        // The list names each written extension followed by "/", for example ".idt/.ide/".
        LogAddEntry("- Syncronized -> PC: " + base + list, slText, false);
        // The close's code becomes the result; it gets no log line here.
        return link_->CloseHandheldApp(false, std::string());
    } catch (const std::exception& e) {
        int32_t code = 0;
        try {
            // The database is closed even after a failure. A close that throws gives -1, so the
            // log line still carries "FFFFFFFF".
            code = link_->CloseHandheldApp(false, std::string());
        } catch (const std::exception&) {
            code = -1;
        }
        return LogFetchFailure(e, code);
    }
}

bool TSynchronizer::CheckBeforeSend()
{
    try {
        appl_->CheckApplication();
    } catch (const std::exception&) {
        // Any failure of the check itself is reported with one fixed text.
        throw Exception("Internal CheckApp error", 0);
    }
    // Current and PWM outputs count together against the limit of 48.
    const int outputs = appl_->CountChannelsOfKind(ctCOUT) + appl_->CountChannelsOfKind(ctPWM);
    const bool bad =
        !appl_->Errors.empty() || appl_->GetChannelCount() > MaxHandheldChannels || outputs > MaxHandheldOutputs;
    const TModule* master = appl_->GetMasterModule();
    // The cycle-time range applies only when a GJA module and a master both exist; a cycle time of
    // 80 then refuses the application even with no other fault.
    if (appl_->CountModulesOfType(mtGJA) > 0 && master)
        return !bad && master->CycleTime >= MinGjaCycleTime && master->CycleTime <= MaxGjaCycleTime;
    return !bad;
}

int32_t TSynchronizer::SendApplication(const std::string& folder, const std::string& fileName)
{
    // created records whether this call made the database, so the failure path deletes only a
    // database that this call created.
    bool created = false;
    TCreateDB create {};
    try {
        appl_->LoadFromFile(folder + fileName, true);
        link_->MasterIndex = appl_->GetMasterType();
        create.Creator = ConduitCreator;
        create.Flags = dbCopyPrevention;
        create.CardNo = 0;
        create.Type = ConduitDbType;
        create.Version = ApplicationDbVersion;
        std::snprintf(create.Name, sizeof create.Name, "%s", ApplicationDbBase);
        link_->CreateHandheldApp(create);
        created = true;
        const std::string base = ExtractFileName(fileName);
        // The header's file name is the base without its extension: "Plant.idt" gives "Plant".
        link_->Header().SetFileName(base.substr(0, base.size() - ExtractFileExt(base).size()));
        // The check runs after creation, so an erroneous application also has its new database
        // closed and deleted.
        if (!CheckBeforeSend())
            throw Exception("The application is erroneous: Check with VEXAdevelop!", 0);

        TApplicationSendOptions options;
        options.SendAdjustables = true;
        options.SkipDefaultsImport = true;
        options.KeepStoredValues = false;
        options.ResetStoredValues = false;
        options.NoQuestions = false;
        SendApplicationToMaster(*link_, *appl_, *progress_, options);

        // The database is complete on the handheld before the file counts as sent.
        if (const int32_t rc = link_->CloseHandheldApp(true, create.Name))
            throw Exception("failed close db: ", rc);
        LogAddEntry("- Syncronized -> handheld: " + fileName, slText, false);
        appl_->Clear();
        // The rename runs only after the close succeeded, so a file that failed to close keeps its
        // name.
        MarkSent(folder + fileName);
        link_->MasterIndex = UnknownMasterType;
        return 0;
    } catch (const std::exception& e) {
        int32_t code = 0;
        if (created) {
            try {
                // The code of the close, or of a close that throws, takes priority over the send
                // failure's code; a close returning 0 leaves the send's code.
                code = link_->CloseHandheldApp(true, create.Name);
            } catch (const std::exception& closeFailure) {
                code = CodeOf(closeFailure);
            }
        }
        if (code == 0)
            code = CodeOf(e);
        std::string line = "  -" + fileName + ": " + e.what() + " ";
        if (code != 0)
            line += CodeDigits(code);
        LogAddEntry(line, slWarning, false);
        if (created)
            SyncDeleteDB(create.Name, 0);
        appl_->Clear();
        // MasterIndex goes back to UnknownMasterType on both the success and the failure path.
        link_->MasterIndex = UnknownMasterType;
        return code != 0 ? code : -1;
    }
}

int32_t TSynchronizer::SendFiles()
{
    int32_t result = 0;
    progress_->SetMessage("Sending applications");
    const std::string folder = ToHandheldFolder();
    // All .idt files are sent before any .ido file. An abort in the first loop returns at once and
    // an abort in the second ends that loop; both return the codes so far.
    for (const std::string& name : FilesWithExtension(folder, ".idt")) {
        if (progress_->Aborted())
            return result;
        progress_->ResetProgress();
        appl_->Clear();
        result |= SendApplication(folder, name);
    }
    for (const std::string& name : FilesWithExtension(folder, ".ido")) {
        if (progress_->Aborted())
            break;
        progress_->SetOperation("Sending omKT...", true);
        progress_->ResetProgress();
        result |= SendSystemSoftware(folder, name);
    }
    return result;
}

int32_t TSynchronizer::Perform()
{
    const auto type = static_cast<uint32_t>(properties_.SyncType);
    if (type > eProfileInstall)
        return SyncErrUnknownType;
    if (type == eDoNothing)
        return 0;

    // The product id is read into a 255-byte buffer. A failure here returns before registering, so
    // there is nothing to unregister.
    std::vector<char> nameBuffer(255);
    TSystemInfo info {};
    info.ProductId = nameBuffer.data();
    info.ProductIdBufSize = static_cast<uint32_t>(nameBuffer.size());
    if (const int32_t rc = SyncReadSystemInfo(info))
        return rc;
    if (const int32_t rc = Register())
        return rc;

    int32_t result = 0;
    TApplInfo* previousCurrent = CurrentApplInfo();
    try {
        settings_ = std::make_unique<QSettings>(QStringLiteral("VEXA"), QStringLiteral("VEXAdevelop"));
        ProgramVersion = TVersion(3, 64);
        // The application codes are set up before the link, and the progress is made before the
        // link, which is given it.
        appCodes_ = std::make_unique<TSyncAppCodes>(*settings_);
        progress_ = makeProgress_();
        link_ = std::make_unique<TCondComInterface>(*settings_, *progress_);
        appl_ = std::make_unique<TApplInfo>();
        // appl_ becomes the current application for the sync; the previous one is saved above and
        // restored in the teardown below.
        SetCurrentApplInfo(appl_.get());
        progress_->SetOperation("Syncronizing", false);
        progress_->SetMessage("Initializing");
        SyncYieldCycles(1);
        errorLog_ = std::make_unique<TErrorLog>();
        omKT_ = std::make_unique<TomKT>();

        ReadCreatorValues();
        LogMissingDesktopFolders();

        // eFast and eSlow both fetch and send. eHHtoPC and eBackup only fetch. ePCtoHH, eInstall
        // and eProfileInstall only send.
        const bool fetch = type == eFast || type == eSlow || type == eHHtoPC || type == eBackup;
        const bool send = type == eFast || type == eSlow || type == ePCtoHH || type == eInstall
            || type == eProfileInstall;
        // A database entry that could not be had ends the fetch and skips the send.
        const bool listed = !fetch || FetchFiles(result);
        if (send && listed && !progress_->Aborted())
            result |= SendFiles();
    } catch (const std::exception& e) {
        LogAddEntry(std::string("  -") + e.what() + " ", slWarning, false);
        const int32_t code = CodeOf(e);
        // An exception without a code still makes the result nonzero through -1.
        result |= code != 0 ? code : -1;
    }
    errorLog_.reset();
    omKT_.reset();
    progress_.reset();
    // The previous current application is restored before appl_ is freed, so the shared pointer
    // never refers to a freed object.
    SetCurrentApplInfo(previousCurrent);
    appl_.reset();
    link_.reset();
    appCodes_.reset();
    settings_.reset();

    const int32_t unregistered = Unregister(result != 0);
    // The unregistration's code counts only when the sync itself succeeded.
    if (result == 0)
        result = unregistered;
    return result;
}

int32_t TSynchronizer::SendSystemSoftware(const std::string& folder, const std::string& fileName)
{
    bool created = false;
    bool open = false;
    uint8_t handle = 0;
    TCreateDB create {};
    try {
        progress_->SetMessage("Sending " + fileName);
        omKT_->FileName = folder + fileName;
        omKT_->CheckUpdateFile(false);

        create.Creator = ConduitCreator;
        create.Flags = dbBackup;
        create.CardNo = 0;
        create.Type = ConduitDbType;
        create.Version = SystemSoftwareDbVersion;
        int32_t error = 0;
        for (unsigned n = 0; n < SystemSoftwareDbCount && !created; ++n) {
            std::memset(create.Name, 0, sizeof create.Name);
            // n runs from 0 to 5, and "%2u" pads a single digit with a space ("VEXAomKT 3"). The
            // first create that succeeds stops the loop; when all six fail, the last error is
            // reported.
            std::snprintf(create.Name, sizeof create.Name, "%s%2u", SystemSoftwareDbBase, n);
            error = SyncCreateDB(create);
            created = error == 0;
        }
        if (!created)
            throw Exception("Too many omKTs on handheld: ", error);
        handle = create.FileHandle;
        // open tells the failure path to close the handle.
        open = true;

        TUpdateFileReader file(folder + fileName);
        // The maximum is one step per full chunk plus one: 100000 bytes gives 100000 / 65000 + 1 =
        // 2.
        progress_->SetProgressMax(static_cast<int>(file.Size() / SystemSoftwareChunkSize + 1));
        std::vector<uint8_t> buffer(SystemSoftwareChunkSize);
        uint16_t index = 0;
        // A file shorter than the 266-byte header fails after the database was created, which the
        // failure path then deletes.
        if (file.Read(buffer.data(), SystemSoftwareHeaderRecordSize) < SystemSoftwareHeaderRecordSize)
            throw Exception("read error: ", 0);
        if (const int32_t rc = WriteNewRecord(handle, index++, buffer.data(), SystemSoftwareHeaderRecordSize))
            throw Exception("failed write rinfo: ", rc);
        SyncYieldCycles(1);
        progress_->StepProgress(1);
        for (;;) {
            progress_->CheckAborted();
            const size_t n = file.Read(buffer.data(), SystemSoftwareChunkSize);
            if (const int32_t rc = WriteNewRecord(handle, index++, buffer.data(), n))
                throw Exception("failed write rinfo: ", rc);
            SyncYieldCycles(1);
            progress_->StepProgress(1);
            // A chunk shorter than 65000 bytes ends the loop after it is written. A rest that is
            // an exact multiple ends with an empty record: 266 + 65000 bytes give records of 266,
            // 65000 and 0 bytes.
            if (n < SystemSoftwareChunkSize)
                break;
        }
        file.Close();

        // open is cleared before the close, so a failing close is not closed a second time in the
        // failure path.
        open = false;
        if (const int32_t rc = SyncCloseDB(handle))
            throw Exception("failed close db: ", rc);
        LogAddEntry("- Syncronized -> handheld: " + fileName, slText, false);
        omKT_->Clear();
        MarkSent(folder + fileName);
        return 0;
    } catch (const std::exception& e) {
        int32_t code = 0;
        if (open)
            code = SyncCloseDB(handle);
        if (code == 0)
            code = CodeOf(e);
        std::string line = "  -" + fileName + ": " + e.what() + " ";
        if (code != 0)
            line += CodeDigits(code);
        LogAddEntry(line, slWarning, false);
        if (created)
            SyncDeleteDB(create.Name, 0);
        omKT_->Clear();
        return code != 0 ? code : -1;
    }
}

void TSynchronizer::MarkSent(const std::string& path)
{
    // rename() replaces an older ".sent" in one step, whatever its permissions.
    if (::rename(path.c_str(), (path + ".sent").c_str()) != 0)
        LogAddEntry("* failed to rename file", slText, false);
}

} // namespace vexa
