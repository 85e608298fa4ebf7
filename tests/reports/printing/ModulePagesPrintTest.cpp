// The module pages in A4 PDF files read back: the heading, letters and
// connector labels of every layout in their rows, the channel names only where
// the application has the channel, the identity lines, no GJH page, and the
// look of the box and the connector cells.

#include "reports/ModulePages.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelPins.h"
#include "model/Module.h"

#include "PdfTestSupport.h"
#include "PrintSamples.h"
#include "TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace vexa;
using namespace printtest;

namespace {

// Which half of the page a word's centre falls in, split at M(5), taken as the box's middle.
enum TSide { Left, Right };

// Each test prints only block diagram pages of its own application, one module per page.
class ModulePagesPrintTest : public ::testing::Test {
protected:
    void SetUp() override { metrics = MeasurePdfPrinter(dir.File("scratch.pdf")); }

    // Stores the PDF path and the page count PrintToPdf returns in the fixture, so tests can check
    // both after the call.
    std::vector<TPdfWord> PrintModules(const std::string& name)
    {
        pdf = dir.File(name + ".pdf");
        TPrintChoice choice;
        choice.channels = false;
        choice.blockDiagram = true;
        pages = PrintToPdf(appl, pdf, choice);
        return PdfWords(pdf);
    }

    // Row height in points. The device height is divided by 80 as an integer before the
    // conversion.
    double R() const { return metrics.Points(metrics.height / 80); }
    // A twenty-fifth of the width between the margins; connector cells are two of these wide.
    double W() const { return metrics.Points((metrics.width - 2 * metrics.M) / 25); }
    // The product is truncated to whole device units before converting, as a layout in integer
    // units would place it.
    double M(double times) const { return metrics.Points(static_cast<int>(times * metrics.M)); }
    // The row whose top a word's top stands at (fractions for the labels of double cells).
    double RowOf(const TPdfWord& word) const { return (word.yMin - M(3)) / R(); }

    // A word at that row (within a quarter row) on that side of the box's middle.
    const TPdfWord* WordAt(const std::vector<TPdfWord>& words, const std::string& text, double row, TSide side,
                           int page = 1) const
    {
        // Returns the first word on that page with that text within 0.3 rows of the wanted row, on
        // the asked side.
        for (const TPdfWord& word : words) {
            if (word.page != page || word.text != text || std::fabs(RowOf(word) - row) > 0.3)
                continue;
            const double centre = (word.xMin + word.xMax) / 2;
            // A centre exactly at M(5) counts as Right.
            if ((side == Left) == (centre < M(5)))
                return &word;
        }
        return nullptr;
    }

    TempDir dir;
    TPrinterMetrics metrics;
    TApplInfo appl;
    std::string pdf;
    int pages = 0;
};

// One expected word on page 1 of a print with a single module of the given type. Fractional rows
// such as 2.5 are the labels of double cells.
struct TLabelAt {
    uint8_t type;
    const char* text;
    double row;
    TSide side;
};

} // namespace

