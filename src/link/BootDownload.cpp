/*
 * Downloads new system software to a module over the link's port while the port is in raw mode.
 * DownloadSystemSoftware switches to the type's boot rate, has the user restart the module, sends
 * a zero byte and checks the type's identification byte. For some types it then sends the
 * bootstrap and loader code that LoadBootCode reads from hexadecimal text files. At the download
 * rate it waits for a ready byte and sends each update record behind a ':' byte, awaiting an
 * acknowledgement byte. TBootModeScope restores rate, RTS, input and framing on every exit, and
 * CheckBootModeKnown refuses types without boot table entries.
 */
#include "link/BootDownload.h"

#include "model/Exceptions.h"
#include "model/ModuleTypes.h"
#include "model/RegularFile.h"
#include "model/UpdateRecords.h"
#include "model/UserInteraction.h"
#include "model/omKT.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace vexa {

namespace {

constexpr const char* NoReplyText = "No reply from VEXA system.";
constexpr uint8_t RecordStart = 0x3A; // ':'
constexpr uint8_t ReadyByte = 0x55;
constexpr uint8_t AcknowledgeByte = 0x66;
constexpr uint32_t IdentWaitMs = 2000;
constexpr uint32_t ReadyWaitMs = 20000;
// 20 * 55 = 1100 ms for each acknowledgement.
constexpr uint32_t AcknowledgeWaitMs = 20 * 55;
constexpr uint32_t LoaderGapMs = 5;
constexpr uint32_t SettleMs = 1000;
// Up to 4 steps before the records and one per percent of the records: 4 + 100.
constexpr int ProgressMax = 104;
constexpr int OkButtonIndex = 2;

// Puts the link back as it was, whichever way the download ends: the frame
// assembler takes the port again only after stale bytes are gone.
class TBootModeScope {
public:
    // The rate is saved before any change so that the destructor and SavedRate can restore it.
    explicit TBootModeScope(TComInterface& link) : link_(link), rate_(link.Port().BaudRate())
    {
        link_.SetRawMode(true);
    }
    ~TBootModeScope()
    {
        TLinkPort& port = link_.Port();
        // Set only when it differs, so restoring it explicitly at the end leaves nothing for the
        // destructor. Input is flushed before framing resumes so stale boot bytes are not parsed
        // as frames.
        if (port.BaudRate() != rate_)
            port.SetBaudRate(rate_);
        port.SetRts(false);
        port.FlushInput();
        link_.SetRawMode(false);
    }
    TBootModeScope(const TBootModeScope&) = delete;
    TBootModeScope& operator=(const TBootModeScope&) = delete;

    int32_t SavedRate() const { return rate_; }

private:
    TComInterface& link_;
    int32_t rate_;
};

void Write(TLinkPort& port, std::span<const uint8_t> bytes)
{
    QString error;
    // A failed write raises ESendError with the port's own message.
    if (!port.WriteSlowly(bytes, 0, error))
        throw ESendError(error.toStdString());
}

// One byte from the module within the time, the user's abort looked at meanwhile.
uint8_t WaitForByte(TLinkPort& port, TCommProgress& progress, uint32_t milliseconds)
{
    // The wait ends early on the user's abort, and the abort check comes before the timeout test,
    // so an abort is reported as cancellation, not as no reply.
    const bool got = port.WaitForInput(milliseconds, [&progress] { return progress.Aborted(); });
    progress.CheckAborted();
    if (!got)
        throw Exception(NoReplyText);
    uint8_t byte = 0;
    port.Read(&byte, 1);
    return byte;
}

void WaitForAcknowledge(TLinkPort& port, TCommProgress& progress)
{
    if (WaitForByte(port, progress, AcknowledgeWaitMs) != AcknowledgeByte)
        throw Exception("Not ACK_OK.");
}

void WriteRecord(TLinkPort& port, const std::vector<uint8_t>& record)
{
    std::vector<uint8_t> line;
    line.reserve(record.size() + 1);
    // The ':' start byte and the record go out in one write.
    line.push_back(RecordStart);
    line.insert(line.end(), record.begin(), record.end());
    Write(port, line);
}

// The whole text of a boot-code file (a few kilobytes); a read that fails
// ends the text, which then does not hold the bytes it must.
std::string ReadBootCodeText(const std::string& path)
{
    int fd = -1;
    try {
        fd = OpenRegularFileForReading(path);
    } catch (const EFileError& failure) {
        // A name that is no regular file is refused as such, naming it.
        if (failure.Message().find(path) != std::string::npos)
            throw;
        throw EFileError("The boot code file \"" + path + "\" cannot be opened.");
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried; an error ends the text as end of file does.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

std::vector<uint8_t> ReadHexFile(const std::string& path, size_t size)
{
    const std::string text = ReadBootCodeText(path);
    std::string digits;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        // Whitespace is skipped; any other non-hex character empties the digits so the size check
        // below fails. E.g. size 3 and "0A 1b\nFF" give digits "0A1bFF" and bytes 0x0A, 0x1B,
        // 0xFF.
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            digits.clear();
            break;
        }
        digits.push_back(c);
    }
    if (digits.size() != size * 2)
        throw EFileError("The boot code file \"" + path + "\" must hold " + std::to_string(size)
                         + " bytes as hexadecimal text.");
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(std::stoi(digits.substr(i * 2, 2), nullptr, 16));
    return bytes;
}

} // namespace

