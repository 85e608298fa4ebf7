#include "editors/CheckTreeView.h"

#include "editors/CheckMarks.h"
#include "model/Channel.h"

#include <QString>
#include <QTreeWidget>

namespace vexa {

namespace {

constexpr int ChannelRole = Qt::UserRole;

void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<TCheckNode>& nodes)
{
    for (const TCheckNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, QString::fromStdString(node.Text));
        if (node.Channel)
            item->setData(0, ChannelRole, static_cast<qlonglong>(node.Channel->GetId()));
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
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setProperty("HelpContext", helpContext);
    tree->setMinimumSize(220, 140);
    return tree;
}

void FillCheckTree(QTreeWidget* tree, const std::vector<TCheckNode>& nodes)
{
    tree->clear();
    AddNodes(nullptr, tree, nodes);
}

std::optional<TChannelId> CheckItemChannel(const QTreeWidgetItem* item)
{
    if (!item)
        return std::nullopt;
    const QVariant channel = item->data(0, ChannelRole);
    if (!channel.isValid())
        return std::nullopt;
    return static_cast<TChannelId>(channel.toLongLong());
}

} // namespace vexa
