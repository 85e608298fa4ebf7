// The rows of the message, J1939 and SMS channels read back from the PDF:
// their heights by word positions, the cut of long texts by the pixels of
// the rendered page, and the page count of a long table of them.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Identities.h"
#include "model/Module.h"
#include "reports/ApplPages.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"

#include "PdfTestSupport.h"
#include "PrintSamples.h"
#include "TempDir.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using namespace vexa;
using namespace printtest;

namespace {

// Appends count objects of the given list type to the channel's list for that state, one from
// CreateObjectForList per pass; a count of zero leaves the list as it was.
void AddObjects(TChannel& channel, int state, uint8_t listType, int count)
{
    for (int i = 0; i < count; ++i)
        channel.List(state, listType).Objects.push_back(CreateObjectForList(listType));
}

// Returns the first word whose text matches exactly, or nullptr. The pointer points into words, so
// it is only usable while that vector lives unchanged.
const TPdfWord* FindWord(const std::vector<TPdfWord>& words, const std::string& text)
{
    const auto it = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.text == text; });
    return it == words.end() ? nullptr : &*it;
}

// One row-height case: name labels failures, setUp changes only the first channel, and lines is
// the expected distance in line steps from the first row's words to the second row's.
struct THeightCase {
    const char* name;
    uint8_t kind;
    std::function<void(TChannel&)> setUp;
    int lines;
};

// Each test gets a fresh fixture whose application holds an HVQ module 0, so channels added
// through Add belong to it.
class MessageRowsPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every unit conversion below depends on these metrics, so they are measured before
        // anything else.
        metrics = MeasurePdfPrinter(dir.File("scratch.pdf"));
        appl.AddModule(MakeModuleId(mtHVQ, 0));
    }

    TChannel* Add(uint8_t kind, uint8_t number, const std::string& name)
    {
        return AddChannel(appl, kind, mtHVQ, number, name);
    }

    // The top of the first row of a table with one group, in device units.
    int FirstRowTop() const
    {
        // Needs at least one channel in appl. Only the first row's top is read, and it does not
        // depend on the height given with the group, so 2 is enough.
        const TChannelTableLayout layout =
            LayoutChannelTable({{GroupOf(*appl.Channels()[0]), 2}}, {metrics.M, metrics.height, metrics.h});
        return layout.rows[0].rowTop;
    }

    // The first page rendered at Dpi.
    QImage Render(const std::string& pdf)
    {
        const std::string prefix = dir.File("page");
        // With -singlefile, pdftoppm writes prefix.png without a page suffix. If it fails, the
        // QImage is null, and the tests assert against that.
        printtest::Run("pdftoppm", {"-r", QString::number(Dpi), "-f", "1", "-l", "1", "-singlefile", "-png",
                         QString::fromStdString(pdf), QString::fromStdString(prefix)});
        return QImage(QString::fromStdString(prefix + ".png"));
    }

    // A device position in pixels of the rendered page.
    int Px(int deviceUnits) const { return static_cast<int>(metrics.Points(deviceUnits) * Dpi / 72.0); }

    // Whether any pixel of x1..x2, y1..y2 (inclusive) is dark.
    static bool HasInk(const QImage& image, int x1, int y1, int x2, int y2)
    {
        // Bounds are clamped to the image, so rectangles partly off the page read only pixels that
        // exist; x1 > x2 or y1 > y2 gives false. Dark means a grey value below 160 of 255.
        for (int y = std::max(0, y1); y <= std::min(image.height() - 1, y2); ++y)
            for (int x = std::max(0, x1); x <= std::min(image.width() - 1, x2); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    return true;
        return false;
    }

    // At 300 dpi one point is 300 / 72 pixels, so 72 points map to 300 pixels in Px.
    static constexpr int Dpi = 300;
    TempDir dir;
    TPrinterMetrics metrics;
    TApplInfo appl;
};

