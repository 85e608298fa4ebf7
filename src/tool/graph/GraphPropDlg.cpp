/*
 * Builds the "Graph properties" dialog with two tabs: the grid switch and the background and grid
 * colours shown as filled panels, and the two line widths in spin boxes that cannot be typed into.
 * SetValues turns the log's colour values into panel colours, and GetValues turns them back. The
 * colour buttons go through the replaceable ChooseColor, whose default is the platform colour
 * dialog. When hints are shown, the tooltip of VX1 follows the tab that is open.
 */
#include "tool/graph/GraphPropDlg.h"

#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "reports/ColorRef.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

namespace vexa {

namespace {

// The one range of line widths: it limits the spin boxes and is applied again by GetValues before
// narrowing to uint8_t.
constexpr int MinLineWidth = 1;
constexpr int MaxLineWidth = 4;

// A panel holds its colour as the palette's Window role, and auto-fill makes the frame paint
// itself in that colour; PanelColour and SetPanelColour read and write that same role.
QFrame* ColourPanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    panel->setFixedSize(40, 20);
    return panel;
}

QColor PanelColour(const QFrame* panel) { return panel->palette().color(QPalette::Window); }

void SetPanelColour(QFrame* panel, const QColor& colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}

// The width is chosen with the arrows only; typing cannot leave 1 to 4.
QSpinBox* WidthBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(MinLineWidth, MaxLineWidth);
    // The spin box's inner line edit is made read-only, so only the arrows and keys change the
    // value; the box stays usable if no such child is found.
    if (auto* edit = box->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    return box;
}

} // namespace

