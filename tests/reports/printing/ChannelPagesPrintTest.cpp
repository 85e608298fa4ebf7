// The channel table in A4 PDF files read back: pages counted before printing
// agree with the pages printed, every page has its header, a group that goes
// on over a break gets its bar again, the header's texts stand where they belong.

#include "reports/ApplPages.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DigObject.h"
#include "model/Module.h"

#include "PdfTestSupport.h"
#include "PrintSamples.h"
#include "SmallFileSystem.h"
#include "TempDir.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/statvfs.h>

using namespace vexa;
using namespace printtest;

namespace {

// Each test gets a temporary directory, printer metrics measured from a scratch PDF, and an
// application holding one HVQ module numbered 0.
class ChannelPagesPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The metrics must be measured before any test, because RowsOfAFullPage and the position
        // checks convert device units with them.
        metrics = MeasurePdfPrinter(dir.File("scratch.pdf"));
        appl.AddModule(MakeModuleId(mtHVQ, 0));
    }

    // count function parameters on one module: one group, rows of 2 lines.
    void AddParameters(int count, uint8_t moduleType = mtHVQ)
    {
        // The channel number is cast to uint8_t, so count must stay within 256.
        for (int i = 0; i < count; ++i)
            AddChannel(appl, ctFP, moduleType, static_cast<uint8_t>(i), "P" + std::to_string(i));
    }

    int CountPages()
    {
        // CountChannelPages is given a canvas on a real PDF printer and painter, written to a
        // separate file.
        auto printer = PdfPrinter(dir.File("count.pdf"));
        QPainter painter(printer.get());
        TPrintCanvas canvas(painter, *printer, UsLocale());
        return CountChannelPages(appl, canvas);
    }

    // The number of 2-line rows of one group that fill the first page exactly.
    int RowsOfAFullPage() const
    {
        // Replays the layout walk with the measured h and M: the bar takes h + L and each
        // parameter row takes 2L.
        const int L = LineStep(metrics.h);
        const int top = ChannelTableTop(metrics.M, metrics.h);
        const int lowest = metrics.height - metrics.M;
        // The bar takes h + L; then rows of 2 L while the next still fits.
        int rows = 1;
        // The loop stops at the largest count whose last row still ends at or above height - M.
        while (top + metrics.h + L + (rows + 1) * 2 * L <= lowest)
            ++rows;
        return rows;
    }

    TempDir dir;
    TPrinterMetrics metrics;
    TApplInfo appl;
};

std::vector<TPdfWord> WordsOfPage(const std::vector<TPdfWord>& words, int page)
{
    std::vector<TPdfWord> found;
    std::copy_if(words.begin(), words.end(), std::back_inserter(found), [page](const TPdfWord& w) { return w.page == page; });
    return found;
}

const TPdfWord* FindWord(const std::vector<TPdfWord>& words, const std::string& text)
{
    const auto it = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.text == text; });
    // Returns null when no word matches, and otherwise the first match.
    return it == words.end() ? nullptr : &*it;
}

} // namespace

TEST_F(ChannelPagesPrintTest, EmptyApplicationPrintsOneHeaderPage)
{
    // A module and no channels: one page.
    EXPECT_EQ(CountPages(), 1);
    TApplInfo empty;
    const std::string pdf = dir.File("empty.pdf");
    // Even an application without modules prints one header page. PrintToPdf returns the number of
    // pages it printed.
    EXPECT_EQ(PrintToPdf(empty, pdf), 1);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const std::string text = PdfLayoutText(pdf);
    // Page 1 (1) means page 1 of 1 in all.
    EXPECT_NE(text.find("Page 1 (1)"), std::string::npos);
    EXPECT_NE(text.find("No application description, version 0.00"), std::string::npos);
    EXPECT_NE(text.find("3/1/26 9:05:07 AM"), std::string::npos);
    EXPECT_NE(text.find("Channels"), std::string::npos);
}

