#pragma once
// Key presses a control is not to see: a filter on the control drops those a
// test picks, so that another handler (the window's key preview or its own
// shortcuts) has them alone and acts on them once.

#include <functional>

class QKeyEvent;
class QObject;

namespace vexa {

using TKeyPick = std::function<bool(const QKeyEvent& key)>;

// Drops the key presses that `pick` picks before they reach `target`. The
// filter lives as long as the target.
void DropKeyPresses(QObject* target, TKeyPick pick);

} // namespace vexa
