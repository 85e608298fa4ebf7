/*
 * Tests how channel and module identities are packed into integers, and the module designation
 * texts. A module id holds the module type in its second byte and the module number in its low
 * byte, so type 2 with number 1 gives 0x201. A channel id puts the channel number below the module
 * id and the channel kind in the higher bits: kind 0, module 0x201 and channel 5 give 0x20105.
 * Unpacking must return every part that was packed.
 */
#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <string>

using namespace vexa;

TEST(IdentitiesTest, ChannelIdPacksAndUnpacks)
{
    const TChannelId id = MakeChannelId(ctVIN, mtGJA, 1, 5);
    EXPECT_EQ(id, 0x20105);
    EXPECT_EQ(ChannelIdModuleId(id), 0x201);
    EXPECT_EQ(ChannelIdKind(id), 0);
    EXPECT_EQ(ChannelIdModuleType(id), mtGJA);
    EXPECT_EQ(ChannelIdModuleNumber(id), 1);
    EXPECT_EQ(ChannelIdNumber(id), 5);

    // Every combination of edge values, including 255 for module number and channel, must survive
    // a pack and unpack. The module part of a channel id must equal MakeModuleId of the same type
    // and number.
    for (unsigned kind : {0u, 17u, 38u})
        for (unsigned type : {0u, 5u, 10u})
            for (unsigned number : {0u, 0x21u, 255u})
                for (unsigned channel : {0u, 9u, 255u}) {
                    const TChannelId packed = MakeChannelId(kind, type, number, channel);
                    EXPECT_EQ(ChannelIdKind(packed), kind);
                    EXPECT_EQ(ChannelIdModuleType(packed), type);
                    EXPECT_EQ(ChannelIdModuleNumber(packed), number);
                    EXPECT_EQ(ChannelIdNumber(packed), channel);
                    EXPECT_EQ(ChannelIdModuleId(packed), MakeModuleId(type, number));
                }
}

TEST(IdentitiesTest, PartsAreMaskedToTheirWidths)
{
    // Bits beyond each field are dropped: 0x80 on kind and type, and anything above a byte on
    // module number 0x103 and channel 0x1FF, giving 3 and 0xFF.
    EXPECT_EQ(MakeChannelId(0x80 | ctSMSIN, 0x80 | mtWYK2, 0x103, 0x1FF), MakeChannelId(ctSMSIN, mtWYK2, 3, 0xFF));
    // Type 0x82 becomes 2 and number 0x121 becomes 0x21, so the id is 0x221.
    EXPECT_EQ(MakeModuleId(0x82, 0x121), 0x221);
    EXPECT_EQ(ChannelIdKind(NoChannelId), 255);
}

TEST(IdentitiesTest, ModuleIdPacksAndUnpacks)
{
    const TModuleId id = MakeModuleId(mtGJF2, 0x23);
    EXPECT_EQ(id, 0x823);
    EXPECT_EQ(ModuleIdType(id), mtGJF2);
    EXPECT_EQ(ModuleIdNumber(id), 0x23);
}

TEST(IdentitiesTest, Designations)
{
    struct Case {
        TModuleId id;
        const char* designation;
    };
    // In these cases the top three bits of the module number pick the letter and the low five bits
    // the number: 0x01 is A1, 0x21 is B1, 0x1F is A31 and 0xE2 is H2. For type 0 the number is not
    // shown, so 0x000 and 0x0E3 both give HVQ. Id -1 gives an empty text.
    for (const Case& c : {Case{0x201, "GJA-A1"}, Case{0x221, "GJA-B1"}, Case{0x000, "HVQ"}, Case{0x0E3, "HVQ"},
                          Case{0x100, "HVB"}, Case{0x41F, "Nuv-A31"}, Case{0x8E2, "GJF2-H2"}, Case{0x600, "GJH"},
                          Case{0xA00, "WYK2"}, Case{-1, ""}}) {
        EXPECT_EQ(ModuleDesignation(c.id), c.designation) << c.id;
        // The full form, with its prefix, is checked only for non-negative ids.
        if (c.id >= 0) {
            EXPECT_EQ(FullModuleDesignation(c.id), std::string("VEXA ") + c.designation);
        }
    }
    EXPECT_EQ(FullModuleDesignation(0), "VEXA HVQ");
}

TEST(IdentitiesTest, TypeBeyondTheTableHasNoDesignation)
{
    // A type outside the designation table gives an empty text: mtNone, or a type byte of 0x7F or
    // 0xFF.
    EXPECT_EQ(ModuleDesignation(MakeModuleId(mtNone, 255)), "");
    EXPECT_EQ(ModuleDesignation(0x7F00), "");
    EXPECT_EQ(ModuleDesignation(0xFF01), "");
}
