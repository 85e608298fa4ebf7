/*
 * Checks which module types an application offers to add and which bus addresses remain free for a
 * type. With no module the offer is of kind Master. With an HVQ master it is of kind Expansion.
 * With WYK8, HZ2 or WYK2 as master it is of kind None with no types. A type leaves the offer once
 * the application holds its maximum count of it.
 */
#include "editors/ModuleChoice.h"

#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(ModuleChoiceTest, AnEmptyApplicationOffersTheMastersBelowTheirMaximum)
{
    TApplInfo appl;
    const TModuleChoice choice = OfferedModuleTypes(appl);
    EXPECT_EQ(choice.Kind, TModuleChoiceKind::Master);
    // HVB and HZ2 may no longer be added.
    EXPECT_EQ(choice.Types, (std::vector<uint8_t>{mtHVQ, mtWYK8, mtWYK2}));
}

TEST(ModuleChoiceTest, AnHvqMasterOffersTheExpansionsBelowTheirMaximum)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    EXPECT_EQ(OfferedModuleTypes(appl).Kind, TModuleChoiceKind::Expansion);
    EXPECT_EQ(OfferedModuleTypes(appl).Types,
              (std::vector<uint8_t>{mtGJA, mtGJE, mtNuv, mtGJA2, mtGJH, mtGJF2}));
    // Four GJA modules at addresses 0 to 3 and one GJH reach their maxima, so both types leave the
    // offer.
    for (uint8_t address = 0; address < 4; ++address)
        appl.AddModule(MakeModuleId(mtGJA, address));
    appl.AddModule(MakeModuleId(mtGJH, 0));
    EXPECT_EQ(OfferedModuleTypes(appl).Types, (std::vector<uint8_t>{mtGJE, mtNuv, mtGJA2, mtGJF2}));
}

TEST(ModuleChoiceTest, ConsoleAndHz2MastersTakeNoModules)
{
    for (uint8_t master : {uint8_t{mtWYK8}, uint8_t{mtHZ2}, uint8_t{mtWYK2}}) {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(master, 0));
        const TModuleChoice choice = OfferedModuleTypes(appl);
        EXPECT_EQ(choice.Kind, TModuleChoiceKind::None);
        EXPECT_TRUE(choice.Types.empty());
    }
}

TEST(ModuleChoiceTest, FreeAddressesLeaveOutTheModulesThere)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(MakeModuleId(mtGJE, 1));
    EXPECT_EQ(FreeModuleAddresses(appl, mtGJE), (std::vector<uint8_t>{0, 2, 3}));
    EXPECT_EQ(FreeModuleAddresses(appl, mtGJH), (std::vector<uint8_t>{0}));
    // GJE is free at 0, 2 and 3 around the one at 1, and GJH only at 0. HVQ has nothing left once
    // the master holds address 0.
    EXPECT_TRUE(FreeModuleAddresses(appl, mtHVQ).empty());
    EXPECT_EQ(ModuleBusAddress(0, 3), 3);
}
