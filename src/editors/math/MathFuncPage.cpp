/*
 * Builds the page of sixteen step rows and the "=" marker. Each row holds a hidden label and a
 * focusable, framed text box. PlaceResult moves the "=" marker to a step's row. The box class does
 * not act on focus, left double-clicks or context-menu requests itself; it only reports them
 * through signals carrying its tag or the global position. AddValueBox lays a small silver value
 * label over a box, and the label is re-placed on every resize.
 */
#include "editors/math/MathFuncPage.h"

#include "editors/math/MathChainRules.h"
#include "model/StatusColor.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vexa {

TMathStaticText::TMathStaticText(int tag, QWidget* parent) : QLabel(parent), tag_(tag)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // StrongFocus lets the box take the focus by Tab and by click, which a QLabel normally cannot.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One text line plus 6 pixels leaves room for the sunken panel frame.
    setMinimumHeight(fontMetrics().height() + 6);
}

void TMathStaticText::focusInEvent(QFocusEvent* event)
{
    // The base handler runs first so the box already has focus when FocusReceived listeners react.
    QLabel::focusInEvent(event);
    emit FocusReceived();
}

void TMathStaticText::mousePressEvent(QMouseEvent* event)
{
    // Only the left button sets focus explicitly, with MouseFocusReason, before the base class
    // handles the press.
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    QLabel::mousePressEvent(event);
}

void TMathStaticText::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked(tag_);
    // Accepting stops the double-click from propagating to the parent widgets, whatever the
    // button.
    event->accept();
}

void TMathStaticText::contextMenuEvent(QContextMenuEvent* event)
{
    // The commands act on the focused box, whichever box the menu was opened over.
    emit PopupRequested(event->globalPos());
    // Accepting keeps the parent widgets from opening their own context menu.
    event->accept();
}

QLabel* TMathStaticText::AddValueBox()
{
    // Any earlier value box is deleted first, so a box carries at most one. Because valueBox_ is a
    // QPointer, it reads null once the caller deletes the label, and both this delete and
    // PlaceValueBox then do nothing.
    delete valueBox_;
    valueBox_ = new QLabel(this);
    valueBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueBox_->setFrameStyle(QFrame::Box | QFrame::Plain);
    valueBox_->setAutoFillBackground(true);
    valueBox_->setFocusPolicy(Qt::NoFocus);
    QPalette palette = valueBox_->palette();
    palette.setColor(QPalette::Window, QColor(StatusSilver.R, StatusSilver.G, StatusSilver.B));
    valueBox_->setPalette(palette);
    PlaceValueBox();
    QFont scaled = font();
    // The font is scaled by (height − 2) / height. For example, a 13-pixel font in a 26-pixel box
    // gives 13 × 24 / 26 = 12 pixels. A zero box height or a zero result keeps the box's own font.
    const int valueHeight = height() - 2;
    const int fontHeight = QFontInfo(font()).pixelSize();
    if (height() > 0 && fontHeight * valueHeight / height() > 0)
        scaled.setPixelSize(fontHeight * valueHeight / height());
    valueBox_->setFont(scaled);
    valueBox_->show();
    return valueBox_;
}

void TMathStaticText::PlaceValueBox()
{
    if (!valueBox_)
        return;
    // The value label takes the right quarter. For example, a 200-pixel box gets a 50-pixel label
    // at x = 149, y = 1, two pixels shorter than the box.
    const int valueWidth = width() / 4;
    valueBox_->setGeometry(width() - 1 - valueWidth, 1, valueWidth, height() - 2);
}

void TMathStaticText::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    PlaceValueBox();
}

TMathFuncPage::TMathFuncPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MathFunc"));
    pnlMath = new QWidget(this);
    pnlMath->setObjectName(QStringLiteral("pnlMath"));
    grid_ = new QGridLayout(pnlMath);
    grid_->setVerticalSpacing(2);
    // Labels start hidden and the tab order runs from step 0 to step 15. Each box's tag is its
    // step number, which its DoubleClicked signal reports.
    for (int step = 0; step < StepCount; ++step) {
        auto* label = new QLabel(QString::fromStdString(MathStepLetter(step)) + QStringLiteral(" ="), pnlMath);
        label->setObjectName(QStringLiteral("lbl") + QString::number(step));
        label->hide();
        auto* box = new TMathStaticText(step, pnlMath);
        box->setObjectName(QStringLiteral("stMath") + QString::number(step));
        grid_->addWidget(label, step, 0, Qt::AlignRight);
        grid_->addWidget(box, step, 1);
        MathStepLabels[static_cast<size_t>(step)] = label;
        MathStepBoxes[static_cast<size_t>(step)] = box;
        if (step > 0)
            setTabOrder(MathStepBoxes[static_cast<size_t>(step) - 1], box);
    }
    stResult = new QLabel(QStringLiteral("="), pnlMath);
    stResult->setObjectName(QStringLiteral("stResult"));
    // The marker starts hidden in row 0, column 2, until PlaceResult moves it and it is shown
    // elsewhere.
    stResult->hide();
    grid_->addWidget(stResult, 0, 2);
    grid_->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlMath);
    layout->addStretch(1);
}

void TMathFuncPage::PlaceResult(int step)
{
    // Removing and re-adding is how a widget changes cells in a QGridLayout. Column 2 is the one
    // to the right of the step boxes.
    grid_->removeWidget(stResult);
    grid_->addWidget(stResult, step, 2, Qt::AlignLeft | Qt::AlignTop);
}

} // namespace vexa
