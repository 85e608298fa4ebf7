#pragma once
// Drives the next modal window of a type that the code under test is about to
// show: a timer waits until it is the active modal window, then runs an action
// on it. Whatever the action leaves open is rejected after a while, so a
// failing test never blocks. Its timers end with the test that started them.

#include "RunningTestMark.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace vexa::testing {

inline constexpr int ModalGiveUpAfterMs = 3000;

template <typename T>
void WhenModal(std::function<void(T*)> action)
{
    const TRunningTestMark test;
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [poll, action, test](int triesLeft) {
        // Its test ended: action may have gone with it.
        if (!test.StillRunning())
            return;
        auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            if (triesLeft > 0)
                QTimer::singleShot(10, [poll, triesLeft] { (*poll)(triesLeft - 1); });
            return;
        }
        QPointer<QDialog> guard(window);
        action(window);
        QTimer::singleShot(ModalGiveUpAfterMs, [guard, test] {
            if (test.StillRunning() && guard && guard->isVisible())
                guard->reject();
        });
    };
    QTimer::singleShot(0, [poll] { (*poll)(ModalGiveUpAfterMs / 10); });
}

} // namespace vexa::testing
