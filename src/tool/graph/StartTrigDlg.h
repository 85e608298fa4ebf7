#pragma once
// TStartTrigDlg: "Start trig...", shown while a measurement on the graph page
// waits for its start condition. The measurement goes on behind it; the
// trigger closes it with OK, "&Cancel" or Escape ends the measurement.

#include <QDialog>

class QLabel;
class QPushButton;

namespace vexa {

class TVX;

class TStartTrigDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* WaitingText = "Waiting for start trig condition.";

    explicit TStartTrigDlg(QWidget* parent = nullptr);

    TVX* VX = nullptr;
    QLabel* lblText = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace vexa
