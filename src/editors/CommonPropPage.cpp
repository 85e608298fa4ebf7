/*
 * Lays out the channel editor's shared Properties page as a two-column grid of captions and
 * fields. Every control is exposed as a public pointer, so kind-specific code can fill it, show it
 * and hide it. The constructor creates the controls from top to bottom and limits the name and
 * unit edits to their slot sizes. It ends with HideExtras, so only the two names are visible until
 * a kind shows more.
 */
#include "editors/CommonPropPage.h"

#include "editors/ChannelNameRules.h"
#include "editors/ChannelPicker.h"
#include "editors/SlotTextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

namespace {

// Sets the object name and returns the same pointer, so a control can be created, named and
// assigned in one expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TCommonPropPage::TCommonPropPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Prop"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // addPair captures row by reference and advances it, so each call takes the next grid row. The
    // label is a reference parameter, so the member pointer itself is assigned.
    auto addPair = [&](QLabel*& label, const char* labelName, const QString& caption, QWidget* field) {
        label = Named(new QLabel(caption, this), labelName);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    edName1 = Named(new QLineEdit(this), "edName1");
    // Both name edits share the name slot's limit; the unit edits below share the unit slot's
    // limit.
    LimitToSlot(edName1, channel_layouts::NameSlot);
    addPair(lblName1, "lblName1", QStringLiteral("Name, language 1"), edName1);
    edName2 = Named(new QLineEdit(this), "edName2");
    LimitToSlot(edName2, channel_layouts::NameSlot);
    addPair(lblName2, "lblName2", QStringLiteral("Name, language 2"), edName2);
    edUnit1 = Named(new QLineEdit(this), "edUnit1");
    LimitToSlot(edUnit1, channel_layouts::UnitSlot);
    addPair(lblUnit1, "lblUnit1", QStringLiteral("Unit"), edUnit1);
    edUnit2 = Named(new QLineEdit(this), "edUnit2");
    LimitToSlot(edUnit2, channel_layouts::UnitSlot);
    addPair(lblUnit2, "lblUnit2", QStringLiteral("Unit"), edUnit2);

    chbSimValue = Named(new QCheckBox(QStringLiteral("&Simulated value"), this), "chbSimValue");
    cbSimValue = Named(new QComboBox(this), "cbSimValue");
    cbSimValue->addItems({QStringLiteral("Low"), QStringLiteral("High")});
    // The simulated-value checkbox takes the caption column and its combo the field column, so
    // this row has no separate label.
    grid->addWidget(chbSimValue, row, 0);
    grid->addWidget(cbSimValue, row, 1);
    ++row;
    cbCommon = Named(new QCheckBox(QStringLiteral("Store/Adjustable/Toggle"), this), "cbCommon");
    // These checkboxes span both columns; row++ moves to the next row after they are placed.
    grid->addWidget(cbCommon, row++, 0, 1, 2);
    cbCommon2 = Named(new QCheckBox(QStringLiteral("Allow reset to &zero"), this), "cbCommon2");
    grid->addWidget(cbCommon2, row++, 0, 1, 2);
    edTimeOn = Named(new QLineEdit(this), "edTimeOn");
    addPair(lblTimeOn, "lblTimeOn", QStringLiteral("Active time"), edTimeOn);
    edTimeOff = Named(new QLineEdit(this), "edTimeOff");
    addPair(lblTimeOff, "lblTimeOff", QStringLiteral("Passive time"), edTimeOff);
    btnChangeValue = Named(new QPushButton(QStringLiteral("Change &value..."), this), "btnChangeValue");
    // The button sits only in the field column, under the time fields.
    grid->addWidget(btnChangeValue, row++, 1);
    cbCmd = Named(new TChannelPicker(this), "cbCmd");
    addPair(lblCmd, "lblCmd", QStringLiteral("Command channel"), cbCmd);
    edValue = Named(new QLineEdit(this), "edValue");
    addPair(lblValue, "lblValue", QStringLiteral("Value [RPM]"), edValue);
    // The field column takes extra width. The stretch on the first unused row keeps the controls
    // packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    // This call must come after every control exists, because HideExtras dereferences each of the
    // pointers.
    HideExtras();
}

void TCommonPropPage::HideExtras()
{
    // The list holds 17 widgets; lblName1, edName1, lblName2 and edName2 are not in it, so the
    // names stay visible.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             lblUnit1, edUnit1, lblUnit2, edUnit2, cbCommon, cbCommon2, lblTimeOn, edTimeOn, lblTimeOff, edTimeOff,
             chbSimValue, cbSimValue, btnChangeValue, lblCmd, cbCmd, lblValue, edValue})
        widget->hide();
}

} // namespace vexa
