#include "desktop/FileTextFilter.h"

#include "desktop/MemoEdit.h"
#include "model/Codepage.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <utility>

namespace vexa {

namespace {

constexpr int HintMilliseconds = 5000;
// How soon after a hint the focus coming back shows it again.
constexpr int HintAgainMilliseconds = 500;
// QLineEdit's own default length, which cuts nothing a user types or pastes.
constexpr int EditWithoutLength = 32767;
// What the cut hint shows of a long cut text.
constexpr qsizetype CutShown = 20;

// C0 controls, DEL and C1 controls.
bool IsControlCharacter(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// How a hint names a character: in quotes; a control character, which has
// no face of its own (and no picture in most fonts), by its name ("NUL",
// "ESC") or else its code ("U+0081").
QString ShownCharacter(char32_t character)
{
    static constexpr const char* ControlNames[] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (character < std::size(ControlNames))
        return QString::fromLatin1(ControlNames[character]);
    if (character == 0x7F)
        return QStringLiteral("DEL");
    if (IsControlCharacter(character))
        return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('"') + QString::fromUcs4(&character, 1) + QLatin1Char('"');
}

void ShowHintAtCursor(QWidget* edit, const QString& hint)
{
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = edit->mapToGlobal(QPoint(cursor.isValid() ? cursor.left() : 0, edit->height()));
    QToolTip::showText(at, hint, edit, QRect(), HintMilliseconds);
}

// A paste from a menu (the edit's context menu, the main window's Edit menu)
// is done as the menu closes; a moment later the window system gives a
// window the focus back, and a tool tip hides at once when a window takes the
// focus. A hint is shown again then, once, when that happens soon after it
// was shown; a newer hint takes the place of the one before.
class THintAgain : public QObject {
public:
    THintAgain(QWidget* edit, const QString& hint) : QObject(edit), edit_(edit), hint_(hint)
    {
        delete current_;
        current_ = this;
        qApp->installEventFilter(this);
        QTimer::singleShot(HintAgainMilliseconds, this, &QObject::deleteLater);
    }
    ~THintAgain() override
    {
        if (current_ == this)
            current_ = nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWindowType())
            return false;
        qApp->removeEventFilter(this);
        // The tool tip hides itself on this event: the hint comes back once
        // it has gone.
        QTimer::singleShot(0, edit_, [edit = edit_, hint = hint_] {
            if (edit->isVisible() && !(QToolTip::isVisible() && QToolTip::text() == hint))
                ShowHintAtCursor(edit, hint);
        });
        deleteLater();
        return false;
    }

private:
    static inline THintAgain* current_ = nullptr;
    QWidget* edit_;
    QString hint_;
};

void ShowHint(QWidget* edit, const QString& hint)
{
    if (hint.isEmpty())
        return;
    ShowHintAtCursor(edit, hint);
    new THintAgain(edit, hint);
}

// Says what of the user's addition was left out: the characters a file
// (or the master) cannot hold, then what went beyond maxLength.
void ShowLeftOutHint(QWidget* edit, const QString& refused, int maxLength, const QString& cut,
                     TFileTextField field)
{
    QStringList hints;
    if (!refused.isEmpty())
        hints << FileTextRefusedHint(refused, field);
    if (!cut.isEmpty())
        hints << FileTextCutHint(maxLength, cut);
    ShowHint(edit, hints.join(QLatin1Char('\n')));
}

// What an edit that hides its text (a PIN code's) shows of characters: a
// star for each.
QString Hidden(const QString& characters)
{
    return QString(characters.toUcs4().size(), QLatin1Char('*'));
}

void ShowLeftOutHint(QLineEdit* edit, const QString& refused, int maxLength, const QString& cut,
                     TFileTextField field)
{
    if (edit->echoMode() == QLineEdit::Normal)
        ShowLeftOutHint(static_cast<QWidget*>(edit), refused, maxLength, cut, field);
    else
        ShowLeftOutHint(static_cast<QWidget*>(edit), Hidden(refused), maxLength, Hidden(cut), field);
}

// A text as a memo holds it once put in: each line break (CR LF, CR, LF, a
// paragraph or line separator) one line feed.
QString AsMemoLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar lineBreak : {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(lineBreak, QLatin1Char('\n'));
    return text;
}

// The range of after that a change put in place of before[from, beforeTo),
// where the document reported the change at position, with removed and added
// characters. The document may report a wider range than what changed (a
// drop reports the rest of the block too): what the two texts share at the
// range's ends was there before and stays out of it.
struct TAddedRange {
    qsizetype from = 0;
    qsizetype to = 0;
};

TAddedRange AddedRange(const QString& before, const QString& after, int position, int removed, int added)
{
    qsizetype from = std::clamp<qsizetype>(position, 0, std::min(before.size(), after.size()));
    qsizetype beforeTo = std::clamp<qsizetype>(position + removed, from, before.size());
    qsizetype to = std::clamp<qsizetype>(position + added, from, after.size());
    if (before.size() - beforeTo != after.size() - to) {
        // A report that does not fit the texts: the whole text is compared.
        from = 0;
        beforeTo = before.size();
        to = after.size();
    }
    while (from < beforeTo && from < to && before[from] == after[from])
        ++from;
    while (beforeTo > from && to > from && before[beforeTo - 1] == after[to - 1]) {
        --beforeTo;
        --to;
    }
    // A surrogate pair stays whole on either side.
    if (from > 0 && after[from - 1].isHighSurrogate())
        --from;
    if (to < after.size() && after[to].isLowSurrogate())
        ++to;
    return {from, to};
}

// The validator sees each new text of its edit. What the program sets (which
// leaves the edit without undo steps) passes, cut to the length as QLineEdit
// would, and so does what an undo or a redo gives back (a text that was
// there); of what the user typed or pasted, the part that differs from the
// last text is filtered, then cut to the length.
//
// A line edit forgets its undo steps when its validator changes a text, so a
// change that is corrected is not changed here: the edit is given the text
// from before the change back through its own undo, and then the corrected
// change as one new step, so that an undo gives back the text from before
// the change and a redo the corrected one, as a memo's do.
class TFileTextValidator : public QValidator {
public:
    TFileTextValidator(QLineEdit* edit, int maxLength)
        : QValidator(edit), edit_(edit), lastText_(edit->text()), maxLength_(maxLength)
    {
        // The edit's text, not the signal's: a handler of an earlier signal
        // may have changed it since.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { lastText_ = edit_->text(); });
    }

    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
    void SetField(TFileTextField field) { field_ = field; }

