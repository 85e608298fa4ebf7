// The private folder of the peer sockets and the names in it.

#include "platform/peerlink/PeerFolder.h"

#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vexa;

namespace {

// The mask 0777 keeps only the nine permission bits and drops the file type, set-id and sticky
// bits. lstat reads a link itself, not the folder it points to.
mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(PeerFolder, LiesInTheRuntimeFolder)
{
    // The variable is saved here and put back at the end, so later tests see the runtime folder
    // they started with.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4711");
    // The peer folder is the runtime folder with "vexa" appended: "/run/user/4711" gives
    // "/run/user/4711/vexa".
    EXPECT_EQ(DefaultPeerFolder(), QStringLiteral("/run/user/4711/vexa"));
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(PeerFolder, IsMadePrivate)
{
    TempDir dir;
    const std::string folder = dir.File("vexa");
    // An empty text means success. The folder did not exist yet and is made with mode 0700.
    EXPECT_EQ(PreparePeerFolder(QString::fromStdString(folder)), QString());
    EXPECT_EQ(ModeOf(folder), mode_t(0700));
    // One that others may only read is closed to them.
    ::chmod(folder.c_str(), 0755);
    // 0755 lets others read and enter but not write. The folder is narrowed back to 0700 and still
    // accepted.
    EXPECT_EQ(PreparePeerFolder(QString::fromStdString(folder)), QString());
    EXPECT_EQ(ModeOf(folder), mode_t(0700));
}

TEST(PeerFolder, RefusesAFolderOthersMayWrite)
{
    TempDir dir;
    const std::string folder = dir.File("vexa");
    ::mkdir(folder.c_str(), 0700);
    // Write access for the group (0720), for others (0702) or for both (0777) is each refused with
    // the same text. The mode is not repaired.
    for (mode_t mode : {mode_t(0777), mode_t(0720), mode_t(0702)}) {
        ::chmod(folder.c_str(), mode);
        EXPECT_EQ(PreparePeerFolder(QString::fromStdString(folder)),
                  QStringLiteral("Other users may write into the folder \"%1\".").arg(QString::fromStdString(folder)));
        // It is left as it was.
        EXPECT_EQ(ModeOf(folder), mode);
    }
}

TEST(PeerFolder, RefusesWhatIsNoFolderOfThisUser)
{
    TempDir dir;
    const std::string file = dir.File("vexa");
    // The temporary QFile makes an empty regular file at the path and closes it at the end of the
    // statement.
    QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
    EXPECT_EQ(PreparePeerFolder(QString::fromStdString(file)),
              QStringLiteral("\"%1\" is not a folder.").arg(QString::fromStdString(file)));
    // A link to a folder is no folder either.
    const std::string target = dir.File("elsewhere");
    ::mkdir(target.c_str(), 0700);
    const std::string link = dir.File("linked");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(PreparePeerFolder(QString::fromStdString(link)),
              QStringLiteral("\"%1\" is not a folder.").arg(QString::fromStdString(link)));
    // Giving a folder to another user needs root. The file and link checks above have already run
    // when the test is skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can give a folder to another user";
    const std::string foreign = dir.File("foreign");
    ::mkdir(foreign.c_str(), 0700);
    ASSERT_EQ(::chown(foreign.c_str(), 4711, 4711), 0);
    EXPECT_EQ(PreparePeerFolder(QString::fromStdString(foreign)),
              QStringLiteral("The folder \"%1\" belongs to another user.").arg(QString::fromStdString(foreign)));
}

TEST(PeerFolder, PeerNamesCarryTheirId)
{
    EXPECT_EQ(PeerSocketName(QStringLiteral("vexadev"), 1234), QStringLiteral("vexadev-1234"));
    // A name is the role, a dash and the id in decimal. Only that last part is parsed back.
    EXPECT_EQ(PeerIdOfSocketName(QStringLiteral("vexasim-42")), std::optional<uint32_t>(42));
    // Refused: a suffix that is not digits, an empty id and an empty role.
    EXPECT_EQ(PeerIdOfSocketName(QStringLiteral("vexadev-System")), std::nullopt);
    EXPECT_EQ(PeerIdOfSocketName(QStringLiteral("vexasim-")), std::nullopt);
    EXPECT_EQ(PeerIdOfSocketName(QStringLiteral("-12")), std::nullopt);
    // 99999999999 is larger than 4294967295, the largest uint32_t, so it is refused rather than
    // wrapped.
    EXPECT_EQ(PeerIdOfSocketName(QStringLiteral("vexasim-99999999999")), std::nullopt);
}
