#include "editors/inputs/ScaledInputPage.h"

#include "desktop/FormHelpers.h"
#include "desktop/NumberEditRules.h"
#include "editors/ChannelNameRules.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

QString FixedText(int32_t value, bool decimals)
{
    return decimals ? Text(FixedEditText(value)) : QString::number(value / 256);
}

TScaledInputPage::TScaledInputPage(const char* pageName, const char* prefix, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(pageName));
    auto* names = new QGridLayout;
    const QString kindPrefix = QString::fromLatin1(prefix);
    const auto named = [&](const char* kind, const char* name) {
        return (QString::fromLatin1(kind) + kindPrefix + QString::fromLatin1(name)).toLatin1();
    };
    edName1 = Edit(named("ed", "Name1"));
    edName1->setMaxLength(ChannelNameMaxLength);
    edUnit1 = Edit(named("ed", "Unit1"));
    edUnit1->setMaxLength(ChannelUnitMaxLength);
    edName2 = Edit(named("ed", "Name2"));
    edName2->setMaxLength(ChannelNameMaxLength);
    edUnit2 = Edit(named("ed", "Unit2"));
    edUnit2->setMaxLength(ChannelUnitMaxLength);
    for (QLineEdit* unit : {edUnit1, edUnit2})
        unit->setFixedWidth(unit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 6);
    names->addWidget(Label(named("lbl", "Name1"), QStringLiteral("Name, language 1"), edName1), 0, 0);
    names->addWidget(edName1, 0, 1);
    unitLabels_[0] = Label(named("lbl", "Unit1"), QStringLiteral("Unit"), edUnit1);
    names->addWidget(unitLabels_[0], 0, 2);
    names->addWidget(edUnit1, 0, 3);
    names->addWidget(Label(named("lbl", "Name2"), QStringLiteral("Name, language 2"), edName2), 1, 0);
    names->addWidget(edName2, 1, 1);
    unitLabels_[1] = Label(named("lbl", "Unit2"), QStringLiteral("Unit"), edUnit2);
    names->addWidget(unitLabels_[1], 1, 2);
    names->addWidget(edUnit2, 1, 3);
    names->setColumnStretch(1, 1);
    // The kind's fields: label, edit and what goes beside the edit.
    grid_ = new QGridLayout;
    grid_->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(grid_, 1);
}

QLineEdit* TScaledInputPage::Edit(const QByteArray& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        if (!edit->property("announceWhileEditable").toBool() || !edit->isReadOnly())
            emit Changed();
    });
    return edit;
}

QCheckBox* TScaledInputPage::Check(const QByteArray& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* TScaledInputPage::Label(const QByteArray& name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QPushButton* TScaledInputPage::Button(const QByteArray& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

void TScaledInputPage::AnnounceWhileEditable(QLineEdit* edit) { edit->setProperty("announceWhileEditable", true); }

void TScaledInputPage::ShowOptional(bool on, std::initializer_list<std::pair<QLineEdit*, QString>> edits,
                                    std::initializer_list<QLabel*> labels)
{
    for (const auto& [edit, text] : edits) {
        SetEditEditable(edit, on);
        edit->setText(on ? text : QString());
    }
    for (QLabel* label : labels)
        label->setEnabled(on);
}

void TScaledInputPage::HideUnits()
{
    for (QWidget* unit : std::initializer_list<QWidget*>{edUnit1, edUnit2, unitLabels_[0], unitLabels_[1]})
        unit->hide();
}

void TScaledInputPage::LoadNames(const TChannel& buffer)
{
    edName1->setText(Text(buffer.Name1));
    edName2->setText(Text(buffer.Name2));
    edUnit1->setText(Text(buffer.Unit1));
    edUnit2->setText(Text(buffer.Unit2));
}

void TScaledInputPage::CollectNames(TChannel& buffer)
{
    const std::string name1 = edName1->text().toStdString();
    const std::string name2 = SecondNameToStore(name1, edName2->text().toStdString(), buffer.Name1, buffer.GetTag());
    if (Text(name2) != edName2->text())
        edName2->setText(Text(name2));
    const std::string unit1 = edUnit1->text().toStdString();
    const std::string unit2 = SecondUnitToStore(unit1, edUnit2->text().toStdString(), buffer.Unit1);
    if (Text(unit2) != edUnit2->text())
        edUnit2->setText(Text(unit2));
    buffer.Name1 = name1;
    buffer.Name2 = name2;
    buffer.Unit1 = unit1;
    buffer.Unit2 = unit2;
}

} // namespace vexa