    State validate(QString& input, int& pos) const override
    {
        if (correcting_)
            return Acceptable;
        if (!edit_->isUndoAvailable()) {
            if (input.size() > maxLength_) {
                input.truncate(maxLength_);
                pos = std::min(pos, maxLength_);
            }
            return Acceptable;
        }
        if (edit_->isRedoAvailable())
            return Acceptable;
        // The whole text is compared with the last one: what they share at
        // either end was there before.
        const TAddedRange range = AddedRange(lastText_, input, 0, static_cast<int>(lastText_.size()),
                                             static_cast<int>(input.size()));
        QString corrected = input;
        qsizetype to = range.to;
        const QString refused = RemoveCharactersFileLacks(corrected, range.from, to, field_);
        const QString cut = CutAddedToLength(corrected, range.from, to, maxLength_, field_);
        if (refused.isEmpty() && cut.isEmpty())
            return Acceptable;
        // Nothing of the change is left: the edit takes it back itself and
        // keeps its undo steps.
        if (corrected == lastText_) {
            ShowLeftOutHint(edit_, refused, maxLength_, cut, field_);
            return Invalid;
        }
        // The text before the change ended where the shared end begins.
        const qsizetype replacedTo = lastText_.size() - (input.size() - range.to);
        ReplaceChange(range.from, replacedTo, corrected.mid(range.from, to - range.from));
        ShowLeftOutHint(edit_, refused, maxLength_, cut, field_);
        input = edit_->text();
        pos = edit_->cursorPosition();
        return Acceptable;
    }

private:
    // Takes the change back and puts kept in place of before[from, to) as a
    // step of its own.
    void ReplaceChange(qsizetype from, qsizetype to, const QString& kept) const
    {
        const QString before = lastText_;
        correcting_ = true;
        edit_->undo();
        // The change was one undo step with what the user typed before it (as
        // an input method's may be): only the text before it can be given.
        if (edit_->text() != before)
            edit_->setText(before);
        if (to > from)
            edit_->setSelection(static_cast<int>(from), static_cast<int>(to - from));
        else
            edit_->setCursorPosition(static_cast<int>(from));
        edit_->insert(kept);
        correcting_ = false;
    }

