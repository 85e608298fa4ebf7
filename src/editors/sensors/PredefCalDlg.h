#pragma once
// TPredefCalDlg: the "Sensors" picker, which offers the sensors of the
// library (read from the settings store when it is made) for a voltage input.

#include "editors/sensors/Sensor.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QPushButton;
class QSettings;

namespace vexa {

class TPredefCalDlg : public QDialog {
    Q_OBJECT
public:
    TPredefCalDlg(QSettings& settings, QWidget* owner);

    // The sensor of the selected entry, or null when none is selected.
    const TSensor* GetSelectedSensor() const;

    QComboBox* cbType = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<TSensor> sensors_;
};

} // namespace vexa
