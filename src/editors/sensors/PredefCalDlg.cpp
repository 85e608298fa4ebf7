/*
 * Builds a modal picker that lists the sensor library in a combo box. The constructor reads the
 * library once from the settings store into sensors_ and adds one entry per sensor in the same
 * order, so a combo index is also an index into sensors_. Each show by the program selects the
 * first entry and centres the dialog on the owner's window. GetSelectedSensor maps the chosen
 * entry back to its sensor, which stays valid while the dialog lives, since sensors_ is filled
 * only here.
 */
#include "editors/sensors/PredefCalDlg.h"

#include "desktop/FormHelpers.h"
#include "editors/sensors/SensorLibrary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vexa {

TPredefCalDlg::TPredefCalDlg(QSettings& settings, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PredefCalDlg"));
    setWindowTitle(QStringLiteral("Sensors"));
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->setMinimumWidth(220);
    auto* label = new QLabel(QStringLiteral("&Select sensor"), this);
    label->setBuddy(cbType);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(cbType);
    layout->addLayout(buttons);
    SetupForm(this);

    sensors_ = LoadSensorLibrary(settings);
    for (const TSensor& sensor : sensors_)
        cbType->addItem(QString::fromStdString(sensor.Name));
    // No entry is chosen until showEvent selects the first one; an empty library leaves the index
    // at -1.
    cbType->setCurrentIndex(-1);
}

void TPredefCalDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (cbType->count() > 0)
        cbType->setCurrentIndex(0);
    if (QWidget* owner = parentWidget())
        move(owner->window()->frameGeometry().center() - rect().center());
}

const TSensor* TPredefCalDlg::GetSelectedSensor() const
{
    const int index = cbType->currentIndex();
    return index >= 0 && index < static_cast<int>(sensors_.size()) ? &sensors_[index] : nullptr;
}

} // namespace vexa
