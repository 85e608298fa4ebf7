// The multi-line edits whose text is kept in a file (the application's
// comment, the graph log's comment, the SMS output's message) take only so
// many characters, a line break taking two, as the files keep it (carriage
// return and line feed). What the user adds, typed, pasted or dropped, first
// loses the characters a file cannot hold; then only what was added is cut
// to what fits, and a hint says what was left out. The text that was there
// is never changed, and a text the program shows stays as it is. A paste
// when the clipboard offers nothing at all (nobody owns it) takes nothing.

#include "FileTextRefusal.h"
#include "PasteOfNothing.h"

#include "editors/GraphCommentDlg.h"
#include "editors/InfoDlg.h"
#include "editors/sms/SMSOUTPropPage.h"
#include "model/ApplInfo.h"
#include "model/GraphInfo.h"
#include "model/ModuleTypes.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::testing;

namespace {

// "Ł" and "ź" have no place in Windows-1252; "ó", "ö", "ß" have one.
const QString Foreign = QStringLiteral("Łódź Größe");
const QString RefusedHint = QStringLiteral("A file cannot hold \"Ł\", \"ź\": left out.");

// The edits and the most characters each takes.
const QString ApplicationComment = QStringLiteral("application comment");
const QString GraphComment = QStringLiteral("graph comment");
const QString SmsMessage = QStringLiteral("SMS output message");

int LengthOf(const QString& kind)
{
    if (kind == ApplicationComment)
        return 255;
    if (kind == GraphComment)
        return 250;
    return 79;  // the SMS output's text slot, less its terminating zero
}

QString CutHint(const QString& kind, const QString& cut)
{
    return QStringLiteral("At most %1 characters fit: \"%2\" left out.").arg(LengthOf(kind)).arg(cut);
}

// A text of two line breaks that takes stored characters in a file:
// "Start", a line break, a filler, a line break, "End".
QString TextTaking(int stored)
{
    return QStringLiteral("Start\n") + QString(stored - 12, QLatin1Char('m')) + QStringLiteral("\nEnd");
}

void DropText(QPlainTextEdit* edit, int position, const QString& text)
{
    QTextCursor at(edit->document());
    at.setPosition(position);
    const QPoint point = edit->cursorRect(at).center();
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &move);
    QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &drop);
}

void PlaceCursor(QPlainTextEdit* edit, int position)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
}

} // namespace

class MemoLengthTest : public QObject {
    Q_OBJECT

private:
    TApplInfo appl_;
    TGraphInfo graph_;
    std::unique_ptr<QWidget> window_;

    // Shows the window of the edit and gives the edit the focus.
    QPlainTextEdit* Show(const QString& kind)
    {
        QPlainTextEdit* edit = nullptr;
        if (kind == ApplicationComment) {
            auto dialog = std::make_unique<TInfoDlg>(appl_, false);
            edit = dialog->meComm;
            window_ = std::move(dialog);
        } else if (kind == GraphComment) {
            auto dialog = std::make_unique<TGraphCommentDlg>(graph_, appl_, false);
            edit = dialog->meComment;
            window_ = std::move(dialog);
        } else {
            auto page = std::make_unique<TSMSOUTPropPage>();
            edit = page->edSMSOUTText;
            window_ = std::move(page);
        }
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get()))
            return nullptr;
        edit->setFocus();
        return edit;
    }

    static void AddKinds()
    {
        QTest::addColumn<QString>("kind");
        for (const QString& kind : {ApplicationComment, GraphComment, SmsMessage})
            QTest::newRow(qPrintable(kind)) << kind;
    }

