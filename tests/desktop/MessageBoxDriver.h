#pragma once
// Drives the message box that the code under test is about to show: a timer
// waits for the box to become the active modal widget, then runs an action on
// it (read it, press keys, click). Whatever the action leaves open is closed
// after a while, so a failing test never blocks.

#include "desktop/MessageDlg.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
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

// Every message box shown while the watch lives: its text is noted and the
// box closed with its first shown button from its own loop, so a test can
// say that none came (and a box that comes never blocks it).
class TMessageBoxWatch : public QObject {
public:
    TMessageBoxWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~TMessageBoxWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    TMessageBoxWatch(const TMessageBoxWatch&) = delete;
    TMessageBoxWatch& operator=(const TMessageBoxWatch&) = delete;

    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = event->type() == QEvent::Show ? qobject_cast<TMessageDlg*>(watched) : nullptr;
        if (!box)
            return false;
        texts.append(box->Label()->text());
        QPointer<TMessageDlg> guard(box);
        QTimer::singleShot(0, box, [guard] {
            for (int position = 0; guard && position < MessageBoxButtonPositions; ++position)
                if (guard->Button(position)->isVisible()) {
                    guard->Button(position)->click();
                    return;
                }
        });
        return false;
    }
};

} // namespace vexa::testing
