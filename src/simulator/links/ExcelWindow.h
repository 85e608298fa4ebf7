#pragma once
// TExcelWindow, "Link channel to Excel": how one channel is linked to a cell
// (not, as output to a cell, or as input from a cell), the cell's reference
// (typed, or taken from a click in the workbook while the dialog is open),
// output as percent, and integration with its time to the maximum.

#include "model/ChannelKinds.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vexa::sim {

class TExcelCell;

class TExcelWindow : public QDialog {
    Q_OBJECT

public:
    explicit TExcelWindow(QWidget* parent = nullptr);

    // The choices for a channel of the kind and its link (or none).
    void UpdateWindow(TChannelType Kind, const TExcelCell* Link);
    void SetChannelName(const QString& Name);
    void SetCell(int Row, int Column);
    // A cell clicked in the workbook.
    void CellSelected(int Row, int Column);

    // The parsed cell of an accepted dialog.
    int Row() const { return FRow; }
    int Column() const { return FColumn; }
    // The time to the maximum: the link's own while its time is left as
    // shown (the edit shows two decimals), else the number typed (0 when none).
    float TimeToMax() const;

    QLabel* lbMain;
    QRadioButton* rgNone;
    QRadioButton* rgOut;
    QRadioButton* rgIn;
    QLineEdit* edCell;
    QCheckBox* cbUniVal;
    QCheckBox* cbIntegrating;
    QLabel* lbTime;
    QLineEdit* edTimeToMax;
    QLabel* lbSec;

public slots:
    // OK: the reference must be a cell (A-ZZ, row from 1), and the time of an
    // integrating link a number; otherwise a message and the dialog stays open.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "Time to max", its edit and "sec" together.
    void EnableTime(bool on);
    void cbIntegratingClick();
    void cbUniValClick();

    int FRow = 1;
    int FColumn = 1;
    // The time of the link shown, none without a link.
    std::optional<float> FLinkTime;
};

} // namespace vexa::sim
