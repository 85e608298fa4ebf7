// The channel editor's SMS output and SMS input pages: loading, the phone
// numbers of both kinds, the message syntax line, the ranges, the outgoing
// channel, and applying through the file.

#include "CollectRefusal.h"
#include "EditorTestHost.h"
#include "MessageBoxDriver.h"

#include "desktop/QtUserInteraction.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelPicker.h"
#include "editors/sms/SMSINPropPage.h"
#include "editors/sms/SMSOUTPropPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include "ChannelSamples.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::testing;

namespace {

// Exercises the SMS output and SMS input pages of TChannelDlg on an application built by
// FillApplication. The application has one module with channels of kinds ctVIN, ctDIN, ctSMSOUT
// and ctSMSIN, and the SMS channels are set to known values. Show points the host at a channel and
// loads it into the dialog. Tests then edit page widgets and call one of three things:
// CollectPage, which copies the page into EditBuffer; Refusal, which reads a rejection; or
// ApplyChanges, which writes into the application. Scaled values are fixed point with 256 units
// per one, so 100 * 256 shows as 100.00.
TChannelId IdOf(uint8_t kind) { return MakeChannelId(kind, mtHVQ, 0, 3); }

// The two channel kinds give different messages: outputs accept only + and digits, while inputs
// also accept a trailing * wildcard.
const QString OnlyDigits = QStringLiteral("Phone number contains invalid characters. Only + and 0-9 is allowed.");
const QString DigitsAndWildcard =
    QStringLiteral("Phone number contains invalid characters. Only +, 0-9 and * is allowed.");
const QString PlusFirst = QStringLiteral("Phone number is invalid. + is only allowed as the first character.");
const QString WildcardAtEnd =
    QStringLiteral("Phone number is invalid. Wildcards are only allowed at the end of the phone number.");

// Saved is set last, so a later ApplyChanges can be seen to clear it.
void FillApplication(TApplInfo& appl)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    for (uint8_t kind : {ctVIN, ctDIN, ctSMSOUT, ctSMSIN}) {
        auto channel = std::make_unique<TChannel>(kind);
        FillSampleChannel(*channel, kind);
        appl.AddChannel(std::move(channel));
    }
    TChannel* out = appl.FindChannel(IdOf(ctSMSOUT));
    // The message is stored with CRLF line breaks; the page shows each one as a single newline.
    out->Texts[0] = "Tank low\r\nRefill now";
    out->Texts[1] = "+46701234567";
    // Points the output at the ctVIN channel, so the channel picker has a selection to show.
    out->ChannelRef2 = IdOf(ctVIN);
    TChannel* in = appl.FindChannel(IdOf(ctSMSIN));
    in->CurrentCheck = true;
    // Slots 0 to 4 are allowed phone numbers, with slot 2 left empty for tests to fill. Slot 5 is
    // the message keyword used in the syntax line.
    in->Texts = {"+4670111", "+4670222*", "", "0046*", "+4670555", "SETSPEED"};
    in->ScaledMin = 0;
    // 100 * 256 = 25600 shows as 100.00, and the adjustable value and the default show as 20.00
    // and 30.00.
    in->ScaledMax = 100 * 256;
    in->AdjValue = 20 * 256;
    in->SimValue = 30 * 256;
    appl.Saved = true;
}

} // namespace

class SmsPagesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TestEditorHost> host_;
    // Built from *host_ while the application is current, so cleanup destroys it before both.
    std::unique_ptr<TChannelDlg> dlg_;
    QTemporaryDir dir_;

    TSMSOUTPropPage& Out() { return *dlg_->SMSOUTPage(); }
    TSMSINPropPage& In() { return *dlg_->SMSINPage(); }
    TChannel* Channel(uint8_t kind) { return appl_->FindChannel(IdOf(kind)); }
    // A sheet counts as shown when its tab in the page control is visible, whether or not that tab
    // is current.
    bool SheetShown(QWidget* sheet) { return dlg_->PageControl()->isTabVisible(dlg_->PageControl()->indexOf(sheet)); }

    void Show(uint8_t kind)
    {
        // The host's current channel is set to the same channel that ShowChannel loads.
        host_->currentChannel = Channel(kind);
        // Only the first call shows the dialog; later calls reload it in place.
        if (!dlg_->isVisible())
            dlg_->show();
        // A failing QVERIFY leaves only this helper.
        QVERIFY(dlg_->ShowChannel(Channel(kind), false));
    }

    QString Refusal() { return CollectRefusal(*dlg_); }

