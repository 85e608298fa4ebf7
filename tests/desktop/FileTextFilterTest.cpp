// The filter of text edits whose texts go into a file: what the user types
// or pastes loses the characters the file's code page lacks, then what goes
// beyond the edit's length, with a hint at the edit; what the program shows
// stays as it is.

#include "FileTextRefusal.h"
#include "ThreadCpuTime.h"

#include "desktop/FileTextFilter.h"
#include "desktop/MemoEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>
#include <QToolTip>
#include <QtTest>

using namespace vexa;
using namespace vexa::testing;
using vexa::test::ThreadCpuTimeOf;

namespace {

// Longer than a hint waits for the focus to come back.
constexpr int HintAgainWait = 600;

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
        TMemoEdit plain;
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

        TMemoEdit plain;
        RestrictToFileText(&plain);
        plain.setPlainText(QStringLiteral("Łódź"));
        QCoreApplication::processEvents();
        QCOMPARE(plain.toPlainText(), QStringLiteral("Łódź"));

        // Nor is a memo's text cut to the memo's length; what the user
        // takes out of it, an undo gives back.
        TMemoEdit memo;
        RestrictToFileText(&memo, 3);
        memo.setPlainText(QStringLiteral("Łódź\nGröße"));
        QCoreApplication::processEvents();
        QCOMPARE(memo.toPlainText(), QStringLiteral("Łódź\nGröße"));
        memo.moveCursor(QTextCursor::End);
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QTest::keyClick(&memo, Qt::Key_Backspace);
        memo.moveCursor(QTextCursor::Start);
        QTest::keyClick(&memo, Qt::Key_Delete);
        QCOMPARE(memo.toPlainText(), QStringLiteral("ódź\nGrö"));
        memo.undo();
        QCOMPARE(memo.toPlainText(), QStringLiteral("Łódź\nGrö"));
        memo.undo();
        QCOMPARE(memo.toPlainText(), QStringLiteral("Łódź\nGröße"));
    }

    // Every text of a file ends at its first NUL, and a line keeps no line
    // break or tab (it would not read back as one line): a line edit takes no
    // control character at all, a memo its line breaks (kept as CR LF) and
    // tabs only.
    void removingWhatAFileLacks_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refused");
        const QString nul(QChar(0));
        for (const bool memo : {false, true}) {
            const auto row = [memo](const char* name) {
                return &(QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                             memo ? QStringLiteral("memo") : QStringLiteral("line"), QLatin1String(name))))
                         << memo);
            };
            *row("nothing to remove") << QStringLiteral("Größe €") << 0 << 7 << QStringLiteral("Größe €")
                                      << QString();
            *row("Polish") << QStringLiteral("Łódź") << 0 << 4 << QStringLiteral("ód") << QStringLiteral("Łź");
            *row("only the range") << QStringLiteral("ŁŁxŁ") << 1 << 3 << QStringLiteral("ŁxŁ") << QStringLiteral("Ł");
            *row("each once") << QStringLiteral("řař") << 0 << 3 << QStringLiteral("a") << QStringLiteral("ř");
            *row("outside the first plane") << QStringLiteral("a😀b") << 0 << 4 << QStringLiteral("ab")
                                            << QStringLiteral("😀");
            *row("NUL") << QStringLiteral("ab") + nul + QStringLiteral("cd") + nul << 0 << 6 << QStringLiteral("abcd")
                        << nul;
            *row("escape, delete and C1 controls")
                << QStringLiteral("a\x1b[1mb\x7f\u0081c\u009f") << 0 << 10 << QStringLiteral("a[1mbc")
                << QStringLiteral("\x1b\x7f\u0081\u009f");
        }
        QTest::newRow("line, line breaks and tabs") << false << QStringLiteral("a\r\nb\tc\vd\fe") << 0 << 10
                                                    << QStringLiteral("abcde") << QStringLiteral("\r\n\t\v\f");
        QTest::newRow("memo, line breaks and tabs") << true << QStringLiteral("a\nb\tc\vd\fe") << 0 << 9
                                                    << QStringLiteral("a\nb\tcde") << QStringLiteral("\v\f");
    }

    void removingWhatAFileLacks()
    {
        QFETCH(bool, memo);
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, kept);
        QFETCH(QString, refused);
        const qsizetype after = text.size() - to;
        qsizetype end = to;
        const TFileTextField field = memo ? TFileTextField::Memo : TFileTextField::Line;
        QCOMPARE(RemoveCharactersFileLacks(text, from, end, field), refused);
        QCOMPARE(text, kept);
        // The range's end moves with what was removed; the text after it stays.
        QCOMPARE(end, kept.size() - after);
    }

    // A paste, a drop or an input method's text of control characters (a NUL
    // from a binary file, an escape sequence from a terminal, a line break
    // into a line) keeps the rest, and the hint names each by its name.
    void controlCharactersAreLeftOut_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("hint");
        const QString added = QStringLiteral("x") + QChar(0) + QStringLiteral("y\x1b[0m\tz\r\n");
        for (const QString& how : {QStringLiteral("paste"), QStringLiteral("drop"), QStringLiteral("input method")}) {
            QTest::newRow(qPrintable(QStringLiteral("line, ") + how))
                << false << how << added << QStringLiteral("ab[xy[0mz]")
                << QStringLiteral("A file cannot hold NUL, ESC, TAB, CR, LF: left out.");
            QTest::newRow(qPrintable(QStringLiteral("memo, ") + how))
                << true << how << added << QStringLiteral("ab[xy[0m\tz\n]")
                << QStringLiteral("A file cannot hold NUL, ESC: left out.");
        }
    }

    void controlCharactersAreLeftOut()
    {
        QFETCH(bool, memo);
        QFETCH(QString, how);
        QFETCH(QString, added);
        QFETCH(QString, kept);
        QFETCH(QString, hint);
        QLineEdit line;
        RestrictToFileText(&line);
        TMemoEdit plain;
        RestrictToFileText(&plain, 255);
        QWidget* edit = memo ? static_cast<QWidget*>(&plain) : &line;
        QWidget* target = memo ? plain.viewport() : edit;
        edit->resize(600, 200);
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        edit->setFocus();
        if (memo) {
            plain.setPlainText(QStringLiteral("ab[]"));
            QTextCursor at = plain.textCursor();
            at.setPosition(3);
            plain.setTextCursor(at);
        } else {
            line.setText(QStringLiteral("ab[]"));
            line.setCursorPosition(3);
        }
        QToolTip::hideText();
        if (how == QStringLiteral("paste")) {
            QApplication::clipboard()->setText(added);
            QTest::keySequence(edit, QKeySequence::Paste);
        } else if (how == QStringLiteral("drop")) {
            const QPoint point = memo ? plain.cursorRect().center()
                                      : line.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QMimeData mime;
            mime.setText(added);
            QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
            QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(added);
            QApplication::sendEvent(edit, &commit);
        }
        QCOMPARE(memo ? plain.toPlainText() : line.text(), kept);
        QCOMPARE(QToolTip::text(), hint);
        QToolTip::hideText();
    }

    // A paste of a megabyte on one line, without a space, into the middle of
    // a memo's text keeps what fits at once: what is left out never goes
    // into the memo, whose layout of so long a line would take a minute.
    void aLongPasteIsQuick_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("shown");
        QTest::newRow("memo holding text") << true << QStringLiteral("Serial 4711\nOwner");
        QTest::newRow("empty memo") << true << QString();
        QTest::newRow("line holding text") << false << QStringLiteral("Serial 4711");
    }

    void aLongPasteIsQuick()
    {
        QFETCH(bool, memo);
        QFETCH(QString, shown);
        constexpr int Length = 255;
        constexpr qsizetype Mebibyte = 1 << 20;
        QString pasted;
        pasted.reserve(Mebibyte);
        while (pasted.size() < Mebibyte)
            pasted += QStringLiteral("4711Łódź");
        pasted.truncate(Mebibyte);
        QLineEdit line;
        RestrictToFileText(&line);
        SetFileTextMaxLength(&line, Length);
        TMemoEdit plain;
        RestrictToFileText(&plain, Length);
        QWidget* edit = memo ? static_cast<QWidget*>(&plain) : &line;
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        edit->setFocus();
        const int at = std::min<int>(5, shown.size());
        if (memo) {
            plain.setPlainText(shown);
            QTextCursor cursor = plain.textCursor();
            cursor.setPosition(at);
            plain.setTextCursor(cursor);
        } else {
            line.setText(shown);
            line.setCursorPosition(at);
        }
        QApplication::clipboard()->setText(pasted);
        QToolTip::hideText();
        const auto used = ThreadCpuTimeOf([&] {
            QTest::keySequence(edit, QKeySequence::Paste);
            QCoreApplication::processEvents();
        });
        const QString text = memo ? plain.toPlainText() : line.text();
        // A memo's line break takes two places.
        QCOMPARE(text.size() + (memo ? text.count(QLatin1Char('\n')) : 0), Length);
        QVERIFY(text.startsWith(shown.left(at) + QStringLiteral("4711ód4711ód")));
        QVERIFY(text.endsWith(shown.mid(at)));
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("A file cannot hold \"Ł\", \"ź\": left out.\n"
                                                             "At most 255 characters fit: \"")),
                 qPrintable(QToolTip::text()));
        QToolTip::hideText();
        const auto usedMs = std::chrono::duration_cast<std::chrono::milliseconds>(used).count();
        QVERIFY2(used < std::chrono::seconds(1), qPrintable(QStringLiteral("took %1 ms").arg(usedMs)));
    }

    // A paste into a field of 9 characters (a unit, a key text) or into a
    // memo of 9 first loses what a file cannot hold, then what goes beyond
    // the field, and the hint names both; a memo's line break takes two
    // places. "Ł" and "ź" have no place in Windows-1252; "ó", "ö", "ß" and
    // "€" have one.
    void pasteIntoAShortField_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("cursorAfter");
        QTest::addColumn<QString>("hint");
        const QString refused = QStringLiteral("A file cannot hold \"Ł\", \"ź\": left out.");
        for (const bool memo : {false, true}) {
            for (const QString& how : {QStringLiteral("keys"), QStringLiteral("Edit menu")}) {
                const auto row = [memo, &how](const char* name) {
                    return &(QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                          .arg(memo ? QStringLiteral("memo") : QStringLiteral("line"),
                                                               QLatin1String(name), how)))
                             << memo << how);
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
                if (!memo)
                    continue;
                *row("a line break takes two") << QStringLiteral("Kran") << 4 << false << QStringLiteral("\nNord")
                                               << QStringLiteral("Kran\nNor") << 8
                                               << QStringLiteral("At most 9 characters fit: \"d\" left out.");
                *row("a line break that does not fit") << QStringLiteral("Kran Nord") << 4 << false
                                                       << QStringLiteral("\n") << QStringLiteral("Kran Nord") << 4
                                                       << QStringLiteral("At most 9 characters fit: \"↵\" left out.");
            }
        }
    }

    void pasteIntoAShortField()
    {
        QFETCH(bool, memo);
        QFETCH(QString, how);
        QFETCH(QString, shown);
        QFETCH(int, cursor);
        QFETCH(bool, selectAll);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(int, cursorAfter);
        QFETCH(QString, hint);
        QLineEdit line;
        TMemoEdit plain;
        QWidget* edit = memo ? static_cast<QWidget*>(&plain) : &line;
        if (memo) {
            RestrictToFileText(&plain, 9);
            plain.show();
            QVERIFY(QTest::qWaitForWindowExposed(&plain));
            plain.setFocus();
            plain.setPlainText(shown);
            QTextCursor at = plain.textCursor();
            at.setPosition(cursor);
            if (selectAll)
                at.select(QTextCursor::Document);
            plain.setTextCursor(at);
        } else {
            ShowShortField(line);
            if (QTest::currentTestFailed())
                return;
            line.setText(shown);
            line.setCursorPosition(cursor);
            if (selectAll)
                line.selectAll();
        }
        QToolTip::hideText();
        QApplication::clipboard()->setText(pasted);
        if (how == QStringLiteral("keys"))
            QTest::keySequence(edit, QKeySequence::Paste);
        else if (memo)
            plain.paste();  // as the memo's context menu does
        else
            line.paste();  // as the main window's Edit > Paste does
        QCOMPARE(memo ? plain.toPlainText() : line.text(), kept);
        QCOMPARE(memo ? plain.textCursor().position() : line.cursorPosition(), cursorAfter);
        QCOMPARE(QToolTip::text(), hint);
        QToolTip::hideText();
        // One undo takes the whole paste back, and a redo gives what was kept.
        if (memo) {
            plain.undo();
            QCOMPARE(plain.toPlainText(), shown);
            plain.redo();
            QCOMPARE(plain.toPlainText(), kept);
        } else {
            QVERIFY(line.isUndoAvailable());
            line.undo();
            QCOMPARE(line.text(), shown);
            QVERIFY(line.isRedoAvailable());
            line.redo();
            QCOMPARE(line.text(), kept);
            QCOMPARE(line.cursorPosition(), cursorAfter);
        }
    }

    // A filtered paste into a line edit is one undo step of its own: the
    // keys give back the text from before it, and what the user typed before
    // it is undone after it, step by step; a redo brings the kept paste back.
    void undoingAFilteredPasteIntoALineEdit()
    {
        QLineEdit edit;
        ShowShortField(edit);
        if (QTest::currentTestFailed())
            return;
        edit.setText(QStringLiteral("Kran"));
        edit.end(false);
        QTest::keyClicks(&edit, QStringLiteral(" A"));
        QCOMPARE(edit.text(), QStringLiteral("Kran A"));
        QToolTip::hideText();
        QApplication::clipboard()->setText(QStringLiteral("Łódź"));
        QTest::keySequence(&edit, QKeySequence::Paste);
        QCOMPARE(edit.text(), QStringLiteral("Kran Aód"));
        QCOMPARE(QToolTip::text(), QStringLiteral("A file cannot hold \"Ł\", \"ź\": left out."));
        QToolTip::hideText();

        QTest::keySequence(&edit, QKeySequence::Undo);
        QCOMPARE(edit.text(), QStringLiteral("Kran A"));
        QCOMPARE(edit.cursorPosition(), 6);
        QTest::keySequence(&edit, QKeySequence::Redo);
        QCOMPARE(edit.text(), QStringLiteral("Kran Aód"));
        QCOMPARE(edit.cursorPosition(), 8);
        QTest::keySequence(&edit, QKeySequence::Undo);
        QTest::keySequence(&edit, QKeySequence::Undo);
        QCOMPARE(edit.text(), QStringLiteral("Kran"));
        QVERIFY(!edit.isUndoAvailable());

        // Typing after the paste is a step of its own too.
        edit.redo();
        edit.redo();
        QCOMPARE(edit.text(), QStringLiteral("Kran Aód"));
        QTest::keyClicks(&edit, QStringLiteral("x"));
        QCOMPARE(edit.text(), QStringLiteral("Kran Aódx"));
        edit.undo();
        QCOMPARE(edit.text(), QStringLiteral("Kran Aód"));

        // A paste cut over a selection in the middle: the selection comes back.
        edit.setText(QStringLiteral("ABCDEFGHI"));
        edit.setSelection(2, 3);
        QApplication::clipboard()->setText(QStringLiteral("xŁyzw"));
        edit.paste();
        QCOMPARE(edit.text(), QStringLiteral("ABxyzFGHI"));
        QToolTip::hideText();
        edit.undo();
        QCOMPARE(edit.text(), QStringLiteral("ABCDEFGHI"));
        QCOMPARE(edit.selectedText(), QStringLiteral("CDE"));
        edit.redo();
        QCOMPARE(edit.text(), QStringLiteral("ABxyzFGHI"));
    }

    // What an undo gives back was there before: a text the program showed
    // keeps the characters a file lacks through an undo and a redo.
    void undoAndRedoAreNeverFiltered()
    {
        QLineEdit edit;
        RestrictToFileText(&edit);
        edit.setText(QStringLiteral("Łódź"));
        edit.end(false);
        QTest::keyClicks(&edit, QStringLiteral("x"));
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("y"));
        QCOMPARE(edit.text(), QStringLiteral("y"));
        edit.undo();
        QCOMPARE(edit.text(), QStringLiteral("Łódźx"));
        edit.undo();
        QCOMPARE(edit.text(), QStringLiteral("Łódź"));
        edit.redo();
        QCOMPARE(edit.text(), QStringLiteral("Łódźx"));
        edit.redo();
        QCOMPARE(edit.text(), QStringLiteral("y"));
        QVERIFY(edit.isUndoAvailable());
    }

    // An input method may hand over a text that joins the letters typed
    // before it in one undo step: the undo still gives back the text from
    // before it.
    void anInputMethodsTextIsFilteredAndUndone()
    {
        QLineEdit edit;
        ShowShortField(edit);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClicks(&edit, QStringLiteral("xy"));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("aŁb"));
        QApplication::sendEvent(&edit, &commit);
        QCOMPARE(edit.text(), QStringLiteral("xyab"));
        QCOMPARE(QToolTip::text(), QStringLiteral("A file cannot hold \"Ł\": left out."));
        QToolTip::hideText();
        edit.undo();
        QCOMPARE(edit.text(), QStringLiteral("xy"));
        edit.redo();
        QCOMPARE(edit.text(), QStringLiteral("xyab"));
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

    // What the user added, text[from, to), is cut from its end until the
    // whole text fits; a memo's line break takes two places, as the files
    // keep it (carriage return and line feed).
    void cuttingWhatWasAdded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("cut");
        QTest::newRow("fits") << QStringLiteral("ab\ncd") << 2 << 5 << 6 << true << QStringLiteral("ab\ncd")
                              << QString();
        QTest::newRow("line edit") << QStringLiteral("KranNord-Süd") << 4 << 12 << 9 << false
                                   << QStringLiteral("KranNord-") << QStringLiteral("Süd");
        QTest::newRow("only the added part") << QStringLiteral("NordKranSüd") << 4 << 8 << 9 << false
                                             << QStringLiteral("NordKrSüd") << QStringLiteral("an");
        QTest::newRow("a line break counts one in a line") << QStringLiteral("ab\ncd") << 2 << 5 << 4 << false
                                                           << QStringLiteral("ab\nc") << QStringLiteral("d");
        QTest::newRow("a line break takes two in a memo") << QStringLiteral("ab\ncd") << 2 << 5 << 4 << true
                                                          << QStringLiteral("ab\n") << QStringLiteral("cd");
        QTest::newRow("no place left for a line break") << QStringLiteral("ab\ncd") << 2 << 5 << 3 << true
                                                        << QStringLiteral("ab") << QStringLiteral("\ncd");
        QTest::newRow("what was there is longer") << QStringLiteral("abcdefXY") << 6 << 8 << 4 << true
                                                  << QStringLiteral("abcdef") << QStringLiteral("XY");
        QTest::newRow("a pair stays whole") << QStringLiteral("ab😀") << 2 << 4 << 3 << false
                                            << QStringLiteral("ab") << QStringLiteral("😀");
    }

    void cuttingWhatWasAdded()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, maxLength);
        QFETCH(bool, memo);
        QFETCH(QString, kept);
        QFETCH(QString, cut);
        const qsizetype after = text.size() - to;
        qsizetype end = to;
        const TFileTextField field = memo ? TFileTextField::Memo : TFileTextField::Line;
        QCOMPARE(CutAddedToLength(text, from, end, maxLength, field), cut);
        QCOMPARE(text, kept);
        QCOMPARE(end, kept.size() - after);
    }

    // A paste from a menu is done as the menu closes; the window then takes
    // the focus back, which hides a tool tip at once. The hint is still there
    // afterwards.
    void aHintOutlastsTheFocusComingBack()
    {
        QLineEdit line;
        RestrictToFileText(&line);
        TMemoEdit memo;
        RestrictToFileText(&memo, 9);
        for (QWidget* edit : std::initializer_list<QWidget*>{&line, &memo}) {
            edit->show();
            QVERIFY(QTest::qWaitForWindowExposed(edit));
            edit->setFocus();
            QTest::qWait(HintAgainWait);
            QToolTip::hideText();
            QApplication::clipboard()->setText(QStringLiteral("Łx"));
            if (edit == &line)
                line.paste();
            else
                memo.paste();
            const QString hint = QStringLiteral("A file cannot hold \"Ł\": left out.");
            QCOMPARE(QToolTip::text(), hint);
            QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(edit->windowHandle(), &focusIn);
            QTest::qWait(50);
            QVERIFY2(QToolTip::isVisible(), qPrintable(edit->metaObject()->className()));
            QCOMPARE(QToolTip::text(), hint);
            QToolTip::hideText();
            edit->hide();
        }
    }

    // A text for the master alone keeps what the wire's code page holds: a
    // "€" (which a file keeps) is refused with a hint of its own, a box
    // drawing line (which a file lacks) is kept, a control character is not.
    void aTextForTheMasterKeepsWhatItsDisplayShows()
    {
        QLineEdit edit;
        RestrictToMasterText(&edit);
        SetFileTextMaxLength(&edit, 9);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        QToolTip::hideText();
        TypeText(&edit, QStringLiteral("€═"));
        QCOMPARE(edit.text(), QStringLiteral("ab═"));
        QCOMPARE(QToolTip::text(), QStringLiteral("The master cannot show \"€\": left out."));
        QToolTip::hideText();
        const QString fault = CutPasteFault(&edit);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(!FileTextTakes(U'€', TFileTextField::MasterLine));
        QVERIFY(FileTextTakes(U'€', TFileTextField::Line));
        QVERIFY(FileTextTakes(U'═', TFileTextField::MasterLine));
        QVERIFY(!FileTextTakes(U'═', TFileTextField::Line));
        QVERIFY(!FileTextTakes(U'\x1b', TFileTextField::MasterLine));
    }

    void theHintNamesEachCharacter()
    {
        QCOMPARE(FileTextRefusedHint(QStringLiteral("Ł")), QStringLiteral("A file cannot hold \"Ł\": left out."));
        QCOMPARE(FileTextRefusedHint(QStringLiteral("Łź")),
                 QStringLiteral("A file cannot hold \"Ł\", \"ź\": left out."));
        // A control character has no face: its name, or its code, names it.
        QCOMPARE(FileTextRefusedHint(QString(QChar(0)) + QStringLiteral("\x1b\x7f\u0081")),
                 QStringLiteral("A file cannot hold NUL, ESC, DEL, U+0081: left out."));
    }
};

QTEST_MAIN(FileTextFilterTest)
#include "FileTextFilterTest.moc"
