// Saving that never costs the previous copy: whatever fails, the file and its
// ".id%" stay as they were and no temporary is left in the folder.

#include "model/Exceptions.h"
#include "model/SafeSave.h"
#include "SmallFileSystem.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vexa;

namespace {

using Bytes = std::vector<uint8_t>;

// Returns no bytes when the file cannot be opened, since the stream then yields an empty range.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes are moved into the closure, so the writer owns them after Writing returns.
std::function<void(TFileWriter&)> Writing(Bytes bytes)
{
    return [bytes = std::move(bytes)](TFileWriter& w) { w.Write(bytes.data(), bytes.size()); };
}

// Sorted so that comparisons do not depend on the order in which the folder lists its entries.
std::vector<std::string> SortedEntries(const TempDir& dir)
{
    std::vector<std::string> names = dir.Entries();
    std::sort(names.begin(), names.end());
    return names;
}

// Sets or clears the immutable attribute: such a file cannot be linked to,
// replaced or removed, while it can still be read.
bool SetImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first so that setting or clearing the immutable bit leaves the
    // others as they were.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    // False when the file cannot be opened or either ioctl is refused, for example without the
    // privilege or on a file system lacking the attribute.
    return done;
}

// The child exits at once and is reaped, so the returned id belongs to a process that has ended.
pid_t FinishedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST(SafeSaveTest, KeepsPreviousVersionAndReplacesOlderBackup)
{
    TempDir dir;
    const std::string path = dir.File("app.idt");
    // A first save makes only the file. The third save moves the second content (2 2) into
    // app.id%, replacing the copy of the first.
    SaveFileSafely(path, Writing({1, 1}), ".id%");
    EXPECT_EQ(ReadAll(path), (Bytes{1, 1}));
    EXPECT_EQ(SortedEntries(dir), (std::vector<std::string>{"app.idt"})) << "a first save has no previous copy";

    SaveFileSafely(path, Writing({2, 2}), ".id%");
    SaveFileSafely(path, Writing({3, 3}), ".id%");
    EXPECT_EQ(ReadAll(path), (Bytes{3, 3}));
    EXPECT_EQ(ReadAll(dir.File("app.id%")), (Bytes{2, 2}));
    EXPECT_EQ(SortedEntries(dir), (std::vector<std::string>{"app.id%", "app.idt"}));
}

// Each case starts from a saved app.idt (3 3) with its app.id% (2 2), makes the
// next save fail in its own way, and expects both files as they were, no
// temporary left, and a message naming the file and the system's reason.
TEST(SafeSaveTest, FailedSaveKeepsFileAndPreviousCopy)
{
    struct Case {
        const char* name;
        const char* reason;
        // Prepares the failure in folder; returns false when this machine cannot.
        std::function<bool(const std::string& folder)> prepare;
        Bytes content;
    };
    // 200 KiB of content: the disk-full case expects it not to fit on the small file system.
    const Bytes large(200 * 1024, 0x5A);
    const std::vector<Case> cases = {
        {"target replaced by a folder", "Is a directory",
         [](const std::string& folder) {
             std::filesystem::remove(folder + "/app.idt");
             std::filesystem::create_directories(folder + "/app.idt/inner");
             return true;
         },
         {4, 4}},
        {"disk full while writing", "No space left on device", [](const std::string&) { return true; }, large},
        {"previous copy's name taken by a folder", "Is a directory",
         [](const std::string& folder) {
             std::filesystem::remove(folder + "/app.id%");
             std::filesystem::create_directory(folder + "/app.id%");
             return true;
         },
         {4, 4}},
        {"target cannot be replaced after the copy was made", "Operation not permitted",
         [](const std::string& folder) { return SetImmutable(folder + "/app.idt", true); }, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The file system is mounted at the folder "disk". When it cannot be mounted, GTEST_SKIP
        // leaves the whole test, so no later case runs either.
        SmallFileSystem small(dir.File("disk"));
        if (!small.Mounted())
            GTEST_SKIP() << "this machine does not let a test mount a small file system";
        const std::string folder = dir.File("disk");
        const std::string path = folder + "/app.idt";
        // Two saves give app.idt holding (3 3) and app.id% holding (2 2).
        SaveFileSafely(path, Writing({2, 2}), ".id%");
        SaveFileSafely(path, Writing({3, 3}), ".id%");
        // These two cases turn one of the files into a folder, so its content is not checked.
        const bool folderAsTarget = std::string(c.name) == "target replaced by a folder";
        const bool folderAsCopy = std::string(c.name) == "previous copy's name taken by a folder";
        // Only SetImmutable can fail here. That case is reported and skipped, and the others still
        // run.
        if (!c.prepare(folder)) {
            std::cout << "[ skipped  ] " << c.name << ": this file system cannot prepare it\n";
            continue;
        }
        try {
            SaveFileSafely(path, Writing(c.content), ".id%");
            ADD_FAILURE() << "the save did not fail";
        } catch (const EVEXAExcept& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find(folder), std::string::npos) << "names the file: " << message;
        }
        // Cleared before the checks so the folder can be removed afterwards. In cases that never
        // set the flag, this only rewrites the same flags, or fails and is ignored.
        SetImmutable(path, false);
        if (!folderAsTarget) {
            EXPECT_EQ(ReadAll(path), (Bytes{3, 3}));
        }
        if (!folderAsCopy) {
            EXPECT_EQ(ReadAll(folder + "/app.id%"), (Bytes{2, 2}));
        }
        std::vector<std::string> entries;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            entries.push_back(e.path().filename().string());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"app.id%", "app.idt"})) << "no temporary is left";
    }
}

