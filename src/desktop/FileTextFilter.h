#pragma once
// Keeps out of a text edit the characters that an application file cannot
// hold (the files' code page lacks them, model/Codepage): a typed one is
// refused, a pasted text keeps the characters that can be stored, and a hint
// at the edit names what was left out. Only what the user types or pastes is
// filtered; a text the program shows stays as it is.

#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vexa {

void RestrictToFileText(QLineEdit* edit);
void RestrictToFileText(QPlainTextEdit* edit);

// The hint shown when characters were left out (each named once).
QString FileTextRefusedHint(const QString& characters);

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