    QLineEdit* edit_;
    QString lastText_;
    int maxLength_;
    TFileTextField field_ = TFileTextField::Line;
    mutable bool correcting_ = false;
};

TFileTextValidator* FileTextValidator(const QLineEdit* edit)
{
    return dynamic_cast<TFileTextValidator*>(const_cast<QValidator*>(edit->validator()));
}

// Filters and cuts what the user adds to a memo. An offer (a paste, a drop)
// is filtered and cut before it goes in, so that the memo never lays out
// what it leaves out. Anything else the document reports first with its
// range (contentsChange) and then that it is done (contentsChanged); the
// memo is corrected only then, as one undo step with the user's change. Text
// the program sets leaves no undo step and stays.
class TMemoFileText : public QObject {
public:
    TMemoFileText(TMemoEdit* edit, int maxLength)
        : QObject(edit), edit_(edit), lastText_(edit->toPlainText()), maxLength_(maxLength)
    {
        QTextDocument* document = edit->document();
        connect(document, &QTextDocument::contentsChange, this, &TMemoFileText::Remember);
        connect(document, &QTextDocument::contentsChanged, this, &TMemoFileText::Settle);
        edit->SetOnOffer([this](const QMimeData* offer, const TMemoEdit::TInsertOffer& insert) {
            TakeOffer(offer, insert);
        });
    }

    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }

private:
    struct TChange {
        int position;
        int removed;
        int added;
    };

    // Puts in of an offer's text what the memo keeps, in place of the
    // selection, and says what was left out.
    void TakeOffer(const QMimeData* offer, const TMemoEdit::TInsertOffer& insert)
    {
        const QString offered = AsMemoLines(offer->text());
        QTextCursor cursor = edit_->textCursor();
        const qsizetype from = cursor.selectionStart();
        QString text = edit_->toPlainText();
        text.replace(from, cursor.selectionEnd() - from, offered);
        qsizetype to = from + offered.size();
        const QString refused = RemoveCharactersFileLacks(text, from, to, TFileTextField::Memo);
        const QString cut = maxLength_ > NoFileTextMaxLength
                                ? CutAddedToLength(text, from, to, maxLength_, TFileTextField::Memo)
                                : QString();
        if (refused.isEmpty() && cut.isEmpty()) {
            insert(offer);
            return;
        }
        if (to > from) {
            QMimeData kept;
            kept.setText(text.mid(from, to - from));
            insert(&kept);
        } else if (cursor.hasSelection()) {
            cursor.removeSelectedText();
            edit_->setTextCursor(cursor);
        }
        ShowLeftOutHint(edit_, refused, maxLength_, cut, TFileTextField::Memo);
    }

    // What the user adds leaves an undo step and no redo step; an undo or a
    // redo gives back a text that was there.
    void Remember(int position, int removed, int added)
    {
        if (correcting_)
            return;
        const QTextDocument* document = edit_->document();
        if (added > 0 && document->isUndoAvailable() && !document->isRedoAvailable())
            change_ = TChange{position, removed, added};
        else
            change_.reset();
    }

    void Settle()
    {
        if (correcting_)
            return;
        const std::optional<TChange> change = std::exchange(change_, std::nullopt);
        const QString text = edit_->toPlainText();
        if (change && Correct(text, AddedRange(lastText_, text, change->position, change->removed, change->added)))
            lastText_ = edit_->toPlainText();
        else
            lastText_ = text;
    }

    // True when the memo was corrected.
    bool Correct(const QString& text, TAddedRange added)
    {
        QString kept = text;
        qsizetype to = added.to;
        const QString refused = RemoveCharactersFileLacks(kept, added.from, to, TFileTextField::Memo);
        const QString cut = maxLength_ > NoFileTextMaxLength
                                ? CutAddedToLength(kept, added.from, to, maxLength_, TFileTextField::Memo)
                                : QString();
        if (refused.isEmpty() && cut.isEmpty())
            return false;
        correcting_ = true;
        QTextCursor cursor(edit_->document());
        cursor.joinPreviousEditBlock();
        cursor.setPosition(static_cast<int>(added.from));
        cursor.setPosition(static_cast<int>(added.to), QTextCursor::KeepAnchor);
        if (to > added.from)
            cursor.insertText(kept.mid(added.from, to - added.from));
        else
            cursor.removeSelectedText();
        cursor.endEditBlock();
        correcting_ = false;
        ShowLeftOutHint(edit_, refused, maxLength_, cut, TFileTextField::Memo);
        return true;
    }

    TMemoEdit* edit_;
    QString lastText_;
    int maxLength_;
    std::optional<TChange> change_;
    bool correcting_ = false;
};

} // namespace

