/*
 * A non-modal, always-on-top table of links with the columns name, cell and direction. Clear
 * resets it to a single blank row, and each AddLink fills the next row. Channel names come from
 * the callback given to the constructor. The window's corner is read back from the settings when
 * it is built and stored again when it is destroyed.
 */
#include "simulator/links/LinkWindow.h"

#include "desktop/FormHelpers.h"
#include "desktop/FramePlacement.h"
#include "desktop/SettingsStore.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vexa::sim {

TLinkWindow::TLinkWindow(std::function<QString(TChannelId)> ChannelName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      FChannelName(std::move(ChannelName))
{
    setObjectName(QStringLiteral("LinkWindow"));
    setWindowTitle(QStringLiteral("Excel links"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The table starts with one row so that it shows a blank line even with no links.
    sgLinks = new QTableWidget(1, 3, this);
    sgLinks->setObjectName(QStringLiteral("sgLinks"));
    sgLinks->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Cell"), QStringLiteral("I/O")});
    sgLinks->verticalHeader()->hide();
    sgLinks->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgLinks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgLinks->setFocusPolicy(Qt::NoFocus);
    sgLinks->setShowGrid(true);
    layout->addWidget(sgLinks);
    SetupForm(this);
    sgLinks->verticalHeader()->setDefaultSectionSize(fontMetrics().height() * 3 / 2);
    // Sizes are given for 96 dpi and scaled. At 144 dpi the scale is 1.5, so the name column
    // becomes 225 wide and the window 435.
    const double scale = logicalDpiX() / 96.0;
    sgLinks->setColumnWidth(0, int(150 * scale));
    sgLinks->setColumnWidth(1, int(60 * scale));
    sgLinks->setColumnWidth(2, int(55 * scale));
    resize(int(290 * scale), 200);
    // A corner that was never stored defaults to 0, 0.
    const int top = SettingsStore().value(QStringLiteral("LinkWindow/Top"), 0).toInt();
    const int left = SettingsStore().value(QStringLiteral("LinkWindow/Left"), 0).toInt();
    // The stored corner is the frame's, on whichever screen holds it.
    FramePlace(this).Restore(QPoint(left, top));
    Clear();
}

TLinkWindow::~TLinkWindow()
{
    // The whole group is removed first, so only Top and Left are left in it.
    SettingsStore().remove(QStringLiteral("LinkWindow"));
    const QPoint corner = FramePlace(this).Corner();
    SettingsStore().setValue(QStringLiteral("LinkWindow/Top"), corner.y());
    SettingsStore().setValue(QStringLiteral("LinkWindow/Left"), corner.x());
}

void TLinkWindow::Clear()
{
    FCount = 0;
    // After Clear one blank row remains while FCount is 0.
    sgLinks->setRowCount(1);
    for (int column = 0; column < 3; ++column)
        sgLinks->setItem(0, column, new QTableWidgetItem());
}

void TLinkWindow::AddLink(TChannelId ChannelId, const QString& CellText, bool IsInput)
{
    // The first AddLink after Clear sets FCount to 1. The row count stays at 1, and row 0's blank
    // items are replaced.
    ++FCount;
    sgLinks->setRowCount(FCount);
    const int row = FCount - 1;
    sgLinks->setItem(row, 0, new QTableWidgetItem(FChannelName(ChannelId)));
    sgLinks->setItem(row, 1, new QTableWidgetItem(CellText));
    sgLinks->setItem(row, 2, new QTableWidgetItem(IsInput ? QStringLiteral("In") : QStringLiteral("Out")));
}

} // namespace vexa::sim
