// Validated edits on real line edits: values stored, texts written back,
// messages shown in the error box, the edit focused on its tab page.

#include "MessageBoxDriver.h"

#include "desktop/ValidatedEdits.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::testing;

namespace {

// Runs a validation that is expected to refuse, and returns the box's text.
QString RefusalMessage(const std::function<bool()>& validate)
{
    // The placeholder comes back when validate refuses and no box is captured, so a refusal that
    // shows nothing fails the comparison with a readable "<no box>" rather than an empty text.
    QString message = QStringLiteral("<no box>");
    // This must come before validate runs, because the box to capture is the one the validation
    // itself raises.
    CaptureNextMessageBox(&message);
    const bool accepted = validate();
    // An acceptance is reported as "<accepted>" whatever was captured, so a test that expects a
    // refusal message fails with a value saying what happened.
    return accepted ? QStringLiteral("<accepted>") : message;
}

} // namespace

using Validation = std::function<bool(QLineEdit*)>;
// Registering the callable type lets it be a QTest data column in refusals_data and be read back
// with QFETCH in refusals.
Q_DECLARE_METATYPE(Validation)

class ValidatedEditsTest : public QObject {
    Q_OBJECT

private slots:
    void canonicalTextWrittenBackOnChange()
    {
        QLineEdit edit(QStringLiteral("007"));
        int16_t value = 0;
        bool changed = false;
        // The value goes from 0 to 7, which is inside -100..100, so changed is set and the edit's
        // "007" is replaced by the text written for 7.
        QVERIFY(ValidateSmallIntEdit(&edit, value, changed, -100, 100, QStringLiteral("Count")));
        QCOMPARE(value, int16_t(7));
        QVERIFY(changed);
        QCOMPARE(edit.text(), QStringLiteral("7"));
    }

    void sameValueLeavesTextAndChangedAlone()
    {
        QLineEdit edit(QStringLiteral("007"));
        int32_t value = 7;
        bool changed = false;
        // The stored 7 already equals what "007" reads as, so neither changed nor the edit's
        // non-canonical text is touched.
        QVERIFY(ValidateIntegerEdit(&edit, value, changed, 0, 10, QStringLiteral("Count")));
        QVERIFY(!changed);
        QCOMPARE(edit.text(), QStringLiteral("007"));
        changed = true;  // never cleared by a validation
        QVERIFY(ValidateIntegerEdit(&edit, value, changed, 0, 10, QStringLiteral("Count")));
        QVERIFY(changed);
    }

    void swappedLimitsAccept()
    {
        QLineEdit edit(QStringLiteral("7"));
        uint16_t value = 0;
        bool changed = false;
        // The limits come as 10 then 5; accepting 7 shows the range is taken as 5..10 whichever
        // way round it is given.
        QVERIFY(ValidateWordEdit(&edit, value, changed, 10, 5, QStringLiteral("Delay")));
        QCOMPARE(value, uint16_t(7));
    }

    void fixedWithDecimals()
    {
        QLineEdit edit(QStringLiteral("1.5"));
        int32_t value = 0;
        bool changed = false;
        // The value is held in 1/256 units, so 1.5 * 256 = 384; the final true makes the text come
        // back with two decimals, "1.50".
        QVERIFY(ValidateFixedEdit(&edit, value, changed, -32000 * 256, 32000 * 256, QStringLiteral("Offset"), true));
        QCOMPARE(value, 384);
        QVERIFY(changed);
        QCOMPARE(edit.text(), QStringLiteral("1.50"));
    }

