#pragma once
// Small shared steps of the channel groups of a module panel.

#include "model/ChannelKinds.h"
#include "model/Identities.h"

#include <QString>

#include <functional>
#include <initializer_list>

class QMenu;
class QWidget;

namespace vexa {
class TChannel;
}

namespace vexa::sim {

class TModulePanel;

// The rows a group shows of a kind on the panel's module type (0 when none).
int GroupCapacity(const TModulePanel& panel, TChannelType kind);
// The row letter: A for row 0.
QString RowLetter(int row);
// The channel of a row's position (on the panel's channel module number),
// null when the application lacks it.
TChannel* LookupRowChannel(const TModulePanel& panel, TChannelType kind, int number);
// The current range of an output pair as its bar shows it (mA; the second
// direction negative): from the first channel's adjusted or base set, of both
// channels when both exist; all 0 when neither does.
struct TPairCurrentLimits {
    int MinUp = 0, MaxUp = 0, MinDn = 0, MaxDn = 0;
};
TPairCurrentLimits PairCurrentLimits(const TChannel* First, const TChannel* Second);
// Gives every control the same hint.
void SetHints(std::initializer_list<QWidget*> controls, const QString& hint);
// Every control of a row carries the row's channel id as its tag (for pairs
// the id of the pair's first channel); 0 on a control without one.
void SetChannelTag(std::initializer_list<QWidget*> controls, TChannelId id);
TChannelId ChannelTag(const QWidget* control);
// A right-click on the control opens the menu where it was clicked and goes no
// further: the module menu opens only on the panel's own surface. Chosen runs
// first (the menu learns its row).
void SetRowMenu(QWidget* control, QMenu* menu, std::function<void()> chosen = {});
// The tag of a row of the panel's module.
TChannelId RowTag(const TModulePanel& panel, TChannelType kind, int number);

} // namespace vexa::sim