TEST_F(ChannelPagesPrintTest, CountEqualsPagesPrintedAroundAFullPage)
{
    // A full page of rows stays one page. One more row makes two pages, both in the count and in
    // the PDF.
    const int full = RowsOfAFullPage();
    AddParameters(full);
    EXPECT_EQ(CountPages(), 1);
    std::string pdf = dir.File("full.pdf");
    EXPECT_EQ(PrintToPdf(appl, pdf), 1);
    EXPECT_EQ(PdfPageCount(pdf), 1);

    AddChannel(appl, ctFP, mtHVQ, static_cast<uint8_t>(full), "Last");
    EXPECT_EQ(CountPages(), 2);
    pdf = dir.File("more.pdf");
    EXPECT_EQ(PrintToPdf(appl, pdf), 2);
    EXPECT_EQ(PdfPageCount(pdf), 2);

    // The group goes on on page 2 under its bar again, first thing below the header.
    const std::vector<TPdfWord> page2 = WordsOfPage(PdfWords(pdf), 2);
    const TPdfWord* bar = FindWord(page2, "parameter,");
    const TPdfWord* last = FindWord(page2, "Last");
    ASSERT_TRUE(bar && last);
    const int top = ChannelTableTop(metrics.M, metrics.h);
    // The bar's word parameter, must stand at top + 2h in device units, within 2 points, and above
    // the moved row.
    EXPECT_NEAR(bar->yMax, metrics.Points(top + 2 * metrics.h), 2.0);
    EXPECT_LT(bar->yMax, last->yMin);
    // The extra row must not appear on page 1.
    EXPECT_EQ(FindWord(WordsOfPage(PdfWords(pdf), 1), "Last"), nullptr);
}

TEST_F(ChannelPagesPrintTest, ThousandChannelsNumberEveryPage)
{
    // Over four modules' worth of identities: function parameters, digital and voltage inputs.
    const uint8_t kinds[] = {ctFP, ctIDC, ctIAC, ctALRM};
    // Kinds are filled in order, each with up to 4 modules of 64 numbers, stopping at 1000. FP,
    // IDC and IAC take 256 each, and ALRM takes the last 232.
    int added = 0;
    for (uint8_t kind : kinds)
        for (unsigned moduleNumber = 0; moduleNumber < 4 && added < 1000; ++moduleNumber)
            for (unsigned number = 0; number < 64 && added < 1000; ++number, ++added) {
                auto channel = std::make_unique<TChannel>(kind);
                channel->SetId(MakeChannelId(kind, mtGJA, moduleNumber, number));
                channel->Name1 = "C" + std::to_string(added);
                // Every third channel gets one object, in the controlling list for IAC and the
                // activating list otherwise, which mixes the row heights.
                if (added % 3 == 0)
                    channel->List(0, kind == ctIAC ? oltControllingPos : oltActivating)
                        .Objects.push_back(CreateObjectForList(kind == ctIAC ? oltControllingPos : oltActivating));
                appl.AddChannel(std::move(channel));
            }
    ASSERT_EQ(appl.GetChannelCount(), 1000u);
    const int counted = CountPages();
    const std::string pdf = dir.File("thousand.pdf");
    EXPECT_EQ(PrintToPdf(appl, pdf), counted);
    EXPECT_EQ(PdfPageCount(pdf), counted);
    const std::string text = PdfLayoutText(pdf);
    // Every page must show its number together with the counted total, so a count that differs
    // from the printed pages shows up here.
    for (int page = 1; page <= counted; ++page)
        EXPECT_NE(text.find(PageNumberText(page, counted)), std::string::npos) << page;
}

TEST_F(ChannelPagesPrintTest, HeaderTextsStandAtTheirMargins)
{
    appl.Description = "Harbour crane";
    // The path is long enough that it must be shortened in its middle.
    appl.FileName = "/home/operator/applications/cranes/harbour/north-quay/crane-7-with-a-long-name.idt";
    AddParameters(3);
    const std::string pdf = dir.File("header.pdf");
    PrintToPdf(appl, pdf);
    const std::vector<TPdfWord> words = PdfWords(pdf);

    // "Page 1 (1)" ends at 9M.
    const TPdfWord* total = FindWord(words, "(1)");
    ASSERT_TRUE(total);
    EXPECT_NEAR(total->xMax, metrics.Points(9 * metrics.M), 1.0);
    const TPdfWord* page = FindWord(words, "Page");
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->yMax, metrics.Points(metrics.M / 2) + 1.9, 1.0);

    // The file name is shortened in its middle to 5M.
    const auto name = std::find_if(words.begin(), words.end(),
                                   [](const TPdfWord& w) { return w.text.find("...") != std::string::npos; });
    ASSERT_NE(name, words.end());
    // The shortened name keeps its start and its end, and it stays between M and 6M, with half a
    // point of slack on the left.
    EXPECT_EQ(name->text.rfind("/home/", 0), 0u);
    EXPECT_NE(name->text.find("long-name.idt"), std::string::npos);
    EXPECT_LE(name->xMax, metrics.Points(6 * metrics.M));
    EXPECT_GE(name->xMin, metrics.Points(metrics.M) - 0.5);

    const std::string text = PdfLayoutText(pdf);
    EXPECT_NE(text.find("Harbour crane, version 0.00"), std::string::npos);
    // The description becomes the PDF's title.
    EXPECT_EQ(PdfTitle(pdf), "Harbour crane");
}

