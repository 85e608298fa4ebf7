#pragma once
// TPDASyncSettingsDlg: "Sync settings", the forms in which an application read
// back from the handheld is saved on the desktop (the desktop-format flags).

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vexa {

class TVX;

class TPDASyncSettingsDlg : public QDialog {
public:
    explicit TPDASyncSettingsDlg(QWidget* parent = nullptr);

    void SetFormatFlags(uint32_t flags);
    uint32_t GetFormatFlags() const;

    // OK while no file form is chosen shows a warning and keeps the dialog open.
    void accept() override;

    TVX* VX = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* rbApplication = nullptr;
    QCheckBox* rbErrorLog = nullptr;
    QCheckBox* rbErrorLogText = nullptr;
    QRadioButton* rbETOneFile = nullptr;
    QRadioButton* rbETErrors = nullptr;
    QRadioButton* rbETEvents = nullptr;
    QRadioButton* rbETTwoFiles = nullptr;
    QCheckBox* cbDateToFileName = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    // The text kinds' options are usable exactly while the text option is checked.
    void EnableTextOptions();
};

} // namespace vexa
