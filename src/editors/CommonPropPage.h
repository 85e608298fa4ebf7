#pragma once
// The common Properties page "Prop" of the channel editor: the two names and
// the handful of controls that the kinds using this page show or hide.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TChannelPicker;

class TCommonPropPage : public QWidget {
    Q_OBJECT

public:
    explicit TCommonPropPage(QWidget* parent = nullptr);

    // Hides every control but the names.
    void HideExtras();

    QLabel* lblName1 = nullptr;
    QLineEdit* edName1 = nullptr;
    QLabel* lblName2 = nullptr;
    QLineEdit* edName2 = nullptr;
    QLabel* lblUnit1 = nullptr;
    QLineEdit* edUnit1 = nullptr;
    QLabel* lblUnit2 = nullptr;
    QLineEdit* edUnit2 = nullptr;
    QCheckBox* chbSimValue = nullptr;
    QComboBox* cbSimValue = nullptr;
    QCheckBox* cbCommon = nullptr;
    QCheckBox* cbCommon2 = nullptr;
    QLabel* lblTimeOn = nullptr;
    QLineEdit* edTimeOn = nullptr;
    QLabel* lblTimeOff = nullptr;
    QLineEdit* edTimeOff = nullptr;
    QPushButton* btnChangeValue = nullptr;
    QLabel* lblCmd = nullptr;
    TChannelPicker* cbCmd = nullptr;
    QLabel* lblValue = nullptr;
    QLineEdit* edValue = nullptr;
};

} // namespace vexa
