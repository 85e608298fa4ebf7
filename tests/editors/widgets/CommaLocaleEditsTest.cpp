// The number edits of the channel editor, the object editors and the math
// editors under a locale whose decimal separator is a comma: they show the
// comma, take it (and the point where it cannot be a thousands group), and the
// lists show the same texts whether an object is selected or not.

#include "CollectRefusal.h"
#include "EditorTestHost.h"
#include "ModalDialogDriver.h"

#include "editors/ChannelDlg.h"
#include "editors/FunctionPages.h"
#include "editors/ObjectListBox.h"
#include "editors/inputs/VINPropPage.h"
#include "editors/math/AnaMathDlg.h"
#include "editors/math/MathFuncPage.h"
#include "editors/objects/AnaObjectDlg.h"
#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/DigObject.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "model/ObjectList.h"

#include "ChannelSamples.h"
#include "ScriptedUserInteraction.h"

#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;

using vexa::testing::WhileModal;

namespace {

// Each id uses number 3 on HVQ module 0, the same id AddSample gives, so these name the four
// sample channels.
constexpr TChannelId VinId = MakeChannelId(ctVIN, mtHVQ, 0, 3);
constexpr TChannelId MacId = MakeChannelId(ctMAC, mtHVQ, 0, 3);
constexpr TChannelId DacId = MakeChannelId(ctDAC, mtHVQ, 0, 3);
constexpr TChannelId DoutId = MakeChannelId(ctDOUT, mtHVQ, 0, 3);

// Adds a sample channel of the given kind with every object list emptied. An editor run then sees
// only the object the test puts in.
void AddSample(TApplInfo& appl, uint8_t kind)
{
    auto channel = std::make_unique<TChannel>(kind);
    FillSampleChannel(*channel, kind);
    for (auto& state : channel->ObjectLists)
        for (TObjectListEntry& entry : state)
            entry.Objects.clear();
    channel->SetId(MakeChannelId(kind, mtHVQ, 0, 3));
    appl.AddChannel(std::move(channel));
}

// What one editor shows for a stored 2.50 and what it stores for a typed text.
struct TEditorRun {
    // The edit's text before typing, compared against "2,50".
    QString shown;
    QString message;  // empty: the text was taken
    // The raw value after the run. It keeps the loaded 640 when the text is refused.
    int32_t stored = 0;
};

} // namespace

class CommaLocaleEditsTest : public QObject {
    Q_OBJECT

private:
    // Restored in cleanupTestCase so the German default does not outlive this test.
    QLocale savedLocale_;
    // Rebuilt in init and dropped in cleanup, so each row starts from fresh samples.
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TestEditorHost> host_;
    std::unique_ptr<TChannelDlg> dlg_;
    std::unique_ptr<ScriptedUserInteraction> user_;

    TChannel* Channel(TChannelId id) { return appl_->FindChannel(id); }

    // Sets the host's current channel before ShowChannel, shows the dialog only once, and fails
    // the test if ShowChannel refuses.
    void Show(TChannelId id)
    {
        host_->currentChannel = Channel(id);
        if (!dlg_->isVisible())
            dlg_->show();
        QVERIFY(dlg_->ShowChannel(Channel(id), false));
    }

    // The VIN page's simulated value.
    TEditorRun RunVinPage(const QString& typed)
    {
        TEditorRun run;
        Channel(VinId)->Simulated = true;
        // 640 is expected to show as "2,50". The rows agree with 256 stored units per shown unit:
        // 2.5×256 = 640, 12.75×256 = 3264, -1.5×256 = -384.
        Channel(VinId)->SimValue = 640;
        Show(VinId);
        QLineEdit* edit = dlg_->VINPage()->edVINSimValue;
        run.shown = edit->text();
        edit->setText(typed);
        // CollectRefusal answers "<accepted>" on success. Clearing it makes an empty message mean
        // the text was taken.
        run.message = CollectRefusal(*dlg_);
        if (run.message == QStringLiteral("<accepted>"))
            run.message.clear();
        // Read from the edit buffer even after a refusal, where the loaded 640 should remain.
        run.stored = dlg_->EditBuffer().SimValue;
        return run;
    }

