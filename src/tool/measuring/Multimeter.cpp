/*
 * Implements the multimeter tool window. A header view sits above a scroll area with one
 * TChannelPanel row per measured channel, and the first three header section widths are stored in
 * settings. The rows are rebuilt from the application's measured channels on each non-spontaneous
 * show. Rows place their labels and lamp by the form's section widths, and read Measuring and
 * HighlightCount to decide what to display. Highlighting and the context menu are driven by a
 * row's mouse presses through popupRow_. Actions outside the window go through host callbacks, and
 * each is skipped when its callback is unset.
 */
#include "tool/measuring/Multimeter.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/StatusTexts.h"
#include "model/UserInteraction.h"
#include "tool/measuring/RoundLed.h"
#include "desktop/SettingsStore.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vexa {

namespace {

const QString Section = QStringLiteral("MeasForm");
// The widths of the name, value and unit sections. A stored width is clamped between the matching
// Min and Max entries.
constexpr std::array<int, 3> DefaultWidths{205, 70, 45};
constexpr std::array<int, 3> MinWidths{50, 40, 30};
constexpr std::array<int, 3> MaxWidths{500, 250, 250};
constexpr int StatusSectionWidth = 10000;
constexpr int RowPitch = 20;
constexpr int RowWidth = 500;

constexpr const char* LogClearedQuestion = "The log will be cleared. This cannot be undone. Do you want to continue?";
constexpr const char* GraphActiveText = "This operation cannot be done when graph is active.";

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Status 64 to 127 gives lime and 128 to 191 gives yellow. Everything else, such as 10 or 200,
// gives red.
TLedOnColors LampColorOf(int status)
{
    if (status >= 64 && status <= 127)
        return lcLime;
    if (status >= 128 && status <= 191)
        return lcYellow;
    return lcRed;
}

QLabel* RowLabel(QWidget* row, Qt::Alignment alignment)
{
    auto* label = new QLabel(row);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

QString MultimeterStatusText(int status)
{
    // Values from 256 up get no code text. For example, 300 shows "Unknown status: 300".
    if (status >= 256)
        return QStringLiteral("Unknown status: ") + QString::number(status);
    return Text(StatusCodeText(status));
}

TChannelPanel::TChannelPanel(TMeasureForm& form, TChannel* channel, int rowIndex)
    : QWidget(form.rowArea_), form_(form), channel_(channel)
{
    // The channel id is kept in the Tag property; ReplaceChannel updates it along with the
    // pointer.
    setProperty("Tag", channel->GetId());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Rows are 1.5 font lines high but placed a fixed 20 pixels apart. For example, row 2 sits at
    // y = 45.
    const int height = QFontMetrics(font()).height() * 3 / 2;
    setGeometry(5, rowIndex * RowPitch + 5, RowWidth, height);

    nameLabel_ = RowLabel(this, Qt::AlignLeft);
    nameLabel_->setToolTip(Text(channel->GetLocationText()));
    valueLabel_ = RowLabel(this, Qt::AlignRight);
    valueLabel_->setToolTip(QStringLiteral("Shows scaled value"));
    unitLabel_ = RowLabel(this, Qt::AlignLeft);
    lamp_ = new TRoundLed(this);
    lamp_->setToolTip(QStringLiteral("Shows channel status"));
    lamp_->SetLedOffColor(lcGray);
    statusLabel_ = RowLabel(this, Qt::AlignLeft);
    statusLabel_->setToolTip(QStringLiteral("Shows channel status"));
    // The labels pass their clicks to the row; the lamp does not.
    for (QLabel* label : {nameLabel_, valueLabel_, unitLabel_, statusLabel_})
        label->installEventFilter(this);
    UpdateLayout();
}

void TChannelPanel::UpdateLayout()
{
    // Children follow the header sections. With widths 205, 70 and 45, the value label starts at
    // 201 with width 65, the unit at 275 with width 35, the lamp at 315 and the status text at
    // 335.
    const int w0 = form_.SectionWidth(0), w1 = form_.SectionWidth(1), w2 = form_.SectionWidth(2);
    const int h = height();
    nameLabel_->setGeometry(0, 0, std::max(w0 - 10, 0), h);
    valueLabel_->setGeometry(w0 - 4, 0, std::max(w1 - 5, 0), h);
    unitLabel_->setGeometry(w0 + w1, 1, std::max(w2 - 10, 0), h);
    lamp_->move(w0 + w1 + w2 - 5, (h - TRoundLed::PictureSize) / 2);
    statusLabel_->setGeometry(lamp_->x() + 20, 1, 200, h);
    nameLabel_->setText(Text(channel_->GetName()));
    unitLabel_->setText(Text(channel_->GetUnit()));
    // Ending with UpdateValue makes a laid-out row show the current measured state at once.
    UpdateValue();
}

void TChannelPanel::ReplaceChannel(TChannel* replacement)
{
    channel_ = replacement;
    setProperty("Tag", replacement->GetId());
}

void TChannelPanel::UpdateValue()
{
    // When not measuring, the last value text stays, but the lamp goes off. Resetting lastStatus_
    // to -1 makes the next status repaint.
    if (!form_.Measuring()) {
        lamp_->SetActive(false);
        statusLabel_->clear();
        lastStatus_ = -1;
        return;
    }
    valueLabel_->setText(Text(channel_->GetValueText(LocaleDecimalSeparator())));
    // While any row is highlighted, only highlighted rows show values, and the others are blanked.
    if (form_.HighlightCount() > 0 && !highlighted_) {
        valueLabel_->clear();
        statusLabel_->clear();
        lamp_->SetActive(false);
        lastStatus_ = -1;
        return;
    }
    const int status = channel_->MeasuredStatus;
    // The lamp and status text are repainted only when the status changes. Every blanking path
    // resets lastStatus_ to force the next repaint.
    if (status == lastStatus_)
        return;
    lamp_->SetActive(true);
    lastStatus_ = status;
    const TLedOnColors color = LampColorOf(status);
    if (color != lamp_->LedOnColor())
        lamp_->SetLedOnColor(color);
    statusLabel_->setText(MultimeterStatusText(status));
}

void TChannelPanel::ToggleHighlight()
{
    // The highlighted background uses the palette's Highlight role, set here to yellow with black
    // text. The form's count tracks how many rows are highlighted.
    highlighted_ = !highlighted_;
    setBackgroundRole(highlighted_ ? QPalette::Highlight : QPalette::Button);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Highlight, Qt::yellow);
    yellow.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(yellow);
    for (QLabel* label : {nameLabel_, valueLabel_, unitLabel_, statusLabel_})
        label->setForegroundRole(highlighted_ ? QPalette::HighlightedText : QPalette::WindowText);
    form_.highlightCount_ += highlighted_ ? 1 : -1;
}

void TChannelPanel::mousePressEvent(QMouseEvent* event)
{
    PanelMouseDown(event->button(), event->globalPosition().toPoint());
}

bool TChannelPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched != lamp_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        PanelMouseDown(mouse->button(), mouse->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A left click refreshes only this row. Other rows see the new highlight count on their next
// UpdateValue.
void TChannelPanel::PanelMouseDown(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button == Qt::LeftButton) {
        ToggleHighlight();
        UpdateValue();
    } else if (button == Qt::RightButton) {
        // The row is stored before PopupMenuPopup, because that method reads popupRow_ to set the
        // Highlight check mark.
        form_.popupRow_ = this;
        form_.PopupMenuPopup();
        form_.popupMenu_->popup(globalPos);
    }
}

// Builds the header, the scroll area and the context menu. FitStatusSection and ReadBounds run
// last because they need the header and settings in place.
TMeasureForm::TMeasureForm(QWidget* parent, TApplInfo& appl, TMeasureFormHost host)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      appl_(appl), host_(std::move(host))
{
    setObjectName(QStringLiteral("MeasureForm"));
    setWindowTitle(QStringLiteral("Multimeter"));
    SetupForm(this);
    setFont(MessageFont());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    headerModel_ = new QStandardItemModel(0, 4, this);
    const std::array<const char*, 4> captions{"Channel name", "Value", "Unit", "Status"};
    for (int i = 0; i < 4; ++i)
        headerModel_->setHorizontalHeaderItem(i, new QStandardItem(QString::fromLatin1(captions[size_t(i)])));
    headerModel_->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header_ = new QHeaderView(Qt::Horizontal, this);
    header_->setObjectName(QStringLiteral("Header"));
    header_->setModel(headerModel_);
    header_->setSectionsClickable(false);
    header_->setFixedHeight(header_->fontMetrics().height() + 8);
    header_->setStretchLastSection(false);
    header_->setMinimumSectionSize(1);
    header_->setMaximumSectionSize(StatusSectionWidth);
    // For example, a stored width of 600 for the name section is cut to 500, and a missing one
    // becomes 205.
    for (int i = 0; i < 3; ++i)
        header_->resizeSection(
            i, std::clamp(ReadInteger(Section, QStringLiteral("Sect%1").arg(i), DefaultWidths[size_t(i)]),
                          MinWidths[size_t(i)], MaxWidths[size_t(i)]));
    // The status section starts wide, and FitStatusSection narrows it to the space that is left.
    header_->resizeSection(3, StatusSectionWidth);
    layout->addWidget(header_);
    connect(header_, &QHeaderView::sectionResized, this, &TMeasureForm::HeaderSectionResize);

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->verticalScrollBar()->setSingleStep(20);
    rowArea_ = new QWidget;
    scrollBox_->setWidget(rowArea_);
    layout->addWidget(scrollBox_, 1);

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
    miGoto = popupMenu_->addAction(QStringLiteral("&Go to"), this, &TMeasureForm::miGotoClick);
    miHighlight = popupMenu_->addAction(QStringLiteral("&Highlight"), this, &TMeasureForm::miHighlightClick);
    miHighlight->setCheckable(true);
    miDeselect = popupMenu_->addAction(QStringLiteral("&Deselect"), this, &TMeasureForm::miDeselectClick);
    miDeselectAll = popupMenu_->addAction(QStringLiteral("Deselect &all"), this, &TMeasureForm::miDeselectAllClick);

    FitStatusSection();
    ReadBounds();
}

void TMeasureForm::ReadBounds()
{
    // The stored corner is the frame's, as it was written.
    resize(ReadInteger(Section, QStringLiteral("Width"), 480), ReadInteger(Section, QStringLiteral("Height"), 200));
    // The size is applied first and the stored corner afterwards.
    firstPlace_.ReadStored(SettingsStore(), Section, *this);
}

int TMeasureForm::SectionWidth(int section) const { return header_->sectionSize(section); }

void TMeasureForm::FitStatusSection()
{
    // The status section takes the remaining width. For example, a 480-pixel header with 205, 70
    // and 45 leaves 160. The adjusting_ flag makes HeaderSectionResize ignore the signal this
    // resize emits.
    const int rest = header_->width() - SectionWidth(0) - SectionWidth(1) - SectionWidth(2);
    adjusting_ = true;
    header_->resizeSection(3, std::max(rest, 0));
    adjusting_ = false;
}

void TMeasureForm::HeaderSectionResize(int section, int, int newSize)
{
    // The status section is sized only by FitStatusSection, so user drags on it are ignored here.
    if (adjusting_ || section > 2)
        return;
    // A drag past the limits is pulled back, for example a name width of 30 becomes 50. The
    // adjusting_ flag keeps that correction from re-entering this handler.
    const int bounded = std::clamp(newSize, MinWidths[size_t(section)], MaxWidths[size_t(section)]);
    if (bounded != newSize) {
        adjusting_ = true;
        header_->resizeSection(section, bounded);
        adjusting_ = false;
    }
    FitStatusSection();
    UpdateRowLayouts();
    // All three widths are saved after every accepted resize, so the next construction restores
    // them.
    for (int i = 0; i < 3; ++i)
        WriteInteger(Section, QStringLiteral("Sect%1").arg(i), SectionWidth(i));
}

void TMeasureForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitStatusSection();
}