    void fixedInWholeUnits()
    {
        QLineEdit edit(QStringLiteral("3"));
        int32_t value = 2 * 256 + 100;  // shown as 2
        bool changed = false;
        // With false the edit works in whole units: the stored 612 shows as 2, so the typed 3 is
        // read as 3 * 256 = 768.
        QVERIFY(ValidateFixedEdit(&edit, value, changed, 0, 10 * 256, QStringLiteral("Gain"), false));
        QCOMPARE(value, 3 * 256);
        QVERIFY(changed);

        // The same whole number keeps the fraction that was there.
        value = 3 * 256 + 17;
        changed = false;
        // The value 785 shows as 3 and the text is 3, so the value is left as it is and changed
        // stays false.
        QVERIFY(ValidateFixedEdit(&edit, value, changed, 0, 10 * 256, QStringLiteral("Gain"), false));
        QCOMPARE(value, 3 * 256 + 17);
        QVERIFY(!changed);

        edit.setText(QStringLiteral("11"));
        QCOMPARE(RefusalMessage([&] {
                     // The upper limit 2815 is 10 whole units plus 255/256; the message quotes it
                     // as 10, and the typed 11 (2816) is refused.
                     return ValidateFixedEdit(&edit, value, changed, 0, 10 * 256 + 255, QStringLiteral("Gain"), false);
                 }),
                 QStringLiteral("Gain is out of range. Must be within the range 0 - 10."));
    }

    void singleAndCardinal()
    {
        QLineEdit edit(QStringLiteral("-12.5"));
        float single = 0;
        bool changed = false;
        // -12.5 lies inside the limits and is written back with two decimals.
        QVERIFY(ValidateSingleEdit(&edit, single, changed, -32000, 32000, QStringLiteral("Min")));
        QCOMPARE(single, -12.5f);
        QCOMPARE(edit.text(), QStringLiteral("-12.50"));

        edit.setText(QStringLiteral("4294967295"));
        uint32_t cardinal = 0;
        // The largest 32-bit unsigned value equals the upper limit, and it is accepted and stored
        // whole.
        QVERIFY(ValidateCardinalEdit(&edit, cardinal, changed, 0, 4294967295u, QStringLiteral("Serial")));
        QCOMPARE(cardinal, 4294967295u);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Validation>("validate");
        QTest::addColumn<QString>("message");

        // Each row gives the edit's starting text, a call of one validator with a fresh value and
        // flag, and the exact box text; here the swapped limits 10, 5 are quoted low to high.
        QTest::newRow("word above swapped limits")
            << "11" << Validation([](QLineEdit* e) {
                   uint16_t v = 0;
                   bool c = false;
                   return ValidateWordEdit(e, v, c, 10, 5, QStringLiteral("Delay"));
               })
            << "Delay is out of range. Must be within the range 5 - 10.";
        QTest::newRow("smallint beyond 16 bits")
            << "40000" << Validation([](QLineEdit* e) {
                   int16_t v = 0;
                   bool c = false;
                   return ValidateSmallIntEdit(e, v, c, -32768, 32767, QStringLiteral("Number"));
               })
            << "Number is out of range. Must be within the range -32768 - 32767.";
        QTest::newRow("integer not a number")
            << "12x" << Validation([](QLineEdit* e) {
                   int32_t v = 0;
                   bool c = false;
                   return ValidateIntegerEdit(e, v, c, 0, 100, QStringLiteral("Time"));
               })
            << "Time is not valid.";
        QTest::newRow("cardinal negative")
            << "-1" << Validation([](QLineEdit* e) {
                   uint32_t v = 0;
                   bool c = false;
                   return ValidateCardinalEdit(e, v, c, 0, 4294967295u, QStringLiteral("Serial"));
               })
            << "Serial is out of range. Must be within the range 0 - 4294967295.";
        // Limits spanning all of int32 would allow 32001 * 256, so the refusal comes from a bound
        // of 32000 that holds whatever the limits; the message quotes the limits divided by 256,
        // INT32_MIN / 256 = -8388608 and INT32_MAX / 256 rounded to 8388608.00.
        QTest::newRow("fixed above 32000 whatever the limits")
            << "32001" << Validation([](QLineEdit* e) {
                   int32_t v = 0;
                   bool c = false;
                   return ValidateFixedEdit(e, v, c, INT32_MIN, INT32_MAX, QStringLiteral("Offset"), true);
               })
            << "Offset is out of range. Must be within the range -8388608.00 - 8388608.00.";
        QTest::newRow("fixed outside limits")
            << "-0.5" << Validation([](QLineEdit* e) {
                   int32_t v = 0;
                   bool c = false;
                   // -0.5 is -128 in 1/256 units, which is below the lower limit 0; 256 * 100 is
                   // quoted as 100.00.
                   return ValidateFixedEdit(e, v, c, 0, 256 * 100, QStringLiteral("Offset"), true);
               })
            << "Offset is out of range. Must be within the range 0.00 - 100.00.";
        QTest::newRow("single outside limits")
            << "32000.01" << Validation([](QLineEdit* e) {
                   float v = 0;
                   bool c = false;
                   return ValidateSingleEdit(e, v, c, -32000, 32000, QStringLiteral("Max"));
               })
            << "Max is out of range. Must be within the range -32000.00 - 32000.00.";
        // With wildcards allowed, a * may only end the number, so the digits after it get "+46*12"
        // refused.
        QTest::newRow("phone digit after wildcard")
            << "+46*12" << Validation([](QLineEdit* e) {
                   QString n;
                   bool c = false;
                   return ValidatePhoneEdit(e, n, c, true);
               })
            << "Phone number is invalid. Wildcards are only allowed at the end of the phone number.";
        QTest::newRow("phone plus not first")
            << "46+12" << Validation([](QLineEdit* e) {
                   QString n;
                   bool c = false;
                   return ValidatePhoneEdit(e, n, c, false);
               })
            << "Phone number is invalid. + is only allowed as the first character.";
        // Without wildcards a * counts as an invalid character, and the message lists only + and
        // 0-9.
        QTest::newRow("phone wildcard not allowed")
            << "4612*" << Validation([](QLineEdit* e) {
                   QString n;
                   bool c = false;
                   return ValidatePhoneEdit(e, n, c, false);
               })
            << "Phone number contains invalid characters. Only + and 0-9 is allowed.";
    }