private slots:
    void initTestCase() { InstallQtUserInteraction(); }
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        FillApplication(*appl_);
        // The application is made current before the dialog is constructed.
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
    }
    void cleanup()
    {
        dlg_.reset();
        // The current pointer is cleared before the application is freed, so it is not left
        // pointing at the freed object.
        SetCurrentApplInfo(nullptr);
        appl_.reset();
        host_.reset();
    }

    void smsOutputShowsItsPageAndFunction()
    {
        Show(ctSMSOUT);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("SMSOUTProp"));
        QVERIFY(SheetShown(dlg_->tsFunc()));
        QVERIFY(!SheetShown(dlg_->tsCAN()));
        // The output's function sheet uses the page named DOUTFunc.
        QCOMPARE(dlg_->FunctionPageName(), std::string("DOUTFunc"));
        QVERIFY(Out().cbSMSOUTStore->isChecked());
        QCOMPARE(Out().edSMSOUTPhone->text(), QStringLiteral("+46701234567"));
        QCOMPARE(Out().edSMSOUTText->toPlainText(), QStringLiteral("Tank low\nRefill now"));
        QCOMPARE(Out().cbSMSOUTChannel->itemText(0), QStringLiteral("None"));
        QCOMPARE(Out().cbSMSOUTChannel->SelectedChannel(), IdOf(ctVIN));
        QVERIFY(Out().edUnit1->isHidden());
        // Right after loading, Apply is off, and collecting the unchanged page records no pending
        // change.
        QVERIFY(!dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->PendingChanges());
    }

    void smsInputShowsItsPage()
    {
        Show(ctSMSIN);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("SMSINProp"));
        QVERIFY(!SheetShown(dlg_->tsFunc()));
        QVERIFY(!SheetShown(dlg_->tsCAN()));
        QVERIFY(In().cbSMSINAllowNumbers->isChecked());
        QCOMPARE(In().edSMSINPhone[1]->text(), QStringLiteral("+4670222*"));
        QVERIFY(!In().edSMSINPhone[4]->isReadOnly());
        // The syntax line is #SV#, then the keyword from Texts[5], then =<Value>.
        QCOMPARE(In().edSMSINSyntax->text(), QStringLiteral("#SV#SETSPEED=<Value>"));
        QVERIFY(In().edSMSINSyntax->isReadOnly());
        QCOMPARE(In().edSMSINMax->text(), QStringLiteral("100.00"));
        QCOMPARE(In().edSMSINAdjValue->text(), QStringLiteral("20.00"));
        QCOMPARE(In().edSMSINValue->text(), QStringLiteral("30.00"));
        QVERIFY(!dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->PendingChanges());
    }

    void phoneNumbersOfBothKinds()
    {
        struct Case {
            const char* number;
            QString outMessage; // empty: accepted
            QString inMessage;
        };
        const std::vector<Case> cases = {
            {"", {}, {}},
            {"+46701234567", {}, {}},
            {"+4670123*", OnlyDigits, {}},
            {"12*3", OnlyDigits, WildcardAtEnd},
            {"46+70", PlusFirst, PlusFirst},
            {"0701-234", OnlyDigits, DigitsAndWildcard},
        };
        for (const Case& c : cases) {
            // Each case reloads both pages, so the number entered by the previous case is
            // discarded.
            Show(ctSMSOUT);
            Out().edSMSOUTPhone->setText(c.number);
            if (c.outMessage.isEmpty())
                QVERIFY2(dlg_->CollectPage(), c.number);
            else
                QCOMPARE(Refusal(), c.outMessage);
            Show(ctSMSIN);
            In().edSMSINPhone[2]->setText(c.number);
            if (c.inMessage.isEmpty()) {
                QVERIFY2(dlg_->CollectPage(), c.number);
                // An accepted number is copied unchanged into slot 2 of the edit buffer.
                QCOMPARE(dlg_->EditBuffer().Texts[2], std::string(c.number));
            } else {
                QCOMPARE(Refusal(), c.inMessage);
                // A refusal moves the focus to the offending number field.
                QCOMPARE(dlg_->focusWidget(), static_cast<QWidget*>(In().edSMSINPhone[2]));
            }
        }
    }

    void untickedAllowedNumbersAreEmptied()
    {
        Show(ctSMSIN);
        In().edSMSINPhone[0]->setText("12*3");
        // Unticking empties and locks all five number fields, and enables Apply.
        In().cbSMSINAllowNumbers->click();
        for (QLineEdit* phone : In().edSMSINPhone) {
            QVERIFY(phone->text().isEmpty());
            QVERIFY(phone->isReadOnly());
        }
        QVERIFY(dlg_->btnApply()->isEnabled());
        // Ticked again: the stored numbers, not what was typed.
        In().cbSMSINAllowNumbers->click();
        QCOMPARE(In().edSMSINPhone[0]->text(), QStringLiteral("+4670111"));
        QCOMPARE(In().edSMSINPhone[3]->text(), QStringLiteral("0046*"));
        // Unticked a third time before collecting, so all five slots end up empty and CurrentCheck
        // false, while the keyword in slot 5 is kept.
        In().cbSMSINAllowNumbers->click();
        QVERIFY(dlg_->CollectPage());
        for (int i = 0; i < 5; ++i)
            QVERIFY(dlg_->EditBuffer().Texts[static_cast<size_t>(i)].empty());
        QVERIFY(!dlg_->EditBuffer().CurrentCheck);
        QCOMPARE(dlg_->EditBuffer().Texts[5], std::string("SETSPEED"));
        QVERIFY(dlg_->PendingChanges());
    }

    void syntaxFollowsEveryKey()
    {
        Show(ctSMSIN);
        In().edSMSINMsg->clear();
        // With the keyword cleared, the syntax line keeps only its fixed parts.
        QCOMPARE(In().edSMSINSyntax->text(), QStringLiteral("#SV#=<Value>"));
        QTest::keyClicks(In().edSMSINMsg, QStringLiteral("AB"));
        QCOMPARE(In().edSMSINSyntax->text(), QStringLiteral("#SV#AB=<Value>"));
        QTest::keyClicks(In().edSMSINMsg, QStringLiteral("C"));
        QCOMPARE(In().edSMSINSyntax->text(), QStringLiteral("#SV#ABC=<Value>"));
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(dlg_->EditBuffer().Texts[5], std::string("ABC"));
    }

    void smsInputRanges()
    {
        struct Case {
            std::function<void(TSMSINPropPage&)> edit;
            QString message;
        };
        const std::vector<Case> cases = {
            {[](TSMSINPropPage& p) { p.edSMSINMin->setText("-32000.01"); },
             QStringLiteral("Min is out of range. Must be within the range -32000.00 - 32000.00.")},
            {[](TSMSINPropPage& p) { p.edSMSINMax->setText("-0.01"); },
             QStringLiteral("Max is out of range. Must be within the range 0.00 - 32000.00.")},
            {[](TSMSINPropPage& p) { p.edSMSINAdjValue->setText("100.01"); },
             QStringLiteral("Adjustable value is out of range. Must be within the range 0.00 - 100.00.")},
            {[](TSMSINPropPage& p) { p.edSMSINMax->setText("50"), p.edSMSINValue->setText("50.01"); },
             QStringLiteral("Factory default value is out of range. Must be within the range 0.00 - 50.00.")},
        };
        for (const Case& c : cases) {
            Show(ctSMSIN);
            c.edit(In());
            QCOMPARE(Refusal(), c.message);
        }
        // The maximum was stored before the factory default failed.
        QCOMPARE(dlg_->EditBuffer().ScaledMax, 50 * 256);
        // With Max still 50, setting Min, the adjustable value and the default to 50 satisfies
        // every range, so collecting succeeds.
        In().edSMSINMin->setText("50");
        In().edSMSINAdjValue->setText("50");
        In().edSMSINValue->setText("50");
        QVERIFY(dlg_->CollectPage());
    }

    void messageKeepsToItsRoom()
    {
        Show(ctSMSOUT);
        Out().edSMSOUTText->clear();
        QTest::keyClicks(Out().edSMSOUTText, QString(40, QLatin1Char('a')));
        QTest::keyClick(Out().edSMSOUTText, Qt::Key_Return);
        QTest::keyClicks(Out().edSMSOUTText, QString(40, QLatin1Char('b')));
        // 40 + the line break (stored as two) + 37 fill the 79 places.
        QCOMPARE(Out().edSMSOUTText->toPlainText(), QString(40, QLatin1Char('a')) + '\n' + QString(37, QLatin1Char('b')));
        QVERIFY(dlg_->CollectPage());
        // The buffer keeps the break as CRLF, so it holds 79 characters although the page shows 40
        // + 1 + 37 = 78.
        QCOMPARE(dlg_->EditBuffer().Texts[0].size(), size_t(79));
    }

    void outgoingChannelNoneOrAChannel()
    {
        Show(ctSMSOUT);
        // Index 0 is None, which sets the reference to NoChannelId and enables Apply.
        Out().cbSMSOUTChannel->UserChanged(0);
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(dlg_->EditBuffer().ChannelRef2, NoChannelId);
        // A kind heading is no channel.
        Out().cbSMSOUTChannel->SelectIndex(1);
        QCOMPARE(Refusal(), QStringLiteral("Channel does not exist."));
        QCOMPARE(dlg_->focusWidget(), static_cast<QWidget*>(Out().cbSMSOUTChannel));
        // Selecting a real channel clears the refusal, and its id reaches the buffer.
        Out().cbSMSOUTChannel->SelectChannel(IdOf(ctDIN));
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(dlg_->EditBuffer().ChannelRef2, IdOf(ctDIN));
    }

    void editedKindsRoundTripThroughTheFile()
    {
        Show(ctSMSOUT);
        // The newline typed in the page is stored in the channel as CRLF once ApplyChanges runs.
        Out().edSMSOUTText->setPlainText(QStringLiteral("Oil pressure\nlow"));
        // The store box was ticked at load, so this one click turns StoreValue off.
        Out().cbSMSOUTStore->click();
        Out().cbSMSOUTChannel->UserChanged(0);
        QVERIFY(dlg_->ApplyChanges());
        QCOMPARE(Channel(ctSMSOUT)->Texts[0], std::string("Oil pressure\r\nlow"));
        Show(ctSMSIN);
        In().edSMSINPhone[2]->setText("+4670333*");
        In().edSMSINMsg->setText("RPM");
        // 42.5 becomes 42 * 256 + 128 = 10880 in fixed point.
        In().edSMSINValue->setText("42.5");
        QVERIFY(dlg_->ApplyChanges());
        // Applying marks the application as unsaved.
        QVERIFY(!appl_->Saved);

        const QString path = dir_.filePath(QStringLiteral("sms.idt"));
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        // The saved file is read into a separate application, and each SMS channel is checked
        // against the applied one with Verify.
        reloaded.LoadFromFile(path.toStdString(), false);
        for (uint8_t kind : {ctSMSOUT, ctSMSIN}) {
            const TChannel* back = reloaded.FindChannel(IdOf(kind));
            QVERIFY(back);
            back->Verify(*Channel(kind), true);
        }
        const TChannel* out = reloaded.FindChannel(IdOf(ctSMSOUT));
        QVERIFY(!out->StoreValue);
        QCOMPARE(out->ChannelRef2, NoChannelId);
        QCOMPARE(out->Texts[0], std::string("Oil pressure\r\nlow"));
        const TChannel* in = reloaded.FindChannel(IdOf(ctSMSIN));
        QCOMPARE(in->Texts[2], std::string("+4670333*"));
        QCOMPARE(in->Texts[5], std::string("RPM"));
        QCOMPARE(in->SimValue, 42 * 256 + 128);
    }
};

QTEST_MAIN(SmsPagesTest)
#include "SmsPagesTest.moc"