TEST_F(ModulePagesPrintTest, EveryLayoutHasItsHeadingsLettersAndConnectorsInTheirRows)
{
    const TLabelAt labels[] = {
        {mtHVQ, "Power", 1, Left},   {mtHVQ, "+RTC", 4, Left},    {mtHVQ, "C1:5", 4, Left},
        {mtHVQ, "CAN-L", 8, Left},   {mtHVQ, "C1:1", 8, Left},    {mtHVQ, "Alarm", 1, Right},
        {mtHVQ, "C1:2", 2.5, Right},
        {mtGJA, "Voltage", 1, Left}, {mtGJA, "H", 9, Left},       {mtGJA, "Frequency", 11, Left},
        {mtGJA, "B", 13, Left},      {mtGJA, "+BAT-C", 37, Left}, {mtGJA, "C1:42", 37, Left},
        {mtGJA, "CAN1", 45, Left},   {mtGJA, "CAN1:4", 49, Left}, {mtGJA, "+RET", 4, Right},
        {mtGJA, "C1:22", 4, Right},  {mtGJA, "-RET", 25, Right},  {mtGJA, "C1:41", 25, Right},
        {mtGJA, "F", 22.5, Right},   {mtGJA, "H", 42.5, Right},   {mtGJA, "CAN2", 45, Right},
        {mtGJA, "CAN2:6", 47, Right},
        {mtGJE, "J", 11, Left},      {mtGJE, "P", 29, Left},      {mtGJE, "+VREF", 35, Left},
        {mtGJE, "ADDR", 44, Left},   {mtGJE, "D", 8.5, Right},    {mtGJE, "CAN2:2", 42, Right},
        {mtNuv, "B", 3, Left},       {mtNuv, "J", 15, Left},      {mtNuv, "X", 18, Left},
        {mtNuv, "Z", 20, Left},      {mtNuv, "C2:8", 30, Left},   {mtNuv, "A", 2.5, Right},
        {mtNuv, "C1:6/12", 23, Right}, {mtNuv, "ADDR-L", 26, Right},
        {mtGJA2, "D", 5, Left},      {mtGJA2, "B", 9, Left},      {mtGJA2, "-VREF-D", 39, Left},
        {mtGJA2, "C1:40", 17, Right}, {mtGJA2, "D", 26.5, Right}, {mtGJA2, "B", 32.5, Right},
        {mtGJA2, "C1:30/41", 37, Right},
        {mtWYK8, "J", 11, Left},     {mtWYK8, "J", 23, Left},     {mtWYK8, "D", 29, Left},
        {mtWYK8, "+BAT2", 40, Left}, {mtWYK8, "RS-232", 42, Left}, {mtWYK8, "GND", 47, Left},
        {mtWYK8, "C1:37", 2.5, Right}, {mtWYK8, "C1:34", 13, Right}, {mtWYK8, "F", 26.5, Right},
        {mtWYK8, "C", 34.5, Right},
        {mtWYK2, "B", 7, Left},      {mtWYK2, "+VREF", 14, Left}, {mtWYK2, "TX", 18, Left},
        {mtWYK2, "C1:11", 9, Right}, {mtWYK2, "C1:3", 15, Right}, {mtWYK2, "B", 16.5, Right},
        {mtGJF2, "A", 19, Left},     {mtGJF2, "+VREF-E.", 39, Left}, {mtGJF2, "-VREF", 42, Left},
        {mtGJF2, "C1:34", 9, Right}, {mtGJF2, "C", 30.5, Right},  {mtGJF2, "A", 34, Right},
        {mtGJF2, "CAN2-H", 39, Right}, {mtGJF2, "ADDR-L", 42, Right},
    };
    const uint8_t types[] = {mtHVQ, mtGJA, mtGJE, mtNuv, mtGJA2, mtWYK8, mtWYK2, mtGJF2};
    for (uint8_t type : types) {
        // Clearing before each type leaves one module, so its diagram is the only page and every
        // label is looked up on page 1.
        appl.Clear();
        appl.AddModule(MakeModuleId(type, 0));
        const std::vector<TPdfWord> words = PrintModules(ModuleTypeNames[type]);
        EXPECT_EQ(pages, 1);
        for (const TLabelAt& label : labels) {
            if (label.type == type) {
                EXPECT_TRUE(WordAt(words, label.text, label.row, label.side))
                    << ModuleTypeNames[type] << " " << label.text << " row " << label.row;
            }
        }
    }
}

TEST_F(ModulePagesPrintTest, KindConnectorsComeFromThePinTable)
{
    appl.AddModule(MakeModuleId(mtGJA, 0));
    appl.AddModule(MakeModuleId(mtWYK8, 0));
    std::vector<TPdfWord> words = PrintModules("pins");
    // GJA voltage input C at row 4, digital output pair B at rows 30-31.
    EXPECT_TRUE(WordAt(words, "C" + GetPinNumberText(ctVIN, mtGJA, 2), 4, Left));
    EXPECT_TRUE(WordAt(words, "C" + GetPinNumberText(ctDOUT, mtGJA, 2), 30.5, Right));
    // WYK8: the digital and frequency inputs take the voltage inputs' pins.
    EXPECT_TRUE(WordAt(words, "C" + GetPinNumberText(ctVIN, mtWYK8, 3), 17, Left, 2));
    EXPECT_TRUE(WordAt(words, "C" + GetPinNumberText(ctVIN, mtWYK8, 1), 27, Left, 2));
}

