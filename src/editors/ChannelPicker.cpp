/*
 * A combo box whose list and right-click popup menu are filled from one item vector, with a
 * delegate that paints headings bold. Changes from the list or the menu pass through UserChanged,
 * which moves off headings with SettlePickerIndex, remembers the index in pickerIndex_ and emits
 * OnChange. SelectChannel and SelectIndex change the selection with signals blocked, so they only
 * update the hint. Indices refer to items_, so selecting is meaningful only after a fill.
 */
#include "editors/ChannelPicker.h"

#include "model/ApplInfo.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace vexa {

namespace {

// Marks heading rows; FillItems sets it and the delegate reads it.
constexpr int HeadingRole = Qt::UserRole + 1;
constexpr int HeadingIndent = 2;
constexpr int ItemIndent = 12;

// Headings in bold 2 pixels from the left, other items 12 pixels in.
class TChannelItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints background and text itself, taking the selection colours from the palette and the
    // indent from whether the row is a heading.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const bool heading = index.data(HeadingRole).toBool();
        // Saving and restoring keeps the bold font and pen from carrying over to the next row
        // painted.
        painter->save();
        const bool selected = item.state & QStyle::State_Selected;
        painter->fillRect(item.rect, item.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        QFont font = item.font;
        font.setBold(heading);
        painter->setFont(font);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect text = item.rect.adjusted(heading ? HeadingIndent : ItemIndent, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, item.text);
        painter->restore();
    }
};

} // namespace

TChannelPicker::TChannelPicker(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new TChannelItemDelegate(this));
    // The popup is owned by the picker and shown from contextMenuEvent.
    popup_ = new QMenu(this);
    // activated is raised by user interaction only, so the program's own setCurrentIndex calls
    // never reach UserChanged.
    connect(this, &QComboBox::activated, this, &TChannelPicker::UserChanged);
}

void TChannelPicker::Fill(const TApplInfo& appl, TChannelKindSet kinds, const std::vector<std::string>& extraItems)
{
    FillItems(ChannelPickerItems(appl, kinds, extraItems));
}

void TChannelPicker::FillItems(std::vector<TPickerItem> items, const std::vector<std::string>& menuTexts)
{
    // Blocks signals while clearing and refilling, so listeners do not see the intermediate
    // indices.
    const QSignalBlocker blocker(this);
    clear();
    popup_->clear();
    items_ = std::move(items);
    // The menu of the latest heading; each channel item goes into it.
    QMenu* submenu = nullptr;
    // Counts fixed entries and headings seen so far; since fixed entries come first, an entry's
    // position equals its list index, e.g. "True" 0 and "None" 1.
    int position = 0;
    for (size_t index = 0; index < items_.size(); ++index) {
        const TPickerItem& item = items_[index];
        const QString text = QString::fromStdString(item.Text);
        addItem(text);
        setItemData(count() - 1, item.Kind == TPickerItemKind::Heading, HeadingRole);
        switch (item.Kind) {
        case TPickerItemKind::Extra: {
            QAction* action = popup_->addAction(text);
            connect(action, &QAction::triggered, this, [this, position] { PopupItemClick(-1, position); });
            break;
        }
        case TPickerItemKind::Heading:
            submenu = popup_->addMenu(text);
            break;
        case TPickerItemKind::Channel: {
            // Channel names are shown as they are: no accelerators of their own.
            const bool own = index < menuTexts.size() && !menuTexts[index].empty();
            QString caption = own ? QString::fromStdString(menuTexts[index]) : text;
            // Doubled so the menu shows a literal ampersand, e.g. "A&B" becomes "A&&B".
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction* action = submenu->addAction(caption);
            const int id = item.Id;
            // The channel id is captured, and its list index is looked up only when the item is
            // clicked.
            connect(action, &QAction::triggered, this, [this, id] { PopupItemClick(id, -1); });
            break;
        }
        }
        if (item.Kind != TPickerItemKind::Channel)
            ++position;
    }
    // After a fill nothing is selected and pickerIndex_ is -1, so a first user move onto a heading
    // counts as a move down.
    setCurrentIndex(-1);
    pickerIndex_ = -1;
    UpdateHint();
}

// The fallback is used whenever the id is not listed, including NoChannelId.
void TChannelPicker::SelectChannel(TChannelId id, int fallback)
{
    const int index = PickerIndexOf(items_, id);
    SelectIndex(index >= 0 ? index : fallback);
}

void TChannelPicker::SelectIndex(int index)
{
    const QSignalBlocker blocker(this);
    // An index outside the list gives no selection; pickerIndex_ follows, so the next user move is
    // compared against this selection.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    pickerIndex_ = currentIndex();
    UpdateHint();
}

TChannelId TChannelPicker::SelectedChannel() const
{
    const int index = currentIndex();
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return NoChannelId;
    const TPickerItem& item = items_[static_cast<size_t>(index)];
    return item.Kind == TPickerItemKind::Channel ? item.Id : NoChannelId;
}

// Example: items heading 0, channel 1, heading 2, channel 3; going from 1 to 2 settles on 3, going
// from 3 to 2 settles on 1.
void TChannelPicker::UserChanged(int index)
{
    const int settled = SettlePickerIndex(items_, index, pickerIndex_);
    // Set with signals blocked so the correction is not handled as another change.
    if (settled != currentIndex()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(settled);
    }
    pickerIndex_ = currentIndex();
    UpdateHint();
    // Raised even when the settled index equals the one before.
    emit OnChange();
}

// A tag of -1 marks a fixed entry, whose list index is its position; any other tag is a channel
// id, and an unlisted one gives index -1.
void TChannelPicker::PopupItemClick(int tag, int position)
{
    // The fixed entries come first both in the menu and in the list.
    const int index = tag == -1 ? position : PickerIndexOf(items_, tag);
    {
        const QSignalBlocker blocker(this);
        // Set first so UserChanged receives the index the combo box actually took.
        setCurrentIndex(index);
    }
    UserChanged(currentIndex());
}

void TChannelPicker::contextMenuEvent(QContextMenuEvent* event)
{
    // An empty menu is not shown; the event is accepted either way so it goes no further.
    if (!popup_->isEmpty())
        popup_->popup(event->globalPos());
    event->accept();
}

void TChannelPicker::UpdateHint()
{
    // Tooltip and status tip both carry the current text, empty when nothing is selected.
    setToolTip(currentText());
    setStatusTip(currentText());
}

} // namespace vexa
