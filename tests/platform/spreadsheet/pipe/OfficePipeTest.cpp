// The checks of the office pipe's socket: what is at its name, and who serves
// a connection made to it.
#include "platform/spreadsheet/OfficePipe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vexa::spreadsheet;

namespace {

// The process id in the name keeps overlapping runs of these tests apart, since each run then
// works on its own socket file under /tmp.
std::string PipeName(const std::string& what) { return "vexa-test-" + what + "-" + std::to_string(::getpid()); }

// The path is built through PipeSocketPath itself, so it matches the path that CheckPipeSocket and
// ForeignPipePeer put into their messages.
std::string SocketPath(const std::string& pipe) { return PipeSocketPath("/tmp", pipe); }

sockaddr_un AddressOf(const std::string& path)
{
    // The zeroed address keeps the byte after the copied path zero. strncpy copies at most sizeof
    // sun_path - 1 bytes, so a longer path is cut short but stays terminated.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// Returns -1 if creating, binding or listening fails. Binding fails when any file already exists
// at the path, which is why each test unlinks the path first.
int Listen(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
        return -1;
    return fd;
}

int ConnectTo(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return fd;
}

// Tries handing a throwaway file to user id 65534 to learn whether this process may give files
// away. Running as 65534 itself counts as no, since a chown to one's own id gives nothing to
// another user.
bool MayGiveFilesAway()
{
    const std::string probe = "/tmp/vexa-test-owner-probe-" + std::to_string(::getpid());
    std::ofstream(probe).put('x');
    const bool may = ::chown(probe.c_str(), 65534, 65534) == 0;
    ::unlink(probe.c_str());
    return may && ::getuid() != 65534;
}

} // namespace

// Walks one name through four states: nothing there, a listening socket of this process, a plain
// file, and a symbolic link to a listening socket.
TEST(OfficePipeTest, WhatIsAtThePipesNameDecidesWhetherItIsConnectedTo)
{
    const std::string pipe = PipeName("state");
    const std::string path = SocketPath(pipe);
    ::unlink(path.c_str());
    EXPECT_EQ(CheckPipeSocket(pipe).State, TPipeSocketState::Absent);

    const int own = Listen(path);
    ASSERT_GE(own, 0);
    EXPECT_EQ(CheckPipeSocket(pipe).State, TPipeSocketState::Ours);
    ::close(own);
    ::unlink(path.c_str());

    // A regular file at the name must be refused, with a reason that names both the pipe and its
    // path.
    std::ofstream(path) << "not a socket";
    const TPipeSocketCheck file = CheckPipeSocket(pipe);
    EXPECT_EQ(file.State, TPipeSocketState::Foreign);
    EXPECT_EQ(file.Reason, "The pipe " + pipe + " (" + path + ") is no socket; it is not used.");
    ::unlink(path.c_str());

    // A symbolic link to a socket of ours is not followed.
    const std::string target = "/tmp/vexa-test-target-" + std::to_string(::getpid());
    const int behind = Listen(target);
    ASSERT_GE(behind, 0);
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    EXPECT_EQ(CheckPipeSocket(pipe).State, TPipeSocketState::Foreign);
    ::unlink(path.c_str());
    ::close(behind);
    ::unlink(target.c_str());
}

TEST(OfficePipeTest, ASocketOfAnotherUserIsForeign)
{
    if (!MayGiveFilesAway())
        GTEST_SKIP() << "only root can give the socket to another user";
    const std::string pipe = PipeName("owner");
    const std::string path = SocketPath(pipe);
    ::unlink(path.c_str());
    const int planted = Listen(path);
    ASSERT_GE(planted, 0);
    // The socket is bound by this process, and only its file's owner changes. So the only
    // difference from the Ours case above is who owns the file.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    const TPipeSocketCheck check = CheckPipeSocket(pipe);
    EXPECT_EQ(check.State, TPipeSocketState::Foreign);
    EXPECT_EQ(check.Reason, "The pipe " + pipe + " (" + path + ") belongs to another user (user id 65534); it is not used.");
    ::close(planted);
    ::unlink(path.c_str());
}

// Checks the other end of a connection rather than the file: first a listener of this process,
// then one in a child that runs as user id 65534.
TEST(OfficePipeTest, AConnectionServedByAnotherUsersProgramIsNamed)
{
    if (!MayGiveFilesAway())
        GTEST_SKIP() << "only root can run a listener as another user";
    const std::string pipe = PipeName("peer");
    const std::string path = SocketPath(pipe);
    ::unlink(path.c_str());

    // Our own listener: nothing to say.
    const int own = Listen(path);
    ASSERT_GE(own, 0);
    const int toOwn = ConnectTo(path);
    ASSERT_GE(toOwn, 0);
    EXPECT_EQ(ForeignPipePeer(pipe), "");
    ::close(toOwn);
    ::close(own);
    ::unlink(path.c_str());

    // A listener that runs as another user (its socket file then is that
    // user's too, so the program never gets this far through the pipe; the
    // peer's credentials are the check behind that one).
    int ready[2];
    // The child writes one byte on this pipe once it listens (1) or has failed (0), so the parent
    // connects only after the socket exists.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        char ok = 0;
        // The group is dropped before the user, because after setuid a process without privileges
        // can no longer change its group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            const int listener = Listen(path);
            ok = listener >= 0 ? 1 : 0;
            (void)!::write(ready[1], &ok, 1);
            if (listener >= 0) {
                const int accepted = ::accept(listener, nullptr, nullptr);
                char byte;
                // Reading until end of file keeps the connection open until the parent closes its
                // end. This way ForeignPipePeer runs while the peer is still there.
                while (accepted >= 0 && ::read(accepted, &byte, 1) > 0) {
                }
            }
        } else {
            (void)!::write(ready[1], &ok, 1);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char ok = 0;
    // Blocks until the child reports. A failed setgid, setuid or Listen in the child shows here as
    // ok == 0.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, 1);
    const int toForeign = ConnectTo(path);
    ASSERT_GE(toForeign, 0);
    EXPECT_EQ(ForeignPipePeer(pipe),
              "The pipe " + pipe + " (" + path + ") is served by a program of another user (user id 65534); it is "
              "not used.");
    ::close(toForeign);
    // Once toForeign is closed, the child's read loop ends and the child exits. waitpid reaps it
    // before the socket file is removed.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::unlink(path.c_str());
    // With no file left at the name there is no peer to name, and the result is empty again.
    EXPECT_EQ(ForeignPipePeer(pipe), "");
}
