/*
 * Loads the sync plug-in with dlopen, looks up its entry points with dlsym, and reports each
 * failure on the error stream it was given, naming the file.
 */
#include "platform/handheld/host/ConduitLibrary.h"

#include <dlfcn.h>
#include <filesystem>

namespace vexa {

namespace {

constexpr const char* ConduitFileName = "VEXAconduit.so";

} // namespace

std::string DefaultConduitFile()
{
    std::error_code ec;
    // The program's own path; without it the bare file name is returned, which dlopen then looks
    // for in the library search path.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ConduitFileName;
    const std::filesystem::path beside = self.parent_path() / ConduitFileName;
    if (std::filesystem::exists(beside, ec))
        return beside.string();
    const std::filesystem::path buildTree = self.parent_path().parent_path() / "VEXAconduit" / ConduitFileName;
    if (std::filesystem::exists(buildTree, ec))
        return buildTree.string();
    // When neither candidate exists, the path beside the program is returned, so the load error
    // names it.
    return beside.string();
}

TConduitLibrary::TConduitLibrary(const std::string& file, std::ostream& err)
    : file_(file.empty() ? DefaultConduitFile() : file), err_(err)
{
    // RTLD_NOW resolves every symbol at load, so unresolved ones fail here. RTLD_NODELETE keeps
    // the library mapped after the dlclose in the destructor.
    handle_ = ::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* reason = ::dlerror();
        err_ << "vexasync: cannot load the plug-in " << file_ << ": " << (reason ? reason : "unknown reason")
             << std::endl;
    }
}

TConduitLibrary::~TConduitLibrary()
{
    if (handle_)
        ::dlclose(handle_);
}

void* TConduitLibrary::EntryPoint(const char* name) const
{
    void* address = handle_ ? ::dlsym(handle_, name) : nullptr;
    if (!address)
        err_ << "vexasync: the plug-in " << file_ << " has no entry point " << name << std::endl;
    return address;
}

int32_t TConduitLibrary::DefaultAction(TGetConduitInfo getInfo) const
{
    int32_t action = eDoNothing;
    uint32_t size = sizeof action;
    // Information type 2, with no request and size passed in and out as sizeof(int32_t); a missing
    // function or a nonzero result gives eDoNothing.
    if (!getInfo || getInfo(2, nullptr, &action, &size) != 0)
        return eDoNothing;
    return action;
}

} // namespace vexa
