/*
 * Checks an office pipe's socket file and this process's open connections to it, so that only a
 * socket owned by the current user, with a peer running as that user, is used. CheckPipeSocket
 * inspects, without following links, the file that PipeSocketPath names in each shared folder.
 * ForeignPipePeer walks this process's descriptors, compares each Unix peer's address with the
 * same paths and reads that peer's credentials. Both report a refusal through the sentence NotUsed
 * builds.
 */
#include "platform/spreadsheet/OfficePipe.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vexa::spreadsheet {

namespace {

constexpr const char* SharedFolders[] = {"/tmp", "/var/tmp"};

std::string NotUsed(const std::string& pipe, const std::string& path, const std::string& why)
{
    return "The pipe " + pipe + " (" + path + ") " + why + "; it is not used.";
}

} // namespace

std::string PipeSocketPath(const std::string& folder, const std::string& pipe)
{
    // For folder "/tmp", user id 1000 and pipe "calc" this gives "/tmp/OSL_PIPE_1000_calc"; both
    // checks below build their paths here.
    return folder + "/OSL_PIPE_" + std::to_string(::getuid()) + "_" + pipe;
}

TPipeSocketCheck CheckPipeSocket(const std::string& pipe)
{
    const uid_t user = ::getuid();
    TPipeSocketCheck check;
    for (const char* folder : SharedFolders) {
        const std::string path = PipeSocketPath(folder, pipe);
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link is judged as a link, is no socket
        // and makes the pipe foreign; a missing file only leaves this folder out.
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        if (info.st_uid != user)
            return {TPipeSocketState::Foreign,
                    NotUsed(pipe, path, "belongs to another user (user id " + std::to_string(info.st_uid) + ")")};
        if (!S_ISSOCK(info.st_mode))
            return {TPipeSocketState::Foreign, NotUsed(pipe, path, "is no socket")};
        // The loop goes on after a socket of ours, so a foreign file in a later folder still makes
        // the whole pipe foreign.
        check.State = TPipeSocketState::Ours;
    }
    return check;
}

std::string ForeignPipePeer(const std::string& pipe)
{
    DIR* folder = ::opendir("/proc/self/fd");
    // Without /proc no peer can be seen, and the empty text reports none as foreign.
    if (!folder)
        return {};
    const uid_t user = ::getuid();
    std::string reason;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Only all-digit names are descriptors; "." and ".." are skipped here.
        if (end == entry->d_name || *end != '\0')
            continue;
        sockaddr_un peer {};
        socklen_t size = sizeof peer;
        // Skips descriptors that are not connected Unix sockets, unnamed peers, and abstract
        // addresses, which start with a zero byte.
        if (::getpeername(int(fd), reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sun_family != AF_UNIX
            || size <= offsetof(sockaddr_un, sun_path) || peer.sun_path[0] == '\0')
            continue;
        // The length is bounded by the size getpeername returned, because sun_path need not end in
        // a zero byte.
        const std::string peerPath(peer.sun_path, strnlen(peer.sun_path, size - offsetof(sockaddr_un, sun_path)));
        for (const char* shared : SharedFolders) {
            if (peerPath != PipeSocketPath(shared, pipe))
                continue;
            ucred credentials {};
            socklen_t length = sizeof credentials;
            // A peer whose credentials cannot be read is not reported; the first foreign one found
            // ends the walk.
            if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
                && credentials.uid != user)
                reason = NotUsed(pipe, peerPath,
                                 "is served by a program of another user (user id "
                                     + std::to_string(credentials.uid) + ")");
        }
        if (!reason.empty())
            break;
    }
    ::closedir(folder);
    return reason;
}

} // namespace vexa::spreadsheet
