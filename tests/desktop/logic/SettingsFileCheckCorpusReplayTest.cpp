// Replays the seed corpus of the settings-file check's fuzz target: files the
// settings store's writer made (every kind of value, sections with odd names)
// hold no unreadable line; damaged files name theirs.

#include "SettingsFileCheckFuzzInput.h"

#include "FuzzCorpus.h"
#include "TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace vexa;

// Target name shared by WriteCorpusSeed and SeedsToReplay, so the seeds written here are the ones
// replayed below.
constexpr const char* Target = "SettingsFileCheckFuzz";

// Produces the exact bytes QSettings' INI writer makes for what write stores, so the "good-" seeds
// come from the real writer rather than from hand-written text.
std::vector<uint8_t> Written(const std::function<void(QSettings&)>& write)
{
    TempDir dir;
    const QString file = QString::fromStdString(dir.File("store.ini"));
    {
        QSettings settings(file, QSettings::IniFormat);
        write(settings);
        settings.sync();
    }
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    return {bytes.begin(), bytes.end()};
}

// Raw bytes of the string, without a terminating NUL.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// A seed's name prefix sets the test's expectation: "good-" must give zero unreadable lines, any
// other prefix at least one.
void WriteSeeds()
{
    test::WriteCorpusSeed(Target, "good-tool.ini", Written([](QSettings& s) {
                              s.setValue(QStringLiteral("Communication/BaudRate"), 57600);
                              s.setValue(QStringLiteral("Communication/ComPort"), QStringLiteral("/dev/ttyUSB0"));
                              s.setValue(QStringLiteral("Paths/BootCodeFolder"), QStringLiteral("/home/s\u00e9rvice/boot"));
                              s.setValue(QStringLiteral("History/Files"),
                                         QStringList{QStringLiteral("a.idt"), QStringLiteral("b c.idt")});
                              // The byte array holds a NUL, 0xFF, a newline, '=' and ';', which
                              // the writer has to encode so the line stays readable.
                              s.setValue(QStringLiteral("Window/Geometry"), QByteArray("\x01\x00\xff\n=;", 6));
                          }));
    test::WriteCorpusSeed(Target, "good-odd-names.ini", Written([](QSettings& s) {
                              // Section and key names with spaces, brackets, '=' and ';' check
                              // that the writer's escaping reads back whole.
                              s.setValue(QStringLiteral("Sensors/Druck [bar]/Unit1"), QStringLiteral("bar"));
                              s.setValue(QStringLiteral("Sensors/a=b;c/Min"), QStringLiteral("=;#"));
                              s.setValue(QStringLiteral("General key"), QStringLiteral("line\nbreak\ttab"));
                          }));
    // An empty file counts as good: it has no lines to fail.
    test::WriteCorpusSeed(Target, "good-empty.ini", {});
    test::WriteCorpusSeed(Target, "damaged-binary.ini", Text("[CAN]\nPlugin=socketcan\n\x01\x02\x03\nBitRate=250000\n"));
    // CRLF lines: one without '=', an empty header "[]", a value with no key "=x" and an unclosed
    // header "[open".
    test::WriteCorpusSeed(Target, "damaged-no-equals.ini", Text("[CAN]\r\nPlugin socketcan\r\n[]\r\n=x\r\n[open\r\n"));
    // Fourteen lines without '=' under one section.
    std::string many = "[Many]\n";
    for (int i = 0; i < 14; ++i)
        many += "broken line " + std::to_string(i) + "\n";
    test::WriteCorpusSeed(Target, "damaged-many.ini", Text(many));
}

} // namespace

TEST(SettingsFileCheckCorpusReplayTest, WrittenFilesReadWholeAndDamagedOnesNameTheirLines)
{
    // SeedsToReplay is handed WriteSeeds; the bound of 6 matches the six seeds WriteSeeds writes.
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    ASSERT_GE(seeds.size(), 6u);
    for (const auto& seed : seeds) {
        // The result is the count of unreadable lines the check found in the bytes.
        const size_t unreadable = vexafuzz::FuzzSettingsFileCheck(seed.Bytes.data(), seed.Bytes.size());
        if (test::NameStartsWith(seed.Name, "good-")) {
            EXPECT_EQ(unreadable, 0u) << seed.Name;
        } else {
            EXPECT_GT(unreadable, 0u) << seed.Name;
        }
    }
}
