// The filter of text edits whose texts go into a file: what the user types
// or pastes loses the characters the file's code page lacks, with a hint at
// the edit; what the program shows stays as it is.

#include "FileTextRefusal.h"

#include "desktop/FileTextFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QtTest>

using namespace vexa;
using namespace vexa::testing;

namespace {

// A field of 9 characters whose text goes into a file, shown and focused.
void ShowShortField(QLineEdit& edit)
{
    edit.setMaxLength(9);
    RestrictToFileText(&edit);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
}

} // namespace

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

    // A paste into a field of 9 characters (a unit, a key text) first loses
    // what a file cannot hold, then what goes beyond the field, and the hint
    // names both. "Ł" and "ź" have no place in Windows-1252; "ó", "ö", "ß"
    // and "€" have one.
    void pasteIntoAShortField_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("cursorAfter");
        QTest::addColumn<QString>("hint");
        const QString refused = QStringLiteral("A file cannot hold \"Ł\", \"ź\": left out.");
        for (const QString& how : {QStringLiteral("keys"), QStringLiteral("Edit menu")}) {
            const auto row = [&how](const char* name) {
                return &(QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), how))) << how);
            };
            *row("fits after filtering") << QString() << 0 << false << QStringLiteral("Łódź Größe")
                                         << QStringLiteral("ód Größe") << 8 << refused;
            *row("must be cut") << QString() << 0 << false << QStringLiteral("Łódź Größe und mehr")
                                << QStringLiteral("ód Größe ") << 9
                                << refused + QStringLiteral("\nAt most 9 characters fit: \"und mehr\" left out.");
            *row("cut without refusal") << QStringLiteral("Kran") << 4 << false << QStringLiteral("Nord-Süd")
                                        << QStringLiteral("KranNord-") << 9
                                        << QStringLiteral("At most 9 characters fit: \"Süd\" left out.");
            *row("into the middle") << QStringLiteral("AB") << 1 << false << QStringLiteral("Łx€yzwvuts")
                                    << QStringLiteral("Ax€yzwvuB") << 8
                                    << QStringLiteral("A file cannot hold \"Ł\": left out.\nAt most 9 characters "
                                                      "fit: \"ts\" left out.");
            *row("over the whole text") << QStringLiteral("ABCDEFGHI") << 9 << true << QStringLiteral("Łódź Größe")
                                        << QStringLiteral("ód Größe") << 8 << refused;
        }
    }

    void pasteIntoAShortField()
    {
        QFETCH(QString, how);
        QFETCH(QString, shown);
        QFETCH(int, cursor);
        QFETCH(bool, selectAll);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(int, cursorAfter);
        QFETCH(QString, hint);
        QLineEdit edit;
        ShowShortField(edit);
        if (QTest::currentTestFailed())
            return;
        edit.setText(shown);
        edit.setCursorPosition(cursor);
        if (selectAll)
            edit.selectAll();
        QToolTip::hideText();
        QApplication::clipboard()->setText(pasted);
        if (how == QStringLiteral("keys"))
            QTest::keySequence(&edit, QKeySequence::Paste);
        else
            edit.paste();  // as the main window's Edit > Paste does
        QCOMPARE(edit.text(), kept);
        QCOMPARE(edit.cursorPosition(), cursorAfter);
        QCOMPARE(QToolTip::text(), hint);
        QToolTip::hideText();
    }

    // Typing into a full field keeps its text and says why; undoing still
    // takes back what was typed before.
    void typingIntoAFullField()
    {
        QLineEdit edit;
        ShowShortField(edit);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClicks(&edit, QStringLiteral("ABCDEFGH"));
        QToolTip::hideText();
        QTest::keyClicks(&edit, QStringLiteral("IJ"));
        QCOMPARE(edit.text(), QStringLiteral("ABCDEFGHI"));
        QCOMPARE(QToolTip::text(), QStringLiteral("At most 9 characters fit: \"J\" left out."));
        QToolTip::hideText();
        TypeText(&edit, QStringLiteral("Ł"));
        QCOMPARE(edit.text(), QStringLiteral("ABCDEFGHI"));
        QCOMPARE(QToolTip::text(), QStringLiteral("A file cannot hold \"Ł\": left out."));
        QToolTip::hideText();
        QVERIFY(edit.isUndoAvailable());
        edit.undo();
        QVERIFY(edit.text().size() < 9);
        QVERIFY(edit.text().startsWith(QStringLiteral("ABCDEFGH").left(edit.text().size())));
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
