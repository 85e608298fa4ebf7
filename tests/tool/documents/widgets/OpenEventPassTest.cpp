// An open lets the window paint the empty document before it reads the file.
// A key the user pressed meanwhile, delivered as the platform delivers it,
// waits for the end of the open: it acts on the document opened, never in the
// middle of the open.

#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/documents/DocumentState.h"
#include "tool/MainWindow.h"

#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

using namespace vexa;
using namespace vexa::test;

class OpenEventPassTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void aKeyPressedBeforeTheOpenActsAfterIt()
    {
        TApplInfo appl;
        appl.AddModule(TModuleId(mtHVQ << 8));
        appl.SetDescription("Opened");
        const QString path = dir_.filePath(QStringLiteral("opened.idt"));
        appl.SaveToFile(path.toStdString());

        TMainWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Ctrl+N (New), queued by the window system as the open begins.
        using Queued = QWindowSystemInterface::AsynchronousDelivery;
        QWindowSystemInterface::handleKeyEvent<Queued>(window.windowHandle(), QEvent::KeyPress, Qt::Key_N,
                                                       Qt::ControlModifier);
        QWindowSystemInterface::handleKeyEvent<Queued>(window.windowHandle(), QEvent::KeyRelease, Qt::Key_N,
                                                       Qt::ControlModifier);
        window.OpenFile(path);
        QCOMPARE(window.DocumentKind(), int(dkApplicationFile));
        QCOMPARE(window.ApplInfo().Description, std::string("Opened"));

        // The key waited: New replaces the document opened (saved, so it asks nothing).
        QTRY_COMPARE_WITH_TIMEOUT(window.DocumentKind(), int(dkEmpty), 10000);
        QVERIFY(window.ApplInfo().IsEmpty());
        QVERIFY(interaction_->shown.empty());
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(OpenEventPassTest)
#include "OpenEventPassTest.moc"
