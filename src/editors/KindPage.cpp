/*
 * Base widget for the channel-kind pages of the editor. Factory helpers build controls whose
 * object names join a kind prefix, the page prefix and a name, and most of them connect their
 * change signal to Announce. Announce emits Changed unless quiet_ is set. An optional block of two
 * name rows sits above grid_, a grid whose column 1 stretches and which the pages fill. LoadNames
 * and CollectNames move the two names between a channel buffer and the name edits.
 */
#include "editors/KindPage.h"

#include "desktop/FormHelpers.h"
#include "editors/ChannelNameRules.h"
#include "editors/ChannelPicker.h"
#include "editors/SlotTextEdit.h"
#include "editors/ValueOrChannelSwitch.h"
#include "model/Channel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

TKindPage::TKindPage(const char* pageName, const char* prefix, bool withNames, QWidget* parent)
    : QWidget(parent), prefix_(QString::fromLatin1(prefix))
{
    setObjectName(QString::fromLatin1(pageName));
    auto* layout = new QVBoxLayout(this);
    // Only pages built with names create edName1, edName2 and names_; LoadNames and CollectNames
    // use both edits directly.
    if (withNames) {
        edName1 = Edit(Named("ed", "Name1"));
        LimitToSlot(edName1, channel_layouts::NameSlot);
        edName2 = Edit(Named("ed", "Name2"));
        LimitToSlot(edName2, channel_layouts::NameSlot);
        names_ = new QGridLayout;
        names_->addWidget(Label(Named("lbl", "Name1"), QStringLiteral("Name, language 1"), edName1), 0, 0);
        names_->addWidget(edName1, 0, 1);
        names_->addWidget(Label(Named("lbl", "Name2"), QStringLiteral("Name, language 2"), edName2), 1, 0);
        names_->addWidget(edName2, 1, 1);
        names_->setColumnStretch(1, 1);
        layout->addLayout(names_);
    }
    // Stretch 1 in the vertical layout gives grid_ all the extra height; column 1 takes the extra
    // width.
    grid_ = new QGridLayout;
    grid_->setColumnStretch(1, 1);
    layout->addLayout(grid_, 1);
}

void TKindPage::LoadNames(const TChannel& buffer)
{
    ShowSlotText(edName1, Text(buffer.Name1));
    ShowSlotText(edName2, Text(buffer.Name2));
}

void TKindPage::CollectNames(TChannel& buffer)
{
    const std::string name1 = edName1->text().toStdString();
    // The previous buffer.Name1 is read here, before it is overwritten below. If the name to store
    // differs from what was typed, the edit is updated so the page shows what the buffer keeps.
    const std::string name2 = SecondNameToStore(name1, edName2->text().toStdString(), buffer.Name1, buffer.GetTag());
    if (Text(name2) != edName2->text())
        edName2->setText(Text(name2));
    buffer.Name1 = name1;
    buffer.Name2 = name2;
}

// Joins kind, prefix and name, e.g. kind "lbl", prefix "X" and name "Name1" give "lblXName1".
QByteArray TKindPage::Named(const char* kind, const char* name) const
{
    return (QString::fromLatin1(kind) + prefix_ + QString::fromLatin1(name)).toLatin1();
}

QLineEdit* TKindPage::Edit(const QByteArray& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // Edits marked by AnnounceWhileEditable stay silent while read-only, so clearing them from
    // code raises no Changed; all other edits announce every text change.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        if (!edit->property("announceWhileEditable").toBool() || !edit->isReadOnly())
            Announce();
    });
    return edit;
}

QCheckBox* TKindPage::Check(const QByteArray& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The parent is passed in so the button can sit inside a group widget. clicked fires only on user
// action, so setChecked from code does not announce.
QRadioButton* TKindPage::Radio(const QByteArray& name, const QString& caption, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QRadioButton::clicked, this, &TKindPage::Announce);
    return button;
}

QLabel* TKindPage::Label(const QByteArray& name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

TChannelPicker* TKindPage::Picker(const QByteArray& name)
{
    auto* picker = new TChannelPicker(this);
    picker->setObjectName(QString::fromLatin1(name));
    connect(picker, &TChannelPicker::OnChange, this, &TKindPage::Announce);
    return picker;
}

QPushButton* TKindPage::Button(const QByteArray& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Without auto-default, pressing Enter on the page does not trigger this button.
    button->setAutoDefault(false);
    return button;
}

// The switch and its three parts are named "sw", "ed", "chb" and "cb" followed by the given name.
TValueOrChannelSwitch* TKindPage::Switch(const QString& name)
{
    auto* field = new TValueOrChannelSwitch(this);
    field->setObjectName(QStringLiteral("sw") + name);
    field->Edit()->setObjectName(QStringLiteral("ed") + name);
    field->CheckBox()->setObjectName(QStringLiteral("chb") + name);
    field->Picker()->setObjectName(QStringLiteral("cb") + name);
    connect(field, &TValueOrChannelSwitch::OnChange, this, &TKindPage::Announce);
    return field;
}

void TKindPage::Announce()
{
    if (!quiet_)
        emit Changed();
}

void TKindPage::AnnounceWhileEditable(QLineEdit* edit) { edit->setProperty("announceWhileEditable", true); }

// Switching on makes each edit editable and shows its text. Switching off clears it and sets the
// edit's editable state off. The labels are enabled in step with the edits.
void TKindPage::ShowOptional(bool on, std::initializer_list<std::pair<QLineEdit*, QString>> edits,
                             std::initializer_list<QLabel*> labels)
{
    for (const auto& [edit, text] : edits) {
        SetEditEditable(edit, on);
        edit->setText(on ? text : QString());
    }
    for (QLabel* label : labels)
        label->setEnabled(on);
}

// A closed picker takes the application's Button colour for both Base and Button and is disabled;
// opening it restores the Base colour. The colours come from the standard palette for that widget,
// so repeated calls do not build on each other.
void SetPickerOpen(QComboBox* picker, bool open)
{
    QPalette palette = picker->palette();
    const QPalette standard = QApplication::palette(picker);
    palette.setColor(QPalette::Base, standard.color(open ? QPalette::Base : QPalette::Button));
    palette.setColor(QPalette::Button, standard.color(open ? QPalette::Base : QPalette::Button));
    picker->setPalette(palette);
    picker->setEnabled(open);
}

} // namespace vexa
