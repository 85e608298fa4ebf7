#pragma once
// TEngineDiagWindow ("Engine diagnostics"): injects a J1939 diagnostic
// message DM1 onto the bus, one active trouble code (SPN and FMI) with the
// four lamp states, as if an engine controller behind a simulated GJF2
// reported it to the master. It starts from the GJF2's DM1 template
// (transmit entry 12 of its gateway); without a template it offers to
// restart the master, which then configures the GJF2 again.

#include "platform/can/CanFrames.h"

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vexa::sim {

class TVEXAsystem;

class TEngineDiagWindow : public QDialog {
    Q_OBJECT

public:
    TEngineDiagWindow(TVEXAsystem& Engine, const CanTxFrame& DiagMessage, QWidget* parent = nullptr);

    // The parameter name of an SPN (the shipped list; "Unassigned" when it names none).
    static std::string GetSpnName(unsigned Spn);

    // Bit 6 Malfunction, bit 4 RedStop, bit 2 AmberWarning, bit 0 Protect.
    uint8_t GetLampFlags() const;
    void SetLampFlags(uint8_t Flags);
    // The edits' values; none while an edit is empty.
    std::optional<unsigned> GetSpn() const;
    std::optional<unsigned> GetFmi() const;
    void SetSpn(unsigned Spn);
    void SetFmi(unsigned Fmi);
    const CanTxFrame& DiagMessage() const { return FDiagMessage; }

    void btnSendClick();
    void btnClearClick();

    QCheckBox* cbMalfunction;
    QCheckBox* cbRedStop;
    QCheckBox* cbAmberWarning;
    QCheckBox* cbProtect;
    QLineEdit* edSPN;
    QLineEdit* edFMI;
    QListWidget* lbSPN;
    QListWidget* lbFMI;
    QPushButton* btnSend;
    QPushButton* btnClear;
    QPushButton* btnDone;
    QWidget* plMain;
    QLabel* Picture;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillDiagnosticLists();
    void edTextChange(QLineEdit* Edit);
    void ListClick(QListWidget* List, QLineEdit* Edit);
    void plMainEnter();

    TVEXAsystem& FEngine;
    CanTxFrame FDiagMessage;
    bool FChanging = false;
};

} // namespace vexa::sim
