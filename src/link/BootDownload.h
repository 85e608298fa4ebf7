#pragma once
// The boot-mode download of a module's system software: the module is restarted
// by the user into its boot mode, identifies itself with one byte, takes the
// boot code for its type and then the update file's records one at a time, each
// acknowledged. The link's frame assembler stands aside meanwhile; its baud rate
// and the RTS line are restored on every way out.

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "model/SeqReader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexa {

// The boot code of the module family, supplied by the module's maker as files of
// hexadecimal text in the boot-code folder.
struct TBootCode {
    std::vector<uint8_t> Bootstrap;
    std::vector<uint8_t> Loader;
};

inline constexpr size_t BootstrapCodeSize = 32;
inline constexpr size_t LoaderCodeSize = 402;
inline constexpr const char* BootstrapCodeFileName = "BootstrapCode.hex";
inline constexpr const char* LoaderCodeFileName = "LoaderCode.hex";

bool NeedsBootstrap(uint8_t moduleType);
bool NeedsLoader(uint8_t moduleType);
// Raises Exception unless the type has an identification byte and baud rates.
void CheckBootModeKnown(uint8_t moduleType);
// Reads the boot code the type needs from folder; a missing or malformed file
// raises EFileError naming it.
TBootCode LoadBootCode(const std::string& folder, uint8_t moduleType);

// The power-cycle request shown for the type.
std::string RestartPromptText(uint8_t moduleType);

// Runs the download: power-cycle prompt, identification byte, boot code, the
// ready byte at the download rate, then every record of the file (the reader
// positioned at the record count) with the two added records before the end
// record. Progress runs to 104. Raises EOperationCancelled when the user cancels
// or aborts, Exception with the download's texts on a failure. restarted is
// called once the user has restarted the module into its boot mode: from then
// on the master holds no application.
void DownloadSystemSoftware(TComInterface& link, TCommProgress& progress, uint8_t moduleType, TSeqReader& records,
                            uint16_t dataSum, const TBootCode& code, const std::function<void()>& restarted = {});

} // namespace vexa
