/*
 * Builds the shared top of a proportional output's Properties page: two name edits, each capped at
 * ChannelNameMaxLength, sit in their own grid above grid_, which the derived page fills and which
 * gets the spare height. Every control made through Edit, Label, Check, Button or Switch is
 * parented to the page and named from the given prefix. Edits and switches send their changes
 * through Announce, which emits Changed only while quiet_ is clear, so a TQuietScope on quiet_
 * keeps the page's own writes from counting as the user's. LoadNames and CollectNames move the two
 * names between the edits and a channel buffer.
 */
#include "editors/outputs/OutputPropPage.h"

#include "editors/ChannelNameRules.h"
#include "editors/ChannelPicker.h"
#include "editors/ValueOrChannelSwitch.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

// fromStdString reads the bytes as UTF-8.
QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

TOutputPropPage::TOutputPropPage(const char* pageName, const char* prefix, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(pageName));
    // Names are built from the prefix, e.g. prefix "X" gives "edXName1" and "lblXName1".
    const QByteArray kind(prefix);
    edName1 = Edit("ed" + kind + "Name1");
    edName1->setMaxLength(ChannelNameMaxLength);
    edName2 = Edit("ed" + kind + "Name2");
    edName2->setMaxLength(ChannelNameMaxLength);
    auto* names = new QGridLayout;
    names->addWidget(Label("lbl" + kind + "Name1", QStringLiteral("Name, language 1"), edName1), 0, 0);
    names->addWidget(edName1, 0, 1);
    names->addWidget(Label("lbl" + kind + "Name2", QStringLiteral("Name, language 2"), edName2), 1, 0);
    names->addWidget(edName2, 1, 1);
    names->setColumnStretch(1, 1);
    // grid_ is left empty here for the derived page's rows; stretch factor 1 below gives it the
    // free height rather than the names grid.
    grid_ = new QGridLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(grid_, 1);
}

void TOutputPropPage::Announce()
{
    // Suppresses the signal while the page is setting its controls itself.
    if (!quiet_)
        emit Changed();
}

QLineEdit* TOutputPropPage::Edit(const QByteArray& name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // textChanged also fires on setText, which is why Announce has to check quiet_.
    connect(edit, &QLineEdit::textChanged, this, &TOutputPropPage::Announce);
    return edit;
}

QLabel* TOutputPropPage::Label(const QByteArray& name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(name));
    // With a buddy, the label's mnemonic moves focus to the field.
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QCheckBox* TOutputPropPage::Check(const QByteArray& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* TOutputPropPage::Button(const QByteArray& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps the button from becoming the default button when it takes focus, so Enter is not taken
    // by it.
    button->setAutoDefault(false);
    return button;
}

TValueOrChannelSwitch* TOutputPropPage::Switch(const QString& name)
{
    auto* field = new TValueOrChannelSwitch(this);
    // E.g. Switch("PIDP") names the parts swPIDP, edPIDP, chbPIDP and cbPIDP.
    field->setObjectName(QStringLiteral("sw") + name);
    field->Edit()->setObjectName(QStringLiteral("ed") + name);
    field->CheckBox()->setObjectName(QStringLiteral("chb") + name);
    field->Picker()->setObjectName(QStringLiteral("cb") + name);
    connect(field, &TValueOrChannelSwitch::OnChange, this, &TOutputPropPage::Announce);
    return field;
}

void TOutputPropPage::LoadNames(const TChannel& buffer)
{
    // These setText calls announce a change unless the caller has made the page quiet.
    edName1->setText(Text(buffer.Name1));
    edName2->setText(Text(buffer.Name2));
}

void TOutputPropPage::CollectNames(TChannel& buffer)
{
    const std::string name1 = edName1->text().toStdString();
    const std::string name2 = SecondNameToStore(name1, edName2->text().toStdString(), buffer.Name1, buffer.GetTag());
    // The edit is rewritten only when the stored name differs, so an unchanged name sets off no
    // textChanged.
    if (Text(name2) != edName2->text())
        edName2->setText(Text(name2));
    buffer.Name1 = name1;
    buffer.Name2 = name2;
}

} // namespace vexa