bool NeedsBootstrap(uint8_t moduleType)
{
    // mtHVB needs the bootstrap but, unlike the other three, no loader.
    return moduleType == mtHVQ || moduleType == mtHVB || moduleType == mtWYK8 || moduleType == mtGJF2;
}

bool NeedsLoader(uint8_t moduleType)
{
    return moduleType == mtHVQ || moduleType == mtWYK8 || moduleType == mtGJF2;
}

void CheckBootModeKnown(uint8_t moduleType)
{
    // A zero in any of the three tables, or a type beyond them, means no boot mode; an
    // out-of-range type is named "unknown".
    if (moduleType >= ModuleTypeCount || BootIdentBytes[moduleType] == 0 || BootBaudRates[moduleType] == 0
        || DownloadBaudRates[moduleType] == 0) {
        const std::string name = moduleType < ModuleTypeCount ? ModuleTypeNames[moduleType] : "unknown";
        throw Exception("The system software of a VEXA-" + name + " module cannot be updated by this program.");
    }
}

TBootCode LoadBootCode(const std::string& folder, uint8_t moduleType)
{
    TBootCode code;
    // Code the type does not need stays empty; DownloadSystemSoftware sends only what
    // NeedsBootstrap and NeedsLoader ask for.
    if (NeedsBootstrap(moduleType))
        code.Bootstrap = ReadHexFile(folder + "/" + BootstrapCodeFileName, BootstrapCodeSize);
    if (NeedsLoader(moduleType))
        code.Loader = ReadHexFile(folder + "/" + LoaderCodeFileName, LoaderCodeSize);
    return code;
}

std::string RestartPromptText(uint8_t moduleType)
{
    switch (moduleType) {
    case mtHVQ:
    case mtHVB:
        return "Please turn your master module off and then back on. The display will remain blank after this "
               "operation. When ready, press OK.";
    case mtWYK8:
    case mtHZ2:
        return "Please turn your master module off and then back on. The status LED will remain off after this "
               "operation. When ready, press OK.";
    case mtWYK2:
        return "Please turn your WYK2 off. Then turn it back on while holding the encoder pushbutton pressed. "
               "Release encoder pushbutton again.The status LED will remain on (no blink) after this operation. "
               "When ready, press OK.";
    default:
        return "Please turn the module off and then back on. When ready, press OK.";
    }
}

