#pragma once
// The check's trees on screen: a read-only tree control per list, filled from
// the nodes of editors/CheckTree; a node that stands for a channel carries
// the channel's id.

#include "editors/CheckTree.h"
#include "model/Identities.h"

#include <optional>
#include <vector>

class QLabel;
class QPixmap;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace vexa {

inline constexpr int CheckErrorsHelp = 744;
inline constexpr int CheckWarningsHelp = 740;
inline constexpr int CheckStatisticsHelp = 741;

QTreeWidget* MakeCheckTree(QWidget* parent, const char* name, int helpContext);
// A hidden picture label, one of the marks beside a list's caption.
QLabel* MakeCheckMark(QWidget* parent, const char* name, const QPixmap& picture);

// The three lists of the check with their captions and the marks beside the
// captions, as the check report and the send dialog show them.
struct TCheckTreeSet {
    QTreeWidget* errors = nullptr;
    QTreeWidget* warnings = nullptr;
    QTreeWidget* stat = nullptr;
    QLabel* errorsLabel = nullptr;
    QLabel* warningsLabel = nullptr;
    QLabel* statLabel = nullptr;
    QLabel* bgError = nullptr;
    QLabel* imError = nullptr;
    QLabel* imNoError = nullptr;
    QLabel* imWarning = nullptr;
    QLabel* imNoWarning = nullptr;
};
TCheckTreeSet MakeCheckTreeSet(QWidget* parent);
void FillCheckTree(QTreeWidget* tree, const std::vector<TCheckNode>& nodes);
// The channel the item stands for; none for a group, module or summary node.
std::optional<TChannelId> CheckItemChannel(const QTreeWidgetItem* item);

} // namespace vexa
