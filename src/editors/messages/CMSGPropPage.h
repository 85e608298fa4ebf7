#pragma once
// The conditional message's Properties page "CMSGProp": names, the delays,
// "&Show always", the layout, bold text, the left display text (three rows in
// both languages) with its channel and bar graph, and with "&Dual channels" a
// right text, channel and bar graph.

#include "editors/KindPage.h"
#include "model/Identities.h"

#include <array>

class QGroupBox;

namespace vexa {

class TApplInfo;

class TCMSGPropPage : public TKindPage {
    Q_OBJECT

public:
    explicit TCMSGPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer, const TApplInfo* appl);
    bool Collect(TChannel& buffer, bool& pendingChanges);

    void rgCMSGLayoutClick();
    void cbCMSGBoldClick();
    void cbCMSGDualClick();
    // The bar-graph flags go to the edit buffer at once.
    void cbCMSGBarGraphLClick();
    void cbCMSGBarGraphRClick();

    QLabel* lblCMSGDelayOn = nullptr;
    QLineEdit* edCMSGDelayOn = nullptr;
    QLabel* lblCMSGDelayOff = nullptr;
    QLineEdit* edCMSGDelayOff = nullptr;
    QCheckBox* cbCMSGShowAlways = nullptr;
    QGroupBox* rgCMSGLayout = nullptr;
    QRadioButton* rbCMSGTextOnly = nullptr;
    QRadioButton* rbCMSGTextAndChannel = nullptr;
    QCheckBox* cbCMSGBold = nullptr;
    QCheckBox* cbCMSGDual = nullptr;
    QLineEdit* edCMSGText10 = nullptr;
    QLineEdit* edCMSGText11 = nullptr;
    QLineEdit* edCMSGText12 = nullptr;
    QLineEdit* edCMSGText20 = nullptr;
    QLineEdit* edCMSGText21 = nullptr;
    QLineEdit* edCMSGText22 = nullptr;
    QLabel* lblCMSGLChannel = nullptr;
    TChannelPicker* cbCMSGLChannel = nullptr;
    QCheckBox* cbCMSGBarGraphL = nullptr;
    QLabel* lblCMSGMinL = nullptr;
    QLineEdit* edCMSGMinL = nullptr;
    QLabel* lblCMSGMaxL = nullptr;
    QLineEdit* edCMSGMaxL = nullptr;
    QLineEdit* edCMSGText2Lang1 = nullptr;
    QLineEdit* edCMSGText2Lang2 = nullptr;
    QLabel* lblCMSGRChannel = nullptr;
    TChannelPicker* cbCMSGRChannel = nullptr;
    QCheckBox* cbCMSGBarGraphR = nullptr;
    QLabel* lblCMSGMinR = nullptr;
    QLineEdit* edCMSGMinR = nullptr;
    QLabel* lblCMSGMaxR = nullptr;
    QLineEdit* edCMSGMaxR = nullptr;

private:
    void ShowBarGraphRange(bool right, bool checked);
    // A picker that must hold a channel when something is chosen.
    static bool CollectChannel(TChannelPicker* picker, TChannelId& reference);

    TChannel* buffer_ = nullptr;
};

} // namespace vexa
