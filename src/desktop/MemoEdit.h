#pragma once
// The multi-line text edit (a memo) of our windows. Every editable
// multi-line field is one, filtered for a file (RestrictToFileText) or not.
//
// It takes nothing from an offer without any format: the clipboard offers
// none when nobody owns it (the program that copied has ended, or nothing
// was copied and no clipboard manager runs), and Qt 6.4's text control
// crashes inserting an offer without a format (a bare QPlainTextEdit or
// QTextEdit ends the program at Ctrl+V). Here a paste of nothing (Ctrl+V,
// the edit's paste(), a menu's Paste) changes nothing; any real offer is
// taken as QPlainTextEdit takes it.

#include <QPlainTextEdit>

namespace vexa {

class TMemoEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemoEdit(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace vexa