private slots:
    void initTestCase() { appl_.AddModule(MakeModuleId(mtHVQ, 0)); }
    void cleanup()
    {
        window_.reset();
        QToolTip::hideText();
    }

    void pasteKeepsTheText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("hint");
        for (const QString& kind : {ApplicationComment, GraphComment, SmsMessage}) {
            const int length = LengthOf(kind);
            for (const QString& how : {QStringLiteral("keys"), QStringLiteral("menu"), QStringLiteral("drop")}) {
                const auto row = [&](const char* name) {
                    return &(QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(kind, QLatin1String(name), how)))
                             << kind << how);
                };
                const QString full = TextTaking(length);
                *row("into the middle of a full text") << full << 5 << QStringLiteral("XYZ") << full
                                                       << CutHint(kind, QStringLiteral("XYZ"));
                const QString roomOf3 = TextTaking(length - 3);
                *row("foreign characters, room for 3") << roomOf3 << 5 << Foreign
                                                       << QString(roomOf3).insert(5, QStringLiteral("ód "))
                                                       << RefusedHint + QLatin1Char('\n') +
                                                              CutHint(kind, QStringLiteral("Größe"));
                const QString roomOf8 = TextTaking(length - 8);
                *row("foreign characters, all that is left fits") << roomOf8 << 5 << Foreign
                                                                  << QString(roomOf8).insert(5, QStringLiteral("ód Größe"))
                                                                  << RefusedHint;
                // One place is left: the line break would take two.
                const QString roomOf2 = TextTaking(length - 2);
                *row("a line break takes two") << roomOf2 << int(roomOf2.size()) << QStringLiteral("1\n2")
                                               << roomOf2 + QLatin1Char('1')
                                               << CutHint(kind, QStringLiteral("↵2"));
            }
        }
    }

    void pasteKeepsTheText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(QString, before);
        QFETCH(int, position);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(QString, hint);
        QPlainTextEdit* edit = Show(kind);
        QVERIFY(edit);
        edit->setPlainText(before);
        PlaceCursor(edit, position);
        QToolTip::hideText();
        if (how == QStringLiteral("drop")) {
            DropText(edit, position, pasted);
        } else {
            QApplication::clipboard()->setText(pasted);
            if (how == QStringLiteral("keys"))
                QTest::keySequence(edit, QKeySequence::Paste);
            else
                edit->paste();  // as the edit's context menu does
        }
        QCoreApplication::sendPostedEvents();
        QCOMPARE(edit->toPlainText(), after);
        QCOMPARE(QToolTip::text(), hint);
        // One undo takes the whole paste back.
        edit->undo();
        QCOMPARE(edit->toPlainText(), before);
    }

    // Typing into a full text changes nothing and says why; a line break
    // needs two places.
    void typingAtTheLimit_data() { AddKinds(); }
    void typingAtTheLimit()
    {
        QFETCH(QString, kind);
        QPlainTextEdit* edit = Show(kind);
        QVERIFY(edit);
        const QString roomOf1 = TextTaking(LengthOf(kind) - 1);
        edit->setPlainText(roomOf1);
        PlaceCursor(edit, 5);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(edit->toPlainText(), roomOf1);
        QCOMPARE(QToolTip::text(), CutHint(kind, QStringLiteral("↵")));
        QToolTip::hideText();
        QTest::keyClicks(edit, QStringLiteral("xy"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(edit->toPlainText(), QString(roomOf1).insert(5, QLatin1Char('x')));
        QCOMPARE(QToolTip::text(), CutHint(kind, QStringLiteral("y")));
        QCOMPARE(edit->textCursor().position(), 6);
        QToolTip::hideText();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral("z"));
        QCoreApplication::sendPostedEvents();
        QVERIFY(edit->toPlainText().endsWith(QStringLiteral("\nEnd")));
        QCOMPARE(QToolTip::text(), CutHint(kind, QStringLiteral("z")));
    }

    // A text the program shows (a file's, longer than the edit takes, with
    // characters a file of this system cannot hold) is shown as it is; the
    // user can shorten it, and adds only what then fits.
    void aShownTextStays_data() { AddKinds(); }
    void aShownTextStays()
    {
        QFETCH(QString, kind);
        QPlainTextEdit* edit = Show(kind);
        QVERIFY(edit);
        const QString shown = QStringLiteral("Łódź\n") + QString(LengthOf(kind), QLatin1Char('p'));
        edit->setPlainText(shown);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(edit->toPlainText(), shown);
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(edit->toPlainText(), shown);
        QCOMPARE(QToolTip::text(), CutHint(kind, QStringLiteral("x")));
        QToolTip::hideText();
        // "Łódź" and its line break take 6; 8 fewer leave room for 2.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(edit->toPlainText(), shown.chopped(8) + QStringLiteral("ab"));
        QCOMPARE(QToolTip::text(), CutHint(kind, QStringLiteral("c")));
    }

    // Ctrl+V and a paste from a menu take nothing from a clipboard that
    // nobody owns, and the edit goes on working.
    void aPasteOfNothingTakesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<TPasteBy>("by");
        for (const QString& kind : {ApplicationComment, GraphComment, SmsMessage}) {
            QTest::newRow(qPrintable(kind + QStringLiteral(", Ctrl+V"))) << kind << TPasteBy::Keys;
            QTest::newRow(qPrintable(kind + QStringLiteral(", menu"))) << kind << TPasteBy::Menu;
        }
    }
    void aPasteOfNothingTakesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(TPasteBy, by);
        QPlainTextEdit* edit = Show(kind);
        QVERIFY(edit);
        edit->setPlainText(QStringLiteral("Serial 4711\nOwner"));
        PlaceCursor(edit, 7);
        const QString fault = PasteOfNothingFault(edit, by);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(MemoLengthTest)
#include "MemoLengthTest.moc"
