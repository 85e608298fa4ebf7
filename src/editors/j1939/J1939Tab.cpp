/*
 * Builds the J1939 part of a channel editor: identifier fields inserted above the notebook on the
 * sheet, and three notebook pages for analog, digital and speed-control settings. LoadIdentifier
 * stores the channel buffer in buffer_, which the format loaders and the standard-format handlers
 * read afterwards, so it must run before them. Each Collect method validates its own fields into a
 * buffer and returns false at a bad value; the caller decides their order. Every edit created by
 * Edit, every connected combo change and each checkbox click emits Changed.
 */
#include "editors/j1939/J1939Tab.h"

#include "desktop/FormHelpers.h"
#include "desktop/ValidatedEdits.h"
#include "editors/j1939/J1939Ranges.h"
#include "model/Channel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace vexa {

namespace {

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// The page is added to the stack and parented to the notebook, which ShowPage relies on to find
// the stack.
QWidget* NamedPage(QStackedWidget* notebook, const char* name)
{
    auto* page = new QWidget(notebook);
    page->setObjectName(QString::fromLatin1(name));
    notebook->addWidget(page);
    return page;
}

const QString StandardCaption = QStringLiteral("J1939 standard formatting");

} // namespace

// A QObject parented to the sheet, so it lives as long as the sheet; the fields and the three
// pages are all built here.
TJ1939Tab::TJ1939Tab(QWidget* sheet, QStackedWidget* notebook) : QObject(sheet)
{
    setObjectName(QStringLiteral("J1939Tab"));
    CreateFields(sheet, notebook);
    CreateJAINPage(notebook);
    CreateJDINPage(notebook);
    CreateJGASPage(notebook);
}

QLineEdit* TJ1939Tab::Edit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // textChanged fires on programmatic setText too, so loading values into these edits also emits
    // Changed.
    connect(edit, &QLineEdit::textChanged, this, &TJ1939Tab::Changed);
    return edit;
}

