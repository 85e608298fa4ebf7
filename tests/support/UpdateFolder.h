#pragma once
// A folder to update from in the tests: boot code files of the right sizes and
// an update file, as a user keeps them beside each other.

#include "UpdateFileBuilder.h"

#include "link/BootDownload.h"

#include <fstream>
#include <string>
#include <vector>

namespace updatetest {

// Writes the boot code files and update into folder as "hvq.ido"; returns the
// update file's path.
inline std::string WriteUpdateFolder(const std::string& folder, const UpdateFile& update)
{
    std::ofstream(folder + "/" + vexa::BootstrapCodeFileName) << std::string(vexa::BootstrapCodeSize * 2, '5');
    std::ofstream(folder + "/" + vexa::LoaderCodeFileName) << std::string(vexa::LoaderCodeSize * 2, '6');
    const std::string file = folder + "/hvq.ido";
    const std::vector<uint8_t> bytes = update.Bytes();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

} // namespace updatetest
