/*
 * Adds the two unit edits beside a kind page's names and carries the units through the base's name
 * load and collect. It also formats 24.8 fixed-point values for the pages built on it.
 */
#include "editors/inputs/ScaledInputPage.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "editors/ChannelNameRules.h"
#include "editors/SlotTextEdit.h"
#include "model/Channel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vexa {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

QString FixedText(int32_t value, bool decimals)
{
    // Integer division truncates toward zero: 640 gives "2", and -384 gives "-1".
    return decimals ? LocaleFixedEditText(value) : QString::number(value / 256);
}

TScaledInputPage::TScaledInputPage(const char* pageName, const char* prefix, QWidget* parent)
    : TKindPage(pageName, prefix, true, parent)
{
    edUnit1 = Edit(Named("ed", "Unit1"));
    // Typing is held to the unit slot, yet a longer stored unit is still shown whole by LoadNames.
    LimitToSlot(edUnit1, channel_layouts::UnitSlot);
    edUnit2 = Edit(Named("ed", "Unit2"));
    LimitToSlot(edUnit2, channel_layouts::UnitSlot);
    for (QLineEdit* unit : {edUnit1, edUnit2})
        unit->setFixedWidth(unit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 6);
    // Each unit follows its name in the tab order.
    setTabOrder(edName1, edUnit1);
    setTabOrder(edUnit1, edName2);
    setTabOrder(edName2, edUnit2);
    unitLabels_[0] = Label(Named("lbl", "Unit1"), QStringLiteral("Unit"), edUnit1);
    names_->addWidget(unitLabels_[0], 0, 2);
    names_->addWidget(edUnit1, 0, 3);
    unitLabels_[1] = Label(Named("lbl", "Unit2"), QStringLiteral("Unit"), edUnit2);
    names_->addWidget(unitLabels_[1], 1, 2);
    names_->addWidget(edUnit2, 1, 3);
}

void TScaledInputPage::HideUnits()
{
    for (QWidget* unit : std::initializer_list<QWidget*>{edUnit1, edUnit2, unitLabels_[0], unitLabels_[1]})
        unit->hide();
}

void TScaledInputPage::LoadNames(const TChannel& buffer)
{
    TKindPage::LoadNames(buffer);
    ShowSlotText(edUnit1, Text(buffer.Unit1));
    ShowSlotText(edUnit2, Text(buffer.Unit2));
}

void TScaledInputPage::CollectNames(TChannel& buffer)
{
    TKindPage::CollectNames(buffer);
    const std::string unit1 = edUnit1->text().toStdString();
    // SecondUnitToStore needs the old buffer.Unit1, so Unit1 must not be overwritten before this
    // call.
    const std::string unit2 = SecondUnitToStore(unit1, edUnit2->text().toStdString(), buffer.Unit1);
    // The edit is rewritten only when the stored second unit differs from the typed one, so the
    // page shows what was kept.
    if (Text(unit2) != edUnit2->text())
        edUnit2->setText(Text(unit2));
    buffer.Unit1 = unit1;
    buffer.Unit2 = unit2;
}

} // namespace vexa
