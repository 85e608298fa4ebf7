/*
 * Checks how LastChanceReport turns a captured exception into a text and a help context. The
 * program's own file, send and cancel failures keep their message and help number. Other
 * exceptions, even a thrown int, get one general text with help context 0.
 */
#include "tool/LastChanceHandler.h"

#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vexa;

namespace {

// make_exception_ptr wraps the value as if it had been thrown, which is the form the handler
// receives.
template <typename E>
TLastChanceReport ReportOf(const E& failure)
{
    return LastChanceReport(std::make_exception_ptr(failure));
}

TEST(LastChanceHandlerTest, OwnFailuresShowTheirTextAndHelp)
{
    const TLastChanceReport report = ReportOf(EFileError("Cannot find file: x.idt", 17));
    EXPECT_EQ(report.text, "Cannot find file: x.idt");
    EXPECT_EQ(report.helpContext, 17);
    EXPECT_EQ(ReportOf(ESendError("Send failed")).text, "Send failed");
    EXPECT_EQ(ReportOf(EOperationCancelled(TransmissionAbortedText)).text, TransmissionAbortedText);
}

TEST(LastChanceHandlerTest, AnythingElseShowsTheGeneralText)
{
    // A corrupt block and a bad number lie outside the family.
    for (const TLastChanceReport& report :
         {ReportOf(EStreamReadError("Stream read error", 5)), ReportOf(EConvertError("'x' is not a number")),
          ReportOf(std::runtime_error("boom")), LastChanceReport(std::make_exception_ptr(42))}) {
        EXPECT_EQ(report.text, "An unexpected problem occured. Please try again.");
        EXPECT_EQ(report.helpContext, 0);
    }
}

} // namespace
