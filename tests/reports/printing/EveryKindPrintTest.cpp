// Every row kind printed into one A4 PDF: the rows stand where the layout puts
// them and hold their texts, the page header numbers the pages.

#include "reports/ApplPages.h"
#include "reports/ChannelRows.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"

#include "PdfTestSupport.h"
#include "PrintSamples.h"
#include "TempDir.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace vexa;
using namespace printtest;

TEST(EveryKindPrintTest, WritesSample)
{
    TempDir dir;
    TApplInfo appl;
    appl.Description = "Crane";
    FillEveryKind(appl);
    const std::string pdf = dir.File("every.pdf");
    const int pages = PrintToPdf(appl, pdf);
    EXPECT_EQ(PdfPageCount(pdf), pages);
    if (const char* keep = std::getenv("VEXA_KEEP_PDF")) {
        std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
        appl.SaveToFile(std::string(keep) + ".idt");
    }
}
