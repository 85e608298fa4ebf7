#pragma once
// A file that this process cannot read, also when it runs as root (as in a
// fresh root or a container): the file gets mode 000, and while a
// TWithoutReadOverride lives the calling thread has no capability to read a
// file whatever its mode (root's other capabilities stay). A user who has
// none is refused such a file anyway.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

namespace vexa::test {

class TWithoutReadOverride {
public:
    TWithoutReadOverride()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~TWithoutReadOverride()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    TWithoutReadOverride(const TWithoutReadOverride&) = delete;
    TWithoutReadOverride& operator=(const TWithoutReadOverride&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// Takes every permission from the file; true when this thread, without its
// read override, can then no longer open it.
inline bool MakeUnreadable(const std::string& path)
{
    if (::chmod(path.c_str(), 0) != 0)
        return false;
    const TWithoutReadOverride without;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

} // namespace vexa::test
