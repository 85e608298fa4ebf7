// The printed manuals hold every chapter of their lists, the contents list,
// every heading, paragraph, list item, table cell and code line of every
// chapter in the order the chapters give them, and the tool's manual the
// table of factory-default and adjustable properties that the copy
// questions point to.

#include "MarkdownItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// What pdftotext reads of a PDF with these options, in the order the
// printer drew it (pages parted by form feeds); a failure fails the test.
QString PdfToText(const QString& pdf, const QStringList& options)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), QStringList{QStringLiteral("-raw"), QStringLiteral("-enc"),
                                                           QStringLiteral("UTF-8")}
                                                   + options + QStringList{pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (package poppler-utils) could not read " << pdf.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text (of one page when page > 0), every run of white space made
// one blank.
QString PdfText(const QString& pdf, int page = 0)
{
    QStringList options;
    if (page > 0)
        options << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return PdfToText(pdf, options).simplified();
}

// The PDF's pages as text, read only from the text area of the A4 page
// (20 mm left and right, 18 mm top, 22 mm bottom): the foot is left out, and
// so is a line the page's edge cuts off, which Qt draws hidden on both pages
// it touches.
QStringList PdfPages(const QString& pdf)
{
    const auto points = [](double millimetres) { return QString::number(qRound(millimetres / 25.4 * 72.0)); };
    return PdfToText(pdf, {QStringLiteral("-x"), points(20), QStringLiteral("-y"), points(18), QStringLiteral("-W"),
                           points(170), QStringLiteral("-H"), points(257)})
        .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

// Text as compared: white space is where the page's width broke a line, so
// it is left out altogether.
QString WithoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

// The chapter files a list names, in order.
QStringList ChapterFiles(const QString& manual)
{
    const QDir folder(QStringLiteral(VEXA_MANUAL_SOURCES "/") + manual);
    QFile list(folder.filePath(QStringLiteral("chapters.txt")));
    EXPECT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text)) << list.fileName().toStdString();
    QStringList files;
    for (const QString& raw : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            files << folder.filePath(line);
    }
    return files;
}

// The titles of the chapters a list names: each chapter file's first line "# Title".
QStringList ChapterTitles(const QString& manual)
{
    QStringList titles;
    for (const QString& file : ChapterFiles(manual)) {
        QFile chapter(file);
        EXPECT_TRUE(chapter.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
        const QString first = QString::fromUtf8(chapter.readLine()).trimmed();
        EXPECT_TRUE(first.startsWith(QStringLiteral("# "))) << file.toStdString();
        titles << first.mid(2).trimmed();
    }
    return titles;
}

// Every item of every chapter is in the body of the printed manual, each one
// after the one before; headings carry the numbers the printer gives them.
void ExpectEveryItemInOrder(const QString& pdf, const QString& manual)
{
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString() << " was not built";
    const QStringList pages = PdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    const QStringList chapters = ChapterFiles(manual);
    ASSERT_FALSE(chapters.isEmpty());

    // The body starts on the page that starts with the first chapter's title;
    // the title page and the contents list before it name the headings too.
    const QString firstTitle = WithoutBlanks(QStringLiteral("1 ") + ChapterTitles(manual).value(0));
    QString body;
    bool inBody = false;
    for (const QString& page : pages) {
        inBody = inBody || WithoutBlanks(page).startsWith(firstTitle);
        if (inBody)
            body += WithoutBlanks(page);
    }
    ASSERT_FALSE(body.isEmpty()) << manual.toStdString() << ": no page starts with chapter 1";

    qsizetype at = 0;
    int chapterNumber = 0;
    for (const QString& file : chapters) {
        QFile chapter(file);
        ASSERT_TRUE(chapter.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
        ++chapterNumber;
        int sectionNumber = 0;
        bool titled = false;
        const auto items = vexa::manual::test::MarkdownItems(QString::fromUtf8(chapter.readAll()));
        EXPECT_GT(items.size(), 1u) << file.toStdString() << ": a title and at least one item";
        for (const vexa::manual::test::TMarkdownItem& item : items) {
            QString printed = item.text;
            if (item.kind == vexa::manual::test::TMarkdownItem::TKind::Heading) {
                if (item.level == 1 && !titled) {
                    titled = true;
                    printed = QStringLiteral("%1 %2").arg(chapterNumber).arg(printed);
                } else if (item.level == 2) {
                    printed = QStringLiteral("%1.%2 %3").arg(chapterNumber).arg(++sectionNumber).arg(printed);
                }
            }
            const qsizetype found = body.indexOf(WithoutBlanks(printed), at);
            EXPECT_GE(found, 0) << QFileInfo(file).fileName().toStdString() << ": not printed after the item before: "
                                << printed.toStdString();
            if (found >= 0)
                at = found + WithoutBlanks(printed).size();
        }
    }
}

// At least the chapters written so far; a chapter added to the list is checked too.
void ExpectChapters(const QString& pdf, const QString& manual, int leastChapters)
{
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString() << " was not built";
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("Contents")));
    const QStringList titles = ChapterTitles(manual);
    EXPECT_GE(titles.size(), leastChapters);
    for (int index = 0; index < titles.size(); ++index) {
        // Numbered in the text and in the contents list: twice at least.
        const QString numbered = QStringLiteral("%1 %2").arg(index + 1).arg(titles[index]);
        EXPECT_GE(text.count(numbered), 2) << manual.toStdString() << ": " << numbered.toStdString();
        // The contents list names the page the chapter starts on.
        const QRegularExpressionMatch entry =
            QRegularExpression(QRegularExpression::escape(numbered) + QStringLiteral(" (\\d+) ")).match(text);
        ASSERT_TRUE(entry.hasMatch()) << numbered.toStdString();
        const int page = entry.captured(1).toInt();
        EXPECT_TRUE(PdfText(pdf, page).startsWith(numbered)) << numbered.toStdString() << " on page " << page;
    }
}

