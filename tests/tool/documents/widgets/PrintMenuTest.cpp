// File > Print... in the main window: enabled for an application only, the
// print options, then the PDF file asked for, written with the channel pages.

#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "reports/PrintDlg.h"
#include "reports/SystemPrinters.h"
#include "tool/documents/DocumentController.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

// Drives File > Print through the main window; each modal dialog is handled by a zero-delay timer,
// which fires only once that dialog's own event loop is running.
class PrintMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a prepared offline first start with scripted user interaction
    // installed. Every message the code would show is recorded in interaction_->shown instead of
    // blocking the test.
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void printCommandWritesThePdfAskedFor()
    {
        TApplInfo stored;
        stored.AddModule(TModuleId(mtHVQ << 8));
        stored.SetDescription("Plant");
        auto channel = std::make_unique<TChannel>(ctVIN);
        channel->ModuleType = mtHVQ;
        channel->Name1 = "Pressure";
        stored.AddChannel(std::move(channel));
        // The application is saved as plant.idt so that the PDF name suggested later can be
        // traced: plant.idt in this folder gives plant.pdf in the same folder, as checked after
        // the print.
        const QString application = dir_.filePath("plant.idt");
        stored.SaveToFile(application.toStdString());

        // As on a desktop with printers.
        QCOMPARE(InstalledSystemPrinters()().defaultName, QString::fromLatin1(TestDefaultPrinter));
        TMainWindow window;
        window.show();
        // The actions are looked up by object name, so a renamed action comes back null and fails
        // the QVERIFY below before either pointer is used.
        QAction* miPrint = window.findChild<QAction*>(QStringLiteral("miPrint"));
        QAction* sbPrint = window.findChild<QAction*>(QStringLiteral("sbPrint"));
        QVERIFY(miPrint && sbPrint);
        QCOMPARE(miPrint->text(), QStringLiteral("&Print..."));
        QCOMPARE(miPrint->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(miPrint->statusTip(), QStringLiteral("Print current data"));
        QCOMPARE(sbPrint->toolTip(), QStringLiteral("Print current application"));
        // Before any document is open, the File menu's print item and the toolbar button are both
        // disabled; the same check after opening the application shows that both turn on.
        window.FileMenuClick();
        QVERIFY(!miPrint->isEnabled());
        QVERIFY(!sbPrint->isEnabled());

        window.Documents().OpenFile(application.toStdString());
        window.FileMenuClick();
        QVERIFY(miPrint->isEnabled());
        QVERIFY(sbPrint->isEnabled());

        const QString pdf = dir_.filePath("printed.pdf");
        QString suggested;
        bool optionsShown = false;
        // miPrint->trigger() below does not return until both dialogs have closed, so the
        // by-reference captures stay valid. This callback runs inside the options dialog's modal
        // loop.
        QTimer::singleShot(0, [&] {
            auto* options = qobject_cast<TPrintDlg*>(QApplication::activeModalWidget());
            // A failing QVERIFY here only returns from the lambda, not from the test; optionsShown
            // then stays false, and the check after trigger() fails the test.
            QVERIFY(options);
            optionsShown = true;
            // The system's list has a default printer that no system can open:
            // the PDF file stays the printer.
            QCOMPARE(options->lblPrinter->text(), QStringLiteral("PDF file"));
            // Armed before btnOk is clicked, so it fires inside the file dialog's loop that the OK
            // button opens, not inside the options dialog's loop.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // value(0) yields an empty string when nothing is preselected, so a missing
                // suggestion fails the comparison below instead of indexing past the end.
                suggested = dialog->selectedFiles().value(0);
                dialog->selectFile(pdf);
                // QFileDialog overrides accept() as protected; the cast reaches the public
                // QDialog::accept, which still dispatches to the file dialog's override.
                static_cast<QDialog*>(dialog)->accept();
            });
            options->btnOk->click();
        });
        miPrint->trigger();
        QVERIFY(optionsShown);
        // The document's name in the document's own folder.
        QCOMPARE(suggested, dir_.filePath("plant.pdf"));
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Every PDF file begins with the "%PDF-" header, so reading five bytes is enough to show
        // that a PDF was written at the chosen path.
        QVERIFY(written.read(5) == "%PDF-");
        // No message box came up anywhere during the print.
        QVERIFY(interaction_->shown.empty());
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(PrintMenuTest)
#include "PrintMenuTest.moc"