void TMeasureForm::ForgetRows()
{
    // Rows are deleted directly. popupRow_ is cleared because it may point at a deleted row, and
    // the highlight count restarts because no highlighted row remains.
    for (TChannelPanel* row : rows_)
        delete row;
    rows_.clear();
    popupRow_ = nullptr;
    highlightCount_ = 0;
    rowArea_->resize(RowWidth + 10, 0);
}

void TMeasureForm::RebuildRows()
{
    // A hidden window keeps no row: its channel may go before it shows again.
    ForgetRows();
    if (!isVisible())
        return;
    const std::vector<TChannel*>& channels = appl_.MeasuredChannels();
    rows_.reserve(channels.size());
    for (TChannel* channel : channels) {
        auto* row = new TChannelPanel(*this, channel, static_cast<int>(rows_.size()));
        row->show();
        rows_.push_back(row);
    }
    // The row area extends 5 pixels below the last row, so the scroll area can reach every row.
    const int bottom = rows_.empty() ? 0 : rows_.back()->geometry().bottom() + 5;
    rowArea_->resize(RowWidth + 10, bottom);
}

void TMeasureForm::ReplaceChannel(const TChannel* old, TChannel* replacement)
{
    // Rows keep their highlight and lamp state, because only the channel pointer and Tag change.
    for (TChannelPanel* row : rows_)
        if (row->Channel() == old)
            row->ReplaceChannel(replacement);
}

