/*
 * A plain text edit that refuses clipboard and drop offers with no formats. It can pass offers
 * that hold text to a handler, which decides what goes in.
 */
#include "desktop/MemoEdit.h"

#include <QMimeData>

#include <utility>

namespace vexa {

namespace {

bool OffersSomething(const QMimeData* source) { return source && !source->formats().isEmpty(); }

} // namespace

TMemoEdit::TMemoEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void TMemoEdit::SetOnOffer(TOfferHandler handler) { onOffer_ = std::move(handler); }

bool TMemoEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return OffersSomething(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TMemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (!OffersSomething(source))
        return;
    // The base class's insert, so the handler can put a filtered offer in through the memo's own
    // path.
    const TInsertOffer insert = [this](const QMimeData* offer) { QPlainTextEdit::insertFromMimeData(offer); };
    // Offers without text, or with no handler set, go straight in.
    if (onOffer_ && source->hasText())
        onOffer_(source, insert);
    else
        insert(source);
}

} // namespace vexa
