#pragma once
// TEditSensorDlg: the "Sensor" dialog, which edits one sensor of the library:
// name, the two units, the input range in millivolts and the scaled range.
// OK checks every field (the first bad one keeps the dialog open on it) and
// stores them into the sensor.

#include "editors/sensors/Sensor.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TVX;

class TEditSensorDlg : public QDialog {
    Q_OBJECT
public:
    // library: the library dialog, on which this one is centred.
    TEditSensorDlg(QWidget* library, bool hintsShown);

    // Shows the sensor modally; QDialog::Accepted when OK stored the fields.
    // otherNames: the names of the library's other sensors, which this one
    // may not take.
    int EditSensor(TSensor& sensor, std::vector<std::string> otherNames);

    TVX* VX = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* edName = nullptr;
    QLineEdit* edUnit1 = nullptr;
    QLineEdit* edUnit2 = nullptr;
    QLabel* lblMin = nullptr;
    QLineEdit* edMin = nullptr;
    QLabel* lblMax = nullptr;
    QLineEdit* edMax = nullptr;
    QLabel* lblScMin = nullptr;
    QLineEdit* edScMin = nullptr;
    QLabel* lblScMax = nullptr;
    QLineEdit* edScMax = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void FormShow();
    void btnOkClick();

    TSensor* sensor_ = nullptr;
    std::vector<std::string> otherNames_;
};

} // namespace vexa
