#pragma once
// Plays a user who types and pastes into a text edit characters that an
// application file cannot hold (the Polish "Ł" and "ź"), and tells what the
// edit did wrong: a typed one must be refused, a paste must keep the rest,
// and a hint at the edit must name what was left out. So too for control
// characters, which no text of a file keeps (a NUL ends it) save a memo's
// line breaks and tabs. A paste from a
// clipboard that offers nothing changes nothing. A paste longer than a
// line edit keeps as many of the characters a file can hold as fit, and the
// hint says that the rest was cut; into a memo, a paste is cut so that the
// text that was there stays whole, a line break taking two places.

#include "PasteOfNothing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>
#include <QtTest>

namespace vexa::testing {

// Types text into widget key by key, each key carrying its character, as a
// keyboard layout that has them does (QTest::keyClicks takes ASCII only).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const uint character : text.toUcs4()) {
        const QString key = QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, key, Qt::NoModifier);
    }
}

inline QString TextOf(const QLineEdit* edit) { return edit->text(); }
inline QString TextOf(const QPlainTextEdit* edit) { return edit->toPlainText(); }

// Pastes into the emptied edit a text longer than any field takes: gives
// how many characters the edit kept, or -1 when it kept them all. fault says
// so when the hint did not tell that the paste was cut.
template <typename Edit>
qsizetype RoomByPaste(Edit* edit, QString& fault)
{
    constexpr int Long = 300;
    edit->clear();
    QApplication::clipboard()->setText(QString(Long, QLatin1Char('x')));
    edit->paste();
    const qsizetype room = TextOf(edit).size();
    if (room < Long && !QToolTip::text().contains(QStringLiteral("At most %1 characters fit").arg(room)))
        fault = QStringLiteral("no hint that a paste was cut to %1 characters: \"%2\"").arg(room).arg(QToolTip::text());
    QToolTip::hideText();
    return room < Long ? room : -1;
}

// What a paste of text into the emptied line edit left: the edit's text and
// the hint at it, which is hidden again.
struct TPasted {
    QString text;
    QString hint;
};

inline TPasted PasteIntoEmptied(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QToolTip::hideText();
    QApplication::clipboard()->setText(text);
    edit->paste();
    const TPasted pasted{edit->text(), QToolTip::text()};
    QToolTip::hideText();
    return pasted;
}

// Empty when a paste longer than the line edit takes first loses what a file
// cannot hold, then is cut to the edit's length with a hint saying so; else
// what went wrong. An edit without a length of its own passes.
inline QString CutPasteFault(QLineEdit* line)
{
    QString fault;
    const qsizetype room = RoomByPaste(line, fault);
    if (room < 0 || !fault.isEmpty())
        return fault;
    line->clear();
    const QString fitting(room, QLatin1Char('y'));
    QApplication::clipboard()->setText(QStringLiteral("Ł") + fitting + QStringLiteral("z"));
    line->paste();
    QToolTip::hideText();
    if (line->text() != fitting)
        return QStringLiteral("pasting \"Ł\" and %1 more characters into a field of %2 gave \"%3\"")
            .arg(room + 1)
            .arg(room)
            .arg(line->text());
    return {};
}

// Empty when a paste longer than the memo takes is cut as for a line edit,
// a line break taking two places, and only what was added is cut: the text
// that was there keeps its ending. Else what went wrong. A memo without a
// length passes.
inline QString MemoCutPasteFault(QPlainTextEdit* memo)
{
    QString fault;
    const qsizetype room = RoomByPaste(memo, fault);
    if (room < 0 || !fault.isEmpty())
        return fault;
    // One place is left: of "Ł", "z" and a line break only "z" fits.
    const QString shown = QLatin1Char('[') + QString(room - 3, QLatin1Char('y')) + QLatin1Char(']');
    memo->setPlainText(shown);
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(1);
    memo->setTextCursor(cursor);
    QApplication::clipboard()->setText(QStringLiteral("Łz\n"));
    memo->paste();
    QToolTip::hideText();
    if (memo->toPlainText() != QString(shown).insert(1, QLatin1Char('z')))
        return QStringLiteral("pasting \"Łz\" and a line break into \"[\" and %1 more characters of a memo of %2 gave \"%3\"")
            .arg(room - 2)
            .arg(room)
            .arg(memo->toPlainText());
    return {};
}