TEST_F(ModulePagesPrintTest, OnlyTheApplicationsChannelsAreNamed)
{
    appl.AddModule(MakeModuleId(mtGJA, 0));
    AddChannel(appl, ctVIN, mtGJA, 0, "Boom");
    AddChannel(appl, ctCOUT, mtGJA, 3, "Valve");
    const std::vector<TPdfWord> words = PrintModules("gja");
    const TPdfWord* boom = WordAt(words, "Boom", 2, Left);
    ASSERT_TRUE(boom);
    // Right-aligned left of the connector cell and its wire.
    EXPECT_NEAR(boom->xMax, M(4) - 2 * W() - W() / 2, 1.0);
    // Current output 3 is the second half of pair B (rows 6-7).
    const TPdfWord* valve = WordAt(words, "Valve", 7, Right);
    ASSERT_TRUE(valve);
    EXPECT_NEAR(valve->xMin, M(6) + 2 * W() + W() / 2, 1.0);
    // Nothing else is named outside the box's columns.
    for (const TPdfWord& word : words) {
        // Words below M(3) and outside M(4) - 2 W to M(6) + 2 W may only be the two channel names
        // or "[%]".
        if (word.yMin > M(3) && (word.xMax < M(4) - 2 * W() || word.xMin > M(6) + 2 * W())) {
            EXPECT_TRUE(word.text == "Boom" || word.text == "Valve" || word.text == "[%]") << word.text;
        }
    }
}

TEST_F(ModulePagesPrintTest, IdentityLinesAndNoDiagramForHvb)
{
    TModule* hvb = appl.AddModule(MakeModuleId(mtHVB, 0));
    hvb->SerialNumber = 123456;
    hvb->HardwareVersion = TVersion(2, 5);
    hvb->SoftwareVersion = TVersion(3, 66);
    const std::vector<TPdfWord> words = PrintModules("hvb");
    EXPECT_EQ(pages, 1);
    const std::string text = PdfLayoutText(pdf);
    EXPECT_NE(text.find(hvb->GetFullCaption()), std::string::npos);
    EXPECT_NE(text.find("Serial number: 123456"), std::string::npos);
    // A hardware version of (2, 5) prints as "2.05", with two digits after the point.
    EXPECT_NE(text.find("Hardware version: 2.05"), std::string::npos);
    EXPECT_NE(text.find("Software version: 3.66"), std::string::npos);
    // Nothing below the identity lines.
    for (const TPdfWord& word : words)
        EXPECT_LT(word.yMax, metrics.Points(metrics.M / 2 + 9 * metrics.h8)) << word.text;
}

TEST_F(ModulePagesPrintTest, GjhHasNoPageAndIsNotCounted)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(MakeModuleId(mtGJH, 0));
    appl.AddModule(MakeModuleId(mtGJA, 1));
    // A second GJH from a damaged or foreign file is not counted either.
    appl.AddModule(MakeModuleId(mtGJH, 1));
    // Four modules give two pages, one each for the HVQ and the GJA.
    EXPECT_EQ(CountModulePages(appl), 2);
    PrintModules("gjh");
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(PdfPageCount(pdf), 2);
    const std::string text = PdfLayoutText(pdf);
    // "Page 2 (2)" shows that the total in the page header leaves the GJH modules out too.
    EXPECT_NE(text.find("Page 2 (2)"), std::string::npos);
    EXPECT_EQ(text.find("GJH"), std::string::npos);
}