void DownloadSystemSoftware(TComInterface& link, TCommProgress& progress, uint8_t moduleType, TSeqReader& records,
                            uint16_t dataSum, const TBootCode& code, const std::function<void()>& restarted)
{
    CheckBootModeKnown(moduleType);
    progress.CheckAborted();
    TLinkPort& port = link.Port();
    TBootModeScope scope(link);
    int position = 0;
    auto step = [&progress, &position] {
        progress.StepProgress(1);
        ++position;
    };

    progress.SetOperation("Step 2 of 3: Updating omKT...", true);
    progress.ResetProgress();
    progress.SetProgressMax(ProgressMax);
    port.SetBaudRate(static_cast<int32_t>(BootBaudRates[moduleType]));
    // RTS is held up while the prompt is shown and dropped once it is answered, whatever the
    // answer.
    port.SetRts(true);
    progress.SetMessage("Waiting for system restart...");
    // No restart prompt after an abort: the master keeps its system software.
    // Looked at only now, after the plain work of this step, so that a click
    // the window system took meanwhile is not left for the prompt, whose
    // modality would drop it.
    progress.CheckAborted();
    const int answer = CurrentUserInteraction().ShowMessageBox(RestartPromptText(moduleType), mkInformation,
                                                               mbOK | mbCancel, 0, OkButtonIndex);
    port.SetRts(false);
    // Cancel ends the download before anything is sent to the module.
    if (answer != mrOk)
        throw EOperationCancelled(TransmissionAbortedText);
    if (restarted)
        restarted();

    step();
    progress.SetMessage("Identifying master...");
    // Flushed so a byte left from the restart is not taken as the identification.
    port.FlushInput();
    const uint8_t start = 0;
    Write(port, std::span(&start, 1));
    if (WaitForByte(port, progress, IdentWaitMs) != BootIdentBytes[moduleType])
        throw Exception("Wrong identification byte.");

    if (NeedsBootstrap(moduleType)) {
        progress.CheckAborted();
        step();
        progress.SetMessage("Sending bootstrap code...");
        Write(port, code.Bootstrap);
        step();
        // For mtHVB this message is shown but no loader byte is sent.
        progress.SetMessage("Sending loader code...");
        if (NeedsLoader(moduleType)) {
            // Loader bytes go one at a time with a 5 ms pause, the abort checked before each.
            for (uint8_t byte : code.Loader) {
                progress.CheckAborted();
                Write(port, std::span(&byte, 1));
                port.WaitFor(LoaderGapMs);
            }
        }
    }
    progress.CheckAborted();

    // The ready byte is awaited at the download rate, for up to 20 s.
    port.SetBaudRate(static_cast<int32_t>(DownloadBaudRates[moduleType]));
    if (WaitForByte(port, progress, ReadyWaitMs) != ReadyByte)
        throw Exception("Not ACK_RDY.");

    step();
    progress.SetMessage("Sending operating system...");
    const uint32_t count = ReadUpdateRecordCount(records);
    for (uint32_t row = 1; row <= count; ++row) {
        // One step per whole percent of records passed. With bootstrap, position is 4 here: of
        // 1000 records, row 10 rounds to 1 > 0 and steps to 5. Without it, position 2 lets rows 1
        // and 2 step at once to reach 4.
        if (std::lround(double(row) / count * 100) > position - 4)
            step();
        const TUpdateRecord record = ReadUpdateRecord(records);
        if (record.IsEnd()) {
            // The other types take the two closing records back to back with
            // the end record, and their loaders differ in what they answer for
            // them: one acknowledgement, the end record's, is awaited.
            for (const auto& added : {ExtendedAddressRecordFor(moduleType), DataSumRecordFor(moduleType, dataSum)}) {
                // The extended-address and data-sum records go right before the end record; only
                // mtWYK2 acknowledges each of them.
                WriteRecord(port, added);
                if (moduleType == mtWYK2)
                    WaitForAcknowledge(port, progress);
            }
        }
        WriteRecord(port, record.Bytes);
        progress.CheckAborted();
        WaitForAcknowledge(port, progress);
    }

    progress.SetMessage("Ready. Operating system downloaded.");
    // Restored explicitly, then a 1 s settle, before the scope restores the rest.
    port.SetBaudRate(scope.SavedRate());
    port.WaitFor(SettleMs);
}

} // namespace vexa
