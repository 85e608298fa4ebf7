// The predefined sensor library ("Predefined"), its "Sensor" edit dialog and
// the "Sensors" picker, on a private settings file.

#include "MessageBoxDriver.h"
#include "ModalDialogDriver.h"

#include "desktop/VX.h"
#include "editors/sensors/EditSensorDlg.h"
#include "editors/sensors/PredefCalDlg.h"
#include "editors/sensors/SensorDlg.h"
#include "editors/sensors/SensorLibrary.h"
#include "model/ImportSizeLimit.h"
#include "model/MessageBoxTypes.h"

#include "ScriptedUserInteraction.h"
#include "SpecialFile.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::testing;

namespace {

// Drives the sensor library dialog, its sensor editor and the sensor picker against an INI
// settings file in a temporary folder, which is cleared before each test. Tests seed the library
// with SaveSensorLibrary, open TSensorDlg, and press its buttons or keys. Nested editors are
// answered through ActOnNextDialog and message boxes through the scripted user interaction. The
// tests then read back the list widget, the dialog's Sensors() vector or the settings groups. The
// Close button and Escape write the list into the settings, while close() does not, and adds or
// edits stay unsaved until then. Import and export use replaceable file chooser callbacks, so no
// file dialog appears.
const QString SelectText = QStringLiteral("Please select a sensor and try again.");

// Reference sensor used by most tests. Its scaled bounds are in hundredths, so ScaledMax 25000 is
// stored as the whole part 250 (see copiesTwiceGiveTwoKeys).
TSensor Pressure()
{
    TSensor sensor("Pressure");
    sensor.Unit1 = "bar";
    sensor.Unit2 = "kPa";
    sensor.Min = 500;
    sensor.Max = 4500;
    sensor.ScaledMin = 0;
    sensor.ScaledMax = 25000;
    return sensor;
}

// Reads a whole file for comparison. A file that cannot be opened yields an empty array, so a
// missing export fails the byte comparison instead of aborting the test.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each slot gets a fresh QSettings and a fresh scripted user interaction from init. dir_ lives as
// long as the test object, so all slots share one folder and one settings file.
class SensorDlgTest : public QObject {
    Q_OBJECT

private:
    // Imports path into a library holding one sensor: one error box, whose text is
    // handed back, and the library as it was.
    void ImportIsRefused(const QString& path, QString& text)
    {
        // Seeds the store with Pressure, so a refused import can be shown to leave both the list
        // and the saved library at exactly that one sensor.
        SaveSensorLibrary(*settings_, {Pressure()});
        TSensorDlg dlg(*settings_, false, dir_.path());
        // Replaces the file dialog, so the import reads the given path without user input.
        dlg.ChooseImportFile = [&](QWidget*, const QString&) { return path; };
        dlg.show();
        dlg.btnImport->click();
        // A failing QCOMPARE returns only from this helper, so callers must check
        // QTest::currentTestFailed before using text.
        QCOMPARE(user_->boxes.size(), size_t(1));
        QCOMPARE(user_->boxes[0].Kind, mkError);
        text = QString::fromStdString(user_->boxes[0].Text);
        QCOMPARE(dlg.lbSensors->count(), 1);
        // Close saves the list, so the stored names read after it prove that the refused import
        // added nothing.
        dlg.btnClose->click();
        QCOMPARE(StoredNames(), QStringList{QStringLiteral("Pressure")});
    }

    QTemporaryDir dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<ScriptedUserInteraction> user_;

    // Reads one value of one sensor from the INI store, where each sensor is a group under
    // Sensors. A missing key gives an empty string.
    QString Stored(const QString& sensor, const char* value)
    {
        return settings_->value(QStringLiteral("Sensors/") + sensor + QLatin1Char('/') + QLatin1String(value))
            .toString();
    }
    // Sensor names are the child groups of Sensors. Sorting makes comparisons independent of the
    // order in which QSettings returns them.
    QStringList StoredNames()
    {
        settings_->beginGroup(QStringLiteral("Sensors"));
        QStringList names = settings_->childGroups();
        settings_->endGroup();
        names.sort();
        return names;
    }

private slots:
    void init()
    {
        settings_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // The file written by the previous slot survives in dir_, so it is emptied before each
        // test.
        settings_->clear();
        user_ = std::make_unique<ScriptedUserInteraction>();
    }
    void cleanup()
    {
        user_.reset();
        settings_.reset();
    }

