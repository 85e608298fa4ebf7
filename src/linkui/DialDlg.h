#pragma once
// "Connect to...": the phone book and the last ten numbers of the modem
// connection. The book's entries are added, edited and deleted here, exported
// to a registry file and imported from one; closing the dialog (OK and Cancel
// alike) puts the number in the box at the top of the recent numbers.

#include <QDialog>
#include <QSettings>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace vexa {

class TPhoneNumberDlg;
class TVX;

class TDialDlg : public QDialog {
    Q_OBJECT
public:
    // exportFolder: where the export and import start.
    TDialDlg(QSettings& settings, const QString& deviceName, bool vxHints, const QString& exportFolder,
             QWidget* parent = nullptr);

    // The number in the box (what OK dials).
    QString Number() const;
    // Picks the file of an export (save true) or an import; empty: none chosen.
    // The file dialogs are used unless set (tests set it).
    void SetOnChooseFile(std::function<QString(bool save)> choose) { chooseFile_ = std::move(choose); }

    void FillPhoneBook();

    QLabel* lblPhoneBook = nullptr;
    QListWidget* lbNumbers = nullptr;
    QLabel* lblNumber = nullptr;
    QComboBox* cbNumber = nullptr;
    QLabel* lblDevice = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* miAdd = nullptr;
    QAction* miEdit = nullptr;
    QAction* miDel = nullptr;
    TVX* VX1 = nullptr;

public slots:
    void lbNumbersClick();
    void lbNumbersDblClick();
    void miAddClick();
    void miDelClick();
    void btnExportClick();
    void btnImportClick();
    // Completion of the typed number (any key but Delete and Backspace).
    void cbNumberKeyUp(int key);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EditEntry(int index);
    QString ChooseFile(bool save);

    QSettings& settings_;
    QString deviceName_;
    bool vxHints_;
    QString exportFolder_;
    QStringList recent_;
    std::function<QString(bool)> chooseFile_;
};

} // namespace vexa
