#pragma once
// The check's trees on screen: a read-only tree control per list, filled from
// the nodes of editors/CheckTree; a node that stands for a channel carries
// the channel's id.

#include "editors/CheckTree.h"
#include "model/Identities.h"

#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace vexa {

QTreeWidget* MakeCheckTree(QWidget* parent, const char* name, int helpContext);
void FillCheckTree(QTreeWidget* tree, const std::vector<TCheckNode>& nodes);
// The channel the item stands for; none for a group, module or summary node.
std::optional<TChannelId> CheckItemChannel(const QTreeWidgetItem* item);

} // namespace vexa
