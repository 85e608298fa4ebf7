// The phone book and recent numbers in the settings, and the phone book as a
// registry file.

#include "link/PhoneBook.h"
#include "link/PhoneBookFile.h"

#include "SpecialFile.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>

#include <sys/resource.h>

using namespace vexa;

namespace {

// Each test gets its own INI file in a fresh temporary directory, so no phone book entries carry
// over from one test to the next.
class PhoneBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // settings is declared after dir, so it is built after dir exists and destroyed before
        // dir, following the language's member order.
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
    }
    // Writes each entry under its own vector index, 0 to n-1, in the same form the production code
    // reads back.
    void Book(const std::vector<TPhoneEntry>& entries)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            WritePhoneEntry(*settings, int(i), entries[i]);
    }

    TempDir dir;
    std::unique_ptr<QSettings> settings;
};

} // namespace

// Deleting index 1 of three moves "Yard" down to index 1. The keys Name2 and Number2 must be
// removed, otherwise a stale third entry would remain.
TEST_F(PhoneBookTest, DeletingTheMiddleEntryShiftsTheRest)
{
    Book({{"Plant", "01"}, {"Mill", "02"}, {"Yard", "03"}});
    DeletePhoneEntry(*settings, 1);
    EXPECT_EQ(ReadPhoneBook(*settings), (std::vector<TPhoneEntry>{{"Plant", "01"}, {"Yard", "03"}}));
    EXPECT_FALSE(settings->contains("Communication/Name2"));
    EXPECT_FALSE(settings->contains("Communication/Number2"));
}

// An entry named "%%Empty" is kept and listed like any other name. AddPhoneEntry returns the index
// after the last entry (3) and names the new entry "New entry". The entry at index 2 is left
// unchanged.
TEST_F(PhoneBookTest, ANameReadingEmptyMarkerIsAnEntryAndAddGoesAfterIt)
{
    Book({{"Plant", "01"}, {"%%Empty", "02"}, {"Yard", "03"}});
    EXPECT_EQ(PhoneBookNames(*settings), (QStringList{"Plant", "%%Empty", "Yard"}));
    EXPECT_EQ(AddPhoneEntry(*settings), 3);
    EXPECT_EQ(PhoneBookNames(*settings), (QStringList{"Plant", "%%Empty", "Yard", "New entry"}));
    EXPECT_EQ(ReadPhoneEntry(*settings, 2).Number, "03");
}

// The first recent number, in list order, that starts with the typed text is returned, so "04"
// gives "0412" and not "0499". Typed text equal to a whole number, or matching none, gives an
// empty completion.
TEST_F(PhoneBookTest, CompletionOfATypedNumber)
{
    const QStringList recent{"0412", "0499"};
    EXPECT_EQ(CompleteNumber(recent, "04"), "0412");
    EXPECT_EQ(CompleteNumber(recent, "049"), "0499");
    EXPECT_EQ(CompleteNumber(recent, "0412"), "");
    EXPECT_EQ(CompleteNumber(recent, "05"), "");
}

// The index is the number picked from the list, and -1 means the number was typed. Typing "2",
// which is already listed, moves it to the top without adding a duplicate. Typing "9" adds it at
// the top.
TEST_F(PhoneBookTest, RecentNumbers)
{
    // The selected number moves to the top; a typed one moves up or is inserted.
    EXPECT_EQ(RecentNumbersAfter({"1", "2", "3"}, 2, "3"), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(RecentNumbersAfter({"1", "2", "3"}, -1, "2"), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(RecentNumbersAfter({"1", "2", "3"}, -1, "9"), (QStringList{"9", "1", "2", "3"}));
    // Eleven numbers dialled in turn keep the last ten.
    QStringList recent;
    // The numbers 100 to 110 are each put at the top, so the newest comes first. After the write
    // and read there are ten left, 110 down to 101, and the oldest, 100, has been dropped.
    for (int i = 0; i < 11; ++i)
        recent = RecentNumbersAfter(recent, -1, QString::number(100 + i));
    WriteRecentNumbers(*settings, recent);
    const QStringList read = ReadRecentNumbers(*settings);
    ASSERT_EQ(read.size(), 10);
    EXPECT_EQ(read.first(), "110");
    EXPECT_EQ(read.last(), "101");
}

// An empty book still gives the REGEDIT4 header, the key line and the blank lines, all ending in
// CRLF.
TEST_F(PhoneBookTest, ExportOfAnEmptyBook)
{
    EXPECT_EQ(PhoneBookRegFile({}),
              QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Communication]\r\n\r\n"));
}

TEST_F(PhoneBookTest, ExportEscapesAndImportReadsBack)
{
    const std::vector<TPhoneEntry> entries{{"Site \\ \"North\"", "0412"}, {"M\u00fchle", ""}};
    const QByteArray file = PhoneBookRegFile(entries);
    EXPECT_EQ(file, QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Communication]\r\n"
                               "\"Name0\"=\"Site \\\\ \\\"North\\\"\"\r\n\"Number0\"=\"0412\"\r\n"
                               "\"Name1\"=\"M\xfchle\"\r\n\"Number1\"=\"\"\r\n\r\n"));
    std::vector<TPhoneEntry> read;
    QString error;
    ASSERT_TRUE(ParsePhoneBookRegFile(file, read, error)) << error.toStdString();
    EXPECT_EQ(read, entries);
}

TEST_F(PhoneBookTest, ImportReadsFilesWrittenWithoutEscaping)
{
    const QByteArray old("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Communication]\r\n"
                         "\"Name0\"=\"Hall\\B\"\r\n\"Number0\"=\"0412\"\r\n\r\n");
    std::vector<TPhoneEntry> read;
    QString error;
    ASSERT_TRUE(ParsePhoneBookRegFile(old, read, error));
    EXPECT_EQ(read, (std::vector<TPhoneEntry>{{"Hall\\B", "0412"}}));
}