    void refusals()
    {
        QFETCH(QString, text);
        QFETCH(Validation, validate);
        QFETCH(QString, message);
        QLineEdit edit(text);
        QCOMPARE(RefusalMessage([&] { return validate(&edit); }), message);
        // Besides giving the message, a refusal must leave the edit's text as the row gave it.
        QCOMPARE(edit.text(), text);
    }

    void refusalLeavesValueAndChangedAlone()
    {
        QLineEdit edit(QStringLiteral("99"));
        int32_t value = 5;
        bool changed = false;
        // 99 lies outside 0..10; the verdict is dropped because only the untouched value and flag
        // are checked.
        RefusalMessage([&] { return ValidateIntegerEdit(&edit, value, changed, 0, 10, QStringLiteral("X")); });
        QCOMPARE(value, 5);
        QVERIFY(!changed);
    }

    void phoneAccepted()
    {
        QLineEdit edit(QStringLiteral("+4612*"));
        QString number = QStringLiteral("123");
        bool changed = false;
        // The whole text, wildcard included, replaces the stored "123".
        QVERIFY(ValidatePhoneEdit(&edit, number, changed, true));
        QCOMPARE(number, QStringLiteral("+4612*"));
        QVERIFY(changed);

        edit.clear();
        // An empty edit is accepted and stores an empty number.
        QVERIFY(ValidatePhoneEdit(&edit, number, changed, false));
        QCOMPARE(number, QString());
    }

    void refusedEditIsFocusedOnItsPage()
    {
        QTabWidget tabs;
        auto* first = new QLineEdit;
        auto* second = new QLineEdit(QStringLiteral("abc"));
        tabs.addTab(first, QStringLiteral("One"));
        // The second edit sits on a plain page, so the tab that holds it is an ancestor rather
        // than the edit itself.
        QWidget* page = new QWidget;
        second->setParent(page);
        tabs.addTab(page, QStringLiteral("Two"));
        tabs.show();
        // The window must be shown and exposed before focus can move to a widget in it.
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QCOMPARE(tabs.currentIndex(), 0);

        int32_t value = 0;
        bool changed = false;
        QCOMPARE(RefusalMessage([&] { return ValidateIntegerEdit(second, value, changed, 0, 9, QStringLiteral("N")); }),
                 QStringLiteral("N is not valid."));
        // The refusal switched to the page holding the edit, focused the edit and selected all of
        // its text.
        QCOMPARE(tabs.currentIndex(), 1);
        QCOMPARE(tabs.focusWidget(), second);
        QCOMPARE(second->selectedText(), QStringLiteral("abc"));
    }
};

// QTEST_MAIN builds main around the test object; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(ValidatedEditsTest)
#include "ValidatedEditsTest.moc"