void TMeasureForm::UpdateRowLayouts()
{
    // Hidden windows are not laid out; showing rebuilds the rows, which lays them out.
    if (!isVisible())
        return;
    for (TChannelPanel* row : rows_)
        row->UpdateLayout();
}

void TMeasureForm::UpdateValues()
{
    for (TChannelPanel* row : rows_)
        row->UpdateValue();
}

void TMeasureForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window manager hiding and showing it again (the main window
    // minimised) is no showing by the user.
    if (event->spontaneous())
        return;
    // The bounds stored at the last hiding are the window's own still: it
    // keeps them, and only a first showing without a stored place moves it.
    firstPlace_.Apply(*this);
    if (host_.setButtonHint)
        host_.setButtonHint(QStringLiteral("Hide multimeter"));
    RebuildRows();
}

void TMeasureForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // Bounds are saved only on a non-spontaneous hide, which covers Escape, the close button and
    // program calls.
    firstPlace_.WriteStored(SettingsStore(), Section, *this);
    WriteInteger(Section, QStringLiteral("Width"), width());
    WriteInteger(Section, QStringLiteral("Height"), height());
    if (host_.setButtonHint)
        host_.setButtonHint(QStringLiteral("Show  multimeter"));
}

void TMeasureForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TMeasureForm::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window, so the form and its settings handling stay alive for the next
    // showing.
    event->ignore();
    hide();
}

