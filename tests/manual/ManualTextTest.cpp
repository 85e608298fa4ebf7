// The printed manuals hold every chapter of their lists, the contents list,
// and the tool's manual the table of factory-default and adjustable
// properties that the copy questions point to.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The PDF's text (of one page when page > 0), every run of white space made
// one blank.
QString PdfText(const QString& pdf, int page = 0)
{
    QStringList arguments = {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (package poppler-utils) could not read " << pdf.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// The titles of the chapters a list names: each chapter file's first line "# Title".
QStringList ChapterTitles(const QString& manual)
{
    const QDir folder(QStringLiteral(VEXA_MANUAL_SOURCES "/") + manual);
    QFile list(folder.filePath(QStringLiteral("chapters.txt")));
    EXPECT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text)) << list.fileName().toStdString();
    QStringList titles;
    for (const QString& raw : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QFile chapter(folder.filePath(line));
        EXPECT_TRUE(chapter.open(QIODevice::ReadOnly | QIODevice::Text)) << chapter.fileName().toStdString();
        const QString first = QString::fromUtf8(chapter.readLine()).trimmed();
        EXPECT_TRUE(first.startsWith(QStringLiteral("# "))) << chapter.fileName().toStdString();
        titles << first.mid(2).trimmed();
    }
    return titles;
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
