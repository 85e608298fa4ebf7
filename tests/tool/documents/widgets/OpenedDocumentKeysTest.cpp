// After File > Open through the file dialog, the main window answers the
// keyboard as at a fresh start: it is the active window with a focused
// control, and the module page's keys act on the channel clicked.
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
#include "tool/controls/ChannelControl.h"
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
    for (uint8_t number : {0, 2, 4}) {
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

    void keysActOnTheChannelClickedAfterTheFileDialog_data()
    {
        QTest::addColumn<int>("opens");
        QTest::addColumn<bool>("typed");
        QTest::newRow("Ctrl+O, name typed") << 1 << true;
        QTest::newRow("Ctrl+O twice, name typed") << 2 << true;
        QTest::newRow("Ctrl+O, name put in") << 1 << false;
    }

    // The file's name typed into the dialog until its completion list opens,
    // then Return (or the name put in and the dialog accepted): afterwards no
    // list is left open, the window is active with a focused control, a click
    // on a channel of the module page makes it the current one and takes the
    // focus, and Ctrl+Shift+B goes from there to digital output B (its
    // number 2).
    void keysActOnTheChannelClickedAfterTheFileDialog()
    {
        QFETCH(int, opens);
        QFETCH(bool, typed);
        for (int n = 0; n < opens; ++n) {
            testing::ActOnNextDialog<QFileDialog>(
                [this, typed](QFileDialog* dialog) { testing::ChooseFileInDialog(*dialog, application_, typed); });
            QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(window_->windowTitle(), QStringLiteral("VEXAdevelop - ") + application_);
        }
        QVERIFY(interaction_->shown.empty());

        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window_.get()));
        QVERIFY(QApplication::focusWidget());

        const TChannelId outputA = MakeChannelId(ctDOUT, mtGJA, 1, 0);
        QVERIFY(window_->SelectChannel(outputA));
        TModuleTabSheet* page = window_->ModulePages().PageOf(GjaId);
        QTRY_COMPARE(window_->PageControl()->currentWidget(), page);
        QTRY_COMPARE(window_->CurrentChannelId(), outputA);
        // A click on output C's name.
        TChannelControl* outputC = page->Cell(ctDOUT, 4);
        QVERIFY(outputC);
        QTest::mouseClick(outputC, Qt::LeftButton, Qt::NoModifier, QPoint(outputC->Layout().NameBox().Left + 3, 5));
        QTRY_COMPARE(window_->CurrentChannelId(), MakeChannelId(ctDOUT, mtGJA, 1, 4));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(outputC));
        QTest::keyClick(outputC, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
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