    // The analog object editor's "In 1".
    TEditorRun RunAnalogObject(const QString& typed)
    {
        TEditorRun run;
        Show(DacId);
        auto& list = dlg_->EditBuffer().List(0, oltControllingPos).Objects;
        list.push_back(std::make_unique<TAnaObject>());
        auto& object = static_cast<TAnaObject&>(*list.back());
        object.InputChannel = VinId;
        object.In1 = {TValueRec::vkConstant, 640};
        // The lambda drives the editor while EditObject below holds it modal. OK is clicked, and
        // if a refusal leaves the editor open, Cancel closes it so EditObject returns.
        TAnaObjectDlg& editor = *dlg_->AnaObjectDlg();
        WhileModal(&editor, [&] {
            run.shown = editor.edIn1()->text();
            editor.edIn1()->setText(typed);
            editor.btnOk()->click();
            if (editor.isVisible())
                editor.btnCancel()->click();
        });
        editor.EditObject(object, oltControllingPos, dlg_->EditBuffer(), 0);
        // The last recorded message box, or empty if none was shown.
        run.message = QString::fromStdString(user_->Texts().empty() ? std::string() : user_->Texts().back());
        run.stored = object.In1.Value;
        return run;
    }

    // The analog math editor's constant operand B.
    TEditorRun RunAnalogMath(const QString& typed)
    {
        TEditorRun run;
        Show(MacId);
        auto& chain = dlg_->MathChain()->Objects;
        // Clears the chain so the new step is its only entry.
        chain.clear();
        auto step = std::make_unique<TAnaMathObject>();
        step->Operator = 9;
        step->Operand2 = {TOperand::okConstant, 640};
        chain.push_back(std::move(step));
        // Viewed as its TMathObject base for EditObject, which takes that type.
        auto& object = dynamic_cast<TMathObject&>(*chain.back());
        TAnaMathDlg& editor = *dlg_->AnaMathDlg();
        WhileModal(&editor, [&] {
            run.shown = editor.edOperand2()->text();
            editor.edOperand2()->setText(typed);
            editor.btnOk()->click();
            if (editor.isVisible())
                editor.btnCancel()->click();
        });
        editor.EditObject(object, dlg_->EditBuffer(), 0);
        run.message = QString::fromStdString(user_->Texts().empty() ? std::string() : user_->Texts().back());
        run.stored = object.Operand2.Value;
        return run;
    }

    // Picks the run by row name. Any name other than the first two goes to the math editor.
    TEditorRun Run(const QString& editor, const QString& typed)
    {
        if (editor == QLatin1String("VIN page"))
            return RunVinPage(typed);
        if (editor == QLatin1String("analog object"))
            return RunAnalogObject(typed);
        return RunAnalogMath(typed);
    }

private slots:
    void initTestCase()
    {
        savedLocale_ = QLocale();
        // German uses a comma as decimal separator and a point as thousands group.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void cleanupTestCase() { QLocale::setDefault(savedLocale_); }

    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        appl_->AddModule(MakeModuleId(mtHVQ, 0));
        AddSample(*appl_, ctVIN);
        AddSample(*appl_, ctMAC);
        AddSample(*appl_, ctDAC);
        AddSample(*appl_, ctDOUT);
        Channel(VinId)->Min = 120;
        Channel(VinId)->ScaledMax = 89999;
        appl_->Saved = true;
        // Set before the dialog is built. cleanup clears it only after the dialog is gone.
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
        user_ = std::make_unique<ScriptedUserInteraction>();
    }
    void cleanup()
    {
        // The dialog is destroyed first because it was built on host_ and works on the current
        // application.
        dlg_.reset();
        user_.reset();
        host_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
    }

