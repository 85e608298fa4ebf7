/*
 * A modal folder picker over a file-system model that lists folders only. Execute opens it at the
 * held folder, or at its nearest existing ancestor. SelChanged keeps OK and the status line in
 * step with the selection, and OK copies the selection into folder_. SetFolder only stores the
 * path; the tree moves only when Execute runs.
 */
#include "conduit/config/FolderBrowser.h"

#include "conduit/ConduitIdentity.h"
#include "desktop/FormHelpers.h"
#include "desktop/TextShortening.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vexa {

// A plain substring test anywhere in the path, so a folder such as "/home/u/to palmtop/a" matches
// as well.
bool IsInDesktopFolder(const QString& path)
{
    const QString lower = path.toLower();
    return lower.contains(QStringLiteral("to palm")) || lower.contains(QStringLiteral("from palm"));
}

QString BrowserStatusText(const QString& path, const QFontMetrics& metrics, int maxWidth)
{
    // The braces name both desktop folders that will sit under path, the from-handheld one first.
    const QString text = AddTrailingSlash(path) + "{" + QString::fromLatin1(FromHandheldFolderName) + "|" +
                         QString::fromLatin1(ToHandheldFolderName) + "}";
    return FitTextToWidth(text, metrics, maxWidth);
}

TFolderBrowser::TFolderBrowser(const QString& caption, const QString& text, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StBrowser"));
    setWindowTitle(caption);
    Text = new QLabel(text, this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setWordWrap(true);
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    model_->setRootPath(QDir::rootPath());
    Tree = new QTreeView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setModel(model_);
    Tree->setHeaderHidden(true);
    // Only the name column stays; the size, type and date columns are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        Tree->hideColumn(column);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setMinimumWidth(BrowserStatusWidth);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every change of the current item rechecks OK and refreshes the status line.
    connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { SelChanged(); });
    // The tree fills in as folders are read: keep the selected one in view.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] {
        if (Tree->currentIndex().isValid())
            Tree->scrollTo(Tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addWidget(Tree, 1);
    layout->addWidget(Status);
    layout->addLayout(buttons);
    resize(360, 420);
    SetupForm(this);
    SelChanged();
}

void TFolderBrowser::SetFolder(const QString& folder)
{
    folder_ = folder;
}

void TFolderBrowser::SelectFolder(const QString& path)
{
    // A path the model cannot resolve gives an invalid index, and the tree then keeps its current
    // item.
    const QModelIndex index = model_->index(path);
    if (!index.isValid())
        return;
    Tree->setCurrentIndex(index);
    Tree->scrollTo(index);
}

QString TFolderBrowser::SelectedFolder() const
{
    const QModelIndex index = Tree->currentIndex();
    return index.isValid() ? QDir::cleanPath(model_->filePath(index)) : QString();
}

bool TFolderBrowser::Execute()
{
    // A folder not made yet: the nearest one that exists.
    QString start = folder_.isEmpty() ? QDir::homePath() : folder_;
    // Walks up one level at a time: a held "/home/u/new/sub", where only "/home/u" exists, starts
    // at "/home/u". The walk stops at the root or at an empty path.
    while (!QDir(start).exists() && start != QDir::rootPath() && !start.isEmpty())
        start = QFileInfo(QDir::cleanPath(start)).path();
    SelectFolder(start);
    // SelectFolder may leave the current item unchanged (invalid index, or the same folder), and
    // then no signal would refresh OK and the status line.
    SelChanged();
    if (exec() != QDialog::Accepted)
        return false;
    // OK is enabled only for a non-empty selection outside the desktop folders.
    folder_ = SelectedFolder();
    return true;
}

void TFolderBrowser::SelChanged()
{
    const QString path = SelectedFolder();
    // An empty selection, or one in a desktop folder, disables OK and leaves the previous status
    // text showing.
    if (path.isEmpty() || IsInDesktopFolder(path)) {
        btnOk->setEnabled(false);
        return;
    }
    btnOk->setEnabled(true);
    Status->setText(BrowserStatusText(path, QFontMetrics(font()), BrowserStatusWidth));
}

} // namespace vexa
