/*
 * Builds the channel editor's function pages for COUT, DOUT and SSC channels. Each page is made of
 * object-list groups: a caption, a TObjectListBox of one list type, and a panel with two radio
 * buttons whose captions come from CombineCaptions. The groups are placed three grid rows apart.
 * COUT and DOUT put a row of state controls above the groups, and SSC puts a tab bar and a
 * state-name edit there. Object names are built from a prefix, the kind and a part. TCOUTFuncPage
 * can later move its locking list between the upper and lower grid rows.
 */
#include "editors/FunctionPages.h"

#include "editors/ChannelPicker.h"
#include "editors/ObjectListBox.h"
#include "editors/ObjectListRules.h"
#include "editors/SlotTextEdit.h"
#include "model/ChannelMsgLayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Nine rows of this height fit a list box.
constexpr int DesignRowHeight = 16;
// 9 × 16 + 4 = 148 pixels of minimum list height.
constexpr int DesignListHeight = 9 * DesignRowHeight + 4;

QString Name(const char* prefix, const char* part, const char* suffix = "")
{
    // For example, Name("cb", "COUT", "MultiFunc") gives "cbCOUTMultiFunc".
    return QString::fromLatin1(prefix) + QString::fromLatin1(part) + QString::fromLatin1(suffix);
}

// A list group of that list type: its widgets named prefix + kind + part
// ("lbl", "lb", "rb" + "And"/"Or").
TObjectListGroup MakeGroup(QWidget* page, const char* kind, const char* part, uint8_t listType,
                           const QString& caption)
{
    TObjectListGroup group;
    // Kind "COUT" with part "CtrlP" gives lblCOUTCtrlP, lbCOUTCtrlP, pnlCOUTCtrlP, rbCOUTCtrlPAnd
    // and rbCOUTCtrlPOr.
    const QString middle = QString::fromLatin1(kind) + QString::fromLatin1(part);
    group.label = new QLabel(caption, page);
    group.label->setObjectName(QStringLiteral("lbl") + middle);
    group.list = new TObjectListBox(listType, page);
    group.list->setObjectName(QStringLiteral("lb") + middle);
    group.list->setMinimumHeight(DesignListHeight);
    group.label->setBuddy(group.list);
    group.panel = new QWidget(page);
    group.panel->setObjectName(QStringLiteral("pnl") + middle);
    // captions[0] goes to the button named "And" and captions[1] to the one named "Or", whatever
    // their texts say.
    const std::array<std::string, 2> captions = CombineCaptions(listType);
    group.rb0 = new QRadioButton(QString::fromStdString(captions[0]), group.panel);
    group.rb0->setObjectName(QStringLiteral("rb") + middle + QStringLiteral("And"));
    group.rb1 = new QRadioButton(QString::fromStdString(captions[1]), group.panel);
    group.rb1->setObjectName(QStringLiteral("rb") + middle + QStringLiteral("Or"));
    auto* buttons = new QHBoxLayout(group.panel);
    // Zero margins keep the buttons aligned with the list box above.
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(group.rb0);
    // Putting the two radio buttons on their own panel makes them an exclusive pair, separate from
    // every other group's buttons.
    buttons->addWidget(group.rb1);
    buttons->addStretch(1);
    return group;
}

// The group in a column of the grid: label, box, buttons from row.
void PlaceGroup(QGridLayout* grid, const TObjectListGroup& group, int row, int column)
{
    // A group occupies rows row, row + 1 and row + 2. Groups at rows 0 and 3 therefore stack
    // without overlapping, and row 6 is the first free row.
    grid->addWidget(group.label, row, column);
    grid->addWidget(group.list, row + 1, column);
    grid->addWidget(group.panel, row + 2, column);
}

TStateControls MakeStateControls(QWidget* page, const char* kind)
{
    TStateControls state;
    state.cbMultiFunc = new QCheckBox(QStringLiteral("Multi &function"), page);
    state.cbMultiFunc->setObjectName(Name("cb", kind, "MultiFunc"));
    state.lblStateCh = new QLabel(QStringLiteral("State channel"), page);
    state.lblStateCh->setObjectName(Name("lbl", kind, "StateCh"));
    state.cbStateCh = new TChannelPicker(page);
    state.cbStateCh->setObjectName(Name("cb", kind, "StateCh"));
    state.lblStateCh->setBuddy(state.cbStateCh);
    state.lblFunc = new QLabel(QStringLiteral("Select state"), page);
    state.lblFunc->setObjectName(Name("lbl", kind, "Func"));
    state.cbFunc = new QComboBox(page);
    state.cbFunc->setObjectName(Name("cb", kind, "Func"));
    state.lblFunc->setBuddy(state.cbFunc);
    return state;
}

QWidget* StateRow(QWidget* page, const TStateControls& state)
{
    auto* row = new QWidget(page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(state.cbMultiFunc);
    layout->addWidget(state.lblStateCh);
    // The picker and the combo share any extra width equally; the checkbox and labels keep their
    // natural size.
    layout->addWidget(state.cbStateCh, 1);
    layout->addWidget(state.lblFunc);
    layout->addWidget(state.cbFunc, 1);
    return row;
}

} // namespace

void TObjectListGroup::SetVisible(bool visible) const
{
    // The casts give the initializer list one element type, since the members have different
    // widget types.
    for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(list), panel})
        widget->setVisible(visible);
}