    void editorsShowAndTakeTheComma_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // Nine rows: three inputs for each of the three editors.
        for (const char* editor : {"VIN page", "analog object", "analog math editor"}) {
            const QString name = QString::fromLatin1(editor);
            QTest::newRow(qPrintable(name + " 2,5")) << name << QStringLiteral("2,5") << 640;
            QTest::newRow(qPrintable(name + " 12,75")) << name << QStringLiteral("12,75") << 3264;
            QTest::newRow(qPrintable(name + " point")) << name << QStringLiteral("-1.5") << -384;
        }
    }
    void editorsShowAndTakeTheComma()
    {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        const TEditorRun run = Run(editor, typed);
        // Every editor shows the stored 640 as "2,50" under the German locale.
        QCOMPARE(run.shown, QStringLiteral("2,50"));
        QCOMPARE(run.message, QString());
        QCOMPARE(run.stored, stored);
    }

    // A point that reads as a thousands group in German is refused, never
    // taken as a decimal point.
    void editorsRefuseAThousandsGroup_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("message");
        QTest::newRow("VIN page") << QStringLiteral("VIN page") << QStringLiteral("Simulated value is not valid.");
        QTest::newRow("analog object") << QStringLiteral("analog object") << QStringLiteral("In 1 is not valid.");
        QTest::newRow("analog math editor") << QStringLiteral("analog math editor")
                                            << QStringLiteral("Operand B is not valid.");
    }
    void editorsRefuseAThousandsGroup()
    {
        QFETCH(QString, editor);
        QFETCH(QString, message);
        // "2.500" reads as 2500 with a thousands group, so it must be refused rather than taken as
        // 2.5.
        const TEditorRun run = Run(editor, QStringLiteral("2.500"));
        QVERIFY2(run.message.endsWith(message), qPrintable(run.message));
        QCOMPARE(run.stored, 640);
    }

    // The out-of-range message writes its bounds as the edits do.
    void rangeMessageUsesTheComma()
    {
        // 40000 lies above the 32000 limit the message quotes.
        const TEditorRun run = RunAnalogMath(QStringLiteral("40000"));
        QCOMPARE(run.message,
                 QStringLiteral("Operand B is out of range. Must be within the range -32000,00 - 32000,00."));
    }

    // An object selected in its list and a focused math step read as they do
    // otherwise.
    void selectedObjectAndFocusedStepKeepTheComma()
    {
        TChannel* dout = Channel(DoutId);
        auto object = std::make_unique<TDigObject>();
        object->Operand2 = {TOperand::okChannel, VinId};
        object->Operator2 = coLess;
        object->Operand3 = {TOperand::okConstant, 640};
        dout->List(0, oltActivating).Objects.push_back(std::move(object));
        Show(DoutId);
        TObjectListBox* box = dlg_->DOUTFuncPage()->Active.list;
        QVERIFY(box);
        QCOMPARE(box->count(), 1);
        const QString unselected = box->item(0)->text();
        // The unselected row writes the constant 640 as "2,50".
        QVERIFY2(unselected.contains(QStringLiteral("2,50")), qPrintable(unselected));
        box->setFocus();
        // Selecting the row with focus must not change its text.
        box->setCurrentRow(0);
        QCoreApplication::processEvents();
        QCOMPARE(box->item(0)->text(), unselected);

        auto step = std::make_unique<TAnaMathObject>();
        step->Operator = 9;
        step->Operand2 = {TOperand::okConstant, 640};
        Channel(MacId)->List(0, oltAnaMath).Objects.push_back(std::move(step));
        Show(MacId);
        TMathStaticText* stepBox = dlg_->MathFuncPage()->MathStepBoxes[0];
        const QString unfocused = stepBox->text();
        QVERIFY2(unfocused.contains(QStringLiteral("2,50")), qPrintable(unfocused));
        stepBox->setFocus(Qt::OtherFocusReason);
        // Refreshing while the step has focus must leave its text as it was unfocused.
        dlg_->RefreshFunctionPage();
        QCOMPARE(stepBox->text(), unfocused);
    }
};

QTEST_MAIN(CommaLocaleEditsTest)
#include "CommaLocaleEditsTest.moc"
