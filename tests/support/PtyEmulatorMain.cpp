// The master-module emulator as a program: opens a pseudo-terminal, prints the
// path of its slave end on the first line of its output, and answers on it until
// its standard input closes.
//
//   vexa_master_emulator_pty [--unpaced] [--baud N] [--os-id N] [--protocol MAJOR.MINOR]

#include "PtyMasterEmulator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    bool paced = true;
    int baud = 57600;
    vexa::test::TMasterIdentity identity;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--unpaced")
            paced = false;
        else if (arg == "--baud" && hasValue)
            baud = std::atoi(argv[++i]);
        else if (arg == "--os-id" && hasValue)
            identity.OsId = static_cast<uint16_t>(std::atoi(argv[++i]));
        else if (arg == "--protocol" && hasValue) {
            std::string version = argv[++i];
            size_t dot = version.find('.');
            identity.ProtocolMajor = static_cast<uint8_t>(std::atoi(version.substr(0, dot).c_str()));
            if (dot != std::string::npos)
                identity.ProtocolMinor = static_cast<uint8_t>(std::atoi(version.substr(dot + 1).c_str()));
        } else {
            std::fprintf(stderr, "usage: %s [--unpaced] [--baud N] [--os-id N] [--protocol MAJOR.MINOR]\n", argv[0]);
            return 2;
        }
    }
    vexa::test::TPtyMasterEmulator emulator(paced);
    emulator.Emulator().SetBaudRate(baud);
    emulator.Emulator().Identity = identity;
    emulator.Start();
    std::printf("%s\n", emulator.SlavePath().c_str());
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    emulator.Stop();
    return 0;
}
