/*
 * Makes the Qt widgets for the check lists and copies TCheckNode trees into them. MakeCheckTreeSet
 * creates the three read-only trees, their captions with mnemonic buddies, and hidden mark labels.
 * FillCheckTree clears a tree and recreates its items depth-first from the nodes. CheckItemChannel
 * later reads back the channel id stored in an item, so the widgets keep only ids, not node or
 * channel pointers.
 */
#include "editors/CheckTreeView.h"

#include "editors/CheckMarks.h"
#include "model/Channel.h"

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTreeWidget>

namespace vexa {

namespace {

// The channel id is stored under this role in column 0.
constexpr int ChannelRole = Qt::UserRole;

void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<TCheckNode>& nodes)
{
    for (const TCheckNode& node : nodes) {
        // Top nodes attach to the tree; deeper nodes attach to their parent item.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, QString::fromStdString(node.Text));
        // A long entry is cut at the list's edge; its whole text shows on hover.
        item->setToolTip(0, item->text(0));
        if (node.Channel)
            item->setData(0, ChannelRole, static_cast<qlonglong>(node.Channel->GetId()));
        // StateImage -1 means the item gets no icon.
        if (node.StateImage >= 0)
            item->setIcon(0, StatisticsStateIcon(node.StateImage));
        AddNodes(item, tree, node.Children);
    }
}

} // namespace

QTreeWidget* MakeCheckTree(QWidget* parent, const char* name, int helpContext)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setIndentation(19);
    // With no edit triggers, the item texts cannot be changed by the user.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The help context is kept as a dynamic property named "HelpContext" on the tree.
    tree->setProperty("HelpContext", helpContext);
    tree->setMinimumSize(220, 140);
    return tree;
}

QLabel* MakeCheckMark(QWidget* parent, const char* name, const QPixmap& picture)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    // Marks start hidden; the dialogs decide which ones to show.
    label->hide();
    return label;
}

TCheckTreeSet MakeCheckTreeSet(QWidget* parent)
{
    TCheckTreeSet set;
    set.errors = MakeCheckTree(parent, "tvErrors", CheckErrorsHelp);
    set.warnings = MakeCheckTree(parent, "tvWarnings", CheckWarningsHelp);
    set.stat = MakeCheckTree(parent, "tvStat", CheckStatisticsHelp);
    // "&" gives an Alt mnemonic, and the buddy moves focus to the tree.
    set.errorsLabel = new QLabel(QStringLiteral("&Errors"), parent);
    set.errorsLabel->setBuddy(set.errors);
    set.warningsLabel = new QLabel(QStringLiteral("&Warnings"), parent);
    set.warningsLabel->setBuddy(set.warnings);
    set.statLabel = new QLabel(QStringLiteral("S&tatistics"), parent);
    set.statLabel->setBuddy(set.stat);
    set.bgError = MakeCheckMark(parent, "bgError", ErrorBackground());
    set.imError = MakeCheckMark(parent, "imError", ErrorMark());
    set.imNoError = MakeCheckMark(parent, "imNoError", CalmMark());
    set.imWarning = MakeCheckMark(parent, "imWarning", WarningMark());
    // Each list has its own calm-mark label, although both show the same picture.
    set.imNoWarning = MakeCheckMark(parent, "imNoWarning", CalmMark());
    return set;
}

void FillCheckTree(QTreeWidget* tree, const std::vector<TCheckNode>& nodes)
{
    tree->clear();
    AddNodes(nullptr, tree, nodes);
}

std::optional<TChannelId> CheckItemChannel(const QTreeWidgetItem* item)
{
    // A null item, such as no current selection, yields no channel.
    if (!item)
        return std::nullopt;
    const QVariant channel = item->data(0, ChannelRole);
    if (!channel.isValid())
        return std::nullopt;
    return static_cast<TChannelId>(channel.toLongLong());
}

} // namespace vexa
