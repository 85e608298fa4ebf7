// A file dialog run through ExecSettled gives the activation back to its
// owner, a window or a modal dialog, although Return took the file while the
// completion list of the name box was still open. Run under a window manager
// too, where the dialog is a window of its own and the window manager's
// activation of the owner comes while the list is open.

#include "ModalDialogDriver.h"
#include "TypedFileName.h"

#include "desktop/ModalRunEnd.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace vexa;

class ModalRunEndTest : public QObject {
    Q_OBJECT

private slots:
    void theOwnerIsActiveAfterTheListWasOpenAtReturn_data()
    {
        QTest::addColumn<bool>("ownerIsDialog");
        QTest::newRow("window") << false;
        QTest::newRow("modal dialog") << true;
    }

    // The owner is the active window with its control focused, the list is
    // closed, and the file typed is the one chosen.
    void theOwnerIsActiveAfterTheListWasOpenAtReturn()
    {
        QFETCH(bool, ownerIsDialog);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("phone book.reg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QWidget window;
        WithEdit(window);
        window.resize(600, 400);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QDialog box(&window);
        WithEdit(box);
        QWidget* owner = ownerIsDialog ? static_cast<QWidget*>(&box) : &window;
        int result = -1;
        QStringList chosen;
        QWidget* active = nullptr;
        QWidget* focused = nullptr;
        const auto choose = [&] {
            QFileDialog dialog(owner, QStringLiteral("Import"), folder.path());
            dialog.setFileMode(QFileDialog::ExistingFile);
            testing::ActOnNextDialog<QFileDialog>(
                [&path](QFileDialog* running) { testing::ChooseFileInDialog(*running, path, true); });
            result = ExecSettled(dialog);
            chosen = dialog.selectedFiles();
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTRY_COMPARE(QApplication::activeWindow(), owner);
            active = QApplication::activeWindow();
            focused = QApplication::focusWidget();
        };
        if (ownerIsDialog) {
            testing::WhileModal(&box, [&] {
                choose();
                box.accept();
            });
            box.exec();
        } else {
            choose();
        }
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(chosen, QStringList{path});
        QCOMPARE(active, owner);
        QVERIFY(focused);
        QCOMPARE(focused->window(), owner);
    }

private:
    static void WithEdit(QWidget& widget)
    {
        auto* layout = new QVBoxLayout(&widget);
        auto* edit = new QLineEdit(&widget);
        layout->addWidget(edit);
        edit->setFocus();
    }
};

QTEST_MAIN(ModalRunEndTest)

#include "ModalRunEndTest.moc"
