// A refusal of a file names the file: the reader's text as it stands, the file
// added after it; the failure keeps its class and help context.

#include "model/FileNamedFailure.h"

#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexa;

namespace {

const std::string File = "/home/ann/updates/hvq 3.70.ido";

TEST(FileNamedFailureTest, TheTextNamesTheFile)
{
    struct Row {
        std::string text;
        std::string named;
    };
    // The expected texts get " File name: " and the quoted path when they end in a full stop, and
    // ": " and the path otherwise. Texts that already contain the path stay unchanged.
    const std::vector<Row> rows = {
        {"Cannot read from file", "Cannot read from file: " + File},
        {"Permission denied", "Permission denied: " + File},
        {"This omKT file is created by a newer version of quillmake and cannot be opened.",
         "This omKT file is created by a newer version of quillmake and cannot be opened. File name: \"" + File +
             "\""},
        {"This omKT file is too old and cannot be opened. Please try again with an updated omKT file.",
         "This omKT file is too old and cannot be opened. Please try again with an updated omKT file. File name: \"" +
             File + "\""},
        // Named already: kept as it is.
        {"This file is corrupt. File name: \"" + File + "\"", "This file is corrupt. File name: \"" + File + "\""},
        {"Cannot find file: " + File, "Cannot find file: " + File},
        {"The file \"" + File + "\" is empty or damaged.", "The file \"" + File + "\" is empty or damaged."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TextNamingFile(row.text, File), row.named) << row.text;
}

// The text the failure leaves with, and whether it kept its class.
template <typename Failure>
std::string Renamed(const Failure& failure, bool& sameClass, int& helpContext)
{
    // Going through an exception_ptr and catching again lets the test check the class that
    // actually comes out, not only the message. Any other class falls into catch (...) and reports
    // sameClass false.
    try {
        RethrowNamingTheFile(std::make_exception_ptr(failure), File);
    } catch (const Failure& e) {
        // typeid compares exact dynamic classes, so a derived class caught through the Failure
        // reference would still fail this check.
        sameClass = typeid(e) == typeid(Failure);
        helpContext = e.HelpContext();
        return e.Message();
    } catch (...) {
    }
    sameClass = false;
    return {};
}

template <typename Failure>
void ExpectRenamed(const std::string& text, const std::string& expected)
{
    bool sameClass = false;
    int helpContext = 0;
    // The help context given at construction must come back unchanged after the rethrow.
    EXPECT_EQ(Renamed(Failure(text, 721), sameClass, helpContext), expected) << typeid(Failure).name();
    EXPECT_TRUE(sameClass) << typeid(Failure).name();
    EXPECT_EQ(helpContext, 721) << typeid(Failure).name();
}

TEST(FileNamedFailureTest, TheFailureKeepsItsClass)
{
    // File, read and write errors and the plain Exception base are the classes whose text gains
    // the file name.
    ExpectRenamed<EReadError>("Cannot read from file", "Cannot read from file: " + File);
    ExpectRenamed<EWriteError>("Cannot write to file", "Cannot write to file: " + File);
    ExpectRenamed<EFileError>("Permission denied", "Permission denied: " + File);
    ExpectRenamed<EStreamReadError>("Cannot read from file", "Cannot read from file: " + File);
    ExpectRenamed<Exception>("Not an Intel Hex file.", "Not an Intel Hex file. File name: \"" + File + "\"");
}

TEST(FileNamedFailureTest, OtherFailuresLeaveAsTheyCame)
{
    // Cancellation, version, id and communication failures keep their text as it came.
    ExpectRenamed<EOperationCancelled>("Transmission aborted", "Transmission aborted");
    ExpectRenamed<EVersionError>("Too old", "Too old");
    ExpectRenamed<EIdError>("Wrong application code.", "Wrong application code.");
    ExpectRenamed<ECommError>("No reply from VEXA system.", "No reply from VEXA system.");
}

} // namespace
