// The module properties dialog: its pages by module type, the fields as they
// open, a refused field keeping it open on that field, the FMI texts reaching
// the module only through its OK, and the hints of its face.

#include "ModalDialogDriver.h"
#include "FileTextRefusal.h"
#include "ToolTestEnvironment.h"

#include "desktop/FileTextFilter.h"
#include "desktop/VX.h"
#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/modprops/FMIDialog.h"
#include "tool/modprops/ModulePropCheck.h"
#include "tool/modprops/ModulePropDlg.h"
#include "tool/LastChanceHandler.h"
#include "tool/ToolProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using vexa::testing::ActOnNextDialog;

namespace {

QStringList VisiblePages(const TModulePropDlg& dialog)
{
    QStringList pages;
    // Walks the tabs in their order and keeps only the visible ones, so the list reads as the
    // pages the module type shows, mnemonic ampersands included.
    for (int i = 0; i < dialog.PageControl->count(); ++i)
        if (dialog.PageControl->isTabVisible(i))
            pages << dialog.PageControl->tabText(i);
    return pages;
}

} // namespace

class ModulePropDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh application and a scripted interaction whose shown message boxes it
    // can read afterwards; hints are switched on because several tests compare the tooltip of VX1.
    void init()
    {
        interaction_ = InstallScriptedInteraction();
        appl_ = std::make_unique<TApplInfo>();
        ToolProperties.vxHints = true;
    }
    // Drops the application before taking the scripted interaction out again, so nothing the test
    // created outlives it.
    void cleanup()
    {
        appl_.reset();
        RemoveScriptedInteraction(interaction_);
    }

    // The module type goes in as an int column and is cast back when the module id is made; each
    // row lists the page captions expected for that type, in tab order.
    void pagesByModuleType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("HVQ") << int(mtHVQ) << QStringList{"&Name", "&PIN codes", "Ot&her"};
        QTest::newRow("GJA") << int(mtGJA) << QStringList{"&Name", "CAN a&ddress"};
        QTest::newRow("HVB") << int(mtHVB) << QStringList{"&Name"};
        QTest::newRow("WYK8") << int(mtWYK8) << QStringList{"&Name", "Fre&quency", "&PIN codes", "&J1939", "Ot&her"};
        QTest::newRow("GJF2") << int(mtGJF2) << QStringList{"&Name", "CAN a&ddress", "Fre&quency", "&J1939"};
        QTest::newRow("HZ2") << int(mtHZ2) << QStringList{"&Name", "Fre&quency", "&J1939"};
        QTest::newRow("WYK2") << int(mtWYK2) << QStringList{"&Name", "Fre&quency"};
    }

    // Beside the pages, every row also checks what any type shares: the title from the full
    // designation, the names page opened first with focus in the first name, both names capped at
    // 15 characters, and the names hint in VX1.
    void pagesByModuleType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, pages);
        // Module number 0 of the row's type; only the first name is set, so the dialog must show
        // it unchanged.
        TModule* module = appl_->AddModule(MakeModuleId(unsigned(type), 0));
        module->Name1 = "Crane";
        TModulePropDlg dialog;
        dialog.SetModule(module);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(VisiblePages(dialog), pages);
        QCOMPARE(dialog.windowTitle(), QString::fromStdString(module->GetFullDesignation()));
        QCOMPARE(dialog.PageControl->currentWidget(), dialog.tsNames);
        QCOMPARE(dialog.edName1->text(), QStringLiteral("Crane"));
        QCOMPARE(FileTextMaxLength(dialog.edName1), 15);
        QCOMPARE(FileTextMaxLength(dialog.edName2), 15);
        QTRY_COMPARE(QApplication::focusWidget(), dialog.edName1);
        QCOMPARE(dialog.VX1->toolTip(),
                 QStringLiteral("Enter module name (two languages). This name is shown in block\n"
                                "diagrams and also on the VEXA display when applicable."));
        // Rejecting leaves the module untouched, so the next row starts from the same application
        // state.
        dialog.reject();
    }

    // One dialog object is used for two modules in turn, so SetModule must refill every field
    // rather than keep the previous module's values.
    void fieldsOfAWyk8AndAWyk2()
    {
        TModule* wyk8 = appl_->AddModule(MakeModuleId(mtWYK8, 0));
        wyk8->PropertiesPinUsed = true;
        // The PIN is stored from text "0012" and must come back with its leading zeros.
        wyk8->PropertiesPin = PinFromText("0012");
        TModulePropDlg dialog;
        dialog.SetModule(wyk8);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The reduced J1939 page.
        QVERIFY(dialog.btnFMI->isHidden());
        QCOMPARE(dialog.cbConvMethod->currentText(), QStringLiteral("4"));
        QVERIFY(!dialog.cbConvMethod->isEnabled());
        QVERIFY(dialog.edBAM->isHidden());
        QCOMPARE(dialog.edSenderAddress->text(), QStringLiteral("39"));
        QVERIFY(dialog.cbAllowAnswer->isHidden());
        // PIN codes masked, at most 4 characters; an unchecked box leaves its edit read-only and empty.
        QVERIFY(dialog.cbPIN->isChecked());
        QCOMPARE(dialog.edPIN->echoMode(), QLineEdit::Password);
        QCOMPARE(FileTextMaxLength(dialog.edPIN), 4);
        QCOMPARE(dialog.edPIN->text(), QStringLiteral("0012"));
        QVERIFY(dialog.edGSM->isReadOnly());
        QVERIFY(dialog.edGSM->text().isEmpty());
        // Checking the GSM box is what makes its edit writable.
        dialog.cbGSM->click();
        QVERIFY(!dialog.edGSM->isReadOnly());
        // The labels of the frequency page.
        QCOMPARE(dialog.lblDitherFreq->text(), QStringLiteral("&Dither frequency [Hz]"));
        QVERIFY(!dialog.edPWMFreq->isHidden());
        QVERIFY(dialog.edDitherFreqB->isHidden());
        dialog.reject();

        TModule* wyk2 = appl_->AddModule(MakeModuleId(mtWYK2, 0));
        wyk2->PwmFrequency = 300;
        // Reusing the rejected dialog with the WYK2 shows that SetModule also resets which fields
        // are hidden.
        dialog.SetModule(wyk2);
        dialog.show();
        // The WYK2's PwmFrequency of 300 appears in the dither edit, since its own PWM edit is
        // hidden on this type.
        QCOMPARE(dialog.edDitherFreq->text(), QStringLiteral("300"));
        QVERIFY(dialog.edPWMFreq->isHidden());
        dialog.PageControl->setCurrentWidget(dialog.tsFreq);
        // VX1 follows the current page: switching to the frequency page swaps in that page's hint
        // with its 25-400 Hz range.
        QCOMPARE(dialog.VX1->toolTip(), QStringLiteral("Enter PWM frequency.\nValid range: 25-400 Hz."));
        dialog.reject();
    }

    // Module 1 of a GJA2, with Saved set so the test can see whether OK marks the application
    // changed.
    void refusedFieldKeepsTheDialogOpenOnIt()
    {
        TModule* module = appl_->AddModule(MakeModuleId(mtGJA2, 1));
        appl_->Saved = true;
        TModulePropDlg dialog;
        dialog.SetModule(module);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.edName1->setText(QStringLiteral("Boom"));
        // 151 is one above the upper limit 150 given in the expected message.
        dialog.edDitherFreq->setText(QStringLiteral("151"));
        dialog.btnOk->click();
        // A refused OK keeps the dialog open and shows exactly one error box.
        QVERIFY(dialog.isVisible());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(interaction_->shown[0].text),
                 QStringLiteral("Dither frequency [Hz] is out of range. Must be within the range 25 - 150."));
        QCOMPARE(interaction_->shown[0].kind, mkError);
        // The dialog moves to the page of the refused field and puts the focus in it.
        QCOMPARE(dialog.PageControl->currentWidget(), dialog.tsFreq);
        QTRY_COMPARE(QApplication::focusWidget(), dialog.edDitherFreq);
        // The valid name typed before the refusal is not stored either: a refused OK writes
        // nothing to the module, and Saved stays set.
        QCOMPARE(module->Name1, std::string());
        QVERIFY(appl_->Saved);

        // 150 is the limit itself and is accepted, so the range is inclusive at its top.
        dialog.edDitherFreq->setText(QStringLiteral("150"));
        dialog.btnOk->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.Changed());
        QCOMPARE(module->Name1, std::string("Boom"));
        QCOMPARE(module->DitherFrequency, uint16_t(150));
        // Storing the edits clears Saved on the application.
        QVERIFY(!appl_->Saved);
    }

    // OK on an untouched dialog accepts but reports no change, leaving both Saved and Sent set.
    void okWithoutChangeStoresNothing()
    {
        TModule* module = appl_->AddModule(MakeModuleId(mtHVQ, 0));
        // Names are edited up to 15 characters; a longer one from a file is kept as it is.
        module->Name2 = "Hydraulic crane 42";
        appl_->Saved = appl_->Sent = true;
        TModulePropDlg dialog;
        dialog.SetModule(module);
        dialog.show();
        dialog.btnOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.Changed());
        QVERIFY(appl_->Saved && appl_->Sent);
        QCOMPARE(module->Name2, std::string("Hydraulic crane 42"));
    }

    // The FMI dialog edits a scratch copy of the module; only the properties dialog's OK copies it
    // into the module and clears Saved.
    void fmiTextsReachTheModuleOnlyThroughOk()
    {
        TModule* module = appl_->AddModule(MakeModuleId(mtGJF2, 0));
        module->Name1 = "Engine";
        appl_->Saved = true;
        TModulePropDlg dialog;
        dialog.SetModule(module);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        bool seen = false;
        QString caption;
        QString row0;
        QString row31;
        // Runs the lambda on the next TFMIDialog that opens and sets seen, so the test can tell
        // the FMI button really opened it.
        ActOnNextDialog<TFMIDialog>(
            [&](TFMIDialog* fmi) {
                caption = fmi->windowTitle();
                // Column 0 holds the row labels, from 0 to 31; columns 1 and 2 hold the texts in
                // the two languages.
                row0 = fmi->sgTexts->item(0, 0)->text();
                row31 = fmi->sgTexts->item(31, 0)->text();
                // Row 2, column 1 lands in FmiTexts[2][0], as the checks below show.
                fmi->sgTexts->item(2, 1)->setText(QStringLiteral("Oil pressure low"));
                fmi->sgTexts->item(2, 2)->setText(QStringLiteral("Oeldruck niedrig"));
                fmi->btnOk->click();
            },
            &seen);
        dialog.PageControl->setCurrentWidget(dialog.tsJ1939);
        dialog.btnFMI->click();
        QVERIFY(seen);
        QCOMPARE(caption, QStringLiteral("FMI texts - ") + QString::fromStdString(module->GetFullCaption()));
        QCOMPARE(row0, QStringLiteral("0: Above normal, most severe"));
        QCOMPARE(row31, QStringLiteral("31: Not available"));
        // In the scratch copy, not yet in the module.
        QCOMPARE(dialog.ScratchCopy().FmiTexts[2][0], std::string("Oil pressure low"));
        QVERIFY(module->FmiTexts[2][0] != "Oil pressure low");

        // Cancel stores nothing.
        dialog.btnCancel->click();
        QVERIFY(module->FmiTexts[2][0] != "Oil pressure low");
        QVERIFY(appl_->Saved);

        // Again, with OK: stored and marked.
        dialog.show();
        ActOnNextDialog<TFMIDialog>([](TFMIDialog* fmi) {
            fmi->sgTexts->item(2, 1)->setText(QStringLiteral("Oil pressure low"));
            fmi->btnOk->click();
        });
        dialog.btnFMI->click();
        dialog.btnOk->click();
        QVERIFY(dialog.Changed());
        QCOMPARE(module->FmiTexts[2][0], std::string("Oil pressure low"));
        QVERIFY(!appl_->Saved);
    }

    // The module's names and its FMI texts go into the application file: a
    // character the file cannot hold is refused, a paste keeps the rest.
    void textEditsRefuseWhatAFileCannotHold()
    {
        TModule* module = appl_->AddModule(MakeModuleId(mtGJF2, 0));
        TModulePropDlg dialog;
        dialog.SetModule(module);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Both name edits are checked; an empty fault text means the edit refused what a file
        // cannot hold and kept the rest of a paste.
        for (QLineEdit* edit : {dialog.edName1, dialog.edName2}) {
            const QString fault = vexa::testing::FileTextRefusalFault(edit);
            QVERIFY2(fault.isEmpty(), qPrintable(edit->objectName() + QStringLiteral(": ") + fault));
        }

        QString faults;
        // Faults are gathered inside the FMI dialog and checked once btnFMI's click has returned.
        ActOnNextDialog<TFMIDialog>([&](TFMIDialog* fmi) {
            for (int column : {1, 2}) {
                // The editor the table opens on a text cell.
                const QModelIndex cell = fmi->sgTexts->model()->index(3, column);
                // Row 3 is an arbitrary text row; the editor is made straight from the cell's
                // delegate, checked, then deleted by hand since no view owns it.
                QWidget* editor = fmi->sgTexts->itemDelegateForIndex(cell)->createEditor(
                    fmi->sgTexts->viewport(), QStyleOptionViewItem(), cell);
                editor->show();
                faults += vexa::testing::FileTextRefusalFault(editor);
                delete editor;
            }
            fmi->btnOk->click();
        });
        dialog.PageControl->setCurrentWidget(dialog.tsJ1939);
        dialog.btnFMI->click();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        dialog.reject();
    }

    // The master keeps 25 characters of each FMI text: the grid cuts a longer
    // paste with a hint, leaves out what a file cannot hold with a hint, and
    // keeps an older file's longer text whole until the user shortens it.
    void fmiTextsTakeWhatTheMasterKeeps()
    {
        TModule* module = appl_->AddModule(MakeModuleId(mtGJF2, 0));
        // 30 characters, five over the 25 the master keeps, stored before the dialog opens as an
        // older file's text.
        const QString longText = QStringLiteral("Hydraulic oil pressure too low");
        QCOMPARE(longText.size(), 30);
        module->FmiTexts[5][0] = longText.toStdString();
        TModulePropDlg dialog;
        dialog.SetModule(module);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QStringList texts;
        QStringList hints;
        ActOnNextDialog<TFMIDialog>([&](TFMIDialog* fmi) {
            // Opens the cell's editor and pastes into its whole text.
            const auto paste = [&](int row, int column, const QString& pasted) {
                QTableWidgetItem* item = fmi->sgTexts->item(row, column);
                fmi->sgTexts->setCurrentItem(item);
                fmi->sgTexts->editItem(item);
                auto* edit = fmi->sgTexts->viewport()->findChild<QLineEdit*>();
                QVERIFY(edit);
                edit->setFocus();
                edit->selectAll();
                QToolTip::hideText();
                QApplication::clipboard()->setText(pasted);
                // Selecting all first makes the paste replace the whole cell text rather than
                // insert into it.
                edit->paste();
                texts << edit->text();
                hints << QToolTip::text();
                QToolTip::hideText();
                fmi->sgTexts->setCurrentItem(nullptr);
                // The closed editor goes.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            };
            // Row 3, column 1: the 30-character text is cut to its first 25, leaving out "o low".
            paste(3, 1, longText);
            // Row 4, column 2: the two characters a file cannot hold are left out and the two
            // others kept, giving "ód".
            paste(4, 2, QStringLiteral("Łódź"));
            // The older text is edited whole: opening and leaving its cell changes nothing.
            QTableWidgetItem* old = fmi->sgTexts->item(5, 1);
            fmi->sgTexts->setCurrentItem(old);
            fmi->sgTexts->editItem(old);
            auto* edit = fmi->sgTexts->viewport()->findChild<QLineEdit*>();
            QVERIFY(edit);
            texts << edit->text();
            fmi->sgTexts->setCurrentItem(nullptr);
            fmi->btnOk->click();
        });
        dialog.PageControl->setCurrentWidget(dialog.tsJ1939);
        dialog.btnFMI->click();
        // The third text is the older row 5, still its full 30 characters after its editor opened.
        QCOMPARE(texts, (QStringList{QStringLiteral("Hydraulic oil pressure to"), QStringLiteral("ód"), longText}));
        QCOMPARE(hints, (QStringList{QStringLiteral("At most 25 characters fit: \"o low\" left out."),
                                     QStringLiteral("A file cannot hold \"Ł\", \"ź\": left out.")}));
        // The cuts reach the scratch copy as cut, while row 5 keeps its 30 characters.
        const TModule& copy = dialog.ScratchCopy();
        QCOMPARE(copy.FmiTexts[3][0], std::string("Hydraulic oil pressure to"));
        QCOMPARE(copy.FmiTexts[4][1], std::string("ód"));
        QCOMPARE(copy.FmiTexts[5][0], longText.toStdString());
        dialog.reject();
    }

    // A PIN code goes into the file and to the master: a longer paste is cut
    // with a hint that shows no digit of it.
    void aLongerPinPasteIsCutWithAHiddenHint()
    {
        TModule* module = appl_->AddModule(MakeModuleId(mtHVQ, 0));
        TModulePropDlg dialog;
        dialog.SetModule(module);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.PageControl->setCurrentWidget(dialog.tsPIN);
        // Runs the same paste on the properties PIN and the GSM code, both capped at 4 characters.
        for (auto [check, edit] : {std::pair{dialog.cbPIN, dialog.edPIN}, std::pair{dialog.cbGSM, dialog.edGSM}}) {
            // An unchecked box leaves its edit read-only, so a paste would change nothing.
            if (!check->isChecked())
                check->click();
            edit->setFocus();
            edit->selectAll();
            QToolTip::hideText();
            // Five digits into a 4-character edit: the fifth is left out, and the hint shows it as
            // "*" rather than the digit.
            QApplication::clipboard()->setText(QStringLiteral("12345"));
            edit->paste();
            QCOMPARE(edit->text(), QStringLiteral("1234"));
            QCOMPARE(QToolTip::text(), QStringLiteral("At most 4 characters fit: \"*\" left out."));
            QToolTip::hideText();
        }
        dialog.reject();
    }

    // The setting is read when the dialog is shown: switched off, VX1 has no tooltip; switched
    // back on for the same dialog, the next show brings the hints back.
    void hintsFollowTheSetting()
    {
        TModule* module = appl_->AddModule(MakeModuleId(mtHVQ, 0));
        ToolProperties.vxHints = false;
        TModulePropDlg dialog;
        dialog.SetModule(module);
        dialog.show();
        QVERIFY(dialog.VX1->toolTip().isEmpty());
        dialog.reject();
        // Set back to true as well, so later tests find hints on as init sets them.
        ToolProperties.vxHints = true;
        dialog.show();
        dialog.PageControl->setCurrentWidget(dialog.tsPIN);
        QVERIFY(dialog.VX1->toolTip().startsWith(QStringLiteral("Properties PIN code is used to protect")));
        dialog.reject();
    }

private:
    // Returned by InstallScriptedInteraction in init and handed back to RemoveScriptedInteraction
    // in cleanup; it records every message box shown.
    std::unique_ptr<ScriptedInteraction> interaction_;
    // One application per test; the modules the tests add belong to it.
    std::unique_ptr<TApplInfo> appl_;
};

VEXA_TOOL_TEST_MAIN(ModulePropDlgTest)
#include "ModulePropDlgTest.moc"
