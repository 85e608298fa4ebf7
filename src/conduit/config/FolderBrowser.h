#pragma once
// TFolderBrowser: the small folder browser of the configuration window: a
// caption, a text, the folder tree, a status line and OK and Cancel. It holds
// the folder chosen last. The desktop folders themselves (and what lies in
// them) cannot be chosen.

#include <QDialog>

class QFileSystemModel;
class QFontMetrics;
class QLabel;
class QPushButton;
class QTreeView;

namespace vexa {

// Whether path lies in a desktop folder: its lower-case form holds "to palm"
// or "from palm".
bool IsInDesktopFolder(const QString& path);
// The status line for path: the path and both desktop folders' names, cut in
// the middle to maxWidth pixels of the font.
QString BrowserStatusText(const QString& path, const QFontMetrics& metrics, int maxWidth);

inline constexpr int BrowserStatusWidth = 290;

class TFolderBrowser : public QDialog {
public:
    TFolderBrowser(const QString& caption, const QString& text, QWidget* parent = nullptr);

    QString Folder() const { return folder_; }
    void SetFolder(const QString& folder);

    // Shows the tree at the folder held; OK makes the selected folder the one
    // held. True for OK.
    bool Execute();

    // Selects a folder in the tree, as a click does.
    void SelectFolder(const QString& path);
    QString SelectedFolder() const;

    QLabel* Text = nullptr;
    QTreeView* Tree = nullptr;
    QLabel* Status = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void SelChanged();

    QFileSystemModel* model_ = nullptr;
    QString folder_;
};

} // namespace vexa
