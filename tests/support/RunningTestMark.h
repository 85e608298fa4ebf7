#pragma once
// The test function (and data row) that QTest runs at the moment it is made.
// A helper whose timers a test starts keeps one, so that once that test has
// ended its timers stop without acting: they never touch a later test's
// windows or a finished test's locals.

#include <QByteArray>
#include <QTest>

namespace vexa::testing {

class TRunningTestMark {
public:
    TRunningTestMark() : function_(QTest::currentTestFunction()), dataTag_(QTest::currentDataTag()) {}

    // True while the test that made the mark is still the one under way.
    bool StillRunning() const
    {
        return function_ == QByteArray(QTest::currentTestFunction()) &&
               dataTag_ == QByteArray(QTest::currentDataTag());
    }

private:
    QByteArray function_;
    QByteArray dataTag_;
};

} // namespace vexa::testing
