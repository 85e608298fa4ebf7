// After File > Open through the file dialog, the main window answers the
// keyboard as at a fresh start: it is the active window with a focused
// control, and the module page's keys move the focus from channel to channel.
// Run under a window manager too, where the dialog is a window of its own and
// its completion list is still open when Return takes the file.

#include "ModalDialogDriver.h"
#include "ToolTestEnvironment.h"
#include "TypedFileName.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ModuleTypes.h"
#include "tool/MainWindow.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"

#include <QApplication>
#include <QFileDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr TModuleId GjaId = MakeModuleId(mtGJA, 1);

QString WriteApplication(const QTemporaryDir& dir)
{
    TApplInfo appl;
    appl.SetDescription("A module with digital outputs");
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(GjaId);
    for (uint8_t number : {0, 2}) {
        auto channel = std::make_unique<TChannel>(ctDOUT);
        channel->ModuleType = ModuleIdType(GjaId);
        channel->ModuleNumber = ModuleIdNumber(GjaId);
        channel->Number = number;
        appl.AddChannel(std::move(channel));
    }
    const QString path = dir.filePath(QStringLiteral("outputs.idt"));
    appl.SaveToFile(path.toStdString());
    return path;
}

} // namespace

class OpenedDocumentKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { application_ = WriteApplication(folder_); }

    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->resize(900, 600);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void cleanup()
    {
        window_.reset();
        RemoveScriptedInteraction(interaction_);
    }

    void keysMoveTheFocusAfterTheFileDialog_data()
    {
        QTest::addColumn<int>("opens");
        QTest::newRow("Ctrl+O") << 1;
        QTest::newRow("Ctrl+O twice") << 2;
    }

    // The file's name typed into the dialog until its completion list opens,
    // then Return: afterwards the window is active with a focused control,
    // no list is left open, and Ctrl+Shift+B on the module page goes to
    // digital output B (its number 2) from output A.
    void keysMoveTheFocusAfterTheFileDialog()
    {
        QFETCH(int, opens);
        for (int n = 0; n < opens; ++n) {
            testing::ActOnNextDialog<QFileDialog>(
                [this](QFileDialog* dialog) { testing::ChooseFileInDialog(*dialog, application_, true); });
            QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(window_->windowTitle(), QStringLiteral("VEXAdevelop - ") + application_);
        }
        QVERIFY(interaction_->shown.empty());

        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window_.get()));
        QVERIFY(QApplication::focusWidget());

        const TChannelId outputA = MakeChannelId(ctDOUT, mtGJA, 1, 0);
        QVERIFY(window_->SelectChannel(outputA));
        QTRY_COMPARE(window_->PageControl()->currentWidget(), window_->ModulePages().PageOf(GjaId));
        QTRY_COMPARE(window_->CurrentChannelId(), outputA);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(window_->CurrentChannelId(), MakeChannelId(ctDOUT, mtGJA, 1, 2));
    }

private:
    QTemporaryDir folder_;
    QString application_;
    std::unique_ptr<ScriptedInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
};

VEXA_TOOL_TEST_MAIN(OpenedDocumentKeysTest)

#include "OpenedDocumentKeysTest.moc"