    void captionsAndEmptyStart()
    {
        // With the store just cleared, the list must start empty.
        TSensorDlg dlg(*settings_, true, dir_.path());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Predefined"));
        QCOMPARE(dlg.lbSensors->count(), 0);
        QCOMPARE(dlg.btnClose->text(), QStringLiteral("&Close"));
        QVERIFY(dlg.btnClose->isDefault());
        QVERIFY(dlg.VX->toolTip().startsWith(QStringLiteral("Add, edit or delete predefined sensors")));
    }

    void listHintIsTheItemUnderTheMouse()
    {
        SaveSensorLibrary(*settings_, {Pressure()});
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        // Mouse moves reach the viewport only once the window is exposed. The tooltip follows
        // hover events, so QTRY polls until it changes.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QPoint onItem = dlg.lbSensors->visualItemRect(dlg.lbSensors->item(0)).center();
        QTest::mouseMove(dlg.lbSensors->viewport(), onItem);
        QTRY_COMPARE(dlg.lbSensors->toolTip(), QStringLiteral("Pressure"));
        // Two pixels above the viewport's bottom edge lies below the only row, where no item is
        // hovered and the tooltip must clear.
        QTest::mouseMove(dlg.lbSensors->viewport(), QPoint(onItem.x(), dlg.lbSensors->viewport()->height() - 2));
        QTRY_VERIFY(dlg.lbSensors->toolTip().isEmpty());
    }

    void firstAddOkCloseStoresTheNewSensor()
    {
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        QString shownName;
        // The handler is registered before the click because the editor opens inside btnAdd's
        // click, and the click returns only after the editor closes.
        ActOnNextDialog<TEditSensorDlg>([&](TEditSensorDlg* editor) {
            shownName = editor->edName->text();
            QCOMPARE(editor->windowTitle(), QStringLiteral("Sensor"));
            // A new sensor starts with scaled maximum 100, shown with two decimals.
            QCOMPARE(editor->edScMax->text(), QStringLiteral("100.00"));
            editor->btnOk->click();
        });
        dlg.btnAdd->click();
        QCOMPARE(shownName, QStringLiteral("New sensor"));
        QCOMPARE(dlg.lbSensors->count(), 1);
        // Nothing is stored before Close.
        QVERIFY(StoredNames().isEmpty());
        dlg.btnClose->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(StoredNames(), QStringList{QStringLiteral("New sensor")});
        // Expected defaults, in key order: both units %, raw range 0 to 5000, and scaled range 0
        // to 100, with each scaled bound split into a whole part and a hundredths part.
        const QStringList expected{"%", "%", "0", "5000", "0", "0", "100", "0"};
        QStringList stored;
        for (const char* value : {"Unit1", "Unit2", "Min", "Max", "ScaledMin", "ScaledMinDec", "ScaledMax",
                                  "ScaledMaxDec"})
            stored << Stored(QStringLiteral("New sensor"), value);
        QCOMPARE(stored, expected);
    }

    void addCancelledAddsNothing()
    {
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        ActOnNextDialog<TEditSensorDlg>([](TEditSensorDlg* editor) { editor->btnCancel->click(); });
        dlg.btnAdd->click();
        QCOMPARE(dlg.lbSensors->count(), 0);
    }

    void negativeHalfIsStoredInHundredthsAndReadBack()
    {
        {
            TSensorDlg dlg(*settings_, false, dir_.path());
            dlg.show();
            ActOnNextDialog<TEditSensorDlg>([](TEditSensorDlg* editor) {
                editor->edName->setText(QStringLiteral("Level"));
                editor->edScMin->setText(QStringLiteral("-0.5"));
                editor->btnOk->click();
            });
            dlg.btnAdd->click();
            dlg.btnClose->click();
        }
        // -0.5 is stored as whole part 0 and hundredths -50; the whole part 0 cannot carry the
        // sign, so the hundredths do.
        QCOMPARE(Stored(QStringLiteral("Level"), "ScaledMin"), QStringLiteral("0"));
        QCOMPARE(Stored(QStringLiteral("Level"), "ScaledMinDec"), QStringLiteral("-50"));

        TSensorDlg again(*settings_, false, dir_.path());
        again.show();
        QCOMPARE(again.lbSensors->count(), 1);
        QString shown;
        ActOnNextDialog<TEditSensorDlg>([&](TEditSensorDlg* editor) {
            shown = editor->edScMin->text();
            editor->btnCancel->click();
        });
        again.btnEdit->click();
        // Reading back joins 0 and -50 into -0.50, shown with two decimals.
        QCOMPARE(shown, QStringLiteral("-0.50"));
    }

