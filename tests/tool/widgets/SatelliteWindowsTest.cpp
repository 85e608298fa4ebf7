// The satellite windows of the main window (multimeter, navigator, channel
// editor, link trace panel) with "Satellite windows always on top" on and off:
// on, each is a tool window of the main window (kept above it, and only above
// it); off, each is a normal window. The setting acts at once and at the next
// start.

#include "ToolTestEnvironment.h"

#include "desktop/SettingsStore.h"
#include "editors/ChannelDlg.h"
#include "editors/NavigatorForm.h"
#include "linkui/CommInfoDlg.h"
#include "tool/MainWindow.h"
#include "tool/SatelliteWindows.h"
#include "tool/ToolProperties.h"
#include "tool/measuring/Multimeter.h"

#include <QWindow>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::test;

namespace {

// Above the main window only: a tool (or dialog) window that belongs to it,
// never one that stays above every window.
bool AboveMainWindowOnly(QWidget* satellite, QWidget* main)
{
    return IsSatelliteWindow(satellite) && satellite->windowType() != Qt::Window &&
           !satellite->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && satellite->windowHandle() &&
           satellite->windowHandle()->transientParent() == main->windowHandle();
}

// The window each satellite belonged to the moment it was shown: the window
// manager learns a window's owner when it appears, not later.
class OwnerWhenShown : public QObject {
public:
    explicit OwnerWhenShown(const QList<QWidget*>& satellites) : satellites_(satellites)
    {
        qApp->installEventFilter(this);
    }
    ~OwnerWhenShown() override { qApp->removeEventFilter(this); }
    QHash<QWidget*, QList<QWindow*>> owners;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (satellites_.contains(widget) && event->type() == QEvent::Show)
            owners[widget] << (widget->windowHandle() ? widget->windowHandle()->transientParent() : nullptr);
        return false;
    }

private:
    QList<QWidget*> satellites_;
};

bool NormalWindow(QWidget* satellite)
{
    return IsSatelliteWindow(satellite) && satellite->windowType() == Qt::Window &&
           !satellite->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
           (!satellite->windowHandle() || !satellite->windowHandle()->transientParent());
}

} // namespace

class SatelliteWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
        ToolProperties = {};
    }
    void cleanup()
    {
        RemoveScriptedInteraction(interaction_);
        ToolProperties = {};
    }

    void satellitesFollowTheSetting()
    {
        ToolProperties.alwaysOnTop = true;
        TCommInfoDlg trace;
        auto window = std::make_unique<TMainWindow>(nullptr, &trace);
        window->show();
        QWidget* main = window.get();
        const QList<QWidget*> satellites{window->MeasureForm(), window->Navigator(), window->ChannelDlg(), &trace};
        for (QWidget* satellite : satellites) {
            QVERIFY(satellite);
            QVERIFY2(AboveMainWindowOnly(satellite, main), qPrintable(satellite->objectName()));
        }
        QCOMPARE(window->MeasureForm()->windowType(), Qt::Tool);
        QCOMPARE(window->Navigator()->windowType(), Qt::Tool);

        // Off at run time: normal windows; a shown one stays shown where it was.
        window->MeasureForm()->move(40, 50);
        window->MeasureForm()->show();
        const QPoint place = window->MeasureForm()->pos();
        SetSatellitesOnTop(false);
        for (QWidget* satellite : satellites)
            QVERIFY2(NormalWindow(satellite), qPrintable(satellite->objectName()));
        QVERIFY(window->MeasureForm()->isVisible());
        QCOMPARE(window->MeasureForm()->pos(), place);

        // On again: above the main window once more, as the kind of window each was made.
        SetSatellitesOnTop(true);
        for (QWidget* satellite : satellites)
            QVERIFY2(AboveMainWindowOnly(satellite, main), qPrintable(satellite->objectName()));
        QCOMPARE(window->MeasureForm()->windowType(), Qt::Tool);
        QVERIFY(window->MeasureForm()->isVisible());
        window->MeasureForm()->hide();
    }

    void offAtTheStartMakesNormalWindows()
    {
        ToolProperties.alwaysOnTop = false;
        TMainWindow window;
        window.show();
        QVERIFY(NormalWindow(window.MeasureForm()));
        QVERIFY(NormalWindow(window.Navigator()));
        QVERIFY(NormalWindow(window.ChannelDlg()));
        // Turned on later, the navigator made without an owner still stays above the main window.
        SetSatellitesOnTop(true);
        QVERIFY(AboveMainWindowOnly(window.Navigator(), &window));
        QVERIFY(AboveMainWindowOnly(window.ChannelDlg(), &window));
    }

    void shownSatellitesBelongToTheMainWindowWhenTheyReappear()
    {
        // Made while off: the navigator and the trace panel have no parent widget.
        ToolProperties.alwaysOnTop = false;
        TCommInfoDlg trace;
        TMainWindow window(nullptr, &trace);
        window.show();
        const QList<QWidget*> satellites{window.MeasureForm(), window.Navigator(), &trace};
        for (QWidget* satellite : satellites)
            satellite->show();
        window.Navigator()->move(300, 200);
        OwnerWhenShown shown(satellites);
        QHash<QWidget*, QRect> frames;
        for (QWidget* satellite : satellites)
            frames[satellite] = satellite->frameGeometry();

        SetSatellitesOnTop(true);
        for (QWidget* satellite : satellites) {
            QVERIFY2(satellite->isVisible(), qPrintable(satellite->objectName()));
            QCOMPARE(satellite->frameGeometry(), frames.value(satellite));
            QCOMPARE(shown.owners.value(satellite), QList<QWindow*>{window.windowHandle()});
        }
        shown.owners.clear();
        SetSatellitesOnTop(false);
        for (QWidget* satellite : satellites)
            QCOMPARE(shown.owners.value(satellite), QList<QWindow*>{nullptr});
        for (QWidget* satellite : satellites)
            satellite->hide();
    }

    void theMultimetersStoredPlaceOutlivesTheSetting()
    {
        const QRect stored(40, 50, 480, 200);
        SettingsStore().setValue("MeasForm/Left", stored.left());
        SettingsStore().setValue("MeasForm/Top", stored.top());
        SettingsStore().setValue("MeasForm/Width", stored.width());
        SettingsStore().setValue("MeasForm/Height", stored.height());
        const auto place = [] {
            return QRect(SettingsStore().value("MeasForm/Left").toInt(), SettingsStore().value("MeasForm/Top").toInt(),
                         SettingsStore().value("MeasForm/Width").toInt(),
                         SettingsStore().value("MeasForm/Height").toInt());
        };
        TMainWindow window;
        window.show();
        // Never shown, the multimeter has no place of its own to keep.
        SetSatellitesOnTop(false);
        SetSatellitesOnTop(true);
        QCOMPARE(place(), stored);

        window.MeasureForm()->show();
        const QPoint shownAt = window.MeasureForm()->pos();
        SetSatellitesOnTop(false);
        SetSatellitesOnTop(true);
        QCOMPARE(window.MeasureForm()->pos(), shownAt);
        window.MeasureForm()->hide();
        QCOMPARE(place().topLeft(), shownAt);
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(SatelliteWindowsTest)
#include "SatelliteWindowsTest.moc"
