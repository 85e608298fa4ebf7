// The application information's fields: the version is parsed before
// anything is stored, each stored change marks the application changed, and
// the comment of a WYK2 application is cleared only when the fields are stored.

#include "editors/ApplInfoFields.h"

#include "model/ApplInfo.h"
#include "model/Exceptions.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Sets both Saved and Sent so each test can see a store clear them.
TApplInfo& Saved(TApplInfo& appl)
{
    appl.Saved = true;
    appl.Sent = true;
    return appl;
}

} // namespace

TEST(ApplInfoFields, VersionTextIsStoredWithTwoDecimals)
{
    TApplInfo appl;
    // The module type decides whether a comment is allowed; HVQ allows one, and WYK2 below does
    // not.
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    Saved(appl);
    TApplInfoFields fields = LoadApplInfoFields(appl);
    fields.VersionText = "1.5";
    // Returns true because something changed; "1.5" is stored as "1.50", and the text in fields is
    // rewritten to match.
    EXPECT_TRUE(StoreApplInfoFields(appl, fields));
    EXPECT_EQ(appl.Version.GetText(), "1.50");
    EXPECT_EQ(fields.VersionText, "1.50");
    EXPECT_FALSE(appl.Saved);
    EXPECT_FALSE(appl.Sent);
}

TEST(ApplInfoFields, InvalidVersionStoresNothing)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.SetDescription("Crane");
    Saved(appl);
    TApplInfoFields fields = LoadApplInfoFields(appl);
    fields.Description = "Loader";
    // Three decimals are invalid. The version is parsed before any field is stored, so the edited
    // description and Language2 never reach appl.
    fields.VersionText = "1.234";
    fields.Language2 = 3;
    try {
        StoreApplInfoFields(appl, fields);
        FAIL() << "no version error";
    } catch (const EVersionError& error) {
        EXPECT_STREQ(error.what(), "Invalid version.");
    }
    EXPECT_EQ(appl.GetDescription(), "Crane");
    EXPECT_EQ(appl.Language2, 0);
    EXPECT_TRUE(appl.Saved);
}

TEST(ApplInfoFields, EachFieldThatDiffersIsStored)
{
    struct Case {
        const char* Name;
        // Captureless lambdas convert to these function pointers.
        void (*Edit)(TApplInfoFields&);
        bool (*Check)(const TApplInfo&);
    };
    const Case cases[] = {
        {"description", [](TApplInfoFields& f) { f.Description = "Loader"; },
         [](const TApplInfo& a) { return a.GetDescription() == "Loader"; }},
        {"comment", [](TApplInfoFields& f) { f.Comment = "Serial 12\r\nOwner"; },
         [](const TApplInfo& a) { return a.GetComment() == "Serial 12\r\nOwner"; }},
        {"language 1", [](TApplInfoFields& f) { f.Language1 = 4; },
         [](const TApplInfo& a) { return a.Language1 == 4; }},
        {"default language", [](TApplInfoFields& f) { f.DefaultLanguage = 1; },
         [](const TApplInfo& a) { return a.DefaultLanguage == 1; }},
    };
    for (const Case& c : cases) {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        Saved(appl);
        TApplInfoFields fields = LoadApplInfoFields(appl);
        // Storing the fields as loaded changes nothing: the call returns false and Saved stays
        // set. This is checked before each edit.
        EXPECT_FALSE(StoreApplInfoFields(appl, fields)) << c.Name;
        EXPECT_TRUE(appl.Saved) << c.Name;
        c.Edit(fields);
        EXPECT_TRUE(StoreApplInfoFields(appl, fields)) << c.Name;
        EXPECT_TRUE(c.Check(appl)) << c.Name;
        EXPECT_FALSE(appl.Saved) << c.Name;
        EXPECT_FALSE(appl.Sent) << c.Name;
    }
}

TEST(ApplInfoFields, Wyk2CommentGoesOnlyWhenStored)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtWYK2, 0));
    appl.SetComment("Old note");
    Saved(appl);
    TApplInfoFields fields = LoadApplInfoFields(appl);
    // For a WYK2 application the comment is not allowed, so loading gives an empty comment field.
    EXPECT_FALSE(CommentAllowed(appl));
    EXPECT_EQ(fields.Comment, "");
    // Loading alone (a dialog that is cancelled) leaves the application as it was.
    EXPECT_EQ(appl.GetComment(), "Old note");
    EXPECT_TRUE(appl.Saved);
    fields.Comment = "typed anyway";
    // Storing clears the comment whatever was typed, and marks the application changed.
    EXPECT_TRUE(StoreApplInfoFields(appl, fields));
    EXPECT_EQ(appl.GetComment(), "");
    EXPECT_FALSE(appl.Saved);
}
