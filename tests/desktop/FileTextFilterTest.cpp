// The filter of text edits whose texts go into a file: what the user types
// or pastes loses the characters the file's code page lacks, with a hint at
// the edit; what the program shows stays as it is.

#include "FileTextRefusal.h"

#include "desktop/FileTextFilter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace vexa;
using namespace vexa::testing;

class FileTextFilterTest : public QObject {
    Q_OBJECT

private slots:
    void typedAndPastedCharactersAreFiltered()
    {
        QLineEdit line;
        RestrictToFileText(&line);
        QPlainTextEdit plain;
        RestrictToFileText(&plain);
        for (QWidget* edit : std::initializer_list<QWidget*>{&line, &plain}) {
            edit->show();
            QVERIFY(QTest::qWaitForWindowExposed(edit));
            const QString fault = FileTextRefusalFault(edit);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            edit->hide();
        }
    }

    // A text the program sets (one received from a master, say) is shown as it
    // is, and typing elsewhere in it leaves its characters alone.
    void aShownTextStays()
    {
        QLineEdit line;
        RestrictToFileText(&line);
        line.setText(QStringLiteral("Łódź"));
        QCOMPARE(line.text(), QStringLiteral("Łódź"));
        line.end(false);
        QTest::keyClicks(&line, QStringLiteral("x"));
        QCOMPARE(line.text(), QStringLiteral("Łódźx"));
        line.setCursorPosition(1);
        TypeText(&line, QStringLiteral("řy"));
        QCOMPARE(line.text(), QStringLiteral("Łyódźx"));
        QCOMPARE(line.cursorPosition(), 2);

        QPlainTextEdit plain;
        RestrictToFileText(&plain);
        plain.setPlainText(QStringLiteral("Łódź"));
        QCoreApplication::processEvents();
        QCOMPARE(plain.toPlainText(), QStringLiteral("Łódź"));
    }

    void removingWhatAFileLacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refused");
        QTest::newRow("nothing to remove") << QStringLiteral("Größe €") << 0 << 7 << QStringLiteral("Größe €")
                                           << QString();
        QTest::newRow("Polish") << QStringLiteral("Łódź") << 0 << 4 << QStringLiteral("ód") << QStringLiteral("Łź");
        QTest::newRow("only the range") << QStringLiteral("ŁŁxŁ") << 1 << 3 << QStringLiteral("ŁxŁ")
                                        << QStringLiteral("Ł");
        QTest::newRow("each once") << QStringLiteral("řař") << 0 << 3 << QStringLiteral("a") << QStringLiteral("ř");
        QTest::newRow("outside the first plane") << QStringLiteral("a😀b") << 0 << 4 << QStringLiteral("ab")
                                                 << QStringLiteral("😀");
    }

    void removingWhatAFileLacks()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, kept);
        QFETCH(QString, refused);
        const qsizetype after = text.size() - to;
        qsizetype end = to;
        QCOMPARE(RemoveCharactersFileLacks(text, from, end), refused);
        QCOMPARE(text, kept);
        // The range's end moves with what was removed; the text after it stays.
        QCOMPARE(end, kept.size() - after);
    }

    void theHintNamesEachCharacter()
    {
        QCOMPARE(FileTextRefusedHint(QStringLiteral("Ł")), QStringLiteral("A file cannot hold \"Ł\": left out."));
        QCOMPARE(FileTextRefusedHint(QStringLiteral("Łź")),
                 QStringLiteral("A file cannot hold \"Ł\", \"ź\": left out."));
    }
};

QTEST_MAIN(FileTextFilterTest)
#include "FileTextFilterTest.moc"
