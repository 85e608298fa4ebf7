// A right-click on a module panel in the simulator's window opens one menu:
// a channel control its own popup, the panel's title bar, caption and lamps
// the module menu. The clicks go through the window as the mouse sends them,
// so the press and the context-menu event that follows both reach the panel.
#include "CanMaster.h"
#include "ScriptedUserInteraction.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "model/TempPaths.h"
#include "simulator/CanBinding.h"
#include "simulator/DebugLog.h"
#include "simulator/MainWindow.h"
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/controls/Led.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/AnalogOutputGroup.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/EgasOutputGroup.h"
#include "simulator/panels/GJF2Panel.h"
#include "simulator/panels/J1939Panel.h"
#include "simulator/panels/PwmOutputGroup.h"
#include "simulator/panels/SliderInputGroup.h"

#include "SimWindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

// The menus on the screen now.
QList<QMenu*> ShownMenus()
{
    // Collects each top-level widget that is a QMenu and is visible at the moment of the call; an
    // empty list means no menu is on screen, which is what rows with no expected menu compare
    // against.
    QList<QMenu*> menus;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            menus << menu;
    return menus;
}

void CloseMenus()
{
    // Active popups are closed first, one at a time until none is left; any menu that is still
    // visible after that is hidden as well, so the next data row starts with no menu on screen.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QMenu* menu : ShownMenus())
        menu->hide();
}

// Adds channel number 0 of the given kind for the module type and returns the pointer the
// application hands back; only number 0 is added, so a panel's second row of a kind has no
// channel. The raw range 500 to 4500 maps to 0 to 1000 bits and to a scaled 0 to 100 * 256.
TChannel* AddChannel(TApplInfo& appl, TChannelType kind, uint8_t type)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = type;
    channel->Number = 0;
    channel->Name1 = ChannelKindAbbrevs[kind];
    channel->Min = 500;
    channel->Max = 4500;
    channel->MinBits = 0;
    channel->MaxBits = 1000;
    channel->ScaledMin = 0;
    channel->ScaledMax = 100 * 256;
    return appl.AddChannel(std::move(channel));
}

} // namespace

class PanelRightClickTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The settings program name is set before the window is built; cleanupTestCase clears and
        // closes that same store at the end.
        SetSettingsProgram(QStringLiteral("VEXAsimulate"));
        master_ = std::make_unique<test::TCanMaster>(test::TestBusUrl());
        QVERIFY(master_->Connected());
        interaction_ = std::make_unique<ScriptedUserInteraction>();
        QVERIFY(OpenDebugLog(QString::fromStdString(PrivateTempFolder())));
        // The bus is chosen before the window is created and starts its CAN thread, so the window
        // joins the same virtual bus as master_.
        test::UseBus(test::TestBusUrl());
        window_ = std::make_unique<TMainWindow>();
        window_->StartCanThread();
        window_->OpenSimulationFile(Application(), false);
        // Five panels: the HVQ plus the GJA2, GJE, Nuv and GJF2 that Application adds.
        QCOMPARE(window_->PanelCount(), 5);
        // The J1939 panel is expanded so that its channel controls are shown and can take the
        // clicks.
        J1939()->SetCollapsed(false);
        window_->resize(1500, 900);
        window_->show();
        // Mouse events sent through the window handle are only useful once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Closes any menu left open by a failed row, so it cannot show up in the next row's
    // ShownMenus.
    void cleanup() { CloseMenus(); }

    void cleanupTestCase()
    {
        window_.reset();
        CloseDebugLog();
        CanBus().ResetInterface();
        interaction_.reset();
        SettingsStore().clear();
        CloseSettingsStore();
        master_.reset();
    }

    void OneMenuPerRightClick_data()
    {
        // Each place name is both the row's name and the key that Place looks up.
        QTest::addColumn<QString>("place");
        for (const char* place :
             {"voltage slider", "voltage edit", "frequency slider", "frequency edit", "direction slider",
              "digital input", "current output", "digital output", "PWM output", "EGAS output", "J1939 analog input",
              "J1939 digital input", "J1939 digital output", "J1939 analog output", "J1939 gas output", "title bar",
              "caption", "power lamp", "status lamp", "J1939 title bar", "row without channel", "group background",
              "row label"})
            QTest::newRow(place) << QString::fromLatin1(place);
    }

    void OneMenuPerRightClick()
    {
        QFETCH(QString, place);
        QWidget* where = nullptr;
        QPoint at;
        QMenu* expected = nullptr;
        // Place fills in the widget, the point on it in the widget's own coordinates, and the menu
        // expected, or null.
        Place(place, where, at, expected);
        QVERIFY(where);
        // Scrolls the panels' scroll area so the widget lies inside the visible part before the
        // point is mapped.
        window_->ScrollBox()->ensureWidgetVisible(where);
        QVERIFY(where->isVisible());
        const QPoint inWindow = where->mapTo(window_.get(), at);
        // The mapped point must land on the widget itself; otherwise a child or a neighbour would
        // take the click and the row would test the wrong control.
        QCOMPARE(window_->childAt(inWindow), where);
        QTest::mousePress(window_->windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
        // The menus are read right after the press, while they are still open; a second menu
        // opened by the context-menu event would make this a list of two.
        const QList<QMenu*> shown = ShownMenus();
        CloseMenus();
        // The release comes only after the menus are closed, so it cannot land on one of their
        // items.
        QTest::mouseRelease(window_->windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
        // With no expected menu, the row passes only if nothing opened.
        if (expected)
            QCOMPARE(shown, QList<QMenu*>{expected});
        else
            QCOMPARE(shown, QList<QMenu*>{});
    }

    // The channels without fault items of their own still have a popup: the
    // spreadsheet link and the tool's channel (the WYK8's PWM bars have none).
    void ThePlainPopupsOfferTheLinkItems()
    {
        TModulePanel* gja2 = window_->FindPanel(MakeModuleId(mtGJA2, 0));
        auto* device = J1939();
        for (QMenu* menu : {gja2->FrequencyInputs()->Menu(), gja2->DigitalOutputs()->Menu(), gja2->PwmOutputs()->Menu(),
                            device->DigitalOutputs()->Menu(), device->AnalogOutputs()->Menu(),
                            device->EgasOutputs()->Menu()}) {
            QVERIFY(menu);
            const QList<QAction*> items = menu->actions();
            // Only the first two items are checked; a menu may hold more items after them.
            QVERIFY(items.size() >= 2);
            QCOMPARE(items[0]->text(), QStringLiteral("Link to &Excel..."));
            QCOMPARE(items[1]->text(), QStringLiteral("Update &VEXAdevelop"));
        }
    }

private:
    // Finds the panel by module type GJF2 and number 4; qobject_cast gives null if that panel is
    // not a TJ1939Panel.
    TJ1939Panel* J1939() const { return qobject_cast<TJ1939Panel*>(window_->FindPanel(MakeModuleId(mtGJF2, 4))); }

    // The widget of a place, the point on it and the menu it opens (null: none).
    void Place(const QString& place, QWidget*& where, QPoint& at, QMenu*& expected) const
    {
        TModulePanel* gja2 = window_->FindPanel(MakeModuleId(mtGJA2, 0));
        TModulePanel* gje = window_->FindPanel(MakeModuleId(mtGJE, 0));
        TModulePanel* nuv = window_->FindPanel(MakeModuleId(mtNuv, 0));
        auto* gjf2 = qobject_cast<TGJF2Panel*>(window_->FindPanel(MakeModuleId(mtGJF2, 0)));
        TJ1939Panel* device = J1939();
        // Sets the outputs for a single control: the control's own centre and the menu it should
        // open.
        const auto control = [&](QWidget* widget, QMenu* menu) {
            where = widget;
            at = widget->rect().center();
            expected = menu;
        };
        if (place == QLatin1String("voltage slider"))
            control(gja2->VoltageInputs()->Slider(0), gja2->VoltageInputs()->Menu());
        else if (place == QLatin1String("voltage edit"))
            control(gja2->VoltageInputs()->Edit(0), gja2->VoltageInputs()->Menu());
        else if (place == QLatin1String("frequency slider"))
            control(gja2->FrequencyInputs()->Slider(0), gja2->FrequencyInputs()->Menu());
        else if (place == QLatin1String("frequency edit"))
            control(gja2->FrequencyInputs()->Edit(0), gja2->FrequencyInputs()->Menu());
        else if (place == QLatin1String("direction slider"))
            control(nuv->DirectionInputs()->Slider(0), nuv->DirectionInputs()->Menu());
        else if (place == QLatin1String("digital input"))
            control(gje->DigitalInputs()->Button(0), gje->DigitalInputs()->Menu());
        else if (place == QLatin1String("current output"))
            control(gja2->CurrentOutputs()->Bar(0), gja2->CurrentOutputs()->Menu());
        else if (place == QLatin1String("digital output"))
            control(gja2->DigitalOutputs()->Lamp(0), gja2->DigitalOutputs()->Menu());
        else if (place == QLatin1String("PWM output"))
            control(gja2->PwmOutputs()->Bar(0), gja2->PwmOutputs()->Menu());
        else if (place == QLatin1String("EGAS output"))
            control(gjf2->EgasOutputs()->Bar(0), gjf2->EgasMenu());
        else if (place == QLatin1String("J1939 analog input"))
            control(device->AnalogInputs(0)->Slider(0), device->AnalogInputs(0)->Menu());
        else if (place == QLatin1String("J1939 digital input"))
            control(device->DigitalInputs()->Button(0), device->DigitalInputs()->Menu());
        else if (place == QLatin1String("J1939 digital output"))
            control(device->DigitalOutputs()->Lamp(0), device->DigitalOutputs()->Menu());
        else if (place == QLatin1String("J1939 analog output"))
            control(device->AnalogOutputs()->Bar(0), device->AnalogOutputs()->Menu());
        else if (place == QLatin1String("J1939 gas output"))
            control(device->EgasOutputs()->Bar(0), device->EgasOutputs()->Menu());
        else if (place == QLatin1String("caption"))
            control(gja2->CaptionLabel(), gja2->ModuleMenu());
        else if (place == QLatin1String("power lamp"))
            control(gja2->PowerLed(), gja2->ModuleMenu());
        else if (place == QLatin1String("status lamp"))
            control(gja2->StatusLed(), gja2->ModuleMenu());
        else if (place == QLatin1String("row without channel"))
            control(gja2->VoltageInputs()->Slider(1), nullptr);
        else if (place == QLatin1String("row label"))
            control(gja2->VoltageInputs()->Label(0), nullptr);
        else if (place == QLatin1String("group background")) {
            // Between the voltage-input rows' labels, above the sliders.
            where = gja2->VoltageInputs();
            // x is one past the first slider's right edge plus 2, so the point lies on the group
            // and not on the slider; y 20 is in the group's own coordinates.
            at = QPoint(gja2->VoltageInputs()->Slider(0)->geometry().right() + 2, 20);
            expected = nullptr;
        } else {
            // The title bar to the right of the caption.
            TModulePanel* panel = place == QLatin1String("J1939 title bar") ? static_cast<TModulePanel*>(device) : gja2;
            where = panel;
            // A point 12 px in from the panel's right edge and 11 px down; for a panel 300 wide
            // that is (288, 11).
            at = QPoint(panel->width() - 12, 11);
            expected = panel->ModuleMenu();
        }
    }

    // An HVQ with a GJA2, a GJE, a Nuv and a GJF2, each with the first
    // channel of every kind its panel shows; the GJF2 with J1939 channels.
    QString Application()
    {
        TApplInfo appl;
        appl.SetDescription("Right clicks");
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        for (const uint8_t type : {mtGJA2, mtGJE, mtNuv, mtGJF2})
            appl.AddModule(MakeModuleId(type, 0));
        // The GJA2 gets one channel of each kind its rows use in Place: voltage, frequency,
        // current, PWM and digital output.
        for (const TChannelType kind : {ctVIN, ctFIN, ctCOUT, ctPWM, ctDOUT})
            AddChannel(appl, kind, mtGJA2);
        AddChannel(appl, ctDIN, mtGJE);
        AddChannel(appl, ctDAC, mtNuv);
        // The GJF2 gets the EGAS channel and the J1939 kinds that the J1939 panel's groups show.
        for (const TChannelType kind : {ctEGAS, ctJAIN, ctJDIN, ctJDOUT, ctJAOUT, ctJGAS})
            AddChannel(appl, kind, mtGJF2);
        // The file lives in folder_, so it is removed along with the temporary directory when the
        // test object is destroyed.
        const QString path = folder_.filePath(QStringLiteral("clicks.idt"));
        appl.SaveToFile(path.toStdString());
        return path;
    }

    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    QTemporaryDir folder_;
};

VEXA_SIM_WINDOW_TEST_MAIN(PanelRightClickTest)

#include "PanelRightClickTest.moc"