// hintsShown is fixed here, so whether tooltips appear cannot change while the dialog lives.
TGraphPropDlg::TGraphPropDlg(bool hintsShown, QWidget* parent) : QDialog(parent), hintsShown_(hintsShown)
{
    setObjectName(QStringLiteral("GraphPropDlg"));
    setWindowTitle(QStringLiteral("Graph properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The colour dialog returns an invalid colour when cancelled, which becomes nullopt so
    // PickColour leaves the panel as it was.
    ChooseColor = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    tsGraph = new QWidget(PageControl);
    tsGraph->setObjectName(QStringLiteral("tsGraph"));
    chbGridOn = new QCheckBox(QStringLiteral("&Show grid"), tsGraph);
    chbGridOn->setObjectName(QStringLiteral("chbGridOn"));
    // These are the look of a first start, shown until SetValues overwrites them.
    chbGridOn->setChecked(true);
    pnlGraphColor = ColourPanel(tsGraph, "pnlGraphColor");
    SetPanelColour(pnlGraphColor, Qt::black);
    btnGraphColor = new QPushButton(QStringLiteral("S&elect..."), tsGraph);
    btnGraphColor->setObjectName(QStringLiteral("btnGraphColor"));
    pnlGridColor = ColourPanel(tsGraph, "pnlGridColor");
    // Green on the screen's RGB scale, the same colour as the settings' default grid value
    // 0x008000 stored as 0x00BBGGRR.
    SetPanelColour(pnlGridColor, QColor(0, 128, 0));
    btnGridColor = new QPushButton(QStringLiteral("Se&lect..."), tsGraph);
    btnGridColor->setObjectName(QStringLiteral("btnGridColor"));
    auto* graphLayout = new QGridLayout(tsGraph);
    graphLayout->addWidget(chbGridOn, 0, 0, 1, 3);
    graphLayout->addWidget(new QLabel(QStringLiteral("Background color"), tsGraph), 1, 0);
    graphLayout->addWidget(pnlGraphColor, 1, 1);
    graphLayout->addWidget(btnGraphColor, 1, 2);
    graphLayout->addWidget(new QLabel(QStringLiteral("Grid color"), tsGraph), 2, 0);
    graphLayout->addWidget(pnlGridColor, 2, 1);
    graphLayout->addWidget(btnGridColor, 2, 2);
    graphLayout->setRowStretch(3, 1);
    PageControl->addTab(tsGraph, QStringLiteral("&Graph"));

    tsLine = new QWidget(PageControl);
    tsLine->setObjectName(QStringLiteral("tsLine"));
    udLineWidth = WidthBox(tsLine, "udLineWidth");
    udActiveWidth = WidthBox(tsLine, "udActiveWidth");
    auto* lineLabel = new QLabel(QStringLiteral("Line &width"), tsLine);
    lineLabel->setBuddy(udLineWidth);
    auto* activeLabel = new QLabel(QStringLiteral("&Active line width"), tsLine);
    activeLabel->setBuddy(udActiveWidth);
    auto* lineLayout = new QGridLayout(tsLine);
    lineLayout->addWidget(lineLabel, 0, 0);
    lineLayout->addWidget(udLineWidth, 0, 1);
    lineLayout->addWidget(activeLabel, 1, 0);
    lineLayout->addWidget(udActiveWidth, 1, 1);
    lineLayout->setRowStretch(2, 1);
    PageControl->addTab(tsLine, QStringLiteral("&Lines"));

    VX1 = new TVX(this);
    VX1->setObjectName(QStringLiteral("VX1"));
    connect(btnGraphColor, &QPushButton::clicked, this, &TGraphPropDlg::btnGraphColorClick);
    connect(btnGridColor, &QPushButton::clicked, this, &TGraphPropDlg::btnGridColorClick);
    // Each change of tab swaps the hint text between the graph and lines hints.
    connect(PageControl, &QTabWidget::currentChanged, this, &TGraphPropDlg::PageControlChange);

    const TDialogButtons frame =
        LayOutFaceDialog(this, VX1, PageControl, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOk = frame.ok;
    btnCancel = frame.cancel;
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    SetupForm(this);
}

void TGraphPropDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show asked for by the program sets the hint for the tab open at that moment;
    // spontaneous shows from the window system, such as a restore, keep the hint as it is.
    if (!event->spontaneous())
        PageControlChange();
}

void TGraphPropDlg::PageControlChange()
{
    // With hints off, the tooltip is cleared instead of left empty-handed with stale text.
    if (!hintsShown_) {
        VX1->setToolTip({});
        return;
    }
    VX1->setToolTip(QString::fromLatin1(PageControl->currentWidget() == tsLine ? LinesHint : GraphHint));
}

void TGraphPropDlg::PickColour(QFrame* panel)
{
    // Nothing changes when ChooseColor is unset or returns none, so a cancelled choice keeps the
    // old colour.
    if (const std::optional<QColor> chosen = ChooseColor ? ChooseColor(PanelColour(panel)) : std::nullopt)
        SetPanelColour(panel, *chosen);
}

void TGraphPropDlg::btnGraphColorClick() { PickColour(pnlGraphColor); }

void TGraphPropDlg::btnGridColorClick() { PickColour(pnlGridColor); }

void TGraphPropDlg::SetValues(bool gridOn, int32_t backgroundColour, int32_t gridColour, int lineWidth,
                              int activeLineWidth)
{
    chbGridOn->setChecked(gridOn);
    // The log keeps colours as 0x00BBGGRR, so each one is converted before it reaches a panel;
    // GetValues converts back the other way.
    SetPanelColour(pnlGraphColor, ColorRefToQColor(backgroundColour));
    SetPanelColour(pnlGridColor, ColorRefToQColor(gridColour));
    udLineWidth->setValue(lineWidth);
    udActiveWidth->setValue(activeLineWidth);
}

void TGraphPropDlg::GetValues(bool& gridOn, int32_t& backgroundColour, int32_t& gridColour, uint8_t& lineWidth,
                              uint8_t& activeLineWidth) const
{
    gridOn = chbGridOn->isChecked();
    backgroundColour = QColorToColorRef(PanelColour(pnlGraphColor));
    gridColour = QColorToColorRef(PanelColour(pnlGridColor));
    // Clamped before the cast, so the uint8_t result is always 1 to 4, whatever the spin box
    // holds.
    lineWidth = static_cast<uint8_t>(std::clamp(udLineWidth->value(), MinLineWidth, MaxLineWidth));
    activeLineWidth = static_cast<uint8_t>(std::clamp(udActiveWidth->value(), MinLineWidth, MaxLineWidth));
}

} // namespace vexa