// The files are: empty, a wrong REGEDIT header, no key line, a value with no closing quote, and a
// name and value without quotes. Each one must return false with an error message.
TEST_F(PhoneBookTest, DamagedImportFileIsRefused)
{
    const QByteArray damaged[] = {
        "",
        "REGEDIT5\r\n\r\n[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Communication]\r\n",
        "REGEDIT4\r\n\r\n\"Name0\"=\"A\"\r\n",
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Communication]\r\n\"Name0\"=\"A\r\n",
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Communication]\r\nName0=A\r\n",
    };
    for (const QByteArray& bytes : damaged) {
        std::vector<TPhoneEntry> read{{"kept", "1"}};
        QString error;
        EXPECT_FALSE(ParsePhoneBookRegFile(bytes, read, error)) << bytes.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// Exactly 16 MiB is imported. One byte more is refused, the error names the file and says it is
// "too large", and the book is left untouched.
TEST_F(PhoneBookTest, OversizedImportFileIsRefusedWithItsName)
{
    // A valid book padded with blank lines: one byte more than 16 MB is refused, 16 MB itself is read.
    const QByteArray book("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Communication]\r\n"
                          "\"Name0\"=\"Hall\"\r\n\"Number0\"=\"0412\"\r\n");
    const QString path = QString::fromStdString(dir.File("big.reg"));
    for (const qint64 size : {qint64(16 * 1024 * 1024), qint64(16 * 1024 * 1024) + 1}) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(book);
            // The newline padding brings the file to exactly size bytes.
            file.write(QByteArray(size - book.size(), '\n'));
        }
        std::vector<TPhoneEntry> read{{"kept", "1"}};
        QString error;
        const bool imported = ImportPhoneBook(path, read, error);
        if (size == 16 * 1024 * 1024) {
            EXPECT_TRUE(imported) << error.toStdString();
            EXPECT_EQ(read, (std::vector<TPhoneEntry>{{"Hall", "0412"}}));
        } else {
            EXPECT_FALSE(imported);
            EXPECT_EQ(read, (std::vector<TPhoneEntry>{{"kept", "1"}}));
            EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
        }
    }
}

// A name that is no regular file is refused at once with its name, and the
// book stays; a named pipe is never opened.
TEST_F(PhoneBookTest, ANameThatIsNoRegularFileIsRefused)
{
    // For each special kind of file, the error must be the helper's expected refusal and the book
    // must stay the same. ReaderWaited being false shows the import never blocked on a pipe.
    for (const test::TSpecialFileKind kind : test::HandedSpecialFileKinds) {
        SCOPED_TRACE(test::SpecialFileKindName(kind));
        const test::TSpecialFile special(kind, dir.File("handed.reg"));
        ASSERT_TRUE(special.Made());
        std::vector<TPhoneEntry> read{{"kept", "1"}};
        QString error;
        EXPECT_FALSE(ImportPhoneBook(QString::fromStdString(special.Path()), read, error));
        EXPECT_EQ(error.toStdString(), special.Refusal());
        EXPECT_EQ(read, (std::vector<TPhoneEntry>{{"kept", "1"}}));
        EXPECT_FALSE(special.ReaderWaited());
    }
}

TEST_F(PhoneBookTest, FailedExportLeavesTheOldFile)
{
    const QString path = QString::fromStdString(dir.File("book.reg"));
    QString error;
    ASSERT_TRUE(ExportPhoneBook({{"A", "1"}}, path, error));
    const QByteArray before = PhoneBookRegFile({{"A", "1"}});
    // A file size limit makes the disk "full" after 100 bytes.
    std::vector<TPhoneEntry> big;
    for (int i = 0; i < 20; ++i)
        big.push_back({QString("Entry %1").arg(i), "0123456789"});
    // The file size limit is changed only for the export, and is restored before any check runs.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. Ignoring it makes a write past the limit fail with an
    // error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool written = ExportPhoneBook(big, path, error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // No other file, such as a partly written temporary, is left next to book.reg.
    EXPECT_EQ(QDir(QString::fromStdString(dir.File(""))).entryList(QDir::Files), QStringList{"book.reg"});
}

// Replacing three entries with one must remove the keys for index 1 and above.
TEST_F(PhoneBookTest, ImportReplacesTheBook)
{
    Book({{"A", "1"}, {"B", "2"}, {"C", "3"}});
    ReplacePhoneBook(*settings, {{"X", "9"}});
    EXPECT_EQ(ReadPhoneBook(*settings), (std::vector<TPhoneEntry>{{"X", "9"}}));
    EXPECT_FALSE(settings->contains("Communication/Name1"));
}

// An export through a symbolic link writes the file the link leads to; the link stays.
TEST_F(PhoneBookTest, ExportThroughALinkWritesTheFileItLeadsTo)
{
    QDir().mkpath(QString::fromStdString(dir.File("store")));
    const QString target = QString::fromStdString(dir.File("store/book.reg"));
    const QString link = QString::fromStdString(dir.File("book.reg"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The relative target "store/book.reg" is resolved from the link's own directory. After the
    // export the link must still be a link, and the target must hold the new contents.
    ASSERT_TRUE(QFile::link(QStringLiteral("store/book.reg"), link));
    const std::vector<TPhoneEntry> entries = {{QStringLiteral("Werk"), QStringLiteral("0301234")}};
    QString error;
    ASSERT_TRUE(ExportPhoneBook(entries, link, error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), PhoneBookRegFile(entries));
}
