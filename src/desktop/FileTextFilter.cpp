#include "desktop/FileTextFilter.h"

#include "model/Codepage.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

namespace vexa {

namespace {

constexpr int HintMilliseconds = 5000;

void ShowRefusedHint(QWidget* edit, const QString& characters)
{
    if (characters.isEmpty())
        return;
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = edit->mapToGlobal(QPoint(cursor.isValid() ? cursor.left() : 0, edit->height()));
    QToolTip::showText(at, FileTextRefusedHint(characters), edit, QRect(), HintMilliseconds);
}

// The validator sees each new text of its edit. What the program sets (which
// leaves the edit without undo steps) passes; of what the user typed or
// pasted, the part that differs from the last text is filtered.
class TFileTextValidator : public QValidator {
public:
    explicit TFileTextValidator(QLineEdit* edit) : QValidator(edit), edit_(edit), lastText_(edit->text())
    {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        if (!edit_->isUndoAvailable())
            return Acceptable;
        const qsizetype shorter = std::min(input.size(), lastText_.size());
        qsizetype prefix = 0;
        while (prefix < shorter && input[prefix] == lastText_[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix && input[input.size() - 1 - suffix] == lastText_[lastText_.size() - 1 - suffix])
            ++suffix;
        // A surrogate pair is never split between the kept and the new part.
        if (prefix > 0 && input[prefix - 1].isHighSurrogate())
            --prefix;
        if (suffix > 0 && input[input.size() - suffix].isLowSurrogate())
            --suffix;
        const qsizetype oldSize = input.size();
        qsizetype to = input.size() - suffix;
        const QString refused = RemoveCharactersFileLacks(input, prefix, to);
        if (refused.isEmpty())
            return Acceptable;
        const qsizetype removed = oldSize - input.size();
        if (pos >= to + removed)
            pos -= static_cast<int>(removed);
        else if (pos > to)
            pos = static_cast<int>(to);
        ShowRefusedHint(edit_, refused);
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    QString lastText_;
};

// Filters what the user added to a plain-text edit, once the change is done.
void FilterAddedText(QPlainTextEdit* edit, int position, int added)
{
    QTextDocument* document = edit->document();
    QString text = document->toPlainText();
    const qsizetype from = std::clamp<qsizetype>(position, 0, text.size());
    qsizetype to = std::clamp<qsizetype>(position + added, from, text.size());
    const qsizetype oldTo = to;
    QString kept = text;
    const QString refused = RemoveCharactersFileLacks(kept, from, to);
    if (refused.isEmpty())
        return;
    QTextCursor cursor(document);
    cursor.joinPreviousEditBlock();
    cursor.setPosition(static_cast<int>(from));
    cursor.setPosition(static_cast<int>(oldTo), QTextCursor::KeepAnchor);
    cursor.insertText(kept.mid(from, to - from));
    cursor.endEditBlock();
    ShowRefusedHint(edit, refused);
}

} // namespace

QString FileTextRefusedHint(const QString& characters)
{
    QStringList quoted;
    for (const uint character : characters.toUcs4())
        quoted << QLatin1Char('"') + QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1) +
                      QLatin1Char('"');
    return QStringLiteral("A file cannot hold %1: left out.").arg(quoted.join(QStringLiteral(", ")));
}

QString RemoveCharactersFileLacks(QString& text, qsizetype from, qsizetype& to)
{
    QString refused;
    QString kept;
    qsizetype i = from;
    while (i < to) {
        qsizetype length = 1;
        char32_t character = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < to && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        const QString piece = text.mid(i, length);
        if (AnsiHasCharacter(character))
            kept += piece;
        else if (!refused.contains(piece))
            refused += piece;
        i += length;
    }
    if (refused.isEmpty())
        return {};
    text.replace(from, to - from, kept);
    to = from + kept.size();
    return refused;
}

void RestrictToFileText(QLineEdit* edit) { edit->setValidator(new TFileTextValidator(edit)); }

void RestrictToFileText(QPlainTextEdit* edit)
{
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit,
                     [edit](int position, int, int added) {
                         // Text the program set leaves no undo step; an undo gives back what was there.
                         if (added <= 0 || !edit->document()->isUndoAvailable())
                             return;
                         QPointer<QPlainTextEdit> guarded(edit);
                         QTimer::singleShot(0, edit, [guarded, position, added] {
                             if (guarded)
                                 FilterAddedText(guarded, position, added);
                         });
                     });
}

QWidget* TFileTextDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        RestrictToFileText(edit);
    return editor;
}

} // namespace vexa
