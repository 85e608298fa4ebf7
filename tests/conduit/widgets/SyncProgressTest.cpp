// The progress display of a sync in a Widgets application: the progress
// dialog, shown at once with the handheld's picture; the manager's yield lets
// its abort button act.

#include "conduit/SyncProgress.h"
#include "linkui/CommProgressDlg.h"
#include "platform/handheld/SyncManager.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vexa;

class SyncProgressTest : public QObject {
    Q_OBJECT
private slots:
    void DialogShowsTheHandheldAndItsAbortActsOnYield()
    {
        std::unique_ptr<TCommProgress> progress = MakeSyncProgress();
        auto* dialog = dynamic_cast<TCommProgressDlg*>(progress.get());
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->imPalm->isVisible());
        QVERIFY(!dialog->imVEXA->isVisible());

        // A click waiting in the event queue reaches the button only when the sync yields.
        QMetaObject::invokeMethod(dialog->StopBtn, "click", Qt::QueuedConnection);
        QVERIFY(!progress->Aborted());
        SyncYieldCycles(1);
        QVERIFY(progress->Aborted());
    }
};

QTEST_MAIN(SyncProgressTest)
#include "SyncProgressTest.moc"
