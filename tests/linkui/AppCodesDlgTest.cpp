/*
 * Qt tests that drive the application-code manager dialog and its add and delete dialogs, with a
 * scripted user and a temporary directory. Each test builds the manager over the directory's path
 * and a fixed pass text, gives it a code list, and checks the count label, the delete buttons and
 * the boxes the scripted user recorded, in order. The add dialog, the delete dialog and
 * RunAppCodeManager each block in their own modal loop, so the tests queue their typing and clicks
 * with a zero-delay single-shot timer before opening them. The last two tests also read and write
 * the global KnownAppCodes and the code file in the directory.
 */
#include "linkui/AppCodesAddDlg.h"
#include "linkui/AppCodesDelDlg.h"
#include "linkui/AppCodesDlg.h"

#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/IniFile.h"
#include "model/MessageBoxTypes.h"
#include "ScriptedUserInteraction.h"
#include "TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vexa;

namespace {

// Passed to every dialog and to LoadAppCodes, so a file the manager saved is read back with the
// same text.
const std::string PassText = "pass text of the test";

// Adds the codes in the order given, so a list's Items come back in that order when compared.
TAppCodeList ListOf(std::initializer_list<const char*> codes)
{
    TAppCodeList list;
    for (const char* code : codes)
        list.Add(code);
    return list;
}

} // namespace

class AppCodesDlgTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        user = std::make_unique<ScriptedUserInteraction>();
        dir = std::make_unique<TempDir>();
        // KnownAppCodes is global and RunAppCodeManager starts from it, so it is emptied before
        // each test to keep one test's codes out of the next.
        KnownAppCodes.Clear();
    }
    void cleanup()
    {
        dir.reset();
        user.reset();
    }

    void CountAndButtonsFollowTheList()
    {
        TAppCodesDlg dlg(dir->Path(), PassText);
        QCOMPARE(dlg.windowTitle(), QString("Application code manager"));
        QCOMPARE(dlg.lblCount->text(), QString("Count: 0"));
        QVERIFY(!dlg.btnDelete->isEnabled());
        QVERIFY(!dlg.btnDeleteAll->isEnabled());

        // Setting a list updates the label and enables Delete without any box.
        dlg.SetCodes(ListOf({"one", "two"}));
        QCOMPARE(dlg.lblCount->text(), QString("Count: 2"));
        QVERIFY(dlg.btnDelete->isEnabled());

        // One Yes for each delete confirmation. "ONE" finds the stored "one", so the lookup
        // ignores case, which matches AddCode("One") being refused in the next test.
        user->answers = {mrYes, mrYes};
        dlg.DeleteCode("ONE");
        dlg.DeleteCode("two");
        QCOMPARE(dlg.lblCount->text(), QString("Count: 0"));
        QVERIFY(!dlg.btnDelete->isEnabled());
        QVERIFY(!dlg.btnDeleteAll->isEnabled());
        QCOMPARE(user->Texts(), (std::vector<std::string>{"Do you want to delete this application code?",
                                                         "Do you want to delete this application code?"}));
        // Only the first box is checked for kind and buttons: a confirmation offering Yes and No.
        QCOMPARE(user->boxes[0].Kind, mkConfirmation);
        QCOMPARE(user->boxes[0].Buttons, unsigned(mbYes | mbNo));
    }

    void AddAndDeleteRefuseWhatCannotBeDone()
    {
        TAppCodesDlg dlg(dir->Path(), PassText);
        dlg.SetCodes(ListOf({"one"}));
        // Trace: "One" matches "one" and gives an information box; "three" is absent and gives a
        // second one; deleting "one" asks and is refused with No; the empty code adds nothing and
        // shows no box. One code and three texts remain.
        dlg.AddCode("One");
        dlg.DeleteCode("three");
        user->answers = {mrNo};
        dlg.DeleteCode("one");
        dlg.AddCode("");
        QCOMPARE(dlg.Codes().Count(), size_t(1));
        QCOMPARE(user->Texts(), (std::vector<std::string>{"Application code already exists.",
                                                         "Application code not found.",
                                                         "Do you want to delete this application code?"}));
        QCOMPARE(user->boxes[0].Kind, mkInformation);
        QCOMPARE(user->boxes[1].Kind, mkInformation);
    }

    void DeleteAllAsksFirst()
    {
        TAppCodesDlg dlg(dir->Path(), PassText);
        dlg.SetCodes(ListOf({"one", "two"}));
        // The first click is answered No and keeps both codes; the second, answered Yes, empties
        // the list.
        user->answers = {mrNo, mrYes};
        dlg.btnDeleteAll->click();
        QCOMPARE(dlg.Codes().Count(), size_t(2));
        dlg.btnDeleteAll->click();
        QCOMPARE(dlg.Codes().Count(), size_t(0));
        QCOMPARE(user->boxes.back().Text, std::string("Do you want to delete all application codes?"));
    }

    void AddDialogWantsTheSameCodeTwice()
    {
        TAppCodesDlg dlg(dir->Path(), PassText);
        TAppCodesAddDlg* add = dlg.AddDlg;
        QCOMPARE(add->windowTitle(), QString("Add code"));
        bool okWhileEmpty = true;
        bool stayedOpen = false;
        bool secondSelected = false;
        // The add dialog runs modally inside btnAdd's click, so this script runs once that loop
        // has started. OK is disabled while the fields are empty; a mistyped repeat gives an error
        // box, leaves the dialog open and selects the repeat field; retyping it then adds the
        // code.
        QTimer::singleShot(0, [&] {
            okWhileEmpty = add->btnOk->isEnabled();
            add->edNew1->setText("Cobalt");
            add->edNew2->setText("Cobolt");
            add->btnOk->click();
            stayedOpen = add->isVisible();
            secondSelected = add->edNew2->selectedText() == "Cobolt";
            add->edNew2->setText("Cobalt");
            add->btnOk->click();
        });
        dlg.btnAdd->click();
        QVERIFY(!okWhileEmpty);
        QVERIFY(stayedOpen);
        QVERIFY(secondSelected);
        QCOMPARE(user->Texts(), std::vector<std::string>{
                                    "New application codes does not match. Please retype new application code."});
        QCOMPARE(user->boxes[0].Kind, mkError);
        QVERIFY(dlg.Codes().Contains("Cobalt"));
        QCOMPARE(dlg.lblCount->text(), QString("Count: 1"));
    }

    void DeleteDialogRemovesTheTypedCode()
    {
        TAppCodesDlg dlg(dir->Path(), PassText);
        dlg.SetCodes(ListOf({"one", "two"}));
        QCOMPARE(dlg.DelDlg->windowTitle(), QString("Delete code"));
        user->answers = {mrYes};
        // The typed code is deleted after one Yes, leaving the other code in place.
        QTimer::singleShot(0, [&] {
            dlg.DelDlg->edAppCode->setText("two");
            dlg.DelDlg->btnOk->click();
        });
        dlg.btnDelete->click();
        QCOMPARE(dlg.Codes().Items(), std::vector<std::string>{"one"});
    }

    void OkSavesTheFileAndRenewsTheKnownCodes()
    {
        KnownAppCodes = ListOf({"alpha", "beta"});
        int result = 0;
        // activeModalWidget is the manager RunAppCodeManager opened; it must show the two known
        // codes before "gamma" is added.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TAppCodesDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QCOMPARE(dlg->lblCount->text(), QString("Count: 2"));
            dlg->AddCode("gamma");
            dlg->btnOk->click();
        });
        result = RunAppCodeManager(nullptr, dir->Path(), PassText);
        QCOMPARE(result, int(mrOk));
        QCOMPARE(KnownAppCodes.Items(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
        QCOMPARE(user->Texts(), std::vector<std::string>{
                                    "Changes to the application code file will not take effect until VEXAdevelop "
                                    "is restarted."});
        // The file read back with the same pass text holds the renewed known codes, so OK both
        // saves the file and replaces KnownAppCodes.
        TAppCodeList stored;
        LoadAppCodes(stored, dir->Path(), PassText);
        QCOMPARE(stored.Items(), KnownAppCodes.Items());
    }

    void CancelKeepsFileAndKnownCodes()
    {
        KnownAppCodes = ListOf({"alpha"});
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TAppCodesDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->AddCode("gamma");
            dlg->btnCancel->click();
        });
        QCOMPARE(RunAppCodeManager(nullptr, dir->Path(), PassText), int(mrCancel));
        QCOMPARE(KnownAppCodes.Items(), std::vector<std::string>{"alpha"});
        // Cancel leaves the directory without any file, KnownAppCodes as it was, and shows no box.
        QVERIFY(dir->Entries().empty());
        QVERIFY(user->boxes.empty());
    }

private:
    std::unique_ptr<ScriptedUserInteraction> user;
    std::unique_ptr<TempDir> dir;
};

QTEST_MAIN(AppCodesDlgTest)
#include "AppCodesDlgTest.moc"
