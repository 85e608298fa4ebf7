#pragma once
// TomKT: a system-software update file (.ido) of a module: the header read and
// checked, and the boot-mode tables of the module types.

#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "model/Version.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vexa {

// Per module type: the byte a module sends in boot mode, the baud rate of boot
// mode and the baud rate of the download; 0 where the type has none.
extern const std::array<uint32_t, ModuleTypeCount> BootIdentBytes;
extern const std::array<uint32_t, ModuleTypeCount> BootBaudRates;
extern const std::array<uint32_t, ModuleTypeCount> DownloadBaudRates;

class TomKT {
public:
    TomKT() { Clear(); }

    TVersion SystemVersion;
    uint32_t OsId = 0;
    std::string Description;
    TVersion ProtocolVersion;
    bool Loaded = false;
    uint8_t ModuleType = mtNone;
    std::string FileName;
    // The application received before the update was written to the backup file.
    bool ApplicationSaved = false;
    // The module was restarted into its boot mode: from then on the master
    // holds no application until the update sends the kept one back.
    bool ModuleRestarted = false;

    void Clear();
    // Reads and checks the header of FileName. With keepOpen the open file is
    // returned, positioned after the header; otherwise it is closed (nullptr).
    // Raises EFileError when the file cannot be opened and EReadError for a
    // short read or a header the tool cannot use. On success Loaded is true.
    std::unique_ptr<TSeqReader> CheckUpdateFile(bool keepOpen);

    // "Unknown", or "VEXA-" and the type's name.
    std::string GetTypeText() const;
    std::string GetVersionText() const { return SystemVersion.GetText(); }
    const std::string& GetDescription() const { return Description; }
};

} // namespace vexa
