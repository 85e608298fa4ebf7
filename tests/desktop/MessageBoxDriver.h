#pragma once
// Drives the message box that the code under test is about to show: a timer
// waits for the box to become the active modal widget, then runs an action on
// it (read it, press keys, click). Whatever the action leaves open is closed
// after a while, so a failing test never blocks.

#include "desktop/MessageDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace vexa::testing {

inline constexpr int GiveUpAfterMs = 3000;
// Result given by the safety net; never a real modal result.
inline constexpr int ClosedBySafetyNet = -99;

inline void ActOnNextMessageBox(std::function<void(TMessageDlg*)> action)
{
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [poll, action](int triesLeft) {
        auto* box = qobject_cast<TMessageDlg*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (triesLeft > 0)
                QTimer::singleShot(10, [poll, triesLeft] { (*poll)(triesLeft - 1); });
            return;
        }
        QPointer<TMessageDlg> guard(box);
        action(box);
        QTimer::singleShot(GiveUpAfterMs, [guard] {
            if (guard && guard->isVisible())
                guard->done(ClosedBySafetyNet);
        });
    };
    QTimer::singleShot(0, [poll] { (*poll)(GiveUpAfterMs / 10); });
}

// Reads the next box's text into *text and closes it with its first shown button.
inline void CaptureNextMessageBox(QString* text)
{
    ActOnNextMessageBox([text](TMessageDlg* box) {
        *text = box->Label()->text();
        for (int position = 0; position < MessageBoxButtonPositions; ++position)
            if (box->Button(position)->isVisible()) {
                box->Button(position)->click();
                return;
            }
    });
}

} // namespace vexa::testing