void TStateControls::SetVisible(bool visible) const
{
    for (QWidget* widget : {static_cast<QWidget*>(cbMultiFunc), static_cast<QWidget*>(lblStateCh),
                            static_cast<QWidget*>(cbStateCh), static_cast<QWidget*>(lblFunc),
                            static_cast<QWidget*>(cbFunc)})
        widget->setVisible(visible);
}

TCOUTFuncPage::TCOUTFuncPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("COUTFunc"));
    CtrlP = MakeGroup(this, "COUT", "CtrlP", oltControllingPos, QStringLiteral("Controlling objects +"));
    LimitP = MakeGroup(this, "COUT", "LimitP", oltLimitingPos, QStringLiteral("Limiting objects +"));
    CtrlM = MakeGroup(this, "COUT", "CtrlM", oltControllingNeg, QStringLiteral("Controlling objects -"));
    LimitM = MakeGroup(this, "COUT", "LimitM", oltLimitingNeg, QStringLiteral("Limiting objects -"));
    LockP = MakeGroup(this, "COUT", "LockP", oltLocking, QStringLiteral("Locking objects"));
    State = MakeStateControls(this, "COUT");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StateRow(this, State));
    // The grid is kept in a member because PlaceLockingList moves widgets within it later.
    grid_ = new QGridLayout;
    layout->addLayout(grid_, 1);
    // Controlling lists on the left, limiting lists in the middle, the
    // locking list on the right beside the "-" lists.
    PlaceGroup(grid_, CtrlP, 0, 0);
    PlaceGroup(grid_, LimitP, 0, 1);
    PlaceGroup(grid_, CtrlM, 3, 0);
    PlaceGroup(grid_, LimitM, 3, 1);
    PlaceGroup(grid_, LockP, 3, 2);
    // The stretch on row 6, below both group rows, keeps the lists at the top.
    grid_->setRowStretch(6, 1);
}

void TCOUTFuncPage::PlaceLockingList(bool upper)
{
    // Asking for the current position does nothing.
    if (upper == lockUp_)
        return;
    lockUp_ = upper;
    // The three widgets are removed from the grid before being placed again, so they never occupy
    // two cells. They stay children of the page.
    for (QWidget* widget : {static_cast<QWidget*>(LockP.label), static_cast<QWidget*>(LockP.list), LockP.panel})
        grid_->removeWidget(widget);
    // Upper puts the locking list in rows 0..2, beside the "+" lists; otherwise it goes in rows
    // 3..5, beside the "-" lists.
    PlaceGroup(grid_, LockP, upper ? 0 : 3, 2);
}

TDOUTFuncPage::TDOUTFuncPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DOUTFunc"));
    Active = MakeGroup(this, "DOUT", "Active", oltActivating, QStringLiteral("Activating objects"));
    Block = MakeGroup(this, "DOUT", "Block", oltBlocking, QStringLiteral("Blocking objects"));
    // The group is built with part "LockP", so its panel and radio buttons keep LockP names; only
    // the list and the label are renamed to DOUTLock.
    Lock = MakeGroup(this, "DOUT", "LockP", oltLocking, QStringLiteral("Locking objects"));
    Lock.list->setObjectName(QStringLiteral("lbDOUTLock"));
    Lock.label->setObjectName(QStringLiteral("lblDOUTLock"));
    State = MakeStateControls(this, "DOUT");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StateRow(this, State));
    auto* grid = new QGridLayout;
    layout->addLayout(grid, 1);
    // Activating is top left, locking top right, and blocking bottom left.
    PlaceGroup(grid, Active, 0, 0);
    PlaceGroup(grid, Lock, 0, 1);
    PlaceGroup(grid, Block, 3, 0);
    grid->setRowStretch(6, 1);
}

TSSCFuncPage::TSSCFuncPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SSCFunc"));
    tcState = new QTabBar(this);
    tcState->setObjectName(QStringLiteral("tcState"));
    // The tabs keep their natural width, with scroll buttons when there are many states, and the
    // bar keeps a fixed height.
    tcState->setExpanding(false);
    tcState->setUsesScrollButtons(true);
    tcState->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lblStateName = new QLabel(QStringLiteral("State name"), this);
    lblStateName->setObjectName(QStringLiteral("lblStateName"));
    edStateName = new QLineEdit(this);
    edStateName->setObjectName(QStringLiteral("edStateName"));
    LimitToSlot(edStateName, channel_layouts::StateNameSlot);
    lblStateName->setBuddy(edStateName);
    Active = MakeGroup(this, "SSC", "Active", oltActivating, QStringLiteral("Activating objects"));
    Block = MakeGroup(this, "SSC", "Block", oltBlocking, QStringLiteral("Blocking objects"));
    // As on the DOUT page, only the list and the label are renamed, to SSCLock.
    Lock = MakeGroup(this, "SSC", "LockP", oltLocking, QStringLiteral("Locking objects"));
    Lock.list->setObjectName(QStringLiteral("lbSSCLock"));
    Lock.label->setObjectName(QStringLiteral("lblSSCLock"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tcState);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lblStateName);
    nameRow->addWidget(edStateName, 1);
    layout->addLayout(nameRow);
    auto* grid = new QGridLayout;
    layout->addLayout(grid, 1);
    PlaceGroup(grid, Active, 0, 0);
    PlaceGroup(grid, Lock, 0, 1);
    PlaceGroup(grid, Block, 3, 0);
    grid->setRowStretch(6, 1);
}

} // namespace vexa