TEST_F(ChannelPagesPrintTest, LongDescriptionLeavesNoInkPastSixMargins)
{
    // 200 W's are far wider than the header's space before the print time.
    appl.Description = std::string(200, 'W');
    AddParameters(1);
    const std::string pdf = dir.File("long.pdf");
    PrintToPdf(appl, pdf);
    // At 72 dpi one pixel is one point.
    const int dpi = 72;
    printtest::Run("pdftoppm", {"-r", QString::number(dpi), "-png", "-f", "1", "-l", "1", "-singlefile",
                     QString::fromStdString(pdf), QString::fromStdString(dir.File("long"))});
    const QImage image(QString::fromStdString(dir.File("long.png")));
    ASSERT_FALSE(image.isNull());
    const auto px = [&](int deviceUnits) { return static_cast<int>(metrics.Points(deviceUnits) * dpi / 72.0); };
    // Line 2 of the header, from 6M to where the print time begins.
    const int y1 = metrics.M / 2 + metrics.h8;
    const int top = px(y1 - metrics.h8), bottom = px(y1 + metrics.h8 / 4);
    const int left = px(6 * metrics.M) + 2;
    const int right = px(9 * metrics.M) - px(metrics.h8 * 10);
    int ink = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x < right; ++x)
            ink += qGray(image.pixel(x, y)) < 160;
    EXPECT_EQ(ink, 0);
    // Left of 6M the description is drawn.
    int inkBefore = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = px(metrics.M); x < px(6 * metrics.M) - 2; ++x)
            inkBefore += qGray(image.pixel(x, y)) < 160;
    // More than 100 dark pixels before 6M prove the description was drawn, so the empty strip is
    // not just a missing text.
    EXPECT_GT(inkBefore, 100);
}

// The label cell of an object list holds the state name and, ending at its
// border, the list's heading: a name too long for the cell is cut before the
// heading begins.
TEST_F(ChannelPagesPrintTest, LongStateNameIsCutBeforeTheListHeading)
{
    TChannel* selector = AddChannel(appl, ctSSC, mtHVQ, 0, "Mode");
    selector->StateNames[0] = std::string(60, 'W');
    selector->List(0, oltActivating).Objects.push_back(std::make_unique<TDigObject>());
    const std::string pdf = dir.File("state.pdf");
    PrintToPdf(appl, pdf);
    const std::vector<TPdfWord> words = PdfWords(pdf);
    const auto heading = std::find_if(words.begin(), words.end(), [](const TPdfWord& w) { return w.text == "Activating"; });
    ASSERT_NE(heading, words.end());
    const int dpi = 300;
    printtest::Run("pdftoppm", {"-r", QString::number(dpi), "-png", "-f", "1", "-l", "1", "-singlefile",
                     QString::fromStdString(pdf), QString::fromStdString(dir.File("state"))});
    const QImage image(QString::fromStdString(dir.File("state.png")));
    ASSERT_FALSE(image.isNull());
    // Converts PDF points to pixels at 300 dpi.
    const auto px = [&](double points) { return static_cast<int>(points * dpi / 72.0); };
    const auto ink = [&](int x1, int x2) {
        int dark = 0;
        for (int y = px(heading->yMin); y <= px(heading->yMax); ++y)
            for (int x = x1; x <= x2; ++x)
                dark += qGray(image.pixel(x, y)) < 160;
        return dark;
    };
    // The blank that opens the heading stays blank; the name is drawn up to it.
    const int headingLeft = px(heading->xMin);
    // Pixels 2 to 4 left of the heading, which is its opening blank, must be free of ink. The cut
    // name must fill the pixels from 12 to 60 left of it.
    EXPECT_EQ(ink(headingLeft - 4, headingLeft - 2), 0);
    EXPECT_GT(ink(headingLeft - 60, headingLeft - 12), 100);
}

