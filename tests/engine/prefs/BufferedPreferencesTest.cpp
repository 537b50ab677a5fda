// The in-memory table and the pending changes every backend shares, through MemoryPreferences.
#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "engine/prefs/MemoryPreferences.h"

using engine::MemoryPreferences;

// A key holds one value, and its type is that of the last set. A getter for another type doesn't
// convert: it returns the fallback it was given, so GetFloat on the int 7 gives -1.0f and
// GetString on 2.5f gives the empty default. HasKey ignores the type, so a key can exist and still
// read as the fallback.
TEST(BufferedPreferencesTest, ReadingAnotherTypeThanTheLastSetGivesTheFallback) {
    MemoryPreferences prefs;
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("s", "12");

    EXPECT_EQ(prefs.GetInt("i"), 7);
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "none"), "none");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("f"), "");
    EXPECT_EQ(prefs.GetInt("s", -1), -1);  // "12" is not read as a number
    EXPECT_EQ(prefs.GetFloat("s", -1.0f), -1.0f);
    EXPECT_TRUE(prefs.HasKey("i") && prefs.HasKey("f") && prefs.HasKey("s"));

    prefs.SetString("i", "now text");  // the last set decides the type
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now text");

    EXPECT_FALSE(prefs.HasKey("missing"));
    EXPECT_EQ(prefs.GetInt("missing", 4), 4);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing", "d"), "d");
}

TEST(BufferedPreferencesTest, SetsAreVisibleAtOnceButOnlySavedOnesSurviveARestart) {
    MemoryPreferences prefs;
    prefs.SetInt("saved", 1);
    EXPECT_EQ(prefs.GetInt("saved"), 1);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("saved", 2);
    prefs.SetInt("unsaved", 3);
    EXPECT_TRUE(prefs.HasUnsavedChanges());

    // Reopened() gives a store that holds just what the last successful save wrote, which stands
    // in for a restart. Here "saved" reads 1 there while the running store already holds 2.
    MemoryPreferences restarted = prefs.Reopened();
    EXPECT_EQ(restarted.GetInt("saved"), 1);
    EXPECT_FALSE(restarted.HasKey("unsaved"));
    EXPECT_FALSE(restarted.HasUnsavedChanges());
}

TEST(BufferedPreferencesTest, DeletesReachTheSavedCopyOnlyWhenSaved) {
    MemoryPreferences prefs;
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetString("c", "x");
    ASSERT_TRUE(prefs.Save());

    prefs.DeleteKey("a");
    // Deleting a key that was never set must do no harm: the save below still has to succeed.
    prefs.DeleteKey("never-there");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.Reopened().HasKey("a"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.Reopened().HasKey("a"));
    EXPECT_EQ(prefs.Reopened().GetInt("b"), 2);

    // Delete-all, then a set and a set-then-delete before the save: only the new key stays.
    prefs.DeleteAll();
    // Order matters among the pending changes. The delete-all covers "b" and "c" from the earlier
    // save but must not swallow a set made after it, and deleting "gone" must also cancel its own
    // pending set, or the save would bring it back.
    prefs.SetInt("after", 9);
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
    EXPECT_EQ(prefs.Entries().size(), 1u);
    ASSERT_TRUE(prefs.Save());
    const MemoryPreferences restarted = prefs.Reopened();
    EXPECT_EQ(restarted.Entries().size(), 1u);
    EXPECT_EQ(restarted.GetInt("after"), 9);
}

TEST(BufferedPreferencesTest, AFailedSaveKeepsTheValuesAndTheNextSaveWritesThemAll) {
    prefs_test::LogCatcher log;
    MemoryPreferences prefs;
    prefs.SetInt("kept", 1);
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteAll();
    prefs.SetInt("first", 1);
    // Makes just the next save fail. The delete-all and the set of "first" must then stay pending,
    // because the later save has to write them together with "second".
    prefs.FailNextSaves(1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(prefs.GetInt("first"), 1);
    EXPECT_TRUE(prefs.Reopened().HasKey("kept"));  // nothing half-written

    prefs.SetInt("second", 2);
    ASSERT_TRUE(prefs.Save());
    const MemoryPreferences restarted = prefs.Reopened();
    EXPECT_FALSE(restarted.HasKey("kept"));  // the delete-all from before the failure still applies
    EXPECT_EQ(restarted.GetInt("first"), 1);
    EXPECT_EQ(restarted.GetInt("second"), 2);
    // The failed save counts as a call but not as a success: three calls, two of them successful.
    EXPECT_EQ(prefs.SaveCalls(), 3);
    EXPECT_EQ(prefs.SuccessfulSaves(), 2);
}
