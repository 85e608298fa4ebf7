/*
 * Shared steps of the channel groups: row counts come from the MaxChannels table, and channels are
 * looked up through the application info. Pair bars get their current range from the channels'
 * current tables. Controls carry their channel id as a dynamic "Tag" property that ChannelTag
 * reads back, and SetRowMenu gives a control its own popup menu.
 */
#include "simulator/panels/GroupHelpers.h"

#include <algorithm>

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/MaxChannels.h"
#include "simulator/panels/ModulePanel.h"

#include <QMenu>
#include <QWidget>

namespace vexa::sim {

int GroupCapacity(const TModulePanel& panel, TChannelType kind)
{
    // An out-of-range module type or kind gives 0 instead of indexing past the table; negative
    // table entries also give 0.
    if (panel.ModuleType() >= ModuleTypeCount || kind >= ChannelKindCount)
        return 0;
    const int capacity = MaxChannels[kind][panel.ModuleType()];
    return capacity > 0 ? capacity : 0;
}

QString RowLetter(int row) { return QString(QChar(char16_t(u'A' + row))); }

TChannel* LookupRowChannel(const TModulePanel& panel, TChannelType kind, int number)
{
    if (!panel.ApplInfo() || number < 0)
        return nullptr;
    // The channel module number, not the panel's own, is passed, so a J1939 device panel finds its
    // host's channels.
    return panel.ApplInfo()->LookupChannel(kind, panel.ModuleType(), unsigned(number), panel.ChannelModuleNumber());
}

TPairCurrentLimits PairCurrentLimits(const TChannel* First, const TChannel* Second)
{
    namespace CTI = CurrentTableIndex;
    const TChannel* leading = First ? First : Second;
    if (!leading)
        return {};
    // The leading channel's first adjustable flag picks the table half used for both channels.
    const int set = leading->Adjustable[0] ? CTI::Adjustables : 0;
    const auto at = [&](const TChannel& channel, int index) { return int(channel.CurrentTable[size_t(index + set)]); };
    const TChannel& other = First && Second ? *Second : *leading;
    // With one channel, that channel is compared with itself, so its own values come out. The
    // negative-direction entries are negated: MinCurrentNeg entries of 200 and 300 give MinDn
    // -200.
    return {std::min(at(*leading, CTI::MinCurrentPos), at(other, CTI::MinCurrentPos)),
            std::max(at(*leading, CTI::MaxCurrentPos), at(other, CTI::MaxCurrentPos)),
            -std::min(at(*leading, CTI::MinCurrentNeg), at(other, CTI::MinCurrentNeg)),
            -std::max(at(*leading, CTI::MaxCurrentNeg), at(other, CTI::MaxCurrentNeg))};
}

void SetHints(std::initializer_list<QWidget*> controls, const QString& hint)
{
    for (QWidget* control : controls)
        control->setToolTip(hint);
}

namespace {

const char* const TagProperty = "Tag";

} // namespace

void SetChannelTag(std::initializer_list<QWidget*> controls, TChannelId id)
{
    for (QWidget* control : controls)
        control->setProperty(TagProperty, int(id));
}

TChannelId ChannelTag(const QWidget* control)
{
    if (!control)
        return 0;
    const QVariant tag = control->property(TagProperty);
    return tag.isValid() ? TChannelId(tag.toInt()) : 0;
}

void SetRowMenu(QWidget* control, QMenu* menu, std::function<void()> chosen)
{
    // With this policy Qt emits customContextMenuRequested for the control. The connection's
    // context is the menu, so the connection ends when the menu is destroyed.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [control, menu, chosen = std::move(chosen)](const QPoint& at) {
                         if (chosen)
                             chosen();
                         menu->popup(control->mapToGlobal(at));
                     });
}

TChannelId RowTag(const TModulePanel& panel, TChannelType kind, int number)
{
    return MakeChannelId(kind, panel.ModuleType(), panel.ChannelModuleNumber(), unsigned(number));
}

} // namespace vexa::sim
