// Shortened file names and texts, durations as text, opening files.

#include "FontRows.h"
#include "desktop/FileHelpers.h"
#include "desktop/SecondsToText.h"
#include "desktop/TextShortening.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QUrl>
#include <QtTest>

using namespace vexa;

namespace {

// Gives one unit of width per character, so the widths in the fitTextToWidth rows are plain
// character counts.
int CharCount(const QString& s)
{
    return static_cast<int>(s.length());
}

} // namespace

// Once registered, QDesktopServices calls the slot named open for each file URL, so ExecuteFile's
// requests land in urls and start no program.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

class TextHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void shortenFileName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("result");
        // 30-character folder part and a 10-character file name: 40 characters.
        const QString path = QStringLiteral("/home/operator/projects/plant/");
        QCOMPARE(path.length(), 30);
        // For 30 allowed, 16 characters of the folder plus ".../machine.id" with its 14 characters
        // make exactly 30.
        QTest::newRow("folder shortened") << path + "machine.id" << 30 << path.left(16) + ".../machine.id";
        QTest::newRow("fits") << path + "machine.id" << 40 << path + "machine.id";
        // When the name alone is too long, the folder goes entirely and the name is cut to 17
        // characters plus the dots, 20 in all.
        QTest::newRow("name too long") << "/a/" + QString(30, 'n') << 20 << QString(17, 'n') + "...";
        // The folder is replaced by the dots as a whole, and the name is kept whole.
        QTest::newRow("folder gone") << "/abc/defgh.idt" << 12 << ".../defgh.idt";
        // A name without a folder is cut at its end: 5 characters and 3 dots make the 8 allowed.
        QTest::newRow("no folder") << "abcdefghij.idt" << 8 << "abcde...";
    }

    void shortenFileName()
    {
        QFETCH(QString, fileName);
        QFETCH(int, maxLength);
        QFETCH(QString, result);
        QCOMPARE(ShortenFileName(fileName, maxLength), result);
    }

    void addTrailingSlash()
    {
        QCOMPARE(AddTrailingSlash(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
        QCOMPARE(AddTrailingSlash(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
        // An empty path gives just the root slash.
        QCOMPARE(AddTrailingSlash(QString()), QStringLiteral("/"));
    }

    void fitTextToWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<QString>("result");
        // The whole text is kept when its width equals the maximum, while a shortened text must be
        // strictly narrower, as the next row shows.
        QTest::newRow("fits exactly") << "abcdefghij" << 10 << "abcdefghij";
        // K = 5: "abcd...ghij" is 11 wide, not narrower than 9; K = 4: "abc...hij" is 9, still not; K = 3.
        QTest::newRow("shortened") << "abcdefghij" << 9 << "ab...ij";
        // At width 4 even "a...j" is 5 wide, so only the dots, 3 wide, remain.
        QTest::newRow("down to the dots") << "abcdefghij" << 4 << "...";
        // Below the width of the dots, the dots are still returned and not an empty string.
        QTest::newRow("not even the dots fit") << "abcdefghij" << 2 << "...";
        QTest::newRow("zero width") << "abcdefghij" << 0 << "...";
    }

    void fitTextToWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, maxWidth);
        QFETCH(QString, result);
        QCOMPARE(FitTextToWidth(text, CharCount, maxWidth), result);
    }

    void fitTextToWidthWithAFont_data() { test::AddFontRows(); }
    void fitTextToWidthWithAFont()
    {
        // The row's font object lives to the end of the test, across every measurement below.
        const test::RowFont font;
        const QFontMetrics metrics(QApplication::font());
        const QString text = QStringLiteral("Analog input channel with a very long descriptive name");
        // Half the full width forces shortening while leaving room for both ends of the text.
        const int maxWidth = metrics.horizontalAdvance(text) / 2;
        const QString fitted = FitTextToWidth(text, metrics, maxWidth);
        QVERIFY(fitted.contains(QStringLiteral("...")));
        QVERIFY(fitted.startsWith(QStringLiteral("Analog")));
        QVERIFY(fitted.endsWith(QStringLiteral("name")));
        // The fitted text must be strictly narrower, the same rule as with CharCount.
        QVERIFY(metrics.horizontalAdvance(fitted) < maxWidth);
        QCOMPARE(FitTextToWidth(text, metrics, 1), QStringLiteral("..."));
    }

    void secondsToText_data()
    {
        QTest::addColumn<bool>("appendUnit");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("result");
        // With range 0 the seconds alone choose the unit: below 600 it is seconds, below 36000
        // minutes, and from there hours, always with two decimals.
        QTest::newRow("90 s") << true << 0.0 << 90.0 << "90.00 s";
        QTest::newRow("just below 600") << true << 0.0 << 599.99 << "599.99 s";
        QTest::newRow("600 is minutes") << true << 0.0 << 600.0 << "10.00 min";
        QTest::newRow("900") << true << 0.0 << 900.0 << "15.00 min";
        // 35999 / 60 = 599.983, shown as 599.98 in minutes.
        QTest::newRow("just below 36000") << true << 0.0 << 35999.0 << "599.98 min";
        QTest::newRow("36000 is hours") << true << 0.0 << 36000.0 << "10.00 h";
        // A nonzero range chooses the unit instead of the value: range 36000 gives hours, so 60 s
        // is 60 / 3600 = 0.0167, shown as 0.02.
        QTest::newRow("range in hours") << true << 36000.0 << 60.0 << "0.02 h";
        QTest::newRow("range in minutes, no unit") << false << 600.0 << 30.0 << "0.50";
        // Range 599 keeps seconds, so 3600 s is not turned into minutes or hours.
        QTest::newRow("range in seconds") << true << 599.0 << 3600.0 << "3600.00 s";
        QTest::newRow("zero") << true << 0.0 << 0.0 << "0.00 s";
    }

    // The same with the user's decimal separator, as the screen shows it.
    void secondsToTextWithASeparator_data()
    {
        QTest::addColumn<bool>("appendUnit");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("result");
        // The separator replaces only the decimal point; the digits and the unit stay as they are.
        QTest::newRow("seconds, comma") << true << 0.0 << 2.5 << "," << "2,50 s";
        QTest::newRow("minutes, comma") << true << 0.0 << 900.0 << "," << "15,00 min";
        QTest::newRow("hours without unit, comma") << false << 36000.0 << 60.0 << "," << "0,02";
        QTest::newRow("point") << true << 0.0 << 2.5 << "." << "2.50 s";
    }
    void secondsToTextWithASeparator()
    {
        QFETCH(bool, appendUnit);
        QFETCH(double, range);
        QFETCH(double, seconds);
        QFETCH(QString, separator);
        QFETCH(QString, result);
        QCOMPARE(SecondsToText(appendUnit, range, seconds, separator.toStdString()), result);
    }

    void secondsToText()
    {
        QFETCH(bool, appendUnit);
        QFETCH(double, range);
        QFETCH(double, seconds);
        QFETCH(QString, result);
        QCOMPARE(SecondsToText(appendUnit, range, seconds, "."), result);
    }

    void executeFileOpensThroughTheDesktop()
    {
        UrlCatcher catcher;
        // The slot name given here must match UrlCatcher's slot.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        QVERIFY(ExecuteFile(QStringLiteral("/opt/vexa/VEXAdevelop.pdf")));
        QVERIFY(ExecuteFile(QStringLiteral("manual.pdf"), QStringLiteral("/opt/vexa")));
        // The handler is removed before the comparisons, so a failing QCOMPARE, which returns from
        // the test, cannot leave it installed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls[0], QUrl::fromLocalFile(QStringLiteral("/opt/vexa/VEXAdevelop.pdf")));
        // The second call joins the bare name to the given folder with a slash.
        QCOMPARE(catcher.urls[1], QUrl::fromLocalFile(QStringLiteral("/opt/vexa/manual.pdf")));
    }
};

QTEST_MAIN(TextHelpersTest)
#include "TextHelpersTest.moc"
