/*
 * Runs a modal dialog that edits one TSensor. EditSensor binds the sensor and the other sensors'
 * names, fills the edits, runs exec and unbinds. OK checks the name against the naming rules and
 * against the other names, then the four numbers; only once every check passes does it write all
 * fields into the sensor and accept, so a refused entry leaves the sensor unchanged. Scaled values
 * are stored as integer hundredths and are shown and edited as decimals with the locale's
 * separator.
 */
#include "editors/sensors/EditSensorDlg.h"

#include "desktop/FileTextFilter.h"
#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/VX.h"
#include "desktop/ValidatedEdits.h"
#include "editors/EditorMessages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

// Set as the VX tooltip only when hints are shown.
const char* const FaceHint = "Enter name and unit (two languages) for the sensor. Then enter\n"
                             "calibration values, \"Min\", \"Max\", \"Scaled min\" and \"Scaled max\".";

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

TEditSensorDlg::TEditSensorDlg(QWidget* library, bool hintsShown) : QDialog(library)
{
    setObjectName(QStringLiteral("EditSensorDlg"));
    setWindowTitle(QStringLiteral("Sensor"));
    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));
    VX->setToolTip(hintsShown ? QString::fromLatin1(FaceHint) : QString());

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // The edit is made first so the label can take it as its buddy; a maxLength of 0 leaves the
    // edit's length unlimited.
    const auto addRow = [&](QLabel*& label, const char* labelName, const QString& caption, QLineEdit*& edit,
                            const char* editName, int maxLength) {
        edit = new QLineEdit(content);
        edit->setObjectName(QString::fromLatin1(editName));
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        label = new QLabel(caption, content);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    };
    // The unit labels are local and not kept as members.
    QLabel* lblUnit1 = nullptr;
    QLabel* lblUnit2 = nullptr;
    addRow(lblName, "lblName", QStringLiteral("&Name"), edName, "edName", SensorNameMaxLength);
    addRow(lblUnit1, "lblUnit1", QStringLiteral("Unit, language &1"), edUnit1, "edUnit1", SensorUnitMaxLength);
    addRow(lblUnit2, "lblUnit2", QStringLiteral("Unit, language &2"), edUnit2, "edUnit2", SensorUnitMaxLength);
    // Only the name and unit edits are restricted; the numeric edits are not.
    for (QLineEdit* text : {edName, edUnit1, edUnit2})
        RestrictToFileText(text);
    addRow(lblMin, "lblMin", QStringLiteral("&Min [mV]"), edMin, "edMin", 0);
    addRow(lblMax, "lblMax", QStringLiteral("Ma&x [mV]"), edMax, "edMax", 0);
    addRow(lblScMin, "lblScMin", QStringLiteral("&Scaled min"), edScMin, "edScMin", 0);
    addRow(lblScMax, "lblScMax", QStringLiteral("Sc&aled max"), edScMax, "edScMax", 0);
    grid->setColumnStretch(1, 1);

    const TDialogButtons buttons = LayOutFaceDialog(this, VX, content, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TEditSensorDlg::btnOkClick);
    SetupForm(this);
}

int TEditSensorDlg::EditSensor(TSensor& sensor, std::vector<std::string> otherNames)
{
    // sensor_ is valid only while exec runs; it is cleared afterwards, so a late OK does nothing.
    sensor_ = &sensor;
    // The names the new name must not repeat.
    otherNames_ = std::move(otherNames);
    FormShow();
    const int result = exec();
    sensor_ = nullptr;
    return result;
}

void TEditSensorDlg::FormShow()
{
    edName->setText(Text(sensor_->Name));
    edUnit1->setText(Text(sensor_->Unit1));
    edUnit2->setText(Text(sensor_->Unit2));
    edMin->setText(QString::number(sensor_->Min));
    edMax->setText(QString::number(sensor_->Max));
    // Scaled values are stored in hundredths: 1234 is shown as 12.34, with the locale's separator.
    edScMin->setText(Text(HundredthsText(sensor_->ScaledMin, LocaleDecimalSeparator())));
    edScMax->setText(Text(HundredthsText(sensor_->ScaledMax, LocaleDecimalSeparator())));
    adjustSize();
    // Centres the dialog on the library window.
    if (QWidget* library = parentWidget())
        move(library->frameGeometry().center() - rect().center());
    edName->setFocus();
}

void TEditSensorDlg::btnOkClick()
{
    if (!sensor_)
        return;
    const std::string name = edName->text().toStdString();
    // A non-empty problem text refuses the name and focuses its edit.
    if (const std::string problem = SensorNameProblem(name); !problem.empty()) {
        ShowEditorError(Text(problem), edName);
        return;
    }
    if (std::any_of(otherNames_.begin(), otherNames_.end(),
                    [&](const std::string& other) { return SameSensorName(other, name); })) {
        ShowEditorError(QStringLiteral("A sensor named \"%1\" already exists. Please enter another name.")
                            .arg(edName->text()),
                        edName);
        return;
    }
    // Needed by the validators; its value is not used afterwards.
    bool changed = false;
    // Clamped to the int16_t range before narrowing, so 40000 becomes 32767 instead of wrapping.
    auto min = static_cast<int16_t>(std::clamp(sensor_->Min, -32768, 32767));
    auto max = static_cast<int16_t>(std::clamp(sensor_->Max, -32768, 32767));
    // Converted to units for editing: 250 becomes 2.5f.
    float scaledMin = static_cast<float>(sensor_->ScaledMin) / 100.0f;
    float scaledMax = static_cast<float>(sensor_->ScaledMax) / 100.0f;
    // Millivolts run from 0 to 32000 and scaled values from -32000 to 32000; Max is not checked
    // against Min.
    if (!ValidateSmallIntEdit(edMin, min, changed, 0, 32000, lblMin->text()) ||
        !ValidateSmallIntEdit(edMax, max, changed, 0, 32000, lblMax->text()) ||
        !ValidateSingleEdit(edScMin, scaledMin, changed, -32000.0f, 32000.0f, lblScMin->text()) ||
        !ValidateSingleEdit(edScMax, scaledMax, changed, -32000.0f, 32000.0f, lblScMax->text()))
        return;
    // Written only after every check has passed, so the sensor takes all the values or none.
    sensor_->Name = name;
    sensor_->Unit1 = edUnit1->text().toStdString();
    sensor_->Unit2 = edUnit2->text().toStdString();
    sensor_->Min = min;
    sensor_->Max = max;
    // Rounded rather than truncated back to hundredths: 0.29f times 100 comes to about 28.99999,
    // which lround makes 29.
    sensor_->ScaledMin = static_cast<int32_t>(std::lround(static_cast<double>(scaledMin) * 100.0));
    sensor_->ScaledMax = static_cast<int32_t>(std::lround(static_cast<double>(scaledMax) * 100.0));
    accept();
}

} // namespace vexa