// Under a comma locale the objects' descriptions print their numbers with the
// comma like the other numbers of the table.
TEST_F(ChannelPagesPrintTest, CommaLocalePrintsDescriptionsWithCommas)
{
    TChannel* pressure = AddChannel(appl, ctVIN, mtHVQ, 0, "Pressure");
    TChannel* run = AddChannel(appl, ctIDC, mtHVQ, 0, "Run");
    auto object = std::make_unique<TDigObject>();
    // In 1/256 the constants are -10 and 10, so the description must read -10,00 < (Pressure) <
    // 10,00.
    object->Operand1 = {TOperand::okConstant, -2560};
    object->Operator1 = coLess;
    object->Operand2 = {TOperand::okChannel, pressure->GetId()};
    object->Operator2 = coLess;
    object->Operand3 = {TOperand::okConstant, 2560};
    run->List(0, oltActivating).Objects.push_back(std::move(object));
    const std::string pdf = dir.File("comma.pdf");
    auto printer = PdfPrinter(pdf);
    // PrintApplication is called directly so that the German locale can be passed in.
    PrintApplication(*printer, appl, TPrintChoice(), PinnedPrintTime,
                     TReportLocale(QLocale(QLocale::German, QLocale::Germany)));
    const std::string text = PdfLayoutText(pdf);
    EXPECT_NE(text.find("-10,00 < (Pressure) < 10,00"), std::string::npos) << text;
    // No dotted decimal may appear anywhere in the page text.
    EXPECT_EQ(text.find("10.00"), std::string::npos) << text;
}

TEST_F(ChannelPagesPrintTest, PrintsInLiberationSansRegularAndBold)
{
    AddParameters(2);
    const std::string pdf = dir.File("fonts.pdf");
    PrintToPdf(appl, pdf);
    // pdffonts lists the embedded fonts. The trailing blank in LiberationSans matches the regular
    // face and not the Bold name.
    const std::string fonts = printtest::Run("pdffonts", {QString::fromStdString(pdf)});
    EXPECT_NE(fonts.find("LiberationSans "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
}

TEST_F(ChannelPagesPrintTest, NothingChosenWritesNoFile)
{
    AddParameters(2);
    const std::string pdf = dir.File("none.pdf");
    TPrintChoice none;
    // With channels off nothing is chosen, so PrintToPdf returns 0 pages and must not create the
    // file.
    none.channels = false;
    EXPECT_EQ(PrintToPdf(appl, pdf, none), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ChannelPagesPrintTest, FailedPrintLeavesTheEarlierFileOfThatName)
{
    // A small file system that holds the earlier, short file but not the new,
    // long one; not every machine lets a test mount one.
    const SmallFileSystem small(dir.File("disk"));
    if (!small.Mounted())
        GTEST_SKIP() << "this machine does not let a test mount a small file system";
    const std::string& disk = small.Path();
    const std::string pdf = disk + "/out.pdf";
    AddParameters(2);
    // The first, short print still fits on the small disk.
    ASSERT_EQ(PrintToPdf(appl, pdf), 1);
    const std::vector<char> earlier = [&] {
        std::ifstream in(pdf, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }();
    // The disk is then filled but for 4 KiB, and the next print has some pages more.
    struct statvfs space {};
    ASSERT_EQ(::statvfs(disk.c_str(), &space), 0);
    // The space free to the process is the available blocks times the fragment size.
    const uint64_t free = uint64_t(space.f_bavail) * space.f_frsize;
    ASSERT_GT(free, 4096u);
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        // Leaves 4096 bytes free. The stream closes at the end of the block, so the space is taken
        // before the next print.
        const std::vector<char> block(free - 4096, 'f');
        filler.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    // FP numbers 0 and 1 already exist, so FP starts at 2. Up to 64 channels per kind make the new
    // PDF need more than the space left.
    for (const uint8_t kind : {ctFP, ctIDC, ctIAC})
        for (int i = kind == ctFP ? 2 : 0; i < 64; ++i)
            AddChannel(appl, kind, mtHVQ, static_cast<uint8_t>(i), "C" + std::to_string(i));
    try {
        PrintToPdf(appl, pdf);
        // ADD_FAILURE does not return, so the file checks below still run when no error is thrown.
        ADD_FAILURE() << "no error";
    } catch (const EPrintError& failure) {
        const std::string message = failure.Message();
        EXPECT_NE(message.find(pdf), std::string::npos) << message;
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
        EXPECT_NE(message.find("The earlier file of that name is kept."), std::string::npos) << message;
    }
    std::ifstream in(pdf, std::ios::binary);
    // The earlier file's bytes must be unchanged, and only filler and out.pdf may remain in the
    // folder.
    EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}), earlier);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "out.pdf"})) << "no temporary is left";
}

TEST_F(ChannelPagesPrintTest, UnwritableFileRaisesWithNameAndReason)
{
    AddParameters(2);
    // The folder is never created, so the file cannot be opened and the message must name the file
    // and the reason.
    const std::string pdf = dir.File("missing-folder/out.pdf");
    try {
        PrintToPdf(appl, pdf);
        FAIL() << "no error";
    } catch (const EPrintError& failure) {
        const std::string message = failure.Message();
        EXPECT_NE(message.find(pdf), std::string::npos) << message;
        EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    }
}
