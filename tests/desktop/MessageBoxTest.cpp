// The message box shown for real (offscreen): buttons, default, Esc, captions,
// the face, the cursor around the box.

#include "MessageBoxDriver.h"

#include "desktop/VX.h"

#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

using namespace vexa;
using namespace vexa::testing;

// Each test shows the real box through ShowMessageBox and drives it from ActOnNextMessageBox,
// whose action runs inside the box's modal loop. The action reads what it needs into locals and
// closes the box, so ShowMessageBox returns and the comparisons run after it.
class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsDefaultAndEscape_data();
    void buttonsDefaultAndEscape();
    void buttonsGiveTheirResults_data();
    void buttonsGiveTheirResults();
    void enterPressesTheDefaultButton();
    void kindSetsCaptionAndFace_data();
    void kindSetsCaptionAndFace();
    void helpContextAddsHelpButton();
    void cursorIsArrowDuringAndRestoredAfter();
    void takesMainWindowFontAndCentresOnIt();
    void carriageReturnsBreakLines_data();
    void carriageReturnsBreakLines();
};

void MessageBoxTest::buttonsDefaultAndEscape_data()
{
    // The mask sets one bit per button, paired as the row names say: 12 is OK with Cancel, and 3
    // is Yes with No.
    QTest::addColumn<unsigned>("buttons");
    // defaultButton is a bit number of the mask: OK is 4 = 1 << 2 and is made default by 2. A
    // number whose bit is not in the mask, such as 0 in the second row, leaves no button default.
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QStringList>("captions");       // positions left to right, "" = hidden
    QTest::addColumn<int>("defaultPosition");        // -1: no default button
    QTest::addColumn<int>("escapeResult");           // -1: Esc does nothing

    // Buttons fill the three positions from the right, so a single OK sits at position 2 and the
    // two left positions stay hidden.
    QTest::newRow("OK") << 4u << 2 << QStringList{"", "", "&OK"} << 2 << -1;
    QTest::newRow("OK, default out of set") << 4u << 0 << QStringList{"", "", "&OK"} << -1 << -1;
    // Esc gives mrCancel where Cancel is shown. Without Cancel it gives No (Yes No rows) or Abort
    // (Abort Ignore). With OK alone, or all eight, it does nothing.
    QTest::newRow("OK Cancel") << 12u << 2 << QStringList{"", "&OK", "&Cancel"} << 1 << int(mrCancel);
    QTest::newRow("Yes No, default OK") << 3u << 2 << QStringList{"", "&Yes", "&No"} << -1 << int(mrNo);
    QTest::newRow("Yes No, default No") << 3u << 1 << QStringList{"", "&Yes", "&No"} << 2 << int(mrNo);
    QTest::newRow("Yes No Cancel") << 11u << 0 << QStringList{"&Yes", "&No", "&Cancel"} << 0 << int(mrCancel);
    QTest::newRow("Abort Ignore") << 80u << 4 << QStringList{"", "&Abort", "&Ignore"} << 1 << int(mrAbort);
    QTest::newRow("Cancel Retry") << 40u << 5 << QStringList{"", "&Cancel", "&Retry"} << 2 << int(mrCancel);
    // With all eight bits set only Yes, No and OK get a position; the Cancel bit is set but its
    // button is not shown, so Esc does nothing.
    QTest::newRow("all eight") << 255u << 0 << QStringList{"&Yes", "&No", "&OK"} << 0 << -1;
    QTest::newRow("Exit") << 128u << 7 << QStringList{"", "", "&Exit"} << 2 << -1;
}

