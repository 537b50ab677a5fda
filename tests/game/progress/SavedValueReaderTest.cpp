// Reading one saved value: the kind of entry a key holds is told from the store's answers to two
// fallbacks, so the values that equal one of those fallbacks are the ones to get right.
#include "game/progress/SavedValueReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/prefs/MemoryPreferences.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

// Wide enough that the range check stays out of the way, so the results below depend on the kind
// of entry; only NaN still falls outside.
constexpr SavedRange kAny{-1e9, 1e9};

TEST(SavedValueReaderTest, EntriesEqualToAFallbackAreReadAsTheirKind) {
    // NaN is unequal even to itself, so a reader that compares two answers with == would take this
    // entry for a missing one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An entry of the kind asked for answers the same whatever the fallback, while a missing one
    // hands each fallback back. If the fallbacks were 0 and 1, a stored 1 would answer 1 both
    // times and an absent key 0 and then 1, so one question alone could not tell them apart.
    const engine::MemoryPreferences store(engine::PreferenceTable{{"int0", 0},
                                                                  {"int1", 1},
                                                                  {"float0", 0.0f},
                                                                  {"float1", 1.0f},
                                                                  {"floatMinus0", -0.0f},
                                                                  {"floatNan", nan},
                                                                  {"textA", std::string("a")},
                                                                  {"textB", std::string("b")},
                                                                  {"textEmpty", std::string()}});
    const SavedValueReader read(&store);
    progress_test::ErrorLines errors;

    // The default of 7 differs from the stored values, so getting it back would show that the
    // entry was missed.
    EXPECT_EQ(read.Int("int0", 7, kAny), 0);
    EXPECT_EQ(read.Int("int1", 7, kAny), 1);
    EXPECT_EQ(read.Float("float0", 7.0f, kAny), 0.0f);
    EXPECT_EQ(read.Float("float1", 7.0f, kAny), 1.0f);
    // A plain comparison would accept 0.0 here; only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(read.Float("floatMinus0", 7.0f, kAny)));
    EXPECT_EQ(read.String("textA", "x"), "a");
    EXPECT_EQ(read.String("textB", "x"), "b");
    EXPECT_EQ(read.String("textEmpty", "x"), "");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();

    // A stored NaN is a float entry, but outside every range: reported as such.
    EXPECT_EQ(read.Float("floatNan", 7.0f, kAny), 7.0f);
    EXPECT_EQ(errors.With({"\"floatNan\"", "the float nan", "outside"}).size(), 1u);
}

TEST(SavedValueReaderTest, AnEntryOfAnotherKindFallsBackAndIsReported) {
    struct Case {
        const char* key;
        const char* expected;  ///< what the report says the key holds
    };
    const engine::MemoryPreferences store(engine::PreferenceTable{
        {"int0", 0}, {"int1", 1}, {"float0", 0.0f}, {"textA", std::string("a")}});
    const SavedValueReader read(&store);
    for (const Case& c : {Case{"float0", "the float 0"}, Case{"textA", "\"a\""}}) {
        SCOPED_TRACE(c.key);
        // A new collector for each key keeps the count of one report per read from including those
        // of earlier keys.
        progress_test::ErrorLines errors;
        EXPECT_EQ(read.Int(c.key, 7, kAny), 7);
        EXPECT_EQ(errors.With({c.expected, "where a whole number belongs", "7 is used"}).size(),
                  1u);
    }
    // A whole number is not widened to a float: the stored 1 gives the default 7, not 1.0, and is
    // reported.
    for (const Case& c : {Case{"int0", "the whole number 0"}, Case{"int1", "the whole number 1"},
                          Case{"textA", "\"a\""}}) {
        SCOPED_TRACE(c.key);
        progress_test::ErrorLines errors;
        EXPECT_EQ(read.Float(c.key, 7.0f, kAny), 7.0f);
        EXPECT_EQ(errors.With({c.expected, "where a number belongs"}).size(), 1u);
    }
    for (const Case& c : {Case{"int0", "the whole number 0"}, Case{"int1", "the whole number 1"},
                          Case{"float0", "the float 0"}}) {
        SCOPED_TRACE(c.key);
        progress_test::ErrorLines errors;
        // Unlike Int and Float, String returns nothing here instead of the fallback, though the
        // report still names the fallback as the value used. A caller can therefore tell a stored
        // empty text from an entry it could not use.
        EXPECT_EQ(read.String(c.key, "x"), std::nullopt);
        EXPECT_EQ(errors.With({c.expected, "where a text belongs", "x is used"}).size(), 1u);
    }
    progress_test::ErrorLines errors;
    // Missing keys give the same results as entries of the wrong kind, so only the absence of a
    // report tells the two cases apart.
    EXPECT_EQ(read.Int("missing", 7, kAny), 7);
    EXPECT_EQ(read.String("missing", "x"), std::nullopt);
    EXPECT_TRUE(errors.lines.empty()) << "a missing key is a fresh game, read in silence";
}

}  // namespace
}  // namespace game
