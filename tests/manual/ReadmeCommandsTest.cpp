// Every command the README gives a user to run exists as written: the
// scripts and programs it names, the options it passes them (taken from the
// program's usage, or the script's text), the CMake options and targets, and
// the files of the source tree it copies. The README is read when the test
// runs, so a line added to it is checked too.

#include "MarkdownItems.h"
#include "ShellCommands.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using vexa::manual::test::MarkdownItems;
using vexa::manual::test::SimpleCommands;
using vexa::manual::test::TMarkdownItem;

const QDir Sources(QStringLiteral(VEXA_SOURCE_DIR));
const QDir Build(QStringLiteral(VEXA_BUILD_DIR));

QString ReadText(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << file.toStdString();
        return {};
    }
    return QString::fromUtf8(in.readAll());
}

// The README's command lines: the lines of its code blocks, a line ending in
// "\" joined with the next.
QStringList ReadmeCommandLines()
{
    QStringList lines;
    bool continued = false;
    for (const TMarkdownItem& item : MarkdownItems(ReadText(Sources.filePath(QStringLiteral("README.md"))))) {
        if (item.kind != TMarkdownItem::TKind::Code)
            continue;
        if (continued)
            lines.last() += QLatin1Char(' ') + item.text;
        else
            lines << item.text;
        continued = lines.last().endsWith(QLatin1Char('\\'));
        if (continued)
            lines.last().chop(1);
    }
    return lines;
}