TEST_F(ModulePagesPrintTest, OnlyGjhModulesGiveNoPageAndNoFile)
{
    appl.AddModule(MakeModuleId(mtGJH, 0));
    PrintModules("only-gjh");
    EXPECT_EQ(pages, 0);
    // With no pages, no file is written.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ModulePagesPrintTest, Hz2TakesItsOwnPinsAndChannels)
{
    appl.AddModule(MakeModuleId(mtHZ2, 0));
    AddChannel(appl, ctVIN, mtHZ2, 1, "Pressure");
    const std::vector<TPdfWord> words = PrintModules("hz2");
    // Channel 1 of an HZ2 lands on row 3, next to its own pin from the pin table.
    EXPECT_TRUE(WordAt(words, "Pressure", 3, Left));
    EXPECT_TRUE(WordAt(words, "C" + GetPinNumberText(ctVIN, mtHZ2, 1), 3, Left));
    EXPECT_TRUE(WordAt(words, "+VREF-E.", 39, Left));
}

TEST_F(ModulePagesPrintTest, AlarmOutputsOfModuleZero)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    AddChannel(appl, ctALRM, mtHVQ, 0, "Horn");
    AddChannel(appl, ctALRM, mtHVQ, 1, "Beacon");
    const std::vector<TPdfWord> words = PrintModules("alarms");
    // Alarm channels 0 and 1 take rows 2 and 3 on the right side.
    EXPECT_TRUE(WordAt(words, "Horn", 2, Right));
    EXPECT_TRUE(WordAt(words, "Beacon", 3, Right));
}

TEST_F(ModulePagesPrintTest, NuvCellsWithoutPinStayUnlabelled)
{
    appl.AddModule(MakeModuleId(mtNuv, 0));
    const std::vector<TPdfWord> words = PrintModules("nuv");
    // Looks for any word within 0.3 rows whose box lies inside the left connector column from M(4)
    // - 2 W to M(4), with 0.5 points of slack.
    const auto connectorLabelAt = [&](double row) {
        return std::any_of(words.begin(), words.end(), [&](const TPdfWord& w) {
            return std::fabs(RowOf(w) - row) < 0.3 && w.xMax <= M(4) + 0.5 && w.xMin >= M(4) - 2 * W() - 0.5;
        });
    };
    // Digital inputs A to F have pins, G to J and the analog outputs X to Z none.
    for (double row = 6; row <= 11; ++row)
        EXPECT_TRUE(connectorLabelAt(row)) << row;
    for (double row : {12.0, 13.0, 14.0, 15.0, 18.0, 19.0, 20.0})
        EXPECT_FALSE(connectorLabelAt(row)) << row;
}

TEST_F(ModulePagesPrintTest, GreyBoxAndBlackConnectorCells)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(MakeModuleId(mtGJA, 0));
    PrintModules("look");
    // At 72 dpi one pixel is one point, so px only rounds positions in points.
    const int dpi = 72;
    // Without -singlefile, pdftoppm appends the page number, which gives look-1.png and
    // look-2.png.
    printtest::Run("pdftoppm", {"-r", QString::number(dpi), "-png", QString::fromStdString(pdf),
                     QString::fromStdString(dir.File("look"))});
    const auto px = [](double points) { return static_cast<int>(std::lround(points)); };
    const double R = this->R();
    struct TPage {
        const char* file;
        int grey;
        double row; // a row with an empty middle
    };
    // The HVQ page is expected to have a grey of 242 and the GJA page 224, within 3.
    for (const TPage& page : {TPage{"look-1.png", 242, 9.5}, TPage{"look-2.png", 224, 31}}) {
        const QImage image(QString::fromStdString(dir.File(page.file)));
        ASSERT_FALSE(image.isNull()) << page.file;
        const QColor box = image.pixelColor(px(M(5)), px(M(3) + page.row * R));
        EXPECT_NEAR(box.red(), page.grey, 3) << page.file;
        EXPECT_NEAR(box.blue(), page.grey, 3) << page.file;
        // The connector cell of the first left row, near its outer edge.
        const QColor connector = image.pixelColor(px(M(4) - 2 * W() + 2), px(M(3) + 2.2 * R));
        EXPECT_LT(connector.lightness(), 40) << page.file;
    }
}