TEST(SafeSaveTest, WriterFailureKeepsFileAndPreviousCopy)
{
    TempDir dir;
    const std::string path = dir.File("app.idt");
    SaveFileSafely(path, Writing({2, 2}), ".id%");
    SaveFileSafely(path, Writing({3, 3}), ".id%");
    // The drive vanishing in the middle of the write.
    EXPECT_THROW(SaveFileSafely(path,
                                [](TFileWriter& w) {
                                    w.Write("zz", 2);
                                    // The writer throws after writing part of the content. The
                                    // same EWriteError must reach the caller.
                                    throw EWriteError(WriteFailureText(w.FileName(), EIO));
                                },
                                ".id%"),
                 EWriteError);
    EXPECT_EQ(ReadAll(path), (Bytes{3, 3}));
    EXPECT_EQ(ReadAll(dir.File("app.id%")), (Bytes{2, 2}));
    EXPECT_EQ(SortedEntries(dir), (std::vector<std::string>{"app.id%", "app.idt"}));
}

TEST(SafeSaveTest, NameOfTheLongestLengthSavesUnderItsOwnName)
{
    TempDir dir;
    // With the four-character extension, the names are 249 and 255 characters long. 255 is the
    // usual limit on Linux file systems, and the copy's name has the same length.
    for (size_t length : {249u, 255u}) {
        SCOPED_TRACE(length);
        const std::string stem(length - 4, 'n');
        const std::string path = dir.File(stem + ".idt");
        SaveFileSafely(path, Writing({1}), ".id%");
        SaveFileSafely(path, Writing({2}), ".id%");
        EXPECT_EQ(ReadAll(path), (Bytes{2}));
        EXPECT_EQ(ReadAll(dir.File(stem + ".id%")), (Bytes{1}));
    }
    // Two names, each with its copy, make 4 entries.
    EXPECT_EQ(dir.Entries().size(), 4u) << "no temporary is left";
}

TEST(SafeSaveTest, NextSaveRemovesTemporariesOfAKilledSave)
{
    TempDir dir;
    // The temporary name carries the id of a process that has ended, so the next save removes it.
    const std::string killed = ".vexa-save-" + std::to_string(FinishedProcessId()) + "-Ab3dEf9h";
    const std::string running = ".vexa-save-1-Zz9yXw8v"; // process 1 always runs
    // Only the temporary of the ended process may be removed. The one naming process 1, the name
    // with no process id, and the unrelated file must stay.
    for (const std::string& name : {killed, running, std::string(".vexa-save-notes"), std::string("other.idt")})
        WriteAll(dir.File(name), {7});
    SaveFileSafely(dir.File("app.idt"), Writing({1}), ".id%");
    EXPECT_EQ(SortedEntries(dir),
              (std::vector<std::string>{".vexa-save-1-Zz9yXw8v", ".vexa-save-notes", "app.idt", "other.idt"}));
}