// Everything the project's CMake files say, to look names up in.
const QString& CMakeText()
{
    static const QString text = [] {
        QString all;
        QDirIterator files(Sources.path(), {QStringLiteral("CMakeLists.txt"), QStringLiteral("*.cmake")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // Build folders inside the source tree ("build/", "build-fuzz/") hold CMake's own files.
            if (!file.startsWith(Build.path() + QLatin1Char('/')) &&
                !Sources.relativeFilePath(file).startsWith(QStringLiteral("build")))
                all += ReadText(file) + QLatin1Char('\n');
        }
        return all;
    }();
    return text;
}

bool ContainsWord(const QString& text, const QString& word)
{
    return text.contains(
        QRegularExpression(QStringLiteral("(?<![\\w-])") + QRegularExpression::escape(word) + QStringLiteral("(?![\\w-])")));
}

// The targets of the build: those the configured build knows, those the
// CMake files name, and the fuzz targets (one for each source file in fuzz/).
bool IsTarget(const QString& name)
{
    static const QString known = [] {
        QProcess ninja;
        ninja.start(QStringLiteral("ninja"), {QStringLiteral("-C"), Build.path(), QStringLiteral("-t"),
                                               QStringLiteral("targets"), QStringLiteral("all")});
        ninja.waitForFinished(60000);
        return QString::fromUtf8(ninja.readAllStandardOutput());
    }();
    return known.contains(QLatin1Char('/') + name + QStringLiteral(": ")) ||
           known.contains(QLatin1Char('\n') + name + QStringLiteral(": ")) || ContainsWord(CMakeText(), name) ||
           Sources.exists(QStringLiteral("fuzz/%1.cpp").arg(name));
}

// What a program says of its options: its output for "--help" (or for an
// option it does not know, which prints the usage of most test programs).
QString UsageOf(const QString& program)
{
    static std::map<QString, QString> usages;
    if (auto it = usages.find(program); it != usages.end())
        return it->second;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    // A program that takes "--help" for a file name writes nothing into the tree.
    const QTemporaryDir scratch;
    process.setWorkingDirectory(scratch.path());
    process.start(program, {QStringLiteral("--help")});
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return usages[program] = QString::fromUtf8(process.readAll());
}

// The option's name: "--type" of "--type=send", "-max_len" of "-max_len=200000".
QString OptionName(const QString& word)
{
    return word.section(QLatin1Char('='), 0, 0);
}

bool IsOption(const QString& word)
{
    return word.startsWith(QLatin1Char('-')) && word.size() > 1 && !word.at(1).isDigit();
}

// A word that names a file or folder of the source tree ("fuzz/corpus/X/*").
bool NamesSourceFile(const QString& word)
{
    static const QRegularExpression tree(QStringLiteral("^(apps|bench|cmake|docs|fuzz|scripts|src|tests|tools)/"));
    return tree.match(word).hasMatch();
}

bool SourceFileExists(const QString& word)
{
    const QFileInfo path(Sources.filePath(word));
    if (!path.fileName().contains(QLatin1Char('*')))
        return path.exists();
    return !QDir(path.path(), path.fileName(), QDir::Name, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                .entryList()
                .isEmpty();
}

class TReadmeChecker {
public:
    void Check(const QString& line)
    {
        line_ = line;
        for (const QStringList& command : SimpleCommands(line))
            CheckCommand(command);
    }

private:
    std::string Where() const { return "README: " + line_.toStdString(); }

    void CheckCommand(const QStringList& words)
    {
        const QString& program = words.first();
        const bool script = program == QLatin1String("bash") || program == QLatin1String("sh");
        // A script's own name is checked with the script.
        for (const QString& word : words.mid(script ? 2 : 1)) {
            if (NamesSourceFile(word)) {
                EXPECT_TRUE(SourceFileExists(word)) << Where() << "\n" << word.toStdString() << " does not exist";
            }
        }
        if (script)
            CheckScript(words.mid(1));
        else if (program == QLatin1String("cmake"))
            CheckCMake(words.mid(1));
        else if (program.contains(QLatin1Char('/')))
            CheckProgram(program, words.mid(1));
        else
            EXPECT_FALSE(QStandardPaths::findExecutable(program).isEmpty())
                << Where() << "\n" << program.toStdString() << " is not a program on the PATH";
    }

    // "bash scripts/x.sh --option": the script exists and handles the option.
    void CheckScript(const QStringList& words)
    {
        const QString script = words.value(0);
        if (script.isEmpty() || !Sources.exists(script)) {
            ADD_FAILURE() << Where() << "\n" << script.toStdString() << " does not exist";
            return;
        }
        const QString text = ReadText(Sources.filePath(script));
        for (const QString& word : words.mid(1)) {
            if (IsOption(word)) {
                EXPECT_TRUE(ContainsWord(text, OptionName(word)))
                    << Where() << "\n" << script.toStdString() << " does not take " << word.toStdString();
            }
        }
    }

    // "build/x/program --option": the build made the program, and its usage
    // names the option. A program of another build folder ("build-fuzz/")
    // belongs to a build the README configures itself: its name is a target.
    void CheckProgram(const QString& program, const QStringList& arguments)
    {
        const QString folder = program.section(QLatin1Char('/'), 0, 0);
        if (folder == QLatin1String("build")) {
            const QFileInfo file(Build.filePath(program.section(QLatin1Char('/'), 1)));
            if (!file.isFile() || !file.isExecutable()) {
                ADD_FAILURE() << Where() << "\n" << program.toStdString() << " was not built ("
                              << file.filePath().toStdString() << ")";
                return;
            }
            for (const QString& word : arguments) {
                if (IsOption(word)) {
                    EXPECT_TRUE(ContainsWord(UsageOf(file.filePath()), OptionName(word)))
                        << Where() << "\n" << program.toStdString() << " does not take " << word.toStdString()
                        << "; its usage:\n" << UsageOf(file.filePath()).toStdString();
                }
            }
        } else if (configured_.count(folder) > 0) {
            EXPECT_TRUE(IsTarget(QFileInfo(program).fileName()))
                << Where() << "\n" << QFileInfo(program).fileName().toStdString() << " is no target of the build";
        } else {
            const QFileInfo file(Sources.filePath(program));
            EXPECT_TRUE(file.isFile() && file.isExecutable())
                << Where() << "\n" << program.toStdString() << " is no program of the source tree or the build";
        }
    }

    // "cmake -S . -B DIR -DNAME=ON", "cmake --build DIR --target T...",
    // "cmake --install DIR": the options the project has, the targets it
    // makes, and build folders that are this build or one configured above.
    void CheckCMake(const QStringList& words)
    {
        for (qsizetype at = 0; at < words.size(); ++at) {
            const QString& word = words[at];
            const QString next = at + 1 < words.size() ? words[at + 1] : QString();
            if (word == QLatin1String("-B")) {
                configured_.insert(next);
                ++at;
            } else if (word.startsWith(QStringLiteral("-D"))) {
                const QString name = OptionName(word.mid(2)).section(QLatin1Char(':'), 0, 0);
                EXPECT_TRUE(name.startsWith(QStringLiteral("CMAKE_")) || ContainsWord(CMakeText(), name))
                    << Where() << "\n" << name.toStdString() << " is no option of the project";
            } else if (word == QLatin1String("--build") || word == QLatin1String("--install")) {
                EXPECT_TRUE(next == QLatin1String("build") || configured_.count(next) > 0)
                    << Where() << "\n" << next.toStdString() << " is no build folder the README makes";
                ++at;
            } else if (word == QLatin1String("--target")) {
                for (++at; at < words.size() && !words[at].startsWith(QLatin1Char('-')); ++at)
                    EXPECT_TRUE(IsTarget(words[at])) << Where() << "\n" << words[at].toStdString() << " is no target";
                --at;
            }
        }
    }

    QString line_;
    std::set<QString> configured_{QStringLiteral("build")};
};

TEST(ReadmeCommandsTest, EveryCommandTheReadmeGivesExistsAsWritten)
{
    const QStringList lines = ReadmeCommandLines();
    // At least the two commands of a fresh machine.
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("bash scripts/run.sh")));
    EXPECT_TRUE(all.contains(QStringLiteral("bash scripts/test.sh")));
    TReadmeChecker checker;
    for (const QString& line : lines)
        checker.Check(line);
}

