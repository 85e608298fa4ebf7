// File > Save As in the main window offers the text file type and writes the
// application as a text report through it.

#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/documents/DocumentController.h"
#include "tool/MainWindow.h"
#include "tool/MainWindowSettings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

// Drives File > Save As with a zero-delay timer that acts on the file dialog inside its modal
// loop. It picks the text filter and file name, then accepts.
class TextReportSaveAsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void saveAsTextFileWritesTheReport()
    {
        TApplInfo stored;
        stored.AddModule(TModuleId(mtHVQ << 8));
        stored.SetDescription("Plant");
        const QString application = dir_.filePath("plant.idt");
        stored.SaveToFile(application.toStdString());

        TMainWindow window;
        window.show();
        // The file is opened through the document controller directly, with no file dialog, so the
        // only dialog the timer below meets is Save As.
        window.Documents().OpenFile(application.toStdString());
        // The kind read right after opening is compared again after the save, which shows that
        // writing the text report left the document kind unchanged.
        QCOMPARE(window.DocumentKind(), 2);

        const QString report = dir_.filePath("plant.txt");
        QStringList filters;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            // The text filter is selected before the file name is set, so the save goes through
            // the text report writer and not the application or graph format.
            dialog->selectNameFilter(QStringLiteral("Text file (*.txt)"));
            dialog->selectFile(report);
            static_cast<QDialog*>(dialog)->accept();
        });
        window.findChild<QAction*>(QStringLiteral("miSaveAs"))->trigger();

        // The dialog lists exactly three filters in this order; a changed order or an extra type
        // fails the comparison.
        QCOMPARE(filters, (QStringList{QStringLiteral("Application file (*.idt)"), QStringLiteral("Graph file (*.idl)"),
                                       QStringLiteral("Text file (*.txt)")}));
        QFile written(report);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The report uses CRLF line ends and opens with the description line and then the version
        // line; startsWith leaves the rest of the report unchecked.
        QVERIFY(written.readAll().startsWith("Application description=Plant\r\nApplication version=0.00\r\n"));
        QVERIFY(interaction_->shown.empty());
        // The document is still the application file.
        QCOMPARE(window.DocumentKind(), 2);
        // The title still names plant.idt, not plant.txt, so exporting the report did not rename
        // the document.
        QCOMPARE(window.windowTitle(), QStringLiteral("VEXAdevelop - ") + application);
        // The remembered file folder is the folder of the saved file with a trailing slash; for
        // example, a temporary folder /tmp/x is stored as /tmp/x/.
        QCOMPARE(ToolPaths.filePath, dir_.path() + QLatin1Char('/'));
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(TextReportSaveAsTest)
#include "TextReportSaveAsTest.moc"