// Both channels print their names at the same offset inside their rows, so the gap between the
// tops of "First" and "Second" measures the first row's height.
TEST_F(MessageRowsPrintTest, RowsAreAsHighAsTheirLines)
{
    const std::vector<THeightCase> cases = {
        {"CMSG", ctCMSG, [](TChannel&) {}, 5},
        {"CMSG with dual channels and an object", ctCMSG,
         [](TChannel& c) {
             c.RightPart = true;
             AddObjects(c, 0, oltActivating, 1);
         },
         8},
        {"IMSG with two objects", ctIMSG, [](TChannel& c) { AddObjects(c, 0, oltBlocking, 2); }, 8},
        {"JAIN", ctJAIN, [](TChannel&) {}, 4},
        {"JGAS", ctJGAS, [](TChannel&) {}, 2},
        {"JDIN", ctJDIN, [](TChannel&) {}, 2},
        {"JDGN", ctJDGN, [](TChannel&) {}, 2},
        {"JAOUT", ctJAOUT, [](TChannel&) {}, 4},
        {"JDOUT", ctJDOUT, [](TChannel&) {}, 2},
        {"SMSOUT with an object", ctSMSOUT, [](TChannel& c) { AddObjects(c, 0, oltLocking, 1); }, 3},
        {"SMSIN allowing any number", ctSMSIN, [](TChannel&) {}, 2},
        {"SMSIN with listed numbers", ctSMSIN, [](TChannel& c) { c.CurrentCheck = true; }, 5},
    };
    // L is one line step in points. A 5-line row, for example, expects a gap of 5 * L within 0.05
    // points.
    const double L = metrics.Points(LineStep(metrics.h));
    int n = 0;
    for (const THeightCase& test : cases) {
        // A new application for each case keeps channels from earlier cases out of the table.
        TApplInfo one;
        one.AddModule(MakeModuleId(mtHVQ, 0));
        // Only the first channel is changed by setUp; the plain "Second" row serves as the ruler.
        test.setUp(*AddChannel(one, test.kind, mtHVQ, 0, "First"));
        AddChannel(one, test.kind, mtHVQ, 1, "Second");
        const std::string pdf = dir.File("height" + std::to_string(n++) + ".pdf");
        PrintToPdf(one, pdf);
        const std::vector<TPdfWord> words = PdfWords(pdf);
        const TPdfWord* first = FindWord(words, "First");
        const TPdfWord* second = FindWord(words, "Second");
        // ASSERT ends the whole test at the first case whose words are missing, naming that case.
        ASSERT_TRUE(first && second) << test.name;
        EXPECT_NEAR(second->yMin - first->yMin, test.lines * L, 0.05) << test.name;
    }
}

TEST_F(MessageRowsPrintTest, LongSmsTextStaysInItsCellAndOnItsLine)
{
    TChannel* sms = Add(ctSMSOUT, 0, "Alarm");
    sms->StoreValue = false;
    sms->Texts[0].clear();
    for (int i = 0; i < 80; ++i)
        sms->Texts[0] += "Wg";  // 160 characters, with descenders
    ASSERT_EQ(sms->Texts[0].size(), 160u);
    const std::string pdf = dir.File("sms.pdf");
    PrintToPdf(appl, pdf);
    const QImage page = Render(pdf);
    ASSERT_FALSE(page.isNull());

    // The table spans from M to 9 * M. restLeft is where the cell after the first two columns
    // begins, and closing is h / 8 above the end of the row's second line step.
    const int M = metrics.M, W = 8 * M, h = metrics.h, L = LineStep(h);
    const int top = FirstRowTop();
    const int baseline = top + h;
    const int restLeft = M + CellWidth(W, 25) + CellWidth(W, 19);
    const int closing = top + 2 * L - h / 8;
    // The text is there above its baseline, up to the right border of the table.
    EXPECT_TRUE(HasInk(page, Px(restLeft) + 3, Px(top) + 2, Px(restLeft) + 40, Px(baseline) - 1));
    EXPECT_TRUE(HasInk(page, Px(9 * M) - 20, Px(top) + 2, Px(9 * M) - 3, Px(baseline) - 1));
    // Nothing of it right of the table or below its line.
    EXPECT_FALSE(HasInk(page, Px(9 * M) + 2, Px(top) - 2, page.width() - 1, Px(closing) + 3));
    // Nothing lies between two pixels under the baseline and the closing bound, so the text did
    // not wrap onto another line.
    EXPECT_FALSE(HasInk(page, Px(restLeft) + 3, Px(baseline) + 2, Px(9 * M) - 3, Px(closing) - 3));
}

