// The System menu's "Chat..." and its dialog, run in-process without a display
// over the fake port with the master-module emulator: the item, the button
// edits that follow the time-out, a message only shown, a key answered with the
// caption typed in small letters, a master without a display, a refused
// time-out and a master that is no HVQ.

#include "ToolTestEnvironment.h"

#include "../../desktop/MessageBoxDriver.h"

#include "FakeToolLine.h"
#include "FileTextRefusal.h"

#include "link/ChatExchange.h"
#include "link/ComInterface.h"
#include "model/IDPCommands.h"
#include "model/MessageBoxTypes.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"
#include "desktop/VX.h"
#include "tool/ChatDlg.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

class ChatDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Every test runs over the fake port with the emulator holding a whole application, and
    // records the boxes shown.
    void init()
    {
        PrepareFakeLineStart();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void itemIsOnTheSystemMenu()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        QAction* chat = window->findChild<QAction*>("miChat");
        QVERIFY(chat);
        QVERIFY(window->SystemMenu()->actions().contains(chat));
        QCOMPARE(chat->text(), QStringLiteral("&Chat..."));
        QCOMPARE(chat->statusTip(), QStringLiteral("Send message to the VEXA display and receive answer from user"));
        // Each test detaches the fake line before finishing the program, the same order
        // throughout.
        line.Detach();
        program.Finish();
    }

    void timeOutZeroOnlyShowsTheMessage()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        {
            TChatDlg dialog(*program.MainWindow()->Link(), true, program.MainWindow());
            dialog.show();
            QVERIFY(interaction_->shown.empty());
            QVERIFY(dialog.btnSend->isEnabled());
            QVERIFY(!dialog.edBtn1->isReadOnly());
            QVERIFY(dialog.VX1->toolTip().startsWith(QStringLiteral("Use this dialog to chat")));

            dialog.edRow1->setText(QStringLiteral("Tank almost empty"));
            dialog.edTimeout->setText(QStringLiteral("0"));
            // The focus-out is sent directly so the time-out of 0 is taken without moving focus.
            // With no reply awaited, the button texts become read-only.
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(dialog.edTimeout, &leave);
            QVERIFY(dialog.edBtn1->isReadOnly());
            QVERIFY(dialog.edBtn3->isReadOnly());

            dialog.btnSend->click();
            QCOMPARE(dialog.LastReplyLine(), QString::fromLatin1(MessageDisplayedLine));
            QCOMPARE(dialog.Exchanges(), 1);
            // The first row goes into the message at offset 0. The word at offset 90 carries the
            // time-out, 0 here.
            QCOMPARE(line.whole.Display.LastMessage.GetString(0), std::string("Tank almost empty"));
            QCOMPARE(line.whole.Display.LastMessage.GetWord(90), uint16_t(0));
            QVERIFY(dialog.btnSend->isEnabled() && dialog.btnClose->isEnabled());
        }
        line.Detach();
        program.Finish();
    }

    void keyRepliesWithTheCaptionInCapitals()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        {
            TChatDlg dialog(*program.MainWindow()->Link(), true, program.MainWindow());
            dialog.show();
            // Typed in small letters, the button text is kept in capitals.
            QTest::keyClicks(dialog.edBtn2, QStringLiteral("later"));
            QCOMPARE(dialog.edBtn2->text(), QStringLiteral("LATER"));
            // The emulated display answers with key 5 after 2 s; the reply line shows it as F2
            // with button 2's caption. Key 6 comes back as F1 further down.
            line.whole.Display.Key = 5;
            line.whole.Display.KeyDelayUs = 2'000'000;
            dialog.btnSend->click();
            QCOMPARE(dialog.LastReplyLine(), QStringLiteral("< F2: LATER"));
            QCOMPARE(line.whole.Display.LastMessage.GetString(70), std::string("LATER"));
            // Button 2's text sits at offset 70. The time-out word is 20 with the time-out field
            // left untouched.
            QCOMPARE(line.whole.Display.LastMessage.GetWord(90), uint16_t(20));

            // An error reply with peInvalidForm gives the not-supported reply line and one error
            // box. It still counts as an exchange, which makes 2.
            line.whole.Display.Reply = TDisplayReply::Error;
            line.whole.Display.ErrorCode = peInvalidForm;
            dialog.btnSend->click();
            QCOMPARE(dialog.LastReplyLine(), QString::fromLatin1(NotSupportedByRemoteLine));
            QCOMPARE(interaction_->shown.size(), size_t(1));
            QCOMPARE(interaction_->shown[0].text, std::string(ChatNotSupportedText));
            QCOMPARE(interaction_->shown[0].kind, mkError);
            QCOMPARE(dialog.Exchanges(), 2);
        }
        line.Detach();
        program.Finish();
    }

    // The rows and the button texts go to the display: a longer paste is cut
    // with a hint, and what the display's code page cannot hold is left out
    // with one; button texts stay in capitals.
    void aLongerPasteIsCutWithAHint()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        {
            TChatDlg dialog(*program.MainWindow()->Link(), true, program.MainWindow());
            dialog.show();
            for (QLineEdit* row : {dialog.edRow1, dialog.edRow2}) {
                // CutPasteFault must return an empty text for both row edits.
                const QString fault = vexa::testing::CutPasteFault(row);
                QVERIFY2(fault.isEmpty(), qPrintable(row->objectName() + QStringLiteral(": ") + fault));
            }
            const QString longRow = QStringLiteral("Hydraulic oil too hot, stop the engine");
            const auto row1 = vexa::testing::PasteIntoEmptied(dialog.edRow1, longRow);
            // The row holds 29 characters: the 38-character text keeps its first 29, and the last
            // 9, "he engine", are named in the hint.
            QCOMPARE(row1.text, QStringLiteral("Hydraulic oil too hot, stop t"));
            QCOMPARE(row1.hint, QStringLiteral("At most 29 characters fit: \"he engine\" left out."));

            // "Ł" is dropped with its own hint, and the rest is put into capitals.
            const auto button2 = vexa::testing::PasteIntoEmptied(dialog.edBtn2, QStringLiteral("Łcontinue!"));
            QCOMPARE(button2.text, QStringLiteral("CONTINUE!"));
            QCOMPARE(button2.hint, QStringLiteral("The master cannot show \"Ł\": left out."));
            const auto button3 = vexa::testing::PasteIntoEmptied(dialog.edBtn3, QStringLiteral("acknowledge"));
            // A button text holds 9 characters: "acknowledge" has 11, so "ge" is left out.
            QCOMPARE(button3.text, QStringLiteral("ACKNOWLED"));
            QCOMPARE(button3.hint, QStringLiteral("At most 9 characters fit: \"ge\" left out."));
        }
        line.Detach();
        program.Finish();
    }

    // The rows and the button texts go to the display alone, whose code page
    // lacks some characters a file keeps ("€"): typed, they are refused with
    // a hint, so that the history and the reply show what the operator saw.
    // A letter whose capital the display lacks ("ÿ") stays small in a
    // button text.
    void whatTheDisplayCannotShowIsRefused()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        {
            TChatDlg dialog(*program.MainWindow()->Link(), true, program.MainWindow());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const QString refusal = QStringLiteral("The master cannot show \"€\": left out.");
            // before is typed, then "€" is tried, then after is typed; kept is the text expected
            // to remain.
            struct Typed {
                QLineEdit* edit;
                const char* before;
                const char* after;
                QString kept;
            };
            const Typed typed[] = {
                {dialog.edRow1, "Preis 5 ", "", QStringLiteral("Preis 5 ")},
                {dialog.edRow2, "Summe ", " 12", QStringLiteral("Summe  12")},
                {dialog.edBtn1, "ja", "", QStringLiteral("JA")},
                {dialog.edBtn2, "n", "ÿ", QStringLiteral("Nÿ")},
            };
            for (const Typed& t : typed) {
                t.edit->setFocus();
                QTest::keyClicks(t.edit, QString::fromLatin1(t.before));
                // The tooltip is hidden before the try, so the hint read afterwards can only come
                // from "€".
                QToolTip::hideText();
                vexa::testing::TypeText(t.edit, QStringLiteral("€"));
                const QString hint = QToolTip::text();
                QToolTip::hideText();
                vexa::testing::TypeText(t.edit, QString::fromUtf8(t.after));
                QCOMPARE(t.edit->text(), t.kept);
                QCOMPARE(hint, refusal);
            }
            line.whole.Display.Key = 6;
            line.whole.Display.KeyDelayUs = 1'000'000;
            dialog.btnSend->click();
            QCOMPARE(dialog.LastReplyLine(), QStringLiteral("< F1: JA"));
            const TIDPMsg& sent = line.whole.Display.LastMessage;
            // Offsets in the message sent: row 1 at 0, row 2 at 30, button 1 at 60, button 2 at
            // 70. Each holds exactly what was left in its edit.
            QCOMPARE(QString::fromStdString(sent.GetOemString(0)), QStringLiteral("Preis 5 "));
            QCOMPARE(QString::fromStdString(sent.GetOemString(30)), QStringLiteral("Summe  12"));
            QCOMPARE(QString::fromStdString(sent.GetOemString(60)), QStringLiteral("JA"));
            QCOMPARE(QString::fromStdString(sent.GetOemString(70)), QStringLiteral("Nÿ"));
            // The history's rows are what the display got.
            QStringList history;
            // The history is read from the labels in the scroll box, and each sent row appears
            // there after "> ".
            for (const QLabel* label : dialog.ScrollBox->widget()->findChildren<QLabel*>())
                history << label->text();
            QVERIFY2(history.contains(QStringLiteral("> Preis 5 ")), qPrintable(history.join(QLatin1Char('|'))));
            QVERIFY2(history.contains(QStringLiteral("> Summe  12")), qPrintable(history.join(QLatin1Char('|'))));

            line.whole.Display.Key = 5;
            dialog.btnSend->click();
            QCOMPARE(dialog.LastReplyLine(), QStringLiteral("< F2: Nÿ"));
        }
        line.Detach();
        program.Finish();
    }

    void timeOutAbove60IsRefused()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        {
            TChatDlg dialog(*program.MainWindow()->Link(), true, program.MainWindow());
            dialog.show();
            dialog.edTimeout->setText(QStringLiteral("61"));
            QString refusal;
            vexa::testing::CaptureNextMessageBox(&refusal);
            dialog.btnSend->click();
            // A time-out of 61 is refused with a box before anything is sent, so neither the
            // dialog nor the display counts an exchange.
            QCOMPARE(refusal, QStringLiteral("Timeout is out of range. Must be within the range 0 - 60."));
            QCOMPARE(dialog.Exchanges(), 0);
            QCOMPARE(line.whole.Display.Messages, 0);
        }
        line.Detach();
        program.Finish();
    }

    void offlineSendsNothingAndFollowsTheLink()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        // With the link closed before the dialog opens, Send is disabled and the tooltip asks for
        // a connection, all without a box.
        window->Link()->SetOpen(false);
        {
            TChatDlg dialog(*window->Link(), true, window);
            dialog.show();
            QVERIFY(interaction_->shown.empty());
            QVERIFY(!dialog.btnSend->isEnabled());
            QCOMPARE(dialog.VX1->toolTip(), QStringLiteral("Not connected to a master module.\nPlease connect and try again."));
            window->Link()->SetOpen(true);
            // The dialog's reaction to the link reopening is delivered through posted events,
            // which are flushed here before the check.
            QCoreApplication::sendPostedEvents();
            QVERIFY(dialog.btnSend->isEnabled());
            QVERIFY(dialog.VX1->toolTip().startsWith(QStringLiteral("Use this dialog to chat")));
        }
        QCOMPARE(line.whole.Display.Messages, 0);
        line.Detach();
        program.Finish();
    }

    void masterOtherThanHvqIsRefusedOnShow()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        // The emulated master reports a WYK8. On show the dialog raises the not-supported box and
        // closes; QTRY waits for the close to take effect.
        line.whole.Report = MasterOfType(mtWYK8);
        {
            TChatDlg dialog(*program.MainWindow()->Link(), true, program.MainWindow());
            dialog.show();
            QCOMPARE(interaction_->shown.size(), size_t(1));
            QCOMPARE(interaction_->shown[0].text, std::string(ChatNotSupportedText));
            QTRY_VERIFY(!dialog.isVisible());
        }
        line.Detach();
        program.Finish();
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(ChatDlgTest)
#include "ChatDlgTest.moc"
