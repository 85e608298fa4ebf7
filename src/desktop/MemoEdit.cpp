#include "desktop/MemoEdit.h"

#include <QMimeData>

namespace vexa {

namespace {

bool OffersSomething(const QMimeData* source) { return source && !source->formats().isEmpty(); }

} // namespace

TMemoEdit::TMemoEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool TMemoEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return OffersSomething(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TMemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (OffersSomething(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace vexa
