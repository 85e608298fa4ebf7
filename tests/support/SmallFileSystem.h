#pragma once
// A small file system of a test's own (tmpfs), full after the given size, for
// saving and printing on a full disk; not every machine lets a test mount one
// (Mounted() says). Unmounted at the end.

#include <filesystem>
#include <string>
#include <sys/mount.h>

class SmallFileSystem {
public:
    explicit SmallFileSystem(std::string path, const std::string& size = "64k")
        : path_(std::move(path))
    {
        std::filesystem::create_directory(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool mounted_ = false;
};
