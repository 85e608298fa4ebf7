#pragma once
// A name that is no regular file, as a user may hand one to a program: a named
// pipe, a device (a symbolic link to /dev/zero, so it keeps the extension the
// program asks for), a socket or a folder. While a named pipe lives, a watch opens its
// writing end whenever a reader waits in open() and closes it at once: the
// reader comes back (reading an empty file) instead of hanging the test, and
// ReaderWaited() tells that a program opened the pipe.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace vexa::test {

enum class TSpecialFileKind { NamedPipe, Device, Socket, Folder };

inline const char* SpecialFileKindName(TSpecialFileKind kind)
{
    switch (kind) {
    case TSpecialFileKind::NamedPipe:
        return "named pipe";
    case TSpecialFileKind::Device:
        return "device";
    case TSpecialFileKind::Socket:
        return "socket";
    case TSpecialFileKind::Folder:
        return "folder";
    }
    return "";
}

// The programs' refusal of such a name: "\"<path>\" is a named pipe, not a
// regular file, and cannot be opened."
inline std::string NotRegularFileRefusal(const std::string& path, TSpecialFileKind kind)
{
    return "\"" + path + "\" is a " + SpecialFileKindName(kind) + ", not a regular file, and cannot be opened.";
}

class TSpecialFile {
public:
    TSpecialFile(TSpecialFileKind kind, std::string path)
        : kind_(kind), path_(std::move(path))
    {
        ::unlink(path_.c_str());
        switch (kind_) {
        case TSpecialFileKind::NamedPipe:
            made_ = ::mkfifo(path_.c_str(), 0600) == 0;
            if (made_)
                watch_ = std::thread([this] { Watch(); });
            break;
        case TSpecialFileKind::Device:
            made_ = ::symlink("/dev/zero", path_.c_str()) == 0;
            break;
        case TSpecialFileKind::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path_.size() >= sizeof address.sun_path)
                break;
            std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
            socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            made_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                    && ::listen(socket_, 1) == 0;
            break;
        }
        case TSpecialFileKind::Folder:
            made_ = ::mkdir(path_.c_str(), 0700) == 0;
            break;
        }
    }
    ~TSpecialFile()
    {
        stop_ = true;
        if (watch_.joinable())
            watch_.join();
        if (socket_ >= 0)
            ::close(socket_);
        if (kind_ == TSpecialFileKind::Folder)
            ::rmdir(path_.c_str());
        else
            ::unlink(path_.c_str());
    }
    TSpecialFile(const TSpecialFile&) = delete;
    TSpecialFile& operator=(const TSpecialFile&) = delete;

    bool Made() const { return made_; }
    const std::string& Path() const { return path_; }
    TSpecialFileKind Kind() const { return kind_; }
    // The programs' refusal of it.
    std::string Refusal() const { return NotRegularFileRefusal(path_, kind_); }
    // A reader opened the named pipe (it would have waited there for ever).
    bool ReaderWaited() const { return readerWaited_; }

private:
    void Watch()
    {
        while (!stop_) {
            // The writing end opens without waiting only while a reader has the pipe open.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                readerWaited_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    TSpecialFileKind kind_;
    std::string path_;
    bool made_ = false;
    int socket_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> readerWaited_{false};
    std::thread watch_;
};

// What a user may hand a program where it asks for a file.
inline constexpr TSpecialFileKind HandedSpecialFileKinds[] = {TSpecialFileKind::NamedPipe, TSpecialFileKind::Device,
                                                               TSpecialFileKind::Socket};
inline constexpr TSpecialFileKind AllSpecialFileKinds[] = {TSpecialFileKind::NamedPipe, TSpecialFileKind::Device,
                                                            TSpecialFileKind::Socket, TSpecialFileKind::Folder};

} // namespace vexa::test
