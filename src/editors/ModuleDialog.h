#pragma once
// TModuleDialog: the add-module dialog. It offers the module types that may
// still be added (master types without a master, expansion types under an HVQ
// or HVB master) and, for the chosen type, the free CAN addresses of bus "A".
// It changes nothing itself: after OK the caller adds the module with
// GetModuleId().

#include "model/Identities.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace vexa {

class TApplInfo;
class TVX;

class TModuleDialog : public QDialog {
    Q_OBJECT
public:
    TModuleDialog(const TApplInfo& appl, bool hintsShown, QWidget* parent = nullptr);

    TModuleId GetModuleId() const;
    // The type of the selected entry (mtNone for none).
    uint8_t GetSelectedType() const;
    // The module number of the chosen bus and address.
    uint8_t GetBusAddress() const;

    TVX* VX = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cbType = nullptr;
    QLabel* lblBus = nullptr;
    QComboBox* cbBus = nullptr;
    QLabel* lblIndex = nullptr;
    QComboBox* cbIndex = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cbTypeChange();
    void btnOkClick();
    void SetHint(const char* hint);

    const TApplInfo& appl_;
    bool hintsShown_;
};

} // namespace vexa
