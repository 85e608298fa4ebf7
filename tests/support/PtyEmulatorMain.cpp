// The master-module emulator as a program: opens a pseudo-terminal, prints the
// path of its slave end on the first line of its output, and answers on it until
// its standard input closes. It holds a whole application (what a send writes,
// a get reads back), keeps the error and event logs (empty at start; a clear
// stores who cleared them) and shows the operator's display: a display message is
// answered with the chosen key (F1 unless told), an error reply, or not at all;
// its picture is a framed menu that the display's keys change (each key is
// acknowledged unless --display-keys-silent).
// It measures the application it holds: module statuses "OK", every channel of
// the application a ramp with status 64 "OK" (other channels "Undefined channel"),
// one frame per system cycle of the held master module (--cycle MS instead).
// With --application it starts holding that application file (as if the tool
// had sent it; the master's type is the file's).
// As a master does, it drops an incomplete frame once the line has been silent
// for 100 ms (--frame-gap MS instead; 0 keeps it until its rest arrives) and
// says so on its error output.
//
// A line "power" on standard input switches the master off and on into its
// boot mode for a system-software update (a pseudo-terminal has no RTS line):
// type it when the tool asks to turn the module off and on, then press OK.
// Its loader acknowledges every record unless --ack-end-record-only: then, of
// the three closing records (extended address, data sum, end), only the end
// record. After the download the master runs system software 3.70 and has lost
// its application.
//
//   vexa_master_emulator_pty [--unpaced] [--baud N] [--frame-gap MS] [--master TYPE] [--os-id N]
//                            [--protocol MAJOR.MINOR] [--software MAJOR.MINOR]
//                            [--display-key N | --display-error CODE | --display-silent]
//                            [--display-keys-silent]
//                            [--application FILE.idt] [--cycle MS] [--ack-end-record-only]
//                            [--modem] [--dial NUMBER=REPLY[@DELAYMS]]... [--silent-hangup]
//   vexa_master_emulator_pty --write-demo FILE.idt
//   vexa_master_emulator_pty [--master TYPE] --write-demo-update FOLDER
//
// TYPE is a module type's name (HVQ, HVB, WYK8, ...): the master reports that
// type's system-software id and expected protocol version. --write-demo writes
// a small application to try measuring with (an HVQ master with fixed
// parameters, memories and a math channel) and ends. --write-demo-update writes
// into FOLDER an update file for the type (demo.ido, system software 3.70) and
// boot code files that the emulator takes (BootstrapCode.hex, LoaderCode.hex;
// name FOLDER as "BootCodeFolder" in the section "Paths" of the tool's
// settings), and ends.
//
// --modem puts a modem in front of the master: the tool dials it with AT
// commands; --dial sets what dialling NUMBER brings (REPLY "CONNECT 9600",
// "BUSY", "NO CARRIER", "NO ANSWER", or empty for silence; default CONNECT 9600
// after 200 ms); --silent-hangup leaves "ATH" unanswered. A line "drop" on
// standard input drops the call from the remote end (and hangs up the line).

#include "MasterBootMode.h"
#include "MasterHeldMeasuring.h"
#include "MasterLogStore.h"
#include "MasterPreload.h"
#include "MasterWholeApplication.h"
#include "PtyMasterEmulator.h"
#include "UpdateFileBuilder.h"

#include "link/BootDownload.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

vexa::TVersion ParseVersion(const std::string& text)
{
    const size_t dot = text.find('.');
    const int major = std::atoi(text.substr(0, dot).c_str());
    const int minor = dot == std::string::npos ? 0 : std::atoi(text.substr(dot + 1).c_str());
    return vexa::TVersion(static_cast<uint8_t>(major), static_cast<uint8_t>(minor));
}

int ModuleTypeOfName(const std::string& name)
{
    for (size_t type = 0; type < vexa::ModuleTypeCount; ++type)
        if (name == vexa::ModuleTypeNames[type])
            return static_cast<int>(type);
    return -1;
}

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--unpaced] [--baud N] [--frame-gap MS] [--master TYPE] [--os-id N]\n"
                 "          [--protocol MAJOR.MINOR] [--software MAJOR.MINOR]\n"
                 "          [--display-key N | --display-error CODE | --display-silent]\n"
                 "          [--display-keys-silent]\n"
                 "          [--application FILE.idt] [--cycle MS] [--ack-end-record-only]\n"
                 "          [--modem] [--dial NUMBER=REPLY[@DELAYMS]]... [--silent-hangup]\n"
                 "       %s --write-demo FILE.idt\n"
                 "       %s [--master TYPE] --write-demo-update FOLDER\n",
                 program, program, program);
    return 2;
}