void MessageBoxTest::buttonsDefaultAndEscape()
{
    QFETCH(unsigned, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QStringList, captions);
    QFETCH(int, defaultPosition);
    QFETCH(int, escapeResult);

    QStringList seenCaptions;
    // -2 remains only if the box never came, which keeps that case apart from -1, a box with no
    // default button.
    int seenDefault = -2;
    bool stillOpenAfterEscape = false;
    ActOnNextMessageBox([&](TMessageDlg* box) {
        seenDefault = -1;
        for (int position = 0; position < MessageBoxButtonPositions; ++position) {
            QPushButton* button = box->Button(position);
            // A hidden position is recorded as an empty string, so the list keeps one entry per
            // position and lines up with the captions column.
            seenCaptions << (button->isVisible() ? button->text() : QString());
            if (button->isVisible() && button->isDefault())
                seenDefault = position;
        }
        // keyClick delivers the key at once, so isVisible right after it tells whether Esc closed
        // the box.
        QTest::keyClick(box, Qt::Key_Escape);
        stillOpenAfterEscape = box->isVisible();
        // A box that Esc cannot close is closed through its window menu.
        if (stillOpenAfterEscape)
            box->close();
    });
    // This returns once the action has closed the box; otherwise the driver's safety net closes it
    // after three seconds with -99, a result no row expects.
    const int result = ShowMessageBox(QStringLiteral("Text"), mkConfirmation, buttons, 0, defaultButton);

    QCOMPARE(seenCaptions, captions);
    QCOMPARE(seenDefault, defaultPosition);
    if (escapeResult == -1) {
        QVERIFY(stillOpenAfterEscape);
        // close() takes the way of the window menu, and the box answers it with mrCancel even
        // where no Cancel button is shown.
        QCOMPARE(result, int(mrCancel));
    } else {
        QVERIFY(!stillOpenAfterEscape);
        QCOMPARE(result, escapeResult);
    }
}

void MessageBoxTest::buttonsGiveTheirResults_data()
{
    QTest::addColumn<unsigned>("buttons");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << 4u << 2 << int(mrOk);
    QTest::newRow("Yes of Yes No") << 3u << 1 << int(mrYes);
    QTest::newRow("No of Yes No Cancel") << 11u << 1 << int(mrNo);
    QTest::newRow("Ignore of Abort Ignore") << 80u << 2 << int(mrIgnore);
    QTest::newRow("Exit") << 128u << 2 << int(mrExit);
}

void MessageBoxTest::buttonsGiveTheirResults()
{
    QFETCH(unsigned, buttons);
    QFETCH(int, position);
    QFETCH(int, result);
    ActOnNextMessageBox([position](TMessageDlg* box) { QTest::mouseClick(box->Button(position), Qt::LeftButton); });
    // Default 2 is passed for every row, also where OK is not in the mask, so the clicked button
    // alone decides the result.
    QCOMPARE(ShowMessageBox(QStringLiteral("Text"), mkWarning, buttons, 0, 2), result);
}

void MessageBoxTest::enterPressesTheDefaultButton()
{
    ActOnNextMessageBox([](TMessageDlg* box) { QTest::keyClick(box, Qt::Key_Return); });
    // Default 1 makes No the default of Yes No Cancel, so Return must give mrNo and not the first
    // button's Yes.
    QCOMPARE(ShowMessageBox(QStringLiteral("Save?"), mkConfirmation, mbYes | mbNo | mbCancel, 0, 1), int(mrNo));
}

void MessageBoxTest::kindSetsCaptionAndFace_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("face");
    // The kind column is cast straight to TMsgKind; 5 lies outside the four listed kinds and falls
    // back to the error caption and face.
    QTest::newRow("warning") << 0 << "VEXAdevelop: Warning" << int(feWarning);
    QTest::newRow("error") << 1 << "VEXAdevelop: Error" << int(feError);
    QTest::newRow("information") << 2 << "VEXAdevelop: Information" << int(feInfo);
    QTest::newRow("confirmation") << 3 << "VEXAdevelop: Confirmation" << int(feConfirm);
    QTest::newRow("unknown kind 5") << 5 << "VEXAdevelop: Error" << int(feError);
}

void MessageBoxTest::kindSetsCaptionAndFace()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, face);
    QString seenCaption, seenText;
    int seenFace = -1;
    ActOnNextMessageBox([&](TMessageDlg* box) {
        seenCaption = box->windowTitle();
        seenText = box->Label()->text();
        seenFace = box->Face()->Face();
        box->Button(2)->click();
    });
    // The \r inside the text checks that the label shows it as the break \n.
    ShowMessageBox(QStringLiteral("Line one\rline two"), static_cast<TMsgKind>(kind), mbOK, 0, 2);
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenFace, face);
    QCOMPARE(seenText, QStringLiteral("Line one\nline two"));
}

