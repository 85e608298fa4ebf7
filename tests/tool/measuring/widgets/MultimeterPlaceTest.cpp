// The multimeter's place through the settings: what is stored when it is
// hidden is where it opens at the next start, exactly, start after start, with
// a place stored before and without one. The window is made as the program
// makes it (the main window's satellite, its native window made before it is
// shown). Runs offscreen and, through tests/support/under-window-manager.sh,
// under a real window manager, where a window gets its frame only once shown.

#include "SettledWindow.h"
#include "ToolTestEnvironment.h"

#include "desktop/SettingsStore.h"
#include "tool/MainWindow.h"
#include "tool/measuring/Multimeter.h"

#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr int Starts = 5;

QRect StoredBounds()
{
    QSettings& settings = SettingsStore();
    return QRect(settings.value("MeasForm/Left").toInt(), settings.value("MeasForm/Top").toInt(),
                 settings.value("MeasForm/Width").toInt(), settings.value("MeasForm/Height").toInt());
}

// The frame's corner and the client's size: what the settings hold.
QRect Bounds(const QWidget& window) { return QRect(FrameOf(window).topLeft(), window.size()); }

// One start of the tool: the main window where it always is, the multimeter
// shown, looked at and hidden again. Gives its bounds while shown.
QRect ShowAndHideOnce()
{
    auto window = std::make_unique<TMainWindow>();
    window->setGeometry(60, 80, 900, 600);
    window->show();
    if (!Settled(*window))
        return {};
    TMeasureForm* meter = window->MeasureForm();
    meter->show();
    if (!Settled(*meter))
        return {};
    const QRect shown = Bounds(*meter);
    meter->hide();
    return shown;
}

} // namespace

class MultimeterPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void placeKeptFromStartToStart_data()
    {
        QTest::addColumn<QRect>("stored");
        // Whole on the smallest screen the test runs on (800x600).
        QTest::newRow("stored place") << QRect(250, 325, 480, 200);
        QTest::newRow("first place") << QRect();
    }
    void placeKeptFromStartToStart()
    {
        QFETCH(QRect, stored);
        if (stored.isValid()) {
            SettingsStore().setValue("MeasForm/Left", stored.left());
            SettingsStore().setValue("MeasForm/Top", stored.top());
            SettingsStore().setValue("MeasForm/Width", stored.width());
            SettingsStore().setValue("MeasForm/Height", stored.height());
        }
        QRect expected = stored;
        for (int start = 1; start <= Starts; ++start) {
            const QRect shown = ShowAndHideOnce();
            QVERIFY2(shown.isValid(), qPrintable(QStringLiteral("start %1: not shown at rest").arg(start)));
            // Without a stored place the first start finds one; every later start keeps it.
            if (expected.isValid())
                QVERIFY2(shown == expected, qPrintable(QStringLiteral("start %1: shown at %2,%3 %4x%5, stored %6,%7 %8x%9")
                                                           .arg(start)
                                                           .arg(shown.left())
                                                           .arg(shown.top())
                                                           .arg(shown.width())
                                                           .arg(shown.height())
                                                           .arg(expected.left())
                                                           .arg(expected.top())
                                                           .arg(expected.width())
                                                           .arg(expected.height())));
            QCOMPARE(StoredBounds(), shown);
            expected = shown;
        }
    }

    void showHideShowKeepsTheBounds()
    {
        SettingsStore().setValue("MeasForm/Left", 250);
        SettingsStore().setValue("MeasForm/Top", 300);
        TMainWindow window;
        window.setGeometry(60, 80, 900, 600);
        window.show();
        QVERIFY(Settled(window));
        TMeasureForm* meter = window.MeasureForm();
        meter->show();
        QVERIFY(Settled(*meter));
        const QRect first = Bounds(*meter);
        QCOMPARE(first.topLeft(), QPoint(250, 300));
        meter->hide();
        QCOMPARE(StoredBounds(), first);
        meter->show();
        QVERIFY(Settled(*meter));
        QCOMPARE(Bounds(*meter), first);
        meter->hide();
        QCOMPARE(StoredBounds(), first);
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(MultimeterPlaceTest)
#include "MultimeterPlaceTest.moc"