TEST(ManualTextTest, TheToolsManualHoldsEveryChapter)
{
    ExpectChapters(QStringLiteral(VEXA_VEXADEV_PDF), QStringLiteral("vexadev"), 13);
}

TEST(ManualTextTest, TheSimulatorsManualHoldsEveryChapter)
{
    ExpectChapters(QStringLiteral(VEXA_VEXASIM_PDF), QStringLiteral("vexasim"), 9);
}

TEST(ManualTextTest, TheToolsManualPrintsEveryItemOfEveryChapterInOrder)
{
    ExpectEveryItemInOrder(QStringLiteral(VEXA_VEXADEV_PDF), QStringLiteral("vexadev"));
}

TEST(ManualTextTest, TheSimulatorsManualPrintsEveryItemOfEveryChapterInOrder)
{
    ExpectEveryItemInOrder(QStringLiteral(VEXA_VEXASIM_PDF), QStringLiteral("vexasim"));
}

// The kinds with factory defaults and adjustable values are VIN, FIN, FP, COUT,
// PWM and SMSIN; the stored values are those of HCNT, ECNT, MEM and SMSOUT.
TEST(ManualTextTest, TheToolsManualListsFactoryDefaultsAndAdjustablesPerKind)
{
    const QString text = PdfText(QStringLiteral(VEXA_VEXADEV_PDF));
    const QStringList rows = {
        QStringLiteral("factory default properties adjustable properties marked adjustable by"),
        QStringLiteral("VIN (Voltage in) the input range: Min and Max in mV the adjustable input range: Min and Max in mV"),
        QStringLiteral("FIN (Frequency in) the highest input frequency: Max the adjustable Max"),
        QStringLiteral("FP (Function parameter) the Value the adjustable Value"),
        QStringLiteral("COUT (Current out) per mode 1 - 4: min current, max current, start slope, stop slope and fine control"),
        QStringLiteral("PWM (PWM out) per mode 1 - 4: min and max mark ratio, start slope, stop slope and fine control"),
        QStringLiteral("SMSIN (SMS Input) the factory default value the adjustable value"),
        QStringLiteral("HCNT (Hour counter)"),
        QStringLiteral("ECNT (Event counter)"),
        QStringLiteral("MEM (Memorizing)"),
        QStringLiteral("SMSOUT (SMS output)"),
        QStringLiteral("Factory defaults to adjustables"),
        QStringLiteral("Adjustables to factory defaults"),
    };
    for (const QString& row : rows)
        EXPECT_TRUE(text.contains(row)) << row.toStdString();
}

// The replay hands on the inputs while playing; the E-gas output and position
// only when the track bar is moved by hand.
TEST(ManualTextTest, TheSimulatorsManualListsTheReplayedKinds)
{
    const QString text = PdfText(QStringLiteral(VEXA_VEXASIM_PDF));
    const QStringList rows = {
        QStringLiteral("logged channel what the panel takes while playing on a track-bar move"),
        QStringLiteral("voltage input (VIN)"),
        QStringLiteral("digital input (DIN) on or off yes yes"),
        QStringLiteral("frequency input (FIN)"),
        QStringLiteral("direction (DAC, Nuv) the axis' deflection yes yes"),
        QStringLiteral("E-gas output (EGAS)"),
        QStringLiteral("E-gas position (EPOS) the actuator's position in percent no yes"),
    };
    for (const QString& row : rows)
        EXPECT_TRUE(text.contains(row)) << row.toStdString();
}

} // namespace
