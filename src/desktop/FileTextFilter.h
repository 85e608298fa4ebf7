#pragma once
// Keeps out of a text edit the characters that an application file cannot
// hold (the files' code page lacks them, model/Codepage): a typed one is
// refused, a pasted text keeps the characters that can be stored, and a hint
// at the edit names what was left out. Only what the user types or pastes is
// filtered; a text the program shows stays as it is.
//
// A line edit's length is the filter's too: what the user adds is first
// filtered, then cut to the length, so that every character that can be
// stored and fits is kept; the hint names what was cut. Its length is set
// with SetFileTextMaxLength, never with QLineEdit::setMaxLength, which would
// cut a paste before the filter sees it.

#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vexa {

// A line edit takes over the length the edit had (its maxLength).
void RestrictToFileText(QLineEdit* edit);
void RestrictToFileText(QPlainTextEdit* edit);

// The most characters a line edit takes; for an edit not restricted to file
// text, its own maxLength. Setting a length shorter than the text shown cuts
// the text, as QLineEdit::setMaxLength does.
void SetFileTextMaxLength(QLineEdit* edit, int maxLength);
int FileTextMaxLength(const QLineEdit* edit);

// The hint shown when characters were left out (each named once).
QString FileTextRefusedHint(const QString& characters);
// The hint shown when what the user added was cut to maxLength characters.
QString FileTextCutHint(int maxLength, const QString& cut);

// Removes from text[from, to) the characters a file cannot hold and returns
// them, each once; to shrinks by what was removed.
QString RemoveCharactersFileLacks(QString& text, qsizetype from, qsizetype& to);

// Cells of an item view that hold file texts get edits restricted as above.
class TFileTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

} // namespace vexa
