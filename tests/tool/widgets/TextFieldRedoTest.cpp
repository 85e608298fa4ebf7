// In the tool's text fields, one-line fields and memos, Ctrl+Y redoes what
// Ctrl+Z undid, as Ctrl+Shift+Z does: the keys as the user presses them, in
// the dialogs of a started tool.

#include "ToolTestEnvironment.h"

#include "desktop/MemoEdit.h"
#include "editors/GraphCommentDlg.h"
#include "editors/InfoDlg.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"

#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::test;

namespace {

// Reads a field's text for comparison: a QLineEdit gives its text, and any other field is taken to
// be a TMemoEdit, so every field given here must be one of the two.
QString Text(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    return static_cast<const TMemoEdit*>(field)->toPlainText();
}

} // namespace

class TextFieldRedoTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The port path does not exist, so the tool starts offline; this process's id is appended
        // to the name.
        PrepareOfflineFirstStart(QStringLiteral("/nonexistent/ttyVEXA%1").arg(QCoreApplication::applicationPid()));
        interaction_ = InstallScriptedInteraction();
        // A fresh tool is started before each row and dropped in cleanup, so no row sees another
        // row's typing.
        program_ = std::make_unique<TProgramBody>(TStartOptions{});
        program_->Start();
    }

    void cleanup()
    {
        // The program ends first, while the scripted interaction is still installed.
        program_.reset();
        RemoveScriptedInteraction(interaction_);
    }

    void redoKeysGiveBackWhatUndoTook_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Each entry pairs the key used to pick a field with the name used in the row titles;
        // every field yields two rows, one per redo key, so ten rows in all.
        const struct {
            const char* field;
            const char* name;
        } fields[] = {{"description", "application description"},
                      {"version", "application version"},
                      {"comment", "application comment (memo)"},
                      {"header", "log header"},
                      {"log comment", "log comment (memo)"}};
        for (const auto& field : fields) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Ctrl+Y").arg(QLatin1String(field.name))))
                << QString::fromLatin1(field.field) << int(Qt::Key_Y) << int(Qt::ControlModifier);
            QTest::newRow(qPrintable(QStringLiteral("%1, Ctrl+Shift+Z").arg(QLatin1String(field.name))))
                << QString::fromLatin1(field.field) << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
        }
    }

    // Typed, undone with Ctrl+Z, redone with the key: the typed text is back.
    void redoKeysGiveBackWhatUndoTook()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TMainWindow* window = program_->MainWindow();
        // Both dialogs are built on the started window's application info and graph log, so their
        // fields show its current values.
        TInfoDlg info(window->ApplInfo(), false, window);
        TGraphCommentDlg log(window->GraphLog(), window->ApplInfo(), false, window);
        // Chooses the widget for the row's key; any key not matched falls through to the log
        // comment memo.
        QWidget* edit = field == QLatin1String("description") ? static_cast<QWidget*>(info.edApplDesc)
                        : field == QLatin1String("version")   ? static_cast<QWidget*>(info.edApplVers)
                        : field == QLatin1String("comment")   ? static_cast<QWidget*>(info.meComm)
                        : field == QLatin1String("header")    ? static_cast<QWidget*>(log.edHeader)
                                                              : static_cast<QWidget*>(log.meComment);
        // The field's top-level window must be its dialog; otherwise the row fails here.
        QDialog* dialog = qobject_cast<QDialog*>(edit->window());
        QVERIFY(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The keys go to the field (the started tool's main window may hold
        // the activation meanwhile).
        edit->setFocus(Qt::MouseFocusReason);

        // If typing "12" did not change the text, the undo and redo checks below would prove
        // nothing.
        const QString before = Text(edit);
        QTest::keyClicks(edit, QStringLiteral("12"));
        const QString typed = Text(edit);
        QVERIFY(typed != before);
        // One Ctrl+Z must take back both typed characters, since the text has to match the
        // starting text after a single press.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Text(edit), before);
        // The key and modifiers were stored as ints in the data rows and are cast back here.
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Text(edit), typed);
        // Nothing more to redo: the key changes nothing.
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Text(edit), typed);
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
    std::unique_ptr<TProgramBody> program_;
};

VEXA_TOOL_TEST_MAIN(TextFieldRedoTest)
#include "TextFieldRedoTest.moc"
