// Every edit whose text goes into an application file (channel names and
// units, display rows, key texts, state names, SMS texts, the application's
// description and comment, the graph log's header and comment, sensor names
// and units) refuses the characters the file's code page lacks, names them in
// a hint and keeps the rest of a paste.
// The edits of texts that travel to the master mark a text that arrives there
// changed, visibly, as it is typed or as it comes from the file.

#include "EditorTestHost.h"
#include "FileTextRefusal.h"
#include "OutputKindSamples.h"

#include "desktop/QtUserInteraction.h"
#include "editors/ChannelDlg.h"
#include "editors/CommonPropPage.h"
#include "editors/FunctionPages.h"
#include "editors/GraphCommentDlg.h"
#include "editors/InfoDlg.h"
#include "editors/SlotTextEdit.h"
#include "editors/inputs/VINPropPage.h"
#include "editors/messages/CMSGPropPage.h"
#include "editors/messages/IMSGPropPage.h"
#include "editors/sensors/EditSensorDlg.h"
#include "editors/sms/SMSINPropPage.h"
#include "editors/sms/SMSOUTPropPage.h"
#include "model/ApplInfo.h"
#include "model/GraphInfo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolTip>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::testing;

namespace {

// A display row of 52 characters, as a file written elsewhere may hold it.
const char* const LongRow = "Hydraulic oil temperature too high - stop the engine";

} // namespace

class FileTextEditsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TestEditorHost> host_;
    std::unique_ptr<TChannelDlg> dlg_;

    TIMSGPropPage& Imsg() { return *dlg_->IMSGPage(); }
    TCMSGPropPage& Cmsg() { return *dlg_->CMSGPage(); }

    void Show(uint8_t kind)
    {
        TChannel* channel = OutputSample(*appl_, kind);
        host_->currentChannel = channel;
        if (!dlg_->isVisible())
            dlg_->show();
        QVERIFY(dlg_->ShowChannel(channel, false));
    }

