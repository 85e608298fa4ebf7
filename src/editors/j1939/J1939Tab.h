#pragma once
// The channel editor's "J1939" sheet: the identifier fields (priority,
// parameter group number, source address), the transmit rate and the suspect
// parameter number above the notebook with the pages "JAIN" (analog signal
// format, also for JAOUT), "JDIN" (digital signal format, also for JDOUT) and
// "JGAS" (speed control). Each Collect step validates its field into the edit
// buffer and brings the sheet to the front when it refuses.

#include <QObject>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QWidget;

namespace vexa {

class TChannel;

class TJ1939Tab : public QObject {
    Q_OBJECT

public:
    // Puts the identifier fields at the top of sheet, above notebook, and the
    // three pages into notebook.
    TJ1939Tab(QWidget* sheet, QStackedWidget* notebook);

    // The identifier fields and the transmit rate from the buffer; the source
    // address read-only unless sourceEditable, the SPN only when spnShown.
    void LoadIdentifier(TChannel& buffer, bool sourceEditable, bool spnShown);
    // The transmit rate editable with the buffer's value, or emptied and read-only.
    void ShowTransmitRate(bool editable);
    void ShowPage(QWidget* page);

    bool CollectPriority(TChannel& buffer, bool& pending);
    bool CollectPGN(TChannel& buffer, bool& pending);
    bool CollectSourceAddress(TChannel& buffer, bool& pending);
    bool CollectTransmitRate(TChannel& buffer, bool& pending);
    bool CollectSpn(TChannel& buffer, bool& pending);

    // "JAIN": the standard flag into its box and the format shown, the offset.
    void LoadAnalogFormat();
    void cbJAINstandardClick();
    // The standard flag into the buffer and the largest raw value of the
    // format; without standard formatting the data length (1-32 bits) is read.
    bool CollectAnalogRawRange(TChannel& buffer, bool& pending, uint64_t& largestRaw);
    // The data length (standard: the type's code) and the data offset.
    bool CollectAnalogFormat(TChannel& buffer, bool& pending);

    // "JDIN": the standard flag and the offset.
    void LoadDigitalFormat();
    void cbJDINstandardClick();
    bool CollectDigitalFormat(TChannel& buffer, bool& pending);

    // "JGAS": speed-control condition and override priority.
    void LoadSpeedControl();
    void CollectSpeedControl(TChannel& buffer);

    QLabel* lblCANPrio = nullptr;
    QLineEdit* edCANPrio = nullptr;
    QLabel* lblCANPGN = nullptr;
    QLineEdit* edCANPGN = nullptr;
    QLabel* lblCANSA = nullptr;
    QLineEdit* edCANSA = nullptr;
    QLabel* lblCANTransRate = nullptr;
    QLineEdit* edCANTransRate = nullptr;
    QLabel* lblJAINSPN = nullptr;
    QLineEdit* edJAINSPN = nullptr;

    QWidget* JAINPage = nullptr;
    QCheckBox* cbJAINstandard = nullptr;
    QLabel* lblJAINDataLength = nullptr;
    QComboBox* cbJAINType = nullptr;
    QLineEdit* edJAINLength = nullptr;
    QLabel* lblJAINDataOffset = nullptr;
    QLineEdit* edJAINOffset = nullptr;

    QWidget* JDINPage = nullptr;
    QCheckBox* cbJDINstandard = nullptr;
    QLabel* lblJDINOffset = nullptr;
    QLineEdit* edJDINOffset = nullptr;

    QWidget* JGASPage = nullptr;
    QComboBox* cbJGASSpeedCtrl = nullptr;
    QComboBox* cbJGASOverride = nullptr;

signals:
    // The user changed a control: the editor enables Apply.
    void Changed();

private:
    void CreateFields(QWidget* sheet, QStackedWidget* notebook);
    void CreateJAINPage(QStackedWidget* notebook);
    void CreateJDINPage(QStackedWidget* notebook);
    void CreateJGASPage(QStackedWidget* notebook);
    QLineEdit* Edit(QWidget* parent, const char* name);

    // The buffer the sheet was loaded from.
    TChannel* buffer_ = nullptr;
};

} // namespace vexa