void MessageBoxTest::helpContextAddsHelpButton()
{
    // Only the third argument differs between the two boxes: a nonzero help context is kept and
    // adds the context help button to the frame, while zero adds none.
    TMessageDlg withHelp(nullptr, 2, 1234, mbOK, mkError, QStringLiteral("x"));
    QCOMPARE(withHelp.HelpContext(), 1234);
    QVERIFY(withHelp.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    TMessageDlg withoutHelp(nullptr, 2, 0, mbOK, mkError, QStringLiteral("x"));
    QVERIFY(!withoutHelp.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

void MessageBoxTest::cursorIsArrowDuringAndRestoredAfter()
{
    QVERIFY(!QApplication::overrideCursor());
    // A wait cursor is pushed before the box is shown, as long work would do.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Qt::CursorShape during = Qt::BlankCursor;
    ActOnNextMessageBox([&](TMessageDlg* box) {
        during = QApplication::overrideCursor()->shape();
        box->Button(2)->click();
    });
    ShowMessageBox(QStringLiteral("Busy"), mkInformation, mbOK, 0, 2);
    // The box shows the arrow while it runs and leaves the wait cursor on top afterwards, so the
    // caller's single restoreOverrideCursor empties the stack.
    QCOMPARE(during, Qt::ArrowCursor);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());

    // Without a cursor set before, none is left behind.
    ActOnNextMessageBox([](TMessageDlg* box) { box->Button(2)->click(); });
    ShowMessageBox(QStringLiteral("Idle"), mkInformation, mbOK, 0, 2);
    QVERIFY(!QApplication::overrideCursor());
}

void MessageBoxTest::takesMainWindowFontAndCentresOnIt()
{
    // No owner is passed to ShowMessageBox, so the font and centre the box takes must come from
    // this shown main window.
    QMainWindow main;
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    main.setFont(font);
    main.setGeometry(100, 100, 800, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QFont seenFont;
    QPoint seenCentre;
    ActOnNextMessageBox([&](TMessageDlg* box) {
        seenFont = box->font();
        seenCentre = box->frameGeometry().center();
        box->Button(2)->click();
    });
    ShowMessageBox(QStringLiteral("Centred"), mkInformation, mbOK, 0, 2);
    QCOMPARE(seenFont.pointSize(), 13);
    // The centres may lie up to 4 pixels apart, counted as |dx| + |dy|.
    QVERIFY((seenCentre - main.frameGeometry().center()).manhattanLength() <= 4);
}

void MessageBoxTest::carriageReturnsBreakLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    const QStringList three{QStringLiteral("GJA-A0, VIN A"), QStringLiteral("GJA-A0, VIN B"),
                            QStringLiteral("GJA-A0, VIN C")};
    // All three line-end styles must give the same three lines, and the label text is split at \n
    // only.
    QTest::newRow("\\r") << QStringLiteral("GJA-A0, VIN A\rGJA-A0, VIN B\rGJA-A0, VIN C") << three;
    QTest::newRow("\\r\\n") << QStringLiteral("GJA-A0, VIN A\r\nGJA-A0, VIN B\r\nGJA-A0, VIN C") << three;
    QTest::newRow("\\n") << QStringLiteral("GJA-A0, VIN A\nGJA-A0, VIN B\nGJA-A0, VIN C") << three;
    // Two \r in a row keep an empty line between them, so the breaks are not merged.
    QTest::newRow("empty line") << QStringLiteral("Top\r\rBottom")
                                << QStringList{QStringLiteral("Top"), QString(), QStringLiteral("Bottom")};
}

void MessageBoxTest::carriageReturnsBreakLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    QString shown;
    // For three lines at a line spacing of, say, 17 pixels, the label's hint must be at least 51
    // pixels tall.
    int shownHeight = 0;
    int lineHeight = 0;
    ActOnNextMessageBox([&](TMessageDlg* box) {
        shown = box->Label()->text();
        // sizeHint is read inside the action, while the label is laid out in the shown box.
        shownHeight = box->Label()->sizeHint().height();
        lineHeight = QFontMetrics(box->Label()->font()).lineSpacing();
        box->Button(2)->click();
    });
    ShowMessageBox(text, mkInformation, mbOK, 0, 2);
    // If \r\n had become two breaks, the split would hold an extra empty line, so this comparison
    // catches that as well.
    QCOMPARE(shown.split(QLatin1Char('\n')), lines);
    QVERIFY(!shown.contains(QLatin1Char('\r')));
    // The label is as tall as its lines, not one paragraph.
    QVERIFY2(shownHeight >= lines.size() * lineHeight, qPrintable(QString::number(shownHeight)));
}

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
