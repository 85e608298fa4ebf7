#pragma once
// For one test, the C library's number conversions under a locale that
// writes a decimal comma, as they are for a user whose environment says
// LANG=de_DE.UTF-8 (Qt takes the C library's locale from the environment).
// The German locale is taken when the system has it; otherwise a locale of
// the test's own, whose only part is a numeric one with a comma, is made
// with localedef (from the C library's own tools) in a temporary folder, so
// the test needs nothing installed beyond them. The locale of before comes
// back at the end.

#include "TempDir.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace vexa::test {

class TCommaDecimalLocale {
public:
    TCommaDecimalLocale()
    {
        if (const char* current = std::setlocale(LC_ALL, nullptr))
            previous_ = current;
        if (const char* path = std::getenv("LOCPATH"))
            previousLocPath_ = std::string(path);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8") || !WritesComma())
            MakeOwnLocale();
        active_ = WritesComma();
    }
    ~TCommaDecimalLocale()
    {
        std::setlocale(LC_ALL, previous_.c_str());
        if (previousLocPath_)
            ::setenv("LOCPATH", previousLocPath_->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
    }
    TCommaDecimalLocale(const TCommaDecimalLocale&) = delete;
    TCommaDecimalLocale& operator=(const TCommaDecimalLocale&) = delete;

    // Whether printf now writes 1.5 as "1,5".
    bool Active() const { return active_; }
    // What was tried when no such locale could be had.
    const std::string& Failure() const { return failure_; }

private:
    static bool WritesComma()
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5";
    }

    void MakeOwnLocale()
    {
        static constexpr const char* Name = "comma_TEST";
        std::ofstream(folder_.File("comma.src")) << "comment_char %\nescape_char /\nLC_NUMERIC\n"
                                                    "decimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                                                    "grouping 3;3\nEND LC_NUMERIC\n";
        std::ofstream(folder_.File("comma.map")) << "<code_set_name> COMMA_TEST\n<comment_char> %\n"
                                                    "<escape_char> /\n<mb_cur_min> 1\n<mb_cur_max> 1\nCHARMAP\n"
                                                    "<U002C> /x2c COMMA\n<U002E> /x2e FULL STOP\nEND CHARMAP\n";
        // The other categories are missing on purpose: "-c" writes the
        // locale all the same, and only its numeric part is used.
        const std::string source = folder_.File("comma.src");
        const std::string charmap = folder_.File("comma.map");
        const std::string target = folder_.File(Name);
        const char* arguments[] = {"localedef", "-c", "-i", source.c_str(), "-f", charmap.c_str(), target.c_str(),
                                   nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawnp(&child, "localedef", &actions, nullptr, const_cast<char**>(arguments),
                                         environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            failure_ = "no de_DE.UTF-8 locale, and localedef cannot be run to make one";
            return;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ::setenv("LOCPATH", folder_.Path().c_str(), 1);
        std::setlocale(LC_ALL, previous_.c_str());
        if (!std::setlocale(LC_NUMERIC, Name))
            failure_ = "no de_DE.UTF-8 locale, and localedef did not make a numeric one";
    }

    TempDir folder_;
    std::string previous_ = "C";
    std::optional<std::string> previousLocPath_;
    std::string failure_;
    bool active_ = false;
};

} // namespace vexa::test
