// vexasync: synchronises a handheld folder with the desktop through the
// handheld sync plug-in, as the sync manager does; with --configure it shows
// the plug-in's configuration window.

#include "platform/handheld/host/ConfigureHost.h"
#include "platform/handheld/host/SyncHost.h"
#include "platform/handheld/host/SyncHostOptions.h"

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv)
{
    vexa::TSyncHostOptions options;
    try {
        options = vexa::ParseSyncHostOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "vexasync: " << e.what() << "\n" << vexa::SyncHostUsage << std::endl;
        return 2;
    }
    if (options.Help) {
        std::cout << vexa::SyncHostUsage << std::endl;
        return 0;
    }
    if (options.Configure)
        return vexa::RunConfigureHost(options, std::cout, std::cerr);
    return vexa::RunSyncHost(options, std::cout, std::cerr);
}