private slots:
    void initTestCase() { InstallQtUserInteraction(); }
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        FillOutputKinds(*appl_);
        for (uint8_t kind : {ctSMSOUT, ctSMSIN})
            AddKindChannel(*appl_, kind, mtHVQ, 1, "SMS");
        OutputSample(*appl_, ctIMSG)->TextOnly = true;
        OutputSample(*appl_, ctCMSG)->TextOnly = false;
        OutputSample(*appl_, ctCMSG)->RightPart = true;
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
    }
    void cleanup()
    {
        if (dlg_)
            dlg_->ShowChannel(nullptr, false);
        dlg_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
        host_.reset();
    }

    void channelEditorTextEdits()
    {
        struct Row {
            const char* what;
            uint8_t kind;
            bool functionPage;
            std::function<QWidget*()> edit;
        };
        const std::vector<Row> rows = {
            {"common name, language 1", ctDIN, false, [this] { return dlg_->CommonPage()->edName1; }},
            {"common name, language 2", ctDIN, false, [this] { return dlg_->CommonPage()->edName2; }},
            {"VIN name", ctVIN, false, [this] { return dlg_->VINPage()->edName1; }},
            {"VIN unit, language 1", ctVIN, false, [this] { return dlg_->VINPage()->edUnit1; }},
            {"VIN unit, language 2", ctVIN, false, [this] { return dlg_->VINPage()->edUnit2; }},
            {"IMSG row 1", ctIMSG, false, [this] { return Imsg().edIMSGText10; }},
            {"IMSG row 3, language 2", ctIMSG, false, [this] { return Imsg().edIMSGText22; }},
            {"IMSG F1 text", ctIMSG, false, [this] { return Imsg().edIMSG1F1; }},
            {"CMSG right text", ctCMSG, false, [this] { return Cmsg().edCMSGText2Lang1; }},
            {"SSC state name", ctSSC, true, [this] { return dlg_->SSCFuncPage()->edStateName; }},
            {"SMS output message", ctSMSOUT, false, [this] { return dlg_->SMSOUTPage()->edSMSOUTText; }},
            {"SMS input message", ctSMSIN, false, [this] { return dlg_->SMSINPage()->edSMSINMsg; }},
            {"SMS output phone number", ctSMSOUT, false, [this] { return dlg_->SMSOUTPage()->edSMSOUTPhone; }},
            {"SMS input phone number 3", ctSMSIN, false,
             [this] {
                 if (!dlg_->SMSINPage()->cbSMSINAllowNumbers->isChecked())
                     dlg_->SMSINPage()->cbSMSINAllowNumbers->click();
                 return dlg_->SMSINPage()->edSMSINPhone[2];
             }},
        };
        for (const Row& row : rows) {
            Show(row.kind);
            dlg_->PageControl()->setCurrentWidget(row.functionPage ? dlg_->tsFunc() : dlg_->tsProp());
            QWidget* edit = row.edit();
            QVERIFY2(edit->isVisible(), row.what);
            const QString fault = FileTextRefusalFault(edit);
            QVERIFY2(fault.isEmpty(), qPrintable(QString::fromLatin1(row.what) + QStringLiteral(": ") + fault));
        }
    }

    void applicationInfoEdits()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        TInfoDlg dialog(appl, false);
        dialog.show();
        for (QWidget* edit : std::initializer_list<QWidget*>{dialog.edApplDesc, dialog.meComm}) {
            const QString fault = FileTextRefusalFault(edit);
            QVERIFY2(fault.isEmpty(), qPrintable(edit->objectName() + QStringLiteral(": ") + fault));
        }
        // The version takes five characters: a longer paste is cut with a hint.
        const QString fault = CutPasteFault(dialog.edApplVers);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const TPasted version = PasteIntoEmptied(dialog.edApplVers, QStringLiteral("12.345"));
        QCOMPARE(version.text, QStringLiteral("12.34"));
        QCOMPARE(version.hint, QStringLiteral("At most 5 characters fit: \"5\" left out."));
    }

    // A phone number longer than the master keeps, from a file written
    // elsewhere, is shown whole and marked, not cut on the way into the edit.
    void aLongerStoredPhoneNumberIsShownWholeAndMarked()
    {
        const QString longNumber = QStringLiteral("+4912345678901234567890123456789012");
        QCOMPARE(longNumber.size(), 35);
        TChannel* sms = OutputSample(*appl_, ctSMSOUT);
        sms->Texts[1] = longNumber.toStdString();
        Show(ctSMSOUT);
        QLineEdit* phone = dlg_->SMSOUTPage()->edSMSOUTPhone;
        QCOMPARE(phone->text(), longNumber);
        QVERIFY(SlotTextMarked(phone));
        QVERIFY2(phone->toolTip().contains(QStringLiteral("Longer than the master keeps")), qPrintable(phone->toolTip()));
    }

    void graphCommentEdits()
    {
        TApplInfo appl;
        const TGraphInfo graph;
        TGraphCommentDlg dialog(graph, appl, false);
        dialog.show();
        for (QWidget* edit : std::initializer_list<QWidget*>{dialog.edHeader, dialog.meComment}) {
            const QString fault = FileTextRefusalFault(edit);
            QVERIFY2(fault.isEmpty(), qPrintable(edit->objectName() + QStringLiteral(": ") + fault));
        }
    }

    void sensorEdits()
    {
        TEditSensorDlg dialog(nullptr, false);
        dialog.show();
        for (QWidget* edit : std::initializer_list<QWidget*>{dialog.edName, dialog.edUnit1, dialog.edUnit2}) {
            const QString fault = FileTextRefusalFault(edit);
            QVERIFY2(fault.isEmpty(), qPrintable(edit->objectName() + QStringLiteral(": ") + fault));
        }
    }

    // "€" has a place in the file but none on the master's display: the field
    // is marked as it is typed, and the mark tells what the master shows.
    void aCharacterTheMasterCannotShowIsMarkedAsTyped()
    {
        Show(ctVIN);
        QLineEdit* name = dlg_->VINPage()->edName1;
        QVERIFY(!SlotTextMarked(name));
        name->clear();
        TypeText(name, QStringLiteral("Größe €"));
        QCOMPARE(name->text(), QStringLiteral("Größe €"));
        QVERIFY(SlotTextMarked(name));
        QAction* mark = SlotTextMark(name);
        QVERIFY(mark);
        QCOMPARE(mark->toolTip(), QStringLiteral("The master cannot show \"€\": it receives \"Größe ?\"."));
        QTest::keyClick(name, Qt::Key_Backspace);
        QVERIFY(!SlotTextMarked(name));
    }

    // A 52-character row from a file is shown whole and marked, not only in
    // its tool tip; nothing in it changes.
    void aStoredOverLongRowIsMarked()
    {
        OutputSample(*appl_, ctIMSG)->Texts[0] = LongRow;
        Show(ctIMSG);
        QLineEdit* row = Imsg().edIMSGText10;
        QCOMPARE(row->text(), QString::fromLatin1(LongRow));
        QAction* mark = SlotTextMark(row);
        QVERIFY(mark);
        QVERIFY(SlotTextMarked(row));
        QCOMPARE(mark->toolTip(),
                 QStringLiteral("Longer than the master keeps: it receives \"Hydraulic oil temperature too h\"."));
        QVERIFY(!SlotTextMarked(Imsg().edIMSGText11));
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->PendingChanges());
    }
};

QTEST_MAIN(FileTextEditsTest)
#include "FileTextEditsTest.moc"
