#pragma once
// What the files of TGraphPage share: the page's measures, the names of the
// "Stat" page's value labels and small helpers. Only the graph page's own
// files include this.

#include "tool/graph/GraphScrolling.h"

#include <QAbstractSlider>
#include <QGuiApplication>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <cstddef>

namespace vexa::graphpage {

inline constexpr int ScaleWidth = 44;   // the value scale left of the graph
inline constexpr int CursorBarHeight = 18;
inline constexpr int BottomHeight = 34; // time labels and the horizontal bars
inline constexpr int RightMargin = 14;  // the vertical value bar
inline constexpr int CursorButtonWidth = 11;
inline constexpr int TabStripWidth = 20;
inline constexpr int NotebookTabHeight = 22;
inline constexpr int ActiveLabelLeft = 24; // right of the active channel's colour box

inline size_t At(int slot) { return static_cast<size_t>(slot); }

inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

inline TScrollCode ScrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return TScrollCode::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return TScrollCode::LineDown;
    case QAbstractSlider::SliderPageStepSub: return TScrollCode::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return TScrollCode::PageDown;
    case QAbstractSlider::SliderMove: return TScrollCode::Track;
    default: return TScrollCode::Other;
    }
}

// Ctrl as the keyboard holds it now (a flag could stick when the key was
// released over another window).
inline bool CtrlHeldNow() { return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier); }

// The value labels of the "Stat" page in their order, and their captions.
inline constexpr const char* StatValueNames[] = {"lblV1Val",   "lblV2Val",  "lblMinVal", "lblMaxVal",
                                                 "lblPeakVal", "lblMeanVal", "lblRMSVal", "lblT1Val",
                                                 "lblT2Val",   "lblT2T1Val", "lblRiseFallVal", "lblTimePerDivVal"};
inline constexpr const char* StatCaptions[] = {"Value 1", "Value 2", "Min", "Max", "Peak to peak", "Mean",
                                               "True RMS", "T1", "T2", "T2 - T1", "Rise time", "Time/div"};

} // namespace vexa::graphpage
