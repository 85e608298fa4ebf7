// The master-module emulator as a program: opens a pseudo-terminal, prints the
// path of its slave end on the first line of its output, and answers on it until
// its standard input closes. With --application it holds that application file
// (as if the tool had sent it) and measures: module statuses "OK", and every
// channel's value a ramp over its cycles (--cycle ms each, 20 unless given).
//
//   vexa_master_emulator_pty [--unpaced] [--baud N] [--os-id N] [--protocol MAJOR.MINOR]
//                            [--application FILE.idt] [--cycle MS]
//   vexa_master_emulator_pty --write-demo FILE.idt
//
// --write-demo writes a small application to try measuring with (an HVQ master
// with fixed parameters, memories and a math channel) and ends.

#include "MasterMeasuring.h"
#include "MasterPreload.h"
#include "PtyMasterEmulator.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <QCoreApplication>

#include <exception>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bool paced = true;
    int baud = 57600;
    std::string applicationFile;
    int cycleMs = 20;
    vexa::test::TMasterIdentity identity;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--unpaced")
            paced = false;
        else if (arg == "--baud" && hasValue)
            baud = std::atoi(argv[++i]);
        else if (arg == "--application" && hasValue)
            applicationFile = argv[++i];
        else if (arg == "--write-demo" && hasValue)
            return WriteDemoApplication(argv[++i]);
        else if (arg == "--cycle" && hasValue)
            cycleMs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--os-id" && hasValue)
            identity.OsId = static_cast<uint16_t>(std::atoi(argv[++i]));
        else if (arg == "--protocol" && hasValue) {
            std::string version = argv[++i];
            size_t dot = version.find('.');
            identity.ProtocolMajor = static_cast<uint8_t>(std::atoi(version.substr(0, dot).c_str()));
            if (dot != std::string::npos)
                identity.ProtocolMinor = static_cast<uint8_t>(std::atoi(version.substr(dot + 1).c_str()));
        } else {
            std::fprintf(stderr,
                         "usage: %s [--unpaced] [--baud N] [--os-id N] [--protocol MAJOR.MINOR] "
                         "[--application FILE.idt] [--cycle MS]\n",
                         argv[0]);
            return 2;
        }
    }
    vexa::test::TPtyMasterEmulator emulator(paced);
    emulator.Emulator().SetBaudRate(baud);
    emulator.Emulator().Identity = identity;
    vexa::test::TMasterPreload preload;
    vexa::test::TMasterMeasuring measuring;
    if (!applicationFile.empty()) {
        try {
            vexa::test::PreloadMaster(applicationFile, preload);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", applicationFile.c_str(), e.what());
            return 1;
        }
        vexa::test::TeachPreloadedMaster(emulator.Emulator(), preload);
        measuring.Protocol = vexa::TVersion(preload.Identity.ProtocolMajor, preload.Identity.ProtocolMinor);
        measuring.DefaultSource = {vexa::test::TValueShape::Ramp, 0, 100 * 256, 64, 10, 64};
        vexa::test::TeachMeasuring(emulator.Emulator(), measuring);
        emulator.Emulator().StreamPeriodUs = int64_t(cycleMs) * 1000;
    }
    emulator.Start();
    std::printf("%s\n", emulator.SlavePath().c_str());
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    emulator.Stop();
    return 0;
}