    void editValidatesTheRanges()
    {
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        QString message;
        bool stillOpen = false;
        ActOnNextDialog<TEditSensorDlg>([&](TEditSensorDlg* editor) {
            // 32001 is one above the 0 - 32000 raw range named in the expected message.
            editor->edMax->setText(QStringLiteral("32001"));
            CaptureNextMessageBox(&message);
            editor->btnOk->click();
            // A refused OK keeps the editor open; this is checked before Cancel closes it.
            stillOpen = editor->isVisible();
            editor->btnCancel->click();
        });
        dlg.btnAdd->click();
        QCOMPARE(message, QStringLiteral("Ma&x [mV] is out of range. Must be within the range 0 - 32000."));
        QVERIFY(stillOpen);
        QCOMPARE(dlg.lbSensors->count(), 0);
    }

    void editRefusesNamesThatBreakKeysOrRepeat()
    {
        SaveSensorLibrary(*settings_, {Pressure(), TSensor("Flow")});
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        // Looks up Flow's row and selects it, so the editor works on Flow and Pressure is the name
        // to clash with.
        dlg.lbSensors->setCurrentRow(
            dlg.lbSensors->row(dlg.lbSensors->findItems(QStringLiteral("Flow"), Qt::MatchExactly).value(0)));
        bool openAfterBadNames = false;
        ActOnNextDialog<TEditSensorDlg>([&](TEditSensorDlg* editor) {
            // Four bad names give four boxes. pressure clashes with Pressure although the case
            // differs, the slash and backslash names are refused for their characters, and the
            // empty name asks for a name.
            for (const QString& name : {QStringLiteral("pressure"), QStringLiteral("in/out"),
                                        QStringLiteral("a\\b"), QString()}) {
                editor->edName->setText(name);
                editor->btnOk->click();
            }
            openAfterBadNames = editor->isVisible();
            editor->edName->setText(QStringLiteral("Flow rate"));
            editor->btnOk->click();
        });
        dlg.btnEdit->click();
        QVERIFY(openAfterBadNames);
        QCOMPARE(user_->boxes.size(), size_t(4));
        QCOMPARE(user_->boxes[0].Text,
                 std::string("A sensor named \"pressure\" already exists. Please enter another name."));
        QVERIFY(user_->boxes[1].Text.find("cannot contain") != std::string::npos);
        QVERIFY(user_->boxes[3].Text.find("enter a name") != std::string::npos);
        // Only the valid name closes the editor, and the renamed sensor then appears in the list.
        QVERIFY(!dlg.lbSensors->findItems(QStringLiteral("Flow rate"), Qt::MatchExactly).isEmpty());
    }

    void copiesTwiceGiveTwoKeys()
    {
        SaveSensorLibrary(*settings_, {Pressure()});
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        // Copying Pressure twice must give distinct group names, the second one with a (2) suffix.
        for (int copy = 0; copy < 2; ++copy) {
            dlg.lbSensors->setCurrentRow(0);
            dlg.btnCopy->click();
        }
        QCOMPARE(dlg.lbSensors->count(), 3);
        dlg.btnClose->click();
        QCOMPARE(StoredNames(), (QStringList{"Copy of Pressure", "Copy of Pressure (2)", "Pressure"}));
        // Pressure's 25000 hundredths are stored as the whole part 250 in the copy, and the units
        // are copied along.
        QCOMPARE(Stored(QStringLiteral("Copy of Pressure (2)"), "ScaledMax"), QStringLiteral("250"));
        QCOMPARE(Stored(QStringLiteral("Copy of Pressure"), "Unit2"), QStringLiteral("kPa"));
    }

