// The memo of our windows, also one whose text goes into no file: a paste
// from a clipboard that offers no format at all (nobody owns it) takes
// nothing, however often; a real offer is pasted as ever. (The memos of the
// windows, filtered for a file, are tried with the editors.)

#include "PasteOfNothing.h"

#include "desktop/MemoEdit.h"

#include <QTextCursor>
#include <QtTest>

using namespace vexa;
using namespace vexa::testing;

class MemoEditTest : public QObject {
    Q_OBJECT

private slots:
    void aPasteOfNothingTakesNothing_data()
    {
        QTest::addColumn<TPasteBy>("by");
        QTest::newRow("Ctrl+V") << TPasteBy::Keys;
        QTest::newRow("menu") << TPasteBy::Menu;
    }
    void aPasteOfNothingTakesNothing()
    {
        QFETCH(TPasteBy, by);
        TMemoEdit memo;
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.setFocus();
        QTest::keyClicks(&memo, QStringLiteral("ab"));
        QTest::keyClick(&memo, Qt::Key_Return);
        QTest::keyClicks(&memo, QStringLiteral("cd"));
        memo.moveCursor(QTextCursor::Up);
        const QString fault = PasteOfNothingFault(&memo, by);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(MemoEditTest)
#include "MemoEditTest.moc"