void TJ1939Tab::CreateFields(QWidget* sheet, QStackedWidget* notebook)
{
    auto* fields = new QWidget(sheet);
    fields->setObjectName(QStringLiteral("pnlCANFields"));
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    edCANPrio = Edit(fields, "edCANPrio");
    lblCANPrio = NamedLabel(fields, "lblCANPrio", QStringLiteral("Priority"), edCANPrio);
    edCANPGN = Edit(fields, "edCANPGN");
    lblCANPGN = NamedLabel(fields, "lblCANPGN", QStringLiteral("Parameter group number (PGN)"), edCANPGN);
    edCANSA = Edit(fields, "edCANSA");
    lblCANSA = NamedLabel(fields, "lblCANSA", QStringLiteral("Source address (SA)"), edCANSA);
    edCANTransRate = Edit(fields, "edCANTransRate");
    lblCANTransRate = NamedLabel(fields, "lblCANTransRate", QStringLiteral("Transmit rate [ms]"), edCANTransRate);
    edJAINSPN = Edit(fields, "edJAINSPN");
    lblJAINSPN = NamedLabel(fields, "lblJAINSPN", QStringLiteral("Suspect parameter number (SPN)"), edJAINSPN);
    int row = 0;
    for (auto [label, edit] : {std::pair{lblCANPrio, edCANPrio}, std::pair{lblCANPGN, edCANPGN},
                               std::pair{lblCANSA, edCANSA}, std::pair{lblCANTransRate, edCANTransRate},
                               std::pair{lblJAINSPN, edJAINSPN}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // The fields are inserted into the sheet's box layout just before the notebook, so they sit
    // above it; a sheet without a box layout gets no insertion.
    if (auto* layout = qobject_cast<QBoxLayout*>(sheet->layout()))
        layout->insertWidget(layout->indexOf(notebook), fields);
}

void TJ1939Tab::CreateJAINPage(QStackedWidget* notebook)
{
    JAINPage = NamedPage(notebook, "JAIN");
    cbJAINstandard = new QCheckBox(StandardCaption, JAINPage);
    cbJAINstandard->setObjectName(QStringLiteral("cbJAINstandard"));
    cbJAINType = new QComboBox(JAINPage);
    cbJAINType->setObjectName(QStringLiteral("cbJAINType"));
    cbJAINType->addItems({QStringLiteral("1 Byte"), QStringLiteral("2 Bytes"), QStringLiteral("4 Bytes")});
    edJAINLength = Edit(JAINPage, "edJAINLength");
    // The buddy starts as the type combo; cbJAINstandardClick switches it to whichever of combo or
    // length edit is visible.
    lblJAINDataLength = NamedLabel(JAINPage, "lblJAINDataLength", QStringLiteral("Data length [Byte]"), cbJAINType);
    edJAINOffset = Edit(JAINPage, "edJAINOffset");
    lblJAINDataOffset =
        NamedLabel(JAINPage, "lblJAINDataOffset", QStringLiteral("Data offset (1-8) [Byte]"), edJAINOffset);
    auto* grid = new QGridLayout(JAINPage);
    // The checkbox spans all three columns; the type combo and the length edit share row 1, and
    // only one of them is visible at a time.
    grid->addWidget(cbJAINstandard, 0, 0, 1, 3);
    grid->addWidget(lblJAINDataLength, 1, 0);
    grid->addWidget(cbJAINType, 1, 1);
    grid->addWidget(edJAINLength, 1, 2);
    grid->addWidget(lblJAINDataOffset, 2, 0);
    grid->addWidget(edJAINOffset, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // clicked fires on user action but not on setChecked, so the format loaders call the handler
    // themselves.
    connect(cbJAINstandard, &QCheckBox::clicked, this, &TJ1939Tab::cbJAINstandardClick);
    connect(cbJAINType, &QComboBox::currentIndexChanged, this, &TJ1939Tab::Changed);
}

void TJ1939Tab::CreateJDINPage(QStackedWidget* notebook)
{
    JDINPage = NamedPage(notebook, "JDIN");
    cbJDINstandard = new QCheckBox(StandardCaption, JDINPage);
    cbJDINstandard->setObjectName(QStringLiteral("cbJDINstandard"));
    edJDINOffset = Edit(JDINPage, "edJDINOffset");
    lblJDINOffset = NamedLabel(JDINPage, "lblJDINOffset", QStringLiteral("Data offset (1-63) [bit]"), edJDINOffset);
    auto* grid = new QGridLayout(JDINPage);
    grid->addWidget(cbJDINstandard, 0, 0, 1, 2);
    grid->addWidget(lblJDINOffset, 1, 0);
    grid->addWidget(edJDINOffset, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    connect(cbJDINstandard, &QCheckBox::clicked, this, &TJ1939Tab::cbJDINstandardClick);
}

void TJ1939Tab::CreateJGASPage(QStackedWidget* notebook)
{
    JGASPage = NamedPage(notebook, "JGAS");
    cbJGASSpeedCtrl = new QComboBox(JGASPage);
    cbJGASSpeedCtrl->setObjectName(QStringLiteral("cbJGASSpeedCtrl"));
    cbJGASSpeedCtrl->addItems({QStringLiteral("Transient optimized, disengaged"),
                               QStringLiteral("Stability optimized, disengaged"),
                               QStringLiteral("Stability optimized, engaged 1"),
                               QStringLiteral("Stability optimized, engaged 2")});
    cbJGASOverride = new QComboBox(JGASPage);
    cbJGASOverride->setObjectName(QStringLiteral("cbJGASOverride"));
    // The index of each choice is the stored value itself (0-3), as LoadSpeedControl and
    // CollectSpeedControl map it.
    cbJGASOverride->addItems(
        {QStringLiteral("Highest"), QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")});
    auto* grid = new QGridLayout(JGASPage);
    grid->addWidget(NamedLabel(JGASPage, "lblJGASSpeedCtrl", QStringLiteral("Speed control condition"),
                               cbJGASSpeedCtrl),
                    0, 0);
    grid->addWidget(cbJGASSpeedCtrl, 0, 1);
    grid->addWidget(NamedLabel(JGASPage, "lblJGASOverride", QStringLiteral("Override control mode priority"),
                               cbJGASOverride),
                    1, 0);
    grid->addWidget(cbJGASOverride, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    connect(cbJGASSpeedCtrl, &QComboBox::currentIndexChanged, this, &TJ1939Tab::Changed);
    connect(cbJGASOverride, &QComboBox::currentIndexChanged, this, &TJ1939Tab::Changed);
}

void TJ1939Tab::LoadIdentifier(TChannel& buffer, bool sourceEditable, bool spnShown)
{
    buffer_ = &buffer;
    edCANPrio->setText(QString::number(buffer.GetJ1939Priority()));
    edCANPGN->setText(QString::number(buffer.GetJ1939PGN()));
    edCANSA->setText(QString::number(buffer.GetJ1939SourceAddress()));
    SetEditEditable(edCANSA, sourceEditable);
    // Called after buffer_ is set, because it reads the transmit rate from buffer_.
    ShowTransmitRate(true);
    lblJAINSPN->setVisible(spnShown);
    edJAINSPN->setVisible(spnShown);
    // A hidden SPN field is also emptied.
    edJAINSPN->setText(spnShown ? QString::number(buffer.Spn) : QString());
}

void TJ1939Tab::ShowTransmitRate(bool editable)
{
    SetEditEditable(edCANTransRate, editable);
    // When not editable, or before any buffer was loaded, the field shows empty text rather than
    // 0.
    edCANTransRate->setText(editable && buffer_ ? QString::number(buffer_->TxRate) : QString());
}

void TJ1939Tab::ShowPage(QWidget* page)
{
    auto* notebook = qobject_cast<QStackedWidget*>(page->parentWidget());
    notebook->setCurrentWidget(page);
}

bool TJ1939Tab::CollectPriority(TChannel& buffer, bool& pending)
{
    // Validated as int32_t and narrowed to uint8_t only after passing 0-7, so the cast cannot
    // truncate; the source address below follows the same pattern with 0-255.
    int32_t priority = buffer.GetJ1939Priority();
    if (!ValidateIntegerEdit(edCANPrio, priority, pending, 0, 7, lblCANPrio->text()))
        return false;
    buffer.SetJ1939Priority(static_cast<uint8_t>(priority));
    return true;
}

bool TJ1939Tab::CollectPGN(TChannel& buffer, bool& pending)
{
    uint32_t pgn = buffer.GetJ1939PGN();
    if (!ValidateCardinalEdit(edCANPGN, pgn, pending, 0, 65535, lblCANPGN->text()))
        return false;
    buffer.SetJ1939PGN(pgn);
    return true;
}

bool TJ1939Tab::CollectSourceAddress(TChannel& buffer, bool& pending)
{
    int32_t address = buffer.GetJ1939SourceAddress();
    if (!ValidateIntegerEdit(edCANSA, address, pending, 0, 255, lblCANSA->text()))
        return false;
    buffer.SetJ1939SourceAddress(static_cast<uint8_t>(address));
    return true;
}

bool TJ1939Tab::CollectTransmitRate(TChannel& buffer, bool& pending)
{
    return ValidateCardinalEdit(edCANTransRate, buffer.TxRate, pending, 0, 32000, lblCANTransRate->text());
}

bool TJ1939Tab::CollectSpn(TChannel& buffer, bool& pending)
{
    // The upper bound is 2^19 - 1 = 524287.
    return ValidateCardinalEdit(edJAINSPN, buffer.Spn, pending, 0, J1939LargestSpn, lblJAINSPN->text());
}

void TJ1939Tab::LoadAnalogFormat()
{
    // setChecked does not emit clicked, so the handler is called directly to set captions and fill
    // the length widget; it also emits Changed.
    cbJAINstandard->setChecked(buffer_->J1939StdFormat);
    cbJAINstandardClick();
    edJAINOffset->setText(QString::number(buffer_->DataOffsetBits));
}

void TJ1939Tab::cbJAINstandardClick()
{
    emit Changed();
    const bool standard = cbJAINstandard->isChecked();
    lblJAINDataLength->setText(standard ? QStringLiteral("Data length [Byte]") : QStringLiteral("Data length [bit]"));
    lblJAINDataOffset->setText(standard ? QStringLiteral("Data offset (1-8) [Byte]")
                                        : QStringLiteral("Data offset (1-64) [bit]"));
    // With no buffer the length counts as 0, so standard mode gets type index -1 (no selection)
    // and the edit shows 0.
    const uint32_t length = buffer_ ? buffer_->DataLengthBits : 0;
    edJAINLength->setVisible(!standard);
    cbJAINType->setVisible(standard);
    if (standard) {
        // A stored code 2 selects index 1 ("2 Bytes"); codes 3 and higher select "4 Bytes".
        cbJAINType->setCurrentIndex(StandardTypeIndex(length));
        lblJAINDataLength->setBuddy(cbJAINType);
    } else {
        // Only the low eight bits of the stored length are shown: a stored 258 appears as 2.
        edJAINLength->setText(QString::number(length & 0xFF));
        lblJAINDataLength->setBuddy(edJAINLength);
    }
}

// Gives the largest raw value the range edits may hold. In standard mode the type choice decides
// and the length edit is not read: "2 Bytes" gives 64255, while a length of 12 bits gives 4095.
bool TJ1939Tab::CollectAnalogRawRange(TChannel& buffer, bool& pending, uint64_t& largestRaw)
{
    // The format flag is written before validation, so it is stored even when the length check
    // fails.
    buffer.J1939StdFormat = cbJAINstandard->isChecked();
    if (buffer.J1939StdFormat) {
        largestRaw = StandardRawMaximum(cbJAINType->currentIndex());
        return true;
    }
    if (!ValidateCardinalEdit(edJAINLength, buffer.DataLengthBits, pending, J1939ShortestBits, J1939LongestBits,
                              lblJAINDataLength->text()))
        return false;
    largestRaw = RawMaximumOfBits(buffer.DataLengthBits);
    return true;
}

bool TJ1939Tab::CollectAnalogFormat(TChannel& buffer, bool& pending)
{
    uint32_t highest = 0;
    if (cbJAINstandard->isChecked()) {
        const int type = cbJAINType->currentIndex();
        // In standard mode the length field holds the length code, not a bit count: "4 Bytes"
        // stores 3 and allows offsets 1-5.
        buffer.DataLengthBits = StandardLengthCode(type);
        highest = StandardHighestOffset(type);
    } else {
        if (!ValidateCardinalEdit(edJAINLength, buffer.DataLengthBits, pending, J1939ShortestBits, J1939LongestBits,
                                  lblJAINDataLength->text()))
            return false;
        // A 16-bit signal allows offsets 1-49.
        highest = HighestOffsetOfBits(buffer.DataLengthBits);
    }
    return ValidateCardinalEdit(edJAINOffset, buffer.DataOffsetBits, pending, 1, highest, lblJAINDataOffset->text());
}

void TJ1939Tab::LoadDigitalFormat()
{
    cbJDINstandard->setChecked(buffer_->J1939StdFormat);
    cbJDINstandardClick();
    edJDINOffset->setText(QString::number(buffer_->DataOffsetBits));
}

// Only the caption changes here; the offset limits come from DigitalHighestOffset when collecting.
void TJ1939Tab::cbJDINstandardClick()
{
    emit Changed();
    lblJDINOffset->setText(cbJDINstandard->isChecked() ? QStringLiteral("Data offset (1-63) [bit]")
                                                       : QStringLiteral("Data offset (1-64) [bit]"));
}

bool TJ1939Tab::CollectDigitalFormat(TChannel& buffer, bool& pending)
{
    buffer.J1939StdFormat = cbJDINstandard->isChecked();
    // Offsets run from 1 to 63 with standard formatting and to 64 without it, matching the caption
    // set by cbJDINstandardClick.
    return ValidateCardinalEdit(edJDINOffset, buffer.DataOffsetBits, pending, 1,
                                DigitalHighestOffset(buffer.J1939StdFormat), lblJDINOffset->text());
}

void TJ1939Tab::LoadSpeedControl()
{
    // Stored values 0-3 select the matching choice; any other value clears the selection to -1.
    const auto index = [](uint32_t value) { return value < 4 ? static_cast<int>(value) : -1; };
    cbJGASSpeedCtrl->setCurrentIndex(index(buffer_->SpeedCondition));
    cbJGASOverride->setCurrentIndex(index(buffer_->OverridePriority));
}

void TJ1939Tab::CollectSpeedControl(TChannel& buffer)
{
    // A stored value the choices do not list stays as it is.
    if (cbJGASSpeedCtrl->currentIndex() >= 0)
        buffer.SpeedCondition = static_cast<uint32_t>(cbJGASSpeedCtrl->currentIndex());
    // Each combo is checked on its own, so one value can be written while the other keeps its
    // stored value.
    if (cbJGASOverride->currentIndex() >= 0)
        buffer.OverridePriority = static_cast<uint32_t>(cbJGASOverride->currentIndex());
}

} // namespace vexa