TEST(SafeSaveTest, NewFileGetsUsualModeAndSavedFileKeepsItsMode)
{
    TempDir dir;
    // With mask 027 a new file gets 0666 & ~027 = 0640.
    const mode_t oldMask = ::umask(027);
    const std::string path = dir.File("new.idt");
    SaveFileSafely(path, Writing({1}), ".id%");
    ::umask(oldMask);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    ::chmod(path.c_str(), 0604);
    SaveFileSafely(path, Writing({2}), ".id%");
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);

    // An empty extension and an explicit mode 0600 give the file exactly that mode.
    SaveFileSafely(dir.File("private.ini"), Writing({3}), "", 0600);
    ASSERT_EQ(::stat(dir.File("private.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

namespace {

// What a link names, as readlink gives it back.
std::string LinkText(const std::string& link)
{
    std::error_code ec;
    // The error_code overload returns an empty path instead of throwing when the link cannot be
    // read.
    return std::filesystem::read_symlink(link, ec).string();
}

bool IsLink(const std::string& path)
{
    struct stat info {};
    // lstat looks at the link itself, not at what it leads to.
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::vector<std::string> SortedEntriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A save through a symbolic link saves the file the link leads to: the link
// stays the same link, the file behind it holds the new content and its
// previous version lies beside it; nothing else appears beside the link.
TEST(SafeSaveTest, SaveThroughLinkSavesTheFileTheLinkLeadsTo)
{
    struct Case {
        const char* name;
        // Makes the link "docs/app.idt" in the folder; the file it leads to.
        std::function<std::string(const std::string& folder)> makeLink;
    };
    const std::vector<Case> cases = {
        {"absolute link to another folder",
         [](const std::string& folder) {
             std::filesystem::create_symlink(folder + "/store/real.idt", folder + "/docs/app.idt");
             return folder + "/store/real.idt";
         }},
        {"relative link to another folder",
         [](const std::string& folder) {
             std::filesystem::create_symlink("../store/real.idt", folder + "/docs/app.idt");
             return folder + "/store/real.idt";
         }},
        {"link to a link",
         [](const std::string& folder) {
             std::filesystem::create_symlink("real.idt", folder + "/store/middle.idt");
             std::filesystem::create_symlink("../store/middle.idt", folder + "/docs/app.idt");
             return folder + "/store/real.idt";
         }},
        {"link in the same folder",
         [](const std::string& folder) {
             std::filesystem::create_symlink("other.idt", folder + "/docs/app.idt");
             return folder + "/docs/other.idt";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directory(dir.File("docs"));
        std::filesystem::create_directory(dir.File("store"));
        const std::string link = dir.File("docs/app.idt");
        // Each case makes its links under the test's folder and returns the file the chain ends
        // at.
        const std::string target = c.makeLink(dir.Path());
        // The link text is recorded before saving, so the test can show the saves leave it
        // unchanged.
        const std::string linkText = LinkText(link);
        // Three saves leave (3 3) in the file and (2 2) in its copy.
        SaveFileSafely(link, Writing({1, 1}), ".id%");
        SaveFileSafely(link, Writing({2, 2}), ".id%");
        SaveFileSafely(link, Writing({3, 3}), ".id%");

        EXPECT_TRUE(IsLink(link)) << "the link stays a link";
        EXPECT_EQ(LinkText(link), linkText) << "and names what it named";
        EXPECT_FALSE(IsLink(target));
        EXPECT_EQ(ReadAll(target), (Bytes{3, 3}));
        EXPECT_EQ(ReadAll(link), (Bytes{3, 3}));
        // The copy is named after the target and lies beside it, not beside the link.
        const std::string backup = ChangeFileExt(target, ".id%");
        EXPECT_FALSE(IsLink(backup)) << "the previous version is a file of its own";
        EXPECT_EQ(ReadAll(backup), (Bytes{2, 2}));
        // In the same-folder case the target and its copy lie in docs, so that folder's listing is
        // not checked.
        if (c.name != std::string("link in the same folder")) {
            EXPECT_EQ(SortedEntriesOf(dir.File("docs")), (std::vector<std::string>{"app.idt"}))
                << "nothing is made beside the link";
        }
    }
}

// A link to a file that does not exist yet creates that file; the link stays.
TEST(SafeSaveTest, SaveThroughDanglingLinkCreatesItsFile)
{
    TempDir dir;
    const std::string link = dir.File("app.idt");
    // The link names a file that does not exist, relative to the link's folder.
    std::filesystem::create_symlink("new.idt", link);
    SaveFileSafely(link, Writing({1}), ".id%");
    EXPECT_TRUE(IsLink(link));
    EXPECT_EQ(ReadAll(dir.File("new.idt")), (Bytes{1}));
    EXPECT_EQ(SortedEntries(dir), (std::vector<std::string>{"app.idt", "new.idt"})) << "a first save has no copy";
}

// Links that lead round in a circle are refused, naming the file, and nothing is made.
TEST(SafeSaveTest, LinksInACircleAreRefused)
{
    TempDir dir;
    // Each link leads to the other, so resolving the name fails with ELOOP.
    std::filesystem::create_symlink("b.idt", dir.File("a.idt"));
    std::filesystem::create_symlink("a.idt", dir.File("b.idt"));
    try {
        SaveFileSafely(dir.File("a.idt"), Writing({1}), ".id%");
        ADD_FAILURE() << "the save did not fail";
    } catch (const EFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(dir.File("a.idt")), std::string::npos) << message;
        EXPECT_NE(message.find("Too many levels of symbolic links"), std::string::npos) << message;
    }
    EXPECT_EQ(SortedEntries(dir), (std::vector<std::string>{"a.idt", "b.idt"}));
}

// As many links as the system follows in one name (40) are followed; one
// more is refused, naming the file, and the chain made one shorter again
// saves as before.
TEST(SafeSaveTest, ALongChainOfLinksIsFollowedUpToTheSystemsLimit)
{
    TempDir dir;
    // link0 -> link1 -> ... -> link<count-1> -> real.idt
    const auto makeChain = [&dir](int count) {
        for (int i = 0; i < count; ++i) {
            const std::string name = dir.File("link" + std::to_string(i) + ".idt");
            std::filesystem::remove(name);
            std::filesystem::create_symlink(i + 1 < count ? "link" + std::to_string(i + 1) + ".idt" : "real.idt", name);
        }
    };
    // 41 links is one more than the 40 that Linux follows in one name.
    makeChain(41);
    try {
        SaveFileSafely(dir.File("link0.idt"), Writing({1}), ".id%");
        ADD_FAILURE() << "a chain of 41 links was followed";
    } catch (const EFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Too many levels of symbolic links"), std::string::npos) << message;
    }
    // The failed save must not have created the file at the end of the chain.
    EXPECT_FALSE(std::filesystem::exists(dir.File("real.idt")));

    // Removes the 41st link. makeChain(40) then remakes link0 to link39, with link39 now leading
    // straight to real.idt.
    std::filesystem::remove(dir.File("link40.idt"));
    makeChain(40);
    SaveFileSafely(dir.File("link0.idt"), Writing({2}), ".id%");
    EXPECT_EQ(ReadAll(dir.File("real.idt")), (Bytes{2}));
    EXPECT_TRUE(IsLink(dir.File("link0.idt")));
}

// The writers that open the file by its name (the PDF printer) replace the
// file the link leads to as well.
TEST(SafeSaveTest, TemporaryBesideLinkReplacesTheFileTheLinkLeadsTo)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("store"));
    WriteAll(dir.File("store/real.pdf"), {1});
    const std::string link = dir.File("out.pdf");
    std::filesystem::create_symlink("store/real.pdf", link);
    // The temporary must lie in the folder of the file the link leads to (store), which the prefix
    // check below tests.
    const std::string temporary = CreateTemporaryBeside(link);
    EXPECT_EQ(temporary.rfind(dir.File("store/"), 0), 0u) << temporary;
    WriteAll(temporary, {2});
    ReplaceWithTemporary(temporary, link);
    EXPECT_TRUE(IsLink(link));
    EXPECT_EQ(ReadAll(dir.File("store/real.pdf")), (Bytes{2}));
    // After the replace, the store folder holds only the target and no temporary.
    EXPECT_EQ(SortedEntriesOf(dir.File("store")), (std::vector<std::string>{"real.pdf"}));
}
