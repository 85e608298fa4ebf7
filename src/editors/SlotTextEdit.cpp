#include "editors/SlotTextEdit.h"

#include "model/Codepage.h"

#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace vexa {

namespace {

const char* const SlotBytesProperty = "slotBytes";

int SlotBytes(const QLineEdit* edit) { return edit->property(SlotBytesProperty).toInt(); }

// The limit follows the text: the slot's, or the length of a longer text
// shown, so that nothing shown is cut and nothing typed goes beyond.
void FitLimit(QLineEdit* edit, qsizetype shownLength)
{
    if (SlotBytes(edit) <= 0)
        return;
    // Setting the limit sets the text anew, which empties the edit's undo history:
    // only a limit that changes is set.
    const int limit = static_cast<int>(std::max<qsizetype>(SlotTextMaxLength(SlotBytes(edit)), shownLength));
    if (edit->maxLength() != limit)
        edit->setMaxLength(limit);
}

} // namespace

QString SlotTextHint(const QString& text, int slotBytes)
{
    if (text.size() <= SlotTextMaxLength(slotBytes))
        return {};
    const std::string carried = OemSlotText(text.toStdString(), static_cast<size_t>(slotBytes));
    return QStringLiteral("Longer than the master keeps: it receives \"%1\".").arg(QString::fromStdString(carried));
}

void LimitToSlot(QLineEdit* edit, int slotBytes)
{
    edit->setProperty(SlotBytesProperty, slotBytes);
    FitLimit(edit, 0);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        FitLimit(edit, text.size());
        edit->setToolTip(SlotTextHint(text, SlotBytes(edit)));
    });
}

void ShowSlotText(QLineEdit* edit, const QString& text)
{
    FitLimit(edit, text.size());
    edit->setText(text);
}

} // namespace vexa
