#pragma once
// TSensorDlg: the "Predefined" dialog, the user's library of predefined
// voltage-input sensors. It reads the library from the settings store when it
// opens; Add, Edit, Copy and Delete work on its own list; Export writes the
// selected sensor as a REGEDIT4 file and Import reads such a file back into
// the list (a sensor of the same name is replaced only when the user agrees); Close (and Esc) rewrite the library in
// the store, the window's close box leaves the store as it was.

#include "editors/sensors/Sensor.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QListWidget;
class QPushButton;
class QSettings;
class QTabWidget;

namespace vexa {

class TVX;

class TSensorDlg : public QDialog {
    Q_OBJECT
public:
    // exportFolder: where the export's file dialog starts.
    TSensorDlg(QSettings& settings, bool hintsShown, QString exportFolder, QWidget* parent = nullptr);

    const std::vector<TSensor>& Sensors() const { return sensors_; }
    // The save dialog of the export; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& folder)> ChooseExportFile;
    // The open dialog of the import; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& folder)> ChooseImportFile;

    void miAddClick();
    void miEditClick();
    void miCopyClick();
    void miDelClick();
    void miExportClick();
    void miImportClick();
    void btnCloseClick();

    TVX* VX = nullptr;
    QTabWidget* PageControl = nullptr;
    QListWidget* lbSensors = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* miAdd = nullptr;
    QAction* miEdit = nullptr;
    QAction* miCopy = nullptr;
    QAction* miDel = nullptr;
    QAction* miExport = nullptr;
    QAction* miImport = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList(int selectRow);
    // The selected sensor's row; -1 (after the error box) when none is selected.
    int SelectedRow();
    std::vector<std::string> NamesBut(int row) const;

    QSettings& settings_;
    bool hintsShown_;
    QString exportFolder_;
    std::vector<TSensor> sensors_;
};

} // namespace vexa