// What the README gives to run a fuzz target, in its code blocks or inline
// ("... runs again alone: `build-fuzz/fuzz/...`"): the command with the
// variables set before it.
struct TFuzzRun {
    QString line;
    QString lsanOptions; // empty when the line sets none
};

std::vector<TFuzzRun> ReadmeFuzzRuns()
{
    QStringList texts = ReadmeCommandLines();
    static const QRegularExpression inlineCode(QStringLiteral("(?<!`)`([^`\\n]+)`(?!`)"));
    for (const QRegularExpressionMatch& span :
         inlineCode.globalMatch(ReadText(Sources.filePath(QStringLiteral("README.md")))))
        texts << span.captured(1);
    static const QRegularExpression run(
        QStringLiteral("^((?:[A-Za-z_][A-Za-z0-9_]*=\\S*\\s+)*)build-fuzz/fuzz/\\w+(\\s|$)"));
    static const QRegularExpression lsan(QStringLiteral("(?:^|\\s)LSAN_OPTIONS=(\\S*)"));
    std::vector<TFuzzRun> runs;
    for (const QString& text : texts) {
        const QRegularExpressionMatch match = run.match(text.trimmed());
        if (match.hasMatch())
            runs.push_back({text.trimmed(), lsan.match(match.captured(1)).captured(1)});
    }
    return runs;
}

// A window target leaks inside Qt's libraries on every input: a found file run
// again alone must take the run's suppressions, or it shows a leak that is not
// ours instead of what was found.
TEST(ReadmeCommandsTest, AFuzzTargetRunsAgainWithTheSuppressionsOfItsRun)
{
    const std::vector<TFuzzRun> runs = ReadmeFuzzRuns();
    const auto campaign = std::find_if(runs.begin(), runs.end(), [](const TFuzzRun& r) {
        return r.line.contains(QStringLiteral("-max_total_time="));
    });
    ASSERT_NE(campaign, runs.end()) << "the README runs no fuzz target";
    EXPECT_TRUE(campaign->lsanOptions.contains(QStringLiteral("fuzz/lsan.supp"))) << campaign->line.toStdString();
    const auto replay = std::find_if(runs.begin(), runs.end(), [](const TFuzzRun& r) {
        return r.line.contains(QStringLiteral("/found/")) && !r.line.contains(QStringLiteral("-artifact_prefix="));
    });
    ASSERT_NE(replay, runs.end()) << "the README runs no found file again";
    for (const TFuzzRun& r : runs)
        EXPECT_EQ(r.lsanOptions.toStdString(), campaign->lsanOptions.toStdString()) << r.line.toStdString();
}

void CheckLine(const char* line)
{
    TReadmeChecker().Check(QString::fromUtf8(line));
}

// The checker finds what a README could get wrong.
TEST(ReadmeCommandsTest, TheCheckerFindsCommandsThatDoNotExist)
{
    EXPECT_NONFATAL_FAILURE(CheckLine("bash scripts/no-such-script.sh"), "does not exist");
    EXPECT_NONFATAL_FAILURE(CheckLine("bash scripts/run-vexasim.sh --no-such-bus"), "does not take --no-such-bus");
    EXPECT_NONFATAL_FAILURE(CheckLine("build/tests/support/vexa_master_emulator_pty --no-such-option"),
                            "does not take --no-such-option");
    EXPECT_NONFATAL_FAILURE(CheckLine("build/tests/support/no_such_program --master HVQ"), "was not built");
    EXPECT_NONFATAL_FAILURE(CheckLine("cmake --build build --target no_such_target"), "no_such_target is no target");
    EXPECT_NONFATAL_FAILURE(CheckLine("cmake -S . -B build-x -DVEXA_NO_SUCH_OPTION=ON"), "is no option");
    EXPECT_NONFATAL_FAILURE(CheckLine("cmake --build build-elsewhere --target vexadev"), "no build folder");
    EXPECT_NONFATAL_FAILURE(CheckLine("mkdir -p /tmp/c && cp fuzz/corpus/NoSuchFuzz/* /tmp/c/"), "does not exist");
    EXPECT_NONFATAL_FAILURE(CheckLine("no-such-program-on-the-path --help"), "not a program on the PATH");
    EXPECT_NONFATAL_FAILURE(CheckLine("CC=clang cmake -S . -B build-f -G Ninja && build-f/fuzz/NoSuchFuzz -runs=1"),
                            "NoSuchFuzz is no target");
}

} // namespace
