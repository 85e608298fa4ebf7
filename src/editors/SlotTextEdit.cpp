#include "editors/SlotTextEdit.h"

#include "desktop/FileTextFilter.h"
#include "model/MasterTextChanges.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QVariant>

#include <algorithm>

namespace vexa {

namespace {

const char* const SlotBytesProperty = "slotBytes";
const char* const MarkName = "masterTextMark";

int SlotBytes(const QLineEdit* edit) { return edit->property(SlotBytesProperty).toInt(); }

// The limit follows the text: the slot's, or the length of a longer text
// shown, so that nothing shown is cut and nothing typed goes beyond.
void FitLimit(QLineEdit* edit, qsizetype shownLength)
{
    if (SlotBytes(edit) <= 0)
        return;
    const int limit = static_cast<int>(std::max<qsizetype>(SlotTextMaxLength(SlotBytes(edit)), shownLength));
    if (FileTextMaxLength(edit) != limit)
        SetFileTextMaxLength(edit, limit);
}

QString Quoted(const std::string& text) { return QLatin1Char('"') + QString::fromStdString(text) + QLatin1Char('"'); }

void ShowMark(QLineEdit* edit, const QString& text)
{
    const QString hint = SlotTextHint(text, SlotBytes(edit));
    edit->setToolTip(hint);
    QAction* mark = SlotTextMark(edit);
    if (!mark) {
        // Made the first time a text needs it, so an edit whose texts arrive
        // as they stand carries no mark at all.
        if (hint.isEmpty())
            return;
        mark = new QAction(edit->style()->standardIcon(QStyle::SP_MessageBoxWarning), QString(), edit);
        mark->setObjectName(QLatin1String(MarkName));
    }
    mark->setToolTip(hint);
    // A hidden action would still leave its button in the edit: the mark is
    // added while it is needed and taken away after.
    const bool shown = edit->actions().contains(mark);
    if (!hint.isEmpty() && !shown)
        edit->addAction(mark, QLineEdit::TrailingPosition);
    else if (hint.isEmpty() && shown)
        edit->removeAction(mark);
}

} // namespace

QString SlotTextHint(const QString& text, int slotBytes)
{
    const auto change = MasterTextChange(text.toStdString(), static_cast<size_t>(slotBytes));
    if (!change)
        return {};
    QStringList reasons;
    if (!change->Lacking.empty()) {
        QStringList characters;
        for (const uint character : QString::fromStdString(change->Lacking).toUcs4())
            characters << QLatin1Char('"') + QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1) +
                              QLatin1Char('"');
        reasons << QStringLiteral("The master cannot show %1").arg(characters.join(QStringLiteral(", ")));
    }
    if (change->TooLong)
        reasons << QStringLiteral("Longer than the master keeps");
    return QStringLiteral("%1: it receives %2.").arg(reasons.join(QStringLiteral("; ")), Quoted(change->Received));
}

QAction* SlotTextMark(const QLineEdit* edit)
{
    return edit->findChild<QAction*>(QLatin1String(MarkName), Qt::FindDirectChildrenOnly);
}

bool SlotTextMarked(const QLineEdit* edit)
{
    QAction* mark = SlotTextMark(edit);
    return mark && edit->actions().contains(mark);
}

void LimitToSlot(QLineEdit* edit, int slotBytes)
{
    edit->setProperty(SlotBytesProperty, slotBytes);
    RestrictToFileText(edit);
    FitLimit(edit, 0);
    ShowMark(edit, edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        FitLimit(edit, text.size());
        ShowMark(edit, text);
    });
}

void ShowSlotText(QLineEdit* edit, const QString& text)
{
    FitLimit(edit, text.size());
    edit->setText(text);
}

} // namespace vexa