void TMeasureForm::PopupMenuPopup() { miHighlight->setChecked(popupRow_ && popupRow_->Highlighted()); }

void TMeasureForm::miGotoClick()
{
    if (popupRow_ && host_.gotoChannel)
        host_.gotoChannel(popupRow_->Channel()->GetId());
}

void TMeasureForm::miHighlightClick()
{
    if (!popupRow_)
        return;
    popupRow_->ToggleHighlight();
    UpdateValues();
}

void TMeasureForm::miDeselectClick()
{
    if (!popupRow_)
        return;
    TChannel* channel = popupRow_->Channel();
    // A running graph measurement keeps its channels: refused before anything is asked.
    if (host_.graphMeasuring && host_.graphMeasuring()) {
        CurrentUserInteraction().ShowMessageBox(GraphActiveText, mkInformation, mbOK, 0, 2);
        return;
    }
    if (host_.graphHasData && host_.graphHasData()) {
        if (CurrentUserInteraction().ShowMessageBox(LogClearedQuestion, mkConfirmation, mbYes | mbNo, 0, 2) != mrYes)
            return;
        if (host_.clearGraphLog)
            host_.clearGraphLog();
    }
    // A declined confirmation returns before this point, so the channel stays measured.
    appl_.RemoveMeasuredChannel(channel);
    if (host_.refreshViews)
        host_.refreshViews();
}

void TMeasureForm::miDeselectAllClick()
{
    // Deselecting all is left wholly to the host; nothing is done when the callback is unset.
    if (host_.resetSelected)
        host_.resetSelected();
}

} // namespace vexa
