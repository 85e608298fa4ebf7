#pragma once
// The three object-list pages of the channel editor's Function notebook:
// "COUTFunc" (controlling and limiting lists, + and -, and the locking list of
// the analog outputs), "DOUTFunc" (activating, blocking and locking lists) and
// "SSCFunc" (the same three lists of the state or mode chosen by a tab). Each
// list has its label, its box and two combine buttons; the multi-function
// outputs choose their state with the state controls.

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;

namespace vexa {

class TChannelPicker;
class TObjectListBox;

// A list with its label and its two combine buttons (combine 0 and 1).
struct TObjectListGroup {
    QLabel* label = nullptr;
    TObjectListBox* list = nullptr;
    QWidget* panel = nullptr;
    QRadioButton* rb0 = nullptr;
    QRadioButton* rb1 = nullptr;

    void SetVisible(bool visible) const;
};

// "Multi &function", the state channel and "Select state".
struct TStateControls {
    QCheckBox* cbMultiFunc = nullptr;
    QLabel* lblStateCh = nullptr;
    TChannelPicker* cbStateCh = nullptr;
    QLabel* lblFunc = nullptr;
    QComboBox* cbFunc = nullptr;

    void SetVisible(bool visible) const;
};

class TCOUTFuncPage : public QWidget {
    Q_OBJECT

public:
    explicit TCOUTFuncPage(QWidget* parent = nullptr);

    // In the order of the combine bytes the page stores: controlling +,
    // controlling -, locking, limiting +, limiting -.
    std::vector<const TObjectListGroup*> Groups() const { return {&CtrlP, &CtrlM, &LockP, &LimitP, &LimitM}; }
    // The locking list in the row of the controlling + list (upper), or at its design place.
    void PlaceLockingList(bool upper);
    bool LockingListUp() const { return lockUp_; }

    TObjectListGroup CtrlP, LimitP, CtrlM, LimitM, LockP;
    TStateControls State;

private:
    QGridLayout* grid_ = nullptr;
    bool lockUp_ = false;
};

class TDOUTFuncPage : public QWidget {
    Q_OBJECT

public:
    explicit TDOUTFuncPage(QWidget* parent = nullptr);

    // Activating, locking, blocking.
    std::vector<const TObjectListGroup*> Groups() const { return {&Active, &Lock, &Block}; }

    TObjectListGroup Active, Block, Lock;
    TStateControls State;
};

class TSSCFuncPage : public QWidget {
    Q_OBJECT

public:
    explicit TSSCFuncPage(QWidget* parent = nullptr);

    // Activating, locking, blocking.
    std::vector<const TObjectListGroup*> Groups() const { return {&Active, &Lock, &Block}; }

    QTabBar* tcState = nullptr;
    QLabel* lblStateName = nullptr;
    QLineEdit* edStateName = nullptr;
    TObjectListGroup Active, Block, Lock;
};

} // namespace vexa