    void deleteAsksAndCloseBoxKeepsTheStore()
    {
        SaveSensorLibrary(*settings_, {Pressure()});
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        dlg.lbSensors->setCurrentRow(0);
        // The confirmation is answered Yes, so the row leaves the list.
        user_->answers = {mrYes};
        dlg.btnDelete->click();
        QCOMPARE(user_->boxes.size(), size_t(1));
        QCOMPARE(user_->boxes[0].Text, std::string("Do you want to delete sensor \"Pressure\"?"));
        QCOMPARE(user_->boxes[0].Kind, mkConfirmation);
        QCOMPARE(dlg.lbSensors->count(), 0);
        // close() shuts the window without the Close button, and the store still holds Pressure,
        // so this path does not save.
        dlg.close();
        QCOMPARE(StoredNames(), QStringList{QStringLiteral("Pressure")});
    }

    void deleteAnsweredNoKeepsTheSensor()
    {
        SaveSensorLibrary(*settings_, {Pressure()});
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        dlg.lbSensors->setCurrentRow(0);
        user_->answers = {mrNo};
        dlg.btnDelete->click();
        QCOMPARE(dlg.lbSensors->count(), 1);
    }

    void escapeClosesAndSaves()
    {
        SaveSensorLibrary(*settings_, {Pressure()});
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        // Key clicks reach the list only when the window is active and the list has focus.
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.lbSensors->setFocus();
        dlg.lbSensors->setCurrentRow(0);
        user_->answers = {mrYes};
        // Delete on the list asks like the Delete button does, and the answer Yes removes the row.
        QTest::keyClick(dlg.lbSensors, Qt::Key_Delete);
        QCOMPARE(dlg.lbSensors->count(), 0);
        // Escape closes and, unlike close(), saves the now empty list.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QVERIFY(StoredNames().isEmpty());
    }

