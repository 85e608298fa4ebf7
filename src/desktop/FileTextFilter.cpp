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
// QLineEdit's own default length, which cuts nothing a user types or pastes.
constexpr int EditWithoutLength = 32767;
// What the cut hint shows of a long cut text.
constexpr qsizetype CutShown = 20;

void ShowHint(QWidget* edit, const QString& hint)
{
    if (hint.isEmpty())
        return;
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = edit->mapToGlobal(QPoint(cursor.isValid() ? cursor.left() : 0, edit->height()));
    QToolTip::showText(at, hint, edit, QRect(), HintMilliseconds);
}

void ShowRefusedHint(QWidget* edit, const QString& characters)
{
    if (!characters.isEmpty())
        ShowHint(edit, FileTextRefusedHint(characters));
}

// Cuts text[from, to) from its end until the text has at most maxLength
// characters (never splitting a surrogate pair) and returns what was cut; to
// shrinks by it.
QString CutToLength(QString& text, qsizetype from, qsizetype& to, qsizetype maxLength)
{
    const qsizetype excess = text.size() - maxLength;
    if (excess <= 0 || to <= from)
        return {};
    qsizetype keep = std::max(from, to - excess);
    if (keep > from && keep < to && text[keep].isLowSurrogate())
        --keep;
    const QString cut = text.mid(keep, to - keep);
    text.remove(keep, to - keep);
    to = keep;
    return cut;
}

// The validator sees each new text of its edit. What the program sets (which
// leaves the edit without undo steps) passes, cut to the length as QLineEdit
// would; of what the user typed or pasted, the part that differs from the
// last text is filtered, then cut to the length.
class TFileTextValidator : public QValidator {
public:
    TFileTextValidator(QLineEdit* edit, int maxLength)
        : QValidator(edit), edit_(edit), lastText_(edit->text()), maxLength_(maxLength)
    {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
    }

    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }

    State validate(QString& input, int& pos) const override
    {
        if (!edit_->isUndoAvailable()) {
            if (input.size() > maxLength_) {
                input.truncate(maxLength_);
                pos = std::min(pos, maxLength_);
            }
            return Acceptable;
        }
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
        const qsizetype added = input.size() - suffix;
        qsizetype to = added;
        const QString refused = RemoveCharactersFileLacks(input, prefix, to);
        const QString cut = CutToLength(input, prefix, to, maxLength_);
        if (refused.isEmpty() && cut.isEmpty())
            return Acceptable;
        QStringList hints;
        if (!refused.isEmpty())
            hints << FileTextRefusedHint(refused);
        if (!cut.isEmpty())
            hints << FileTextCutHint(maxLength_, cut);
        ShowHint(edit_, hints.join(QLatin1Char('\n')));
        // Nothing of the change is left: the edit takes it back itself and
        // keeps its undo steps.
        if (input == lastText_)
            return Invalid;
        const qsizetype removed = added - to;
        if (pos >= added)
            pos -= static_cast<int>(removed);
        else if (pos > to)
            pos = static_cast<int>(to);
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    QString lastText_;
    int maxLength_;
};

TFileTextValidator* FileTextValidator(const QLineEdit* edit)
{
    return dynamic_cast<TFileTextValidator*>(const_cast<QValidator*>(edit->validator()));
}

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

QString FileTextCutHint(int maxLength, const QString& cut)
{
    const QString shown = cut.size() > CutShown ? cut.left(CutShown) + QStringLiteral("...") : cut;
    return QStringLiteral("At most %1 characters fit: \"%2\" left out.").arg(maxLength).arg(shown);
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

void RestrictToFileText(QLineEdit* edit)
{
    if (FileTextValidator(edit))
        return;
    edit->setValidator(new TFileTextValidator(edit, edit->maxLength()));
    edit->setMaxLength(EditWithoutLength);
}

void SetFileTextMaxLength(QLineEdit* edit, int maxLength)
{
    TFileTextValidator* validator = FileTextValidator(edit);
    if (!validator) {
        edit->setMaxLength(maxLength);
        return;
    }
    validator->SetMaxLength(maxLength);
    if (edit->text().size() > maxLength)
        edit->setText(edit->text().left(maxLength));
}

int FileTextMaxLength(const QLineEdit* edit)
{
    const TFileTextValidator* validator = FileTextValidator(edit);
    return validator ? validator->MaxLength() : edit->maxLength();
}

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