int WriteDemoApplication(const std::string& fileName)
{
    using namespace vexa;
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    int n = 0;
    for (uint8_t kind : {ctFP, ctMEM, ctMAC})
        for (uint8_t number = 1; number <= (kind == ctMAC ? 1 : 4); ++number) {
            auto channel = std::make_unique<TChannel>(kind);
            channel->SetId(MakeChannelId(kind, mtHVQ, 0, number));
            channel->Name1 = "Value " + std::to_string(++n);
            channel->Name2 = channel->Name1;
            appl.AddChannel(std::move(channel));
        }
    appl.Description = "Measuring demo";
    try {
        appl.SaveToFile(fileName);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", fileName.c_str(), e.what());
        return 1;
    }
    return 0;
}

// The system software a demo update brings.
constexpr uint8_t DemoUpdateMajor = 3;
constexpr uint8_t DemoUpdateMinor = 70;

bool WriteBytes(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(fileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteHex(const std::string& fileName, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text += (i % 16 == 0 && i > 0 ? "\n" : "") + std::string("5A");
    return WriteBytes(fileName, std::vector<uint8_t>(text.begin(), text.end()));
}

int WriteDemoUpdate(const std::string& folder, vexa::TModuleType type)
{
    using namespace vexa;
    updatetest::UpdateFile update;
    update.OsId = ModuleTypeOsIds[type];
    update.ProtocolMajor = ExpectedIdpVersions[type].Major();
    update.ProtocolMinor = ExpectedIdpVersions[type].Minor();
    update.Major = DemoUpdateMajor;
    update.Minor = DemoUpdateMinor;
    update.Description = "Demo system software for the master-module emulator";
    update.Image(8 * 1024);
    bool written = WriteBytes(folder + "/demo.ido", update.Bytes());
    if (NeedsBootstrap(type))
        written = written && WriteHex(folder + "/" + BootstrapCodeFileName, BootstrapCodeSize);
    if (NeedsLoader(type))
        written = written && WriteHex(folder + "/" + LoaderCodeFileName, LoaderCodeSize);
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the demo update there\n", folder.c_str());
        return 1;
    }
    return 0;
}

int ModuleTypeOfOsId(uint32_t osId)
{
    for (size_t type = 0; type < vexa::ModuleTypeCount; ++type)
        if (vexa::ModuleTypeOsIds[type] == osId)
            return static_cast<int>(type);
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bool paced = true;
    int baud = 57600;
    int64_t frameGapUs = vexa::test::TPtyMasterEmulator::DefaultFrameGapUs;
    vexa::test::TWholeMaster master;
    std::string applicationFile;
    int cycleMs = 0;
    bool endRecordAckOnly = false;
    int masterType = vexa::mtHVQ;
    bool modem = false;
    bool silentHangUp = false;
    std::vector<std::pair<std::string, vexa::test::TDialOutcome>> outcomes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--unpaced")
            paced = false;
        else if (arg == "--modem")
            modem = true;
        else if (arg == "--silent-hangup")
            silentHangUp = true;
        else if (arg == "--ack-end-record-only")
            endRecordAckOnly = true;
        else if (arg == "--display-silent")
            master.Display.Reply = vexa::test::TDisplayReply::Silence;
        else if (arg == "--display-keys-silent")
            master.Screen.AckKeys = false;
        else if (!hasValue)
            return Usage(argv[0]);
        else if (arg == "--dial") {
            const std::string dialRule = argv[++i];
            const size_t equals = dialRule.find('=');
            if (equals == std::string::npos)
                return Usage(argv[0]);
            vexa::test::TDialOutcome outcome;
            std::string reply = dialRule.substr(equals + 1);
            if (const size_t at = reply.rfind('@'); at != std::string::npos) {
                outcome.DelayUs = int64_t(std::atoi(reply.c_str() + at + 1)) * 1000;
                reply.resize(at);
            }
            outcome.Reply = reply;
            outcomes.emplace_back(dialRule.substr(0, equals), outcome);
        } else if (arg == "--baud")
            baud = std::atoi(argv[++i]);
        else if (arg == "--frame-gap")
            frameGapUs = int64_t(std::max(0, std::atoi(argv[++i]))) * 1000;
        else if (arg == "--application")
            applicationFile = argv[++i];
        else if (arg == "--write-demo")
            return WriteDemoApplication(argv[++i]);
        else if (arg == "--write-demo-update")
            return WriteDemoUpdate(argv[++i], static_cast<vexa::TModuleType>(masterType));
        else if (arg == "--cycle")
            cycleMs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--master") {
            const int type = ModuleTypeOfName(argv[++i]);
            if (type < 0)
                return Usage(argv[0]);
            masterType = type;
            const vexa::test::TMasterReport typed = vexa::test::MasterOfType(static_cast<vexa::TModuleType>(type));
            master.Report.OsId = typed.OsId;
            master.Report.Protocol = typed.Protocol;
        } else if (arg == "--os-id")
            master.Report.OsId = static_cast<uint16_t>(std::atoi(argv[++i]));
        else if (arg == "--protocol")
            master.Report.Protocol = ParseVersion(argv[++i]);
        else if (arg == "--software")
            master.Report.Software = ParseVersion(argv[++i]);
        else if (arg == "--display-key") {
            master.Display.Reply = vexa::test::TDisplayReply::Key;
            master.Display.Key = static_cast<uint16_t>(std::atoi(argv[++i]));
        } else if (arg == "--display-error") {
            master.Display.Reply = vexa::test::TDisplayReply::Error;
            master.Display.ErrorCode = static_cast<uint16_t>(std::atoi(argv[++i]));
        } else
            return Usage(argv[0]);
    }
    if (!applicationFile.empty()) {
        try {
            vexa::test::PreloadMaster(applicationFile, master);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", applicationFile.c_str(), e.what());
            return 1;
        }
    }
    vexa::test::TPtyMasterEmulator emulator(paced);
    emulator.Emulator().SetBaudRate(baud);
    emulator.Emulator().FrameGapUs = frameGapUs;
    emulator.Emulator().FrameDropped = [](size_t bytes) {
        std::fprintf(stderr, "dropped an incomplete frame of %zu bytes after a silence\n", bytes);
    };
    emulator.Emulator().Identity.OsId = master.Report.OsId;
    emulator.Emulator().Identity.ProtocolMajor = master.Report.Protocol.Major();
    emulator.Emulator().Identity.ProtocolMinor = master.Report.Protocol.Minor();
    vexa::test::TeachWholeApplication(emulator.Emulator(), master);
    vexa::test::THeldMeasuring measuring;
    measuring.FixedCycleMs = cycleMs;
    vexa::test::TeachHeldMeasuring(emulator.Emulator(), master, measuring);
    std::unique_ptr<vexa::test::TMasterBootMode> boot;
    if (const int type = ModuleTypeOfOsId(master.Report.OsId); type >= 0) {
        boot = std::make_unique<vexa::test::TMasterBootMode>(emulator, emulator.Emulator(), static_cast<uint8_t>(type));
        boot->Acks = endRecordAckOnly ? vexa::test::TLoaderAcks::EndRecordOnly : vexa::test::TLoaderAcks::EveryRecord;
        boot->NewMajor = DemoUpdateMajor;
        boot->NewMinor = DemoUpdateMinor;
        // The new system software starts without an application.
        boot->OnCompleted = [&master] {
            master.Application = {};
            master.Report.Software = vexa::TVersion(DemoUpdateMajor, DemoUpdateMinor);
        };
    }
    vexa::test::TMasterLogStore logs;
    logs.Protocol = master.Report.Protocol;
    vexa::test::TeachLogCommands(emulator.Emulator(), logs);
    if (modem || !outcomes.empty()) {
        vexa::test::TModemFront& front = emulator.UseModemFront();
        front.SilentHangUp = silentHangUp;
        for (const auto& [number, outcome] : outcomes)
            front.SetOutcome(number, outcome);
    }
    emulator.Start();
    std::printf("%s\n", emulator.SlavePath().c_str());
    std::fflush(stdout);
    std::string line;
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line == "drop")
            emulator.DropModemCall();
        else if (line == "power" && boot)
            emulator.Locked([&boot](vexa::test::TMasterEmulator&) { boot->Enter(); });
        line.clear();
    }
    emulator.Stop();
    return 0;
}
