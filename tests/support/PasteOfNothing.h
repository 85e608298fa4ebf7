#pragma once
// The clipboard as it is when nobody owns it (the program that copied has
// ended, or nothing was copied and no clipboard manager runs): it offers no
// format at all. A paste from it takes nothing, and the edit goes on working.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QtTest>

namespace vexa::testing {

inline void OfferNothingOnTheClipboard() { QApplication::clipboard()->setMimeData(new QMimeData); }

// How a user pastes: Ctrl+V, or Paste of a menu (the edit's paste()).
enum class TPasteBy { Keys, Menu };

inline void PasteInto(QPlainTextEdit* memo, TPasteBy by)
{
    if (by == TPasteBy::Keys)
        QTest::keySequence(memo, QKeySequence::Paste);
    else
        memo->paste();
    QCoreApplication::sendPostedEvents();
}

// Empty when three pastes of nothing leave the memo's text, its cursor and
// its undo steps as they were, and a paste of a text then puts it at the
// cursor; else what went wrong.
inline QString PasteOfNothingFault(QPlainTextEdit* memo, TPasteBy by)
{
    const QString before = memo->toPlainText();
    const int cursor = memo->textCursor().position();
    const int undoSteps = memo->document()->availableUndoSteps();
    for (int time = 1; time <= 3; ++time) {
        OfferNothingOnTheClipboard();
        if (!QApplication::clipboard()->mimeData()->formats().isEmpty())
            return QStringLiteral("the clipboard offers something");
        PasteInto(memo, by);
        if (memo->toPlainText() != before)
            return QStringLiteral("paste %1 of nothing gave \"%2\"").arg(time).arg(memo->toPlainText());
        if (memo->textCursor().position() != cursor)
            return QStringLiteral("paste %1 of nothing moved the cursor to %2").arg(time).arg(memo->textCursor().position());
        if (memo->document()->availableUndoSteps() != undoSteps)
            return QStringLiteral("paste %1 of nothing left an undo step").arg(time);
    }
    QApplication::clipboard()->setText(QStringLiteral("No. "));
    PasteInto(memo, by);
    if (memo->toPlainText() != QString(before).insert(cursor, QStringLiteral("No. ")))
        return QStringLiteral("pasting \"No. \" afterwards gave \"%1\"").arg(memo->toPlainText());
    return {};
}

} // namespace vexa::testing
