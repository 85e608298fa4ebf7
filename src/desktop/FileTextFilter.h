#pragma once
// Keeps out of a text edit the characters that an application file cannot
// hold or read back: those the files' code page lacks (model/Codepage), and
// control characters, since every text of a file ends at its first NUL and a
// line keeps no line break or tab; a memo keeps its line breaks (stored as
// CR LF) and tabs. A typed one is refused, a pasted or dropped text keeps the
// characters that can be stored, and a hint at the edit names what was left
// out. Only what the user types, pastes or drops is filtered; a text the
// program shows stays as it is.
//
// A line edit's length is the filter's too: what the user adds is first
// filtered, then cut to the length, so that every character that can be
// stored and fits is kept; the hint names what was cut. Its length is set
// with SetFileTextMaxLength, never with QLineEdit::setMaxLength, which would
// cut a paste before the filter sees it. An undo after a change that was
// filtered or cut gives back the text from before the change, a redo the
// change as it was kept; what an undo or a redo gives back is never
// filtered or cut. An edit that hides its text (a PIN code's) shows a star
// in the hint for each character left out.
//
// A memo (desktop/MemoEdit) may have a length as well, counted as the files
// keep its text: a line break takes two characters (carriage return and line
// feed). Only what the user adds is cut, so that the whole text fits; the
// text that was there is never changed, and a text the program sets stays as
// it is, however long.

#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;
class QWidget;

namespace vexa {

class TMemoEdit;

// A line edit takes over the length the edit had (its maxLength).
void RestrictToFileText(QLineEdit* edit);
// A line edit whose text goes to the master alone (its display) and never
// into a file is filtered the same way, but for the wire's code page (850):
// what the master cannot show is left out, and the hint says so.
void RestrictToMasterText(QLineEdit* edit);
// A memo without a length takes any number of characters.
inline constexpr int NoFileTextMaxLength = 0;
void RestrictToFileText(TMemoEdit* edit, int maxLength = NoFileTextMaxLength);

// The most characters a line edit takes; for an edit not restricted to file
// text, its own maxLength. Setting a length shorter than the text shown cuts
// the text, as QLineEdit::setMaxLength does.
void SetFileTextMaxLength(QLineEdit* edit, int maxLength);
int FileTextMaxLength(const QLineEdit* edit);

// The kind of edit a file text comes from: a line edit, or a memo (several
// lines); or a line edit of a text that goes to the master alone.
enum class TFileTextField { Line, Memo, MasterLine };

// The hint shown when characters were left out (each named once, in quotes;
// a control character by its name, such as NUL or ESC).
QString FileTextRefusedHint(const QString& characters, TFileTextField field = TFileTextField::Line);
// The hint shown when what the user added was cut to maxLength characters.
QString FileTextCutHint(int maxLength, const QString& cut);

// Whether a file keeps the character (a Unicode code point) in a text of the
// field and reads it back: the files' code page has it, and it is no control
// character, save a memo's line break and tab. A text for the master alone
// keeps what the wire's code page has, and no control character.
bool FileTextTakes(char32_t character, TFileTextField field);

// Removes from text[from, to) the characters a file cannot hold in a text of
// the field and returns them, each once; to shrinks by what was removed.
QString RemoveCharactersFileLacks(QString& text, qsizetype from, qsizetype& to, TFileTextField field);

// How an edit's length counts its text: a line edit counts its characters
// (as QLineEdit does, UTF-16 units); a memo counts a line break as two.
qsizetype FileTextLength(QStringView text, TFileTextField field);

// Cuts text[from, to) from its end (never splitting a surrogate pair) until
// the whole text has at most maxLength characters as the field counts them,
// or nothing of the range is left, and returns what was cut; to shrinks by
// it. Takes time in proportion to the text's length.
QString CutAddedToLength(QString& text, qsizetype from, qsizetype& to, qsizetype maxLength, TFileTextField field);

// Cells of an item view that hold file texts get edits restricted as above,
// of maxLength characters when one is given; a longer text that a cell holds
// already (from a file written elsewhere) is edited whole.
class TFileTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TFileTextDelegate(QObject* parent = nullptr, int maxLength = NoFileTextMaxLength);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

private:
    int maxLength_;
};

} // namespace vexa
