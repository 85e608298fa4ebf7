#pragma once
// Steps the model panels share: the captions their boxes take while the
// panel holds the focus.

#include <QString>

namespace vexa::sim {

inline const QString FocusedVoltageCaption = QStringLiteral("V&oltage inputs");
inline const QString FocusedFrequencyCaption = QStringLiteral("Fre&q. inputs");
inline const QString FocusedDigitalCaption = QStringLiteral("&Digital inputs");

} // namespace vexa::sim