TEST_F(MessageRowsPrintTest, LongMessageChannelNameStaysInItsCell)
{
    Add(ctVIN, 0, std::string(60, 'W'));
    TChannel* message = Add(ctCMSG, 0, "Msg");
    message->TextOnly = false;
    message->ChannelRef1 = MakeChannelId(ctVIN, mtHVQ, 0, 0);
    const std::string pdf = dir.File("cmsg.pdf");
    PrintToPdf(appl, pdf);
    const QImage page = Render(pdf);
    ASSERT_FALSE(page.isNull());

    // The message's row follows the VIN row and its group bar.
    std::vector<TChannelTableRow> rows;
    for (const auto& channel : appl.Channels())
        rows.push_back({GroupOf(*channel), PrintRowLineCount(*channel) * LineStep(metrics.h)});
    const TChannelTableLayout layout = LayoutChannelTable(rows, {metrics.M, metrics.height, metrics.h});
    const int M = metrics.M, W = 8 * M, h = metrics.h, L = LineStep(h);
    const int top = layout.rows[1].rowTop;
    const int line3 = top + 2 * L + h + 2 * L;  // block 2, line 3
    const int border = M + CellWidth(W, 25) + CellWidth(W, 38);

    int blank = 0;
    {
        // The scope ends the painter before its printer is destroyed. The blank is measured at the
        // table's font size 6.
        auto printer = PdfPrinter(dir.File("measure.pdf"));
        QPainter painter(printer.get());
        TPrintCanvas canvas(painter, *printer, UsLocale());
        canvas.SetFont(6);
        blank = canvas.TextWidth(QStringLiteral(" "));
    }
    // A blank wider than four pixels keeps the range Px(border) + 2 to Px(border + blank) - 1
    // checked below from being empty.
    ASSERT_GT(Px(blank), 4);
    // The name of language 1 reaches its cell's right border and ends there:
    // the blank that opens language 2's line stays clear.
    EXPECT_TRUE(HasInk(page, Px(border) - 20, Px(line3 - h), Px(border) - 3, Px(line3)));
    EXPECT_FALSE(HasInk(page, Px(border) + 2, Px(line3 - h), Px(border + blank) - 1, Px(line3)));
    // Language 2's name ends at the table's right border.
    EXPECT_TRUE(HasInk(page, Px(9 * M) - 20, Px(line3 - h), Px(9 * M) - 3, Px(line3)));
    // Five line steps from the row's top cover the whole message row.
    EXPECT_FALSE(HasInk(page, Px(9 * M) + 2, Px(top), page.width() - 1, Px(top + 5 * L)));
}

TEST_F(MessageRowsPrintTest, PageCountOfALongTableOfMessageKinds)
{
    uint8_t number = 0;
    // The number counter gives each CMSG its own channel number. Every other one is dual, and they
    // carry 0 to 3 objects in a repeating cycle.
    for (int i = 0; i < 12; ++i) {
        TChannel* c = Add(ctCMSG, number++, "C" + std::to_string(i));
        c->RightPart = i % 2 == 0;
        AddObjects(*c, 0, oltActivating, i % 4);
    }
    for (int i = 0; i < 12; ++i)
        AddObjects(*Add(ctIMSG, static_cast<uint8_t>(i), "I" + std::to_string(i)), 0, oltLocking, i % 5);
    for (uint8_t kind : {ctJAIN, ctJAOUT, ctJDIN, ctSMSOUT, ctSMSIN})
        for (int i = 0; i < 10; ++i)
            Add(kind, static_cast<uint8_t>(i), "K" + std::to_string(i))->CurrentCheck = i % 2 == 0;
    const std::string pdf = dir.File("long.pdf");
    PrintToPdf(appl, pdf);
    // The count comes from CountChannelPages on a separate canvas, so the test checks that it
    // agrees with the pages actually printed.
    int counted = 0;
    {
        auto printer = PdfPrinter(dir.File("count.pdf"));
        QPainter painter(printer.get());
        TPrintCanvas canvas(painter, *printer, UsLocale());
        counted = CountChannelPages(appl, canvas);
    }
    // More than two pages means the table breaks across pages at least twice.
    EXPECT_GT(counted, 2);
    EXPECT_EQ(PdfPageCount(pdf), counted);
}

} // namespace
