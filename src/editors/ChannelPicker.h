#pragma once
// A channel picker: a combo box listing fixed entries and channels under one
// bold heading per kind, with a popup menu that holds the same entries (the
// channels in one submenu per kind). A selection that lands on a heading moves
// off it in the direction the user went. Every change the user makes (list,
// keys or popup menu) ends in OnChange; what the program selects does not.

#include "editors/ChannelPickerItems.h"

#include <QComboBox>

#include <string>
#include <vector>

class QMenu;

namespace vexa {

class TApplInfo;

class TChannelPicker : public QComboBox {
    Q_OBJECT

public:
    explicit TChannelPicker(QWidget* parent = nullptr);

    // Fills the list and the popup menu anew (FillChannelPicker); nothing is selected.
    void Fill(const TApplInfo& appl, TChannelKindSet kinds, const std::vector<std::string>& extraItems = {});
    // Fills the list and the popup menu with items made elsewhere; nothing is
    // selected. A non-empty menuTexts[i] is the popup caption of channel item i.
    void FillItems(std::vector<TPickerItem> items, const std::vector<std::string>& menuTexts = {});
    const std::vector<TPickerItem>& Items() const { return items_; }
    QMenu* PopupMenu() const { return popup_; }

    // Selects the channel's item (no selection when it is not listed), or the
    // given fallback index (-1: none); the hint follows. OnChange is not raised.
    void SelectChannel(TChannelId id, int fallback = -1);
    void SelectIndex(int index);
    // The channel of the selected item; NoChannelId for a fixed entry, a
    // heading or no selection.
    TChannelId SelectedChannel() const;
    bool ChannelSelected() const { return SelectedChannel() != NoChannelId; }

    // The user's change (ExtendedChangeHandler): off a heading, remembered, hint.
    void UserChanged(int index);

signals:
    void OnChange();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PopupItemClick(int tag, int position);
    void UpdateHint();

    std::vector<TPickerItem> items_;
    QMenu* popup_ = nullptr;
    // The index of the last selection (PickerIndex).
    int pickerIndex_ = -1;
};

} // namespace vexa