QString FileTextRefusedHint(const QString& characters, TFileTextField field)
{
    QStringList quoted;
    for (const char32_t character : characters.toUcs4())
        quoted << ShownCharacter(character);
    const QString refusal = field == TFileTextField::MasterLine ? QStringLiteral("The master cannot show %1: left out.")
                                                                : QStringLiteral("A file cannot hold %1: left out.");
    return refusal.arg(quoted.join(QStringLiteral(", ")));
}

QString FileTextCutHint(int maxLength, const QString& cut)
{
    QString shown = cut.size() > CutShown ? cut.left(CutShown) + QStringLiteral("...") : cut;
    // A memo's line break shows as a mark of its own.
    shown.replace(QLatin1Char('\n'), QChar(0x21B5));
    return QStringLiteral("At most %1 characters fit: \"%2\" left out.").arg(maxLength).arg(shown);
}

bool FileTextTakes(char32_t character, TFileTextField field)
{
    if (IsControlCharacter(character))
        return field == TFileTextField::Memo && (character == U'\n' || character == U'\t');
    return field == TFileTextField::MasterLine ? OemHasCharacter(character) : AnsiHasCharacter(character);
}

QString RemoveCharactersFileLacks(QString& text, qsizetype from, qsizetype& to, TFileTextField field)
{
    QString refused;
    std::unordered_set<char32_t> named;
    QString kept;
    qsizetype keptUpTo = from;
    qsizetype i = from;
    while (i < to) {
        qsizetype length = 1;
        char32_t character = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < to && text.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        if (!FileTextTakes(character, field)) {
            kept += QStringView(text).sliced(keptUpTo, i - keptUpTo);
            keptUpTo = i + length;
            if (named.insert(character).second)
                refused += QStringView(text).sliced(i, length);
        }
        i += length;
    }
    if (refused.isEmpty())
        return {};
    kept += QStringView(text).sliced(keptUpTo, to - keptUpTo);
    text.replace(from, to - from, kept);
    to = from + kept.size();
    return refused;
}

qsizetype FileTextLength(QStringView text, TFileTextField field)
{
    return field == TFileTextField::Memo ? text.size() + text.count(QLatin1Char('\n')) : text.size();
}

QString CutAddedToLength(QString& text, qsizetype from, qsizetype& to, qsizetype maxLength, TFileTextField field)
{
    const qsizetype excess = FileTextLength(text, field) - maxLength;
    const QStringView view(text);
    qsizetype keep = to;
    qsizetype freed = 0;
    while (freed < excess && keep > from) {
        qsizetype length = 1;
        if (view[keep - 1].isLowSurrogate() && keep - 2 >= from && view[keep - 2].isHighSurrogate())
            length = 2;
        freed += FileTextLength(view.sliced(keep - length, length), field);
        keep -= length;
    }
    if (keep == to)
        return {};
    const QString cut = text.mid(keep, to - keep);
    text.remove(keep, to - keep);
    to = keep;
    return cut;
}

void RestrictToFileText(QLineEdit* edit)
{
    if (FileTextValidator(edit))
        return;
    edit->setValidator(new TFileTextValidator(edit, edit->maxLength()));
    edit->setMaxLength(EditWithoutLength);
}

void RestrictToMasterText(QLineEdit* edit)
{
    RestrictToFileText(edit);
    FileTextValidator(edit)->SetField(TFileTextField::MasterLine);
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

void RestrictToFileText(TMemoEdit* edit, int maxLength)
{
    for (QObject* child : edit->children()) {
        if (auto* memo = dynamic_cast<TMemoFileText*>(child)) {
            memo->SetMaxLength(maxLength);
            return;
        }
    }
    new TMemoFileText(edit, maxLength);
}

TFileTextDelegate::TFileTextDelegate(QObject* parent, int maxLength)
    : QStyledItemDelegate(parent), maxLength_(maxLength)
{
}

QWidget* TFileTextDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        RestrictToFileText(edit);
        if (maxLength_ > NoFileTextMaxLength)
            SetFileTextMaxLength(edit, maxLength_);
    }
    return editor;
}

void TFileTextDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && maxLength_ > NoFileTextMaxLength) {
        const qsizetype stored = index.data(Qt::EditRole).toString().size();
        SetFileTextMaxLength(edit, static_cast<int>(std::max<qsizetype>(maxLength_, stored)));
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

} // namespace vexa
