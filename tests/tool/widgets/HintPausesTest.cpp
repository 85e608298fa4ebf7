// The tool's hint pauses: a hint shows 100 ms after the mouse comes to rest
// and stays 5 s; both hold from the main window's creation on.

#include "ToolTestEnvironment.h"

#include "tool/HintPauses.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"

#include <QLabel>
#include <QStyle>
#include <QToolTip>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

class HintPausesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void hintsComeAfterAShortPauseAndStayFiveSeconds()
    {
        // The platform waits longer before a hint (700 ms), and keeps it 10 s and more.
        QVERIFY(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) >= 600);
        {
            TMainWindow window;
        }
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), HintPause);

        QLabel label(QStringLiteral("Hover me"));
        label.setToolTip(QStringLiteral("A hint"));
        label.resize(200, 50);
        label.show();
        label.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&label));
        // The pause itself is the style's wake-up delay compared above; how
        // soon the hint then shows depends on how busy the machine is.
        QTest::mouseMove(&label, QPoint(20, 20));
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
        QCOMPARE(QToolTip::text(), QStringLiteral("A hint"));
        QCOMPARE(label.toolTipDuration(), HintHidePause);

        // A widget that chose its own time keeps it.
        QToolTip::hideText();
        QLabel own(QStringLiteral("Own"));
        own.setToolTip(QStringLiteral("Mine"));
        own.setToolTipDuration(1200);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), QPoint(2, 2));
        QCoreApplication::sendEvent(&own, &help);
        QCOMPARE(own.toolTipDuration(), 1200);
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(HintPausesTest)
#include "HintPausesTest.moc"
