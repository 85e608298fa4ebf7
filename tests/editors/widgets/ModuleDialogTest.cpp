// The add-module dialog: master types for an empty application, the
// expansion types and free addresses under an HVQ master, nothing under a
// console master, and a module that exists already keeps the dialog open.

#include "ScriptedUserInteraction.h"
#include "desktop/VX.h"
#include "editors/ModuleDialog.h"
#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vexa;

namespace {

// Builds the list in item order, so a QCOMPARE against a QStringList checks both the entries and
// their order.
QStringList Entries(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

} // namespace

class ModuleDialogTest : public QObject {
    Q_OBJECT

private slots:
    // With no modules in the application only master types can be added: the title names a master,
    // the three master types are listed, and bus and address stay disabled because a master has
    // neither to choose.
    void anEmptyApplicationOffersTheMasters()
    {
        TApplInfo appl;
        // The second argument asks for hints. With true, VX carries a tooltip explaining the
        // state; with false, as in the next test, the tooltip stays empty.
        TModuleDialog dialog(appl, true);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add master module"));
        QCOMPARE(Entries(dialog.cbType),
                 (QStringList{QStringLiteral("VEXA HVQ"), QStringLiteral("VEXA WYK8"), QStringLiteral("VEXA WYK2")}));
        QVERIFY(dialog.cbType->isEnabled());
        QVERIFY(!dialog.cbBus->isEnabled());
        QVERIFY(!dialog.cbIndex->isEnabled());
        QVERIFY(dialog.btnOk->isEnabled());
        QCOMPARE(dialog.VX->toolTip(), QStringLiteral("Before you can add expansion modules, you must add a master "
                                                      "module.\nPlease select a master module."));
        // Index 1 is "VEXA WYK8". A master is always built with address 0, so its id is
        // MakeModuleId(mtWYK8, 0).
        dialog.cbType->setCurrentIndex(1);
        QCOMPARE(dialog.GetModuleId(), MakeModuleId(mtWYK8, 0));
    }

    void anHvqMasterOffersExpansionsAndTheirFreeAddresses()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        // Addresses 0 to 3 all hold a GJA, so no GJA can be added and the type drops out of the
        // list.
        for (uint8_t address = 0; address < 4; ++address)
            appl.AddModule(MakeModuleId(mtGJA, address));
        // A GJE at address 1 is why the first type's address list below reads 0, 2, 3 rather than
        // 0 to 3.
        appl.AddModule(MakeModuleId(mtGJE, 1));
        TModuleDialog dialog(appl, false);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add module"));
        // Four GJA modules: the type is missing.
        QCOMPARE(Entries(dialog.cbType), (QStringList{"VEXA GJE", "VEXA Nuv", "VEXA GJA2", "VEXA GJH", "VEXA GJF2"}));
        QCOMPARE(Entries(dialog.cbBus), QStringList{"A"});
        QVERIFY(dialog.cbBus->isEnabled());
        QVERIFY(dialog.cbIndex->isEnabled());
        QCOMPARE(Entries(dialog.cbIndex), (QStringList{"0", "2", "3"}));
        // Index 2 is "VEXA GJA2". No GJA2 exists yet, so choosing it refills the address box with
        // all four addresses.
        dialog.cbType->setCurrentIndex(2);
        QCOMPARE(Entries(dialog.cbIndex), (QStringList{"0", "1", "2", "3"}));
        // Index 3 of the refilled list is "3", which gives the id MakeModuleId(mtGJA2, 3) checked
        // below.
        dialog.cbIndex->setCurrentIndex(3);
        QCOMPARE(dialog.GetSelectedType(), uint8_t{mtGJA2});
        QCOMPARE(dialog.GetBusAddress(), uint8_t{3});
        QCOMPARE(dialog.GetModuleId(), MakeModuleId(mtGJA2, 3));
        // Hints are shown only when asked for.
        QVERIFY(dialog.VX->toolTip().isEmpty());
        // GJA2 at address 3 is free, so OK accepts and closes the dialog.
        dialog.btnOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void aConsoleMasterTakesNoModule()
    {
        TApplInfo appl;
        // Under a WYK8 master the type list is empty and every control, OK included, is disabled;
        // only the tooltip explains why.
        appl.AddModule(MakeModuleId(mtWYK8, 0));
        TModuleDialog dialog(appl, true);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add module"));
        QCOMPARE(dialog.cbType->count(), 0);
        // Each pointer is cast to QWidget* so the braced list has a single element type for the
        // range-for.
        for (QWidget* control : {static_cast<QWidget*>(dialog.cbType), static_cast<QWidget*>(dialog.cbBus),
                                 static_cast<QWidget*>(dialog.cbIndex), static_cast<QWidget*>(dialog.btnOk),
                                 static_cast<QWidget*>(dialog.lblType)})
            QVERIFY(!control->isEnabled());
        QCOMPARE(dialog.VX->toolTip(), QStringLiteral("You cannot add more modules."));
    }

    void aModuleThatExistsKeepsTheDialogOpen()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        appl.AddModule(MakeModuleId(mtGJE, 1));
        // Records the message box that the dialog raises on OK; Texts() and boxes[0] read it back.
        ScriptedUserInteraction user;
        TModuleDialog dialog(appl, false);
        dialog.show();
        dialog.cbType->setCurrentIndex(dialog.cbType->findText(QStringLiteral("VEXA GJE")));
        // An address that has been taken since the list was made.
        dialog.cbIndex->addItem(QStringLiteral("1"));
        dialog.cbIndex->setCurrentIndex(dialog.cbIndex->count() - 1);
        dialog.btnOk->click();
        QCOMPARE(user.Texts(), std::vector<std::string>{"This module already exists. Please select another."});
        QCOMPARE(user.boxes[0].Kind, mkError);
        // The error box does not close the dialog, so the user can pick another address.
        QVERIFY(dialog.isVisible());
    }
};

// QTEST_MAIN creates the application object and runs every private slot of the class as a test.
QTEST_MAIN(ModuleDialogTest)
#include "ModuleDialogTest.moc"