// The text with each control character shown as its picture.
inline QString Visible(QString text)
{
    for (QChar& character : text) {
        if (character.unicode() < 0x20)
            character = QChar(char16_t(0x2400 + character.unicode()));
    }
    return text;
}

// Empty when a paste of control characters into the emptied edit keeps the
// rest (a memo its line break and tab too) and the hint names a NUL and an
// escape; else what went wrong.
inline QString ControlPasteFault(QWidget* edit)
{
    auto* line = qobject_cast<QLineEdit*>(edit);
    auto* plain = qobject_cast<QPlainTextEdit*>(edit);
    QApplication::clipboard()->setText(QStringLiteral("c") + QChar(0) + QStringLiteral("d\x1b\te\nf"));
    if (line) {
        line->clear();
        line->paste();
    } else {
        plain->clear();
        plain->paste();
    }
    const QString kept = line ? TextOf(line) : TextOf(plain);
    const QString hint = QToolTip::text();
    QToolTip::hideText();
    // A field of key texts keeps them in capitals.
    if (kept.compare(line ? QStringLiteral("cdef") : QStringLiteral("cd\te\nf"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("pasting \"c\", NUL, \"d\", escape, tab, \"e\", line break, \"f\" gave \"%1\"")
            .arg(Visible(kept));
    if (!hint.contains(QStringLiteral("NUL, ESC")))
        return QStringLiteral("no hint naming NUL and escape after the paste: \"%1\"").arg(hint);
    return {};
}

// Empty when the edit (a QLineEdit or a QPlainTextEdit) behaves; else what went wrong.
inline QString FileTextRefusalFault(QWidget* edit)
{
    auto* line = qobject_cast<QLineEdit*>(edit);
    auto* plain = qobject_cast<QPlainTextEdit*>(edit);
    if (!line && !plain)
        return QStringLiteral("not a text edit");
    const auto text = [&] { return line ? TextOf(line) : TextOf(plain); };
    if (line)
        line->clear();
    else
        plain->clear();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Ab"));
    QToolTip::hideText();
    TypeText(edit, QStringLiteral("Ł"));
    if (text() != QStringLiteral("Ab"))
        return QStringLiteral("typed \"Ł\" gave \"%1\"").arg(text());
    if (!QToolTip::text().contains(QStringLiteral("\"Ł\"")))
        return QStringLiteral("no hint naming \"Ł\" after typing it: \"%1\"").arg(QToolTip::text());
    QToolTip::hideText();
    QApplication::clipboard()->setText(QStringLiteral("Łódź €"));
    if (line)
        line->paste();
    else
        plain->paste();
    if (text() != QStringLiteral("Abód €"))
        return QStringLiteral("pasting \"Łódź €\" gave \"%1\"").arg(text());
    if (!QToolTip::text().contains(QStringLiteral("\"Ł\", \"ź\"")))
        return QStringLiteral("no hint naming \"Ł\" and \"ź\" after the paste: \"%1\"").arg(QToolTip::text());
    QToolTip::hideText();
    OfferNothingOnTheClipboard();
    if (line)
        line->paste();
    else
        plain->paste();
    if (text() != QStringLiteral("Abód €"))
        return QStringLiteral("pasting from a clipboard that offers nothing gave \"%1\"").arg(text());
    if (const QString fault = ControlPasteFault(edit); !fault.isEmpty())
        return fault;
    return line ? CutPasteFault(line) : MemoCutPasteFault(plain);
}

} // namespace vexa::testing
