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
//
// A filter may take the offers (a paste, a drop) in the memo's place, to put
// in only what it keeps: the memo lays out the text of its line at once, and
// a line of a megabyte would take it a minute.

#include <QPlainTextEdit>

#include <functional>

namespace vexa {

class TMemoEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemoEdit(QWidget* parent = nullptr);

    // Puts an offer in as the memo does.
    using TInsertOffer = std::function<void(const QMimeData* offer)>;
    // Gets each offer that holds text, with the memo's own way to put one in.
    using TOfferHandler = std::function<void(const QMimeData* offer, const TInsertOffer& insert)>;
    void SetOnOffer(TOfferHandler handler);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    TOfferHandler onOffer_;
};

} // namespace vexa
