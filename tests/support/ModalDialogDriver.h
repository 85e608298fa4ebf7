#pragma once
// Drives the next modal dialog of a type that the code under test is about to
// run: a timer waits for it to become the active modal widget, then runs the
// action on it (fill it in, click); *seen, when given, is set then. A dialog
// the action leaves open is closed after a while, so a failing test never
// blocks. Its timers end with the test that started them.

#include "RunningTestMark.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace vexa::testing {

template <class Dialog>
void ActOnNextDialog(std::function<void(Dialog*)> action, bool* seen = nullptr)
{
    const TRunningTestMark test;
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [poll, action, seen, test](int triesLeft) {
        // Its test ended: the action and seen may have gone with it.
        if (!test.StillRunning())
            return;
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (triesLeft > 0)
                QTimer::singleShot(10, [poll, triesLeft] { (*poll)(triesLeft - 1); });
            return;
        }
        if (seen)
            *seen = true;
        QPointer<Dialog> guard(dialog);
        action(dialog);
        QTimer::singleShot(3000, [guard, test] {
            if (test.StillRunning() && guard && guard->isVisible())
                guard->reject();
        });
    };
    QTimer::singleShot(0, [poll] { (*poll)(300); });
}

// Runs the action once the dialog's modal run has started; a dialog the
// action leaves open is closed after a while, so a failing test never blocks.
inline void WhileModal(QDialog* dlg, std::function<void()> action)
{
    QTimer::singleShot(0, dlg, [dlg, action] {
        action();
        QTimer::singleShot(3000, dlg, [dlg] {
            if (dlg->isVisible())
                dlg->done(-99);
        });
    });
}

} // namespace vexa::testing
