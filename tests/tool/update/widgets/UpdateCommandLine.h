#pragma once
// What the update's end-to-end tests share: the tool's "/send FILE" command
// line run to its end, and the offer of the application an update kept.

#include "model/TempPaths.h"
#include "tool/CommandLine.h"
#include "tool/ProgramBody.h"

#include <QString>

#include <string>

namespace updatetest {

// Runs "vexadev /send file" in this process; its exit status.
inline int RunSendCommandLine(const QString& file)
{
    vexa::TStartOptions options;
    options.arguments = {QStringLiteral("/send"), file};
    vexa::TProgramBody program(options);
    program.Start();
    const int status = program.RunEventLoop();
    program.Finish();
    vexa::CommandLineSend = false;
    return status;
}

inline std::string KeptApplicationOffer()
{
    return "The application that was loaded in the master is saved in file \"" + vexa::UpdateBackupFileName()
           + "\". Do you want to open that file now?";
}

} // namespace updatetest