    void insertAndAltEnterOpenTheEditor()
    {
        SaveSensorLibrary(*settings_, {Pressure()});
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.lbSensors->setFocus();
        dlg.lbSensors->setCurrentRow(0);
        QString addName;
        ActOnNextDialog<TEditSensorDlg>([&](TEditSensorDlg* editor) {
            addName = editor->edName->text();
            editor->btnCancel->click();
        });
        // Insert opens the editor for a new sensor even while a row is selected.
        QTest::keyClick(dlg.lbSensors, Qt::Key_Insert);
        QCOMPARE(addName, QStringLiteral("New sensor"));
        // Activation and focus are set again after the editor has closed, so the next key reaches
        // the list.
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.lbSensors->setFocus();
        QString editName;
        ActOnNextDialog<TEditSensorDlg>([&](TEditSensorDlg* editor) {
            editName = editor->edName->text();
            editor->btnCancel->click();
        });
        // Alt+Return edits the current row, so the editor shows Pressure.
        QTest::keyClick(dlg.lbSensors, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(editName, QStringLiteral("Pressure"));
    }

    void commandsWithoutSelectionAskForOne()
    {
        TSensorDlg dlg(*settings_, false, dir_.path());
        dlg.show();
        // With an empty library nothing is selected, so each of the four commands must show the
        // same error box.
        for (QPushButton* button : {dlg.btnEdit, dlg.btnCopy, dlg.btnDelete, dlg.btnExport})
            button->click();
        QCOMPARE(user_->Texts(), std::vector<std::string>(4, SelectText.toStdString()));
        QCOMPARE(user_->boxes[0].Kind, mkError);
    }

    void exportWritesTheSelectedSensor()
    {
        SaveSensorLibrary(*settings_, {Pressure()});
        TSensorDlg dlg(*settings_, false, dir_.path());
        const QString path = dir_.filePath(QStringLiteral("pressure.reg"));
        QString startFolder;
        // The callback records the folder it is offered, which must be the folder passed to the
        // constructor.
        dlg.ChooseExportFile = [&](QWidget*, const QString& folder) {
            startFolder = folder;
            return path;
        };
        dlg.show();
        dlg.lbSensors->setCurrentRow(0);
        dlg.btnExport->click();
        QCOMPARE(startFolder, dir_.path());
        // The written bytes must equal SensorExportText exactly, and a successful export shows no
        // box.
        QCOMPARE(FileBytes(path), QByteArray::fromStdString(SensorExportText(Pressure())));
        QVERIFY(user_->boxes.empty());
    }

    // Export, then import into another library: the sensor comes back whole;
    // imported again, its name clashes and is replaced only on Yes.
    void exportedSensorImportsBack()
    {
        TSensor sensor = Pressure();
        // A non-ASCII name and unit and a negative ScaledMin check that the round trip keeps both
        // encoding and sign.
        sensor.Name = "Druck \xE2\x80\x9Ehinten\xE2\x80\x9C";
        sensor.Unit1 = "\xC2\xB0" "C";
        sensor.ScaledMin = -1234;
        const QString path = dir_.filePath(QStringLiteral("druck.reg"));
        ExportSensorFile(sensor, path);
        // The target library already holds another sensor, so the import must append to it.
        SaveSensorLibrary(*settings_, {TSensor("Flow")});
        TSensorDlg dlg(*settings_, false, dir_.path());
        QString startFolder;
        dlg.ChooseImportFile = [&](QWidget*, const QString& folder) {
            startFolder = folder;
            return path;
        };
        dlg.show();
        QCOMPARE(dlg.btnImport->text(), QStringLiteral("I&mport..."));
        dlg.btnImport->click();
        QCOMPARE(startFolder, dir_.path());
        QVERIFY(user_->boxes.empty());
        QCOMPARE(dlg.lbSensors->count(), 2);
        // The imported sensor becomes the current row and the last entry of Sensors().
        QCOMPARE(dlg.lbSensors->currentItem()->text(), QString::fromStdString(sensor.Name));
        const TSensor& back = dlg.Sensors().back();
        QCOMPARE(back.Name, sensor.Name);
        QCOMPARE(back.Unit1, sensor.Unit1);
        QCOMPARE(back.Unit2, sensor.Unit2);
        QCOMPARE(back.Min, sensor.Min);
        QCOMPARE(back.Max, sensor.Max);
        QCOMPARE(back.ScaledMin, -1234);
        QCOMPARE(back.ScaledMax, sensor.ScaledMax);

        // The same name again: No keeps the library, Yes replaces the sensor.
        user_->answers = {mrNo, mrYes};
        // Overwrites the file with the same name and Max 4000, so the next import clashes.
        ExportSensorFile([&] {
            TSensor changed = sensor;
            changed.Max = 4000;
            return changed;
        }(), path);
        dlg.btnImport->click();
        // Only the first import has run so far; its No answer leaves Max at Pressure's 4500.
        QCOMPARE(user_->boxes.size(), size_t(1));
        QCOMPARE(user_->boxes[0].Text, "A sensor named \"" + sensor.Name +
                                           "\" already exists. Do you want to replace it with the imported one?");
        QCOMPARE(user_->boxes[0].Kind, mkConfirmation);
        QCOMPARE(dlg.Sensors().back().Max, 4500);
        dlg.btnImport->click();
        // Yes replaces the sensor in place: the count stays at 2 and Max becomes 4000.
        QCOMPARE(dlg.lbSensors->count(), 2);
        QCOMPARE(dlg.Sensors().back().Max, 4000);
        dlg.btnClose->click();
        // Close saves the replaced value to the store.
        QCOMPARE(Stored(QString::fromStdString(sensor.Name), "Max"), QStringLiteral("4000"));
    }

    // A damaged file is refused with its name and the line at fault; the
    // library stays as it was.
    void aDamagedFileIsRefusedWithItsLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("fault");
        const QByteArray key = "[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Sensors\\Level]\r\n";
        QTest::newRow("no header") << QByteArray("REGEDIT5\r\n\r\n" + key) << QStringLiteral("line 1: ");
        QTest::newRow("another key") << QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other\\Level]\r\n")
                                     << QStringLiteral("line 3: ");
        QTest::newRow("a bad value line") << QByteArray("REGEDIT4\r\n\r\n" + key + "\"Unit1\"=\"bar\"\r\nUnit2=kPa\r\n")
                                          << QStringLiteral("line 5: ");
        // The message names Max and says that its text is not a number.
        QTest::newRow("a number that is none") << QByteArray("REGEDIT4\r\n\r\n" + key + "\"Min\"=\"0\"\r\n\"Max\"=\"5 V\"\r\n")
                                               << QStringLiteral("line 5: \"Max\" is not a number.");
        QTest::newRow("cut off") << QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Sen")
                                 << QStringLiteral("line 3: ");
    }
    void aDamagedFileIsRefusedWithItsLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, fault);
        const QString path = dir_.filePath(QStringLiteral("damaged.reg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        QString text;
        ImportIsRefused(path, text);
        // A failure inside ImportIsRefused leaves only that helper, so this test stops here if the
        // helper failed.
        if (QTest::currentTestFailed())
            return;
        // The message names the file path first, then gives the fault after a comma.
        QVERIFY2(text.startsWith(QStringLiteral("The sensor could not be imported from ") + path + QStringLiteral(", ")),
                 qPrintable(text));
        QVERIFY2(text.contains(fault), qPrintable(text));
    }

    // A file far beyond any real export is refused before it is read whole.
    void anOversizedFileIsRefusedWithItsName()
    {
        const QString path = dir_.filePath(QStringLiteral("huge.reg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Makes the file one byte over MaxImportFileSize by resizing it, without writing any
        // content.
        QVERIFY(file.resize(qint64(MaxImportFileSize) + 1));
        file.close();
        QString text;
        ImportIsRefused(path, text);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(text, QStringLiteral("The file \"%1\" is too large to be read (more than 16 MB).").arg(path));
    }

    // A name that is no regular file is refused at once with its name; a
    // named pipe is never opened.
    void aNameThatIsNoRegularFileIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        // The kind travels through an int column, which QTest supports without registering the
        // enum type.
        for (const test::TSpecialFileKind kind : test::HandedSpecialFileKinds)
            QTest::newRow(test::SpecialFileKindName(kind)) << int(kind);
    }

    void aNameThatIsNoRegularFileIsRefused()
    {
        QFETCH(int, kind);
        const test::TSpecialFile special(test::TSpecialFileKind(kind),
                                         dir_.filePath(QStringLiteral("handed.reg")).toStdString());
        // The special file must exist before the import is tried on it.
        QVERIFY(special.Made());
        QString text;
        ImportIsRefused(QString::fromStdString(special.Path()), text);
        if (QTest::currentTestFailed())
            return;
        // The refusal text must match the one the helper gives for this kind.
        QCOMPARE(text, QString::fromStdString(special.Refusal()));
        QVERIFY(!special.ReaderWaited());
    }

    // The hint tells how to import without a double click on the file.
    void hintNamesTheImport()
    {
        TSensorDlg dlg(*settings_, true, dir_.path());
        dlg.show();
        QVERIFY(dlg.VX->toolTip().contains(QStringLiteral("click \"Import\"")));
        QVERIFY(!dlg.VX->toolTip().contains(QStringLiteral("double-click")));
    }

    void pickerOnAnEmptyLibraryYieldsNoSensor()
    {
        // Built with no parent widget. With a cleared store the combo box is empty and no sensor
        // is selected.
        TPredefCalDlg picker(*settings_, nullptr);
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("Sensors"));
        QCOMPARE(picker.cbType->count(), 0);
        QVERIFY(!picker.GetSelectedSensor());
    }

    void pickerOffersTheLibraryFromTheFirstEntry()
    {
        SaveSensorLibrary(*settings_, {Pressure(), TSensor("Flow")});
        TPredefCalDlg picker(*settings_, nullptr);
        picker.show();
        QCOMPARE(picker.cbType->count(), 2);
        // The picker selects the first entry at once, and GetSelectedSensor returns the sensor
        // named by that item.
        QCOMPARE(picker.cbType->currentIndex(), 0);
        const TSensor* sensor = picker.GetSelectedSensor();
        QVERIFY(sensor);
        QCOMPARE(QString::fromStdString(sensor->Name), picker.cbType->itemText(0));
    }
};

QTEST_MAIN(SensorDlgTest)
#include "SensorDlgTest.moc"
