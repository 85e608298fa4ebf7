#pragma once
// TModulePropDlg: the properties of one module of the application on pages
// by module type (ModulePropPages). It works on a scratch copy of the module;
// OK checks the fields (ModulePropCheck), stays open on a refused one, and
// stores the copy only when something changed (ModulePropStore). Cancel
// stores nothing, FMI texts included.

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vexa {

class TModule;
class TVX;

class TModulePropDlg : public QDialog {
    Q_OBJECT

public:
    explicit TModulePropDlg(QWidget* parent = nullptr);
    ~TModulePropDlg() override;

    // The module to edit, set before the dialog is shown; after OK the module
    // as the application holds it now.
    void SetModule(TModule* module) { module_ = module; }
    TModule* Module() const { return module_; }
    const TModule& ScratchCopy() const { return *copy_; }
    // After OK: the module was stored (the application is changed), and its
    // address (with its channels' ids) moved.
    bool Changed() const { return changed_; }
    bool Moved() const { return moved_; }

    TVX* VX1 = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsNames = nullptr;
    QWidget* tsAddress = nullptr;
    QWidget* tsFreq = nullptr;
    QWidget* tsPIN = nullptr;
    QWidget* tsJ1939 = nullptr;
    QWidget* tsOther = nullptr;
    QLineEdit* edName1 = nullptr;
    QLineEdit* edName2 = nullptr;
    QComboBox* cbBus = nullptr;
    QComboBox* cbAddress = nullptr;
    QLabel* lblDitherFreq = nullptr;
    QLineEdit* edDitherFreq = nullptr;
    QLabel* lblDitherFreqB = nullptr;
    QLineEdit* edDitherFreqB = nullptr;
    QLabel* lblPWMFreq = nullptr;
    QLineEdit* edPWMFreq = nullptr;
    QCheckBox* cbPIN = nullptr;
    QLineEdit* edPIN = nullptr;
    QCheckBox* cbGSM = nullptr;
    QLineEdit* edGSM = nullptr;
    QPushButton* btnFMI = nullptr;
    QLineEdit* edSenderAddress = nullptr;
    QComboBox* cbConvMethod = nullptr;
    QLabel* lblBAM = nullptr;
    QLineEdit* edBAM = nullptr;
    QLabel* lblDTM = nullptr;
    QLineEdit* edDTM = nullptr;
    QLabel* lblDM1 = nullptr;
    QLineEdit* edDM1 = nullptr;
    QLineEdit* edCycleTime = nullptr;
    QCheckBox* cbError = nullptr;
    QCheckBox* cbEvent = nullptr;
    QCheckBox* cbSMS = nullptr;
    QCheckBox* cbAllowAnswer = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreatePages();
    void FormShow();
    void btnOkClick();
    void PageControlChange();
    void cbPINClick();
    void cbGSMClick();
    void btnFMIClick();
    QWidget* FieldWidget(int field) const;

    TModule* module_ = nullptr;
    std::unique_ptr<TModule> copy_;
    bool changed_ = false;
    bool moved_ = false;
};

} // namespace vexa
