/*
 * Checks the JSON text that a preference table is stored as, in both directions. Tables go through
 * Write and back through Read to show that values and their types survive, and two exact strings
 * pin the stored layout. Read reports failure by returning false and filling an error text, and
 * the table passed to it must then be unchanged. The list of refused inputs checks both for each
 * kind of malformed text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/prefs/PreferencesJson.h"

using engine::PreferencesJson;
using engine::PreferenceTable;

TEST(PreferencesJsonTest, EveryValueReadsBackAsWritten) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values sit at the edges where a text form tends to lose something: both int limits, the
    // smallest and largest float, negative zero, infinity and NaN. "Money" is a string that looks
    // like a number and must come back as a string. The last entry has an empty key, which is a
    // valid key too.
    const PreferenceTable table = {
        {"Level", 3},
        {"Lowest", std::numeric_limits<int>::min()},
        {"Highest", std::numeric_limits<int>::max()},
        {"Tenth", 0.1f},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Huge", std::numeric_limits<float>::max()},
        {"MinusZero", -0.0f},
        {"Infinite", std::numeric_limits<float>::infinity()},
        {"NotANumber", nan},
        {"Money", std::string("1.5E+16")},
        {"Quote", std::string("say \"hi\"\\ \n\t done")},
        {"Unicode", std::string("Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x9A\x87")},
        {"Empty", std::string()},
        {"", 1},
    };
    PreferenceTable back;
    std::string error;
    ASSERT_TRUE(PreferencesJson::Read(PreferencesJson::Write(table), back, error)) << error;
    ASSERT_EQ(back.size(), table.size());
    for (const auto& [key, value] : table) {
        ASSERT_TRUE(back.contains(key)) << key;
        // Stops the test on a changed type, since the std::get below would throw if the value were
        // no longer a float.
        ASSERT_EQ(back.at(key).index(), value.index()) << key << ": the type survives";
        if (const float* f = std::get_if<float>(&value)) {
            const float g = std::get<float>(back.at(key));
            // NaN never equals itself, so it needs its own check instead of the comparison below.
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(g)) << key;
            } else {
                EXPECT_EQ(g, *f) << key;
                // -0.0f compares equal to 0.0f, so the sign bit is compared separately to catch a
                // lost minus.
                EXPECT_EQ(std::signbit(g), std::signbit(*f)) << key;
            }
        } else {
            EXPECT_EQ(back.at(key), value) << key;
        }
    }
}

TEST(PreferencesJsonTest, TheStoredTextIsCompactAndReadable) {
    EXPECT_EQ(PreferencesJson::Write({}), R"({"format":1,"values":{}})");
    // The keys come out sorted, not in the order given: "Name" precedes "Speed". Each value
    // carries a type letter, and a float is stored as text, so 1.5f becomes "1.5" in quotes while
    // an int stays a bare number.
    EXPECT_EQ(
        PreferencesJson::Write({{"MusicActive", 1}, {"Speed", 1.5f}, {"Name", std::string("Ann")}}),
        R"({"format":1,"values":{"MusicActive":["i",1],"Name":["s","Ann"],"Speed":["f","1.5"]}})");
}

TEST(PreferencesJsonTest, BytesThatAreNotUtf8DoNotLoseTheSave) {
    PreferenceTable back;
    std::string error;
    // The byte FF cannot occur in UTF-8. Writing must still give text that Read accepts, with
    // "Level" intact; what takes the place of the bad byte is left open.
    const std::string text =
        PreferencesJson::Write({{"Name", std::string("bad \xFF byte")}, {"Level", 4}});
    ASSERT_TRUE(PreferencesJson::Read(text, back, error)) << error;
    EXPECT_EQ(std::get<int>(back.at("Level")), 4);
    EXPECT_NE(std::get<std::string>(back.at("Name")).find("bad "), std::string::npos);
}

TEST(PreferencesJsonTest, TextThatIsNotOursIsRefusedWithTheFieldAndLeavesTheTableAlone) {
    // Each row pairs a text with a part of the expected error. 2147483648 and -2147483649 lie one
    // step outside the int range, and 18446744073709551615 would turn into -1 if it were merely
    // cut down to 32 bits. In the last row a valid entry stands beside the bad one and must not
    // reach the table either.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not JSON"},
        {"{\"format\":1,\"values\":{", "not JSON"},
        {"[1,2]", "format: expected 1"},
        {"{\"values\":{}}", "format: expected 1"},
        {"{\"format\":2,\"values\":{}}", "format: expected 1"},
        {"{\"format\":\"1\",\"values\":{}}", "format: expected 1"},
        {"{\"format\":1}", "values: expected an object"},
        {"{\"format\":1,\"values\":[]}", "values: expected an object"},
        {"{\"format\":1,\"values\":{\"a\":3}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"i\"]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"i\",\"7\"]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"i\",1.5]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"i\",2147483648]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"i\",-2147483649]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"i\",18446744073709551615]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"f\",1.5]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"f\",\"fast\"]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"f\",\"1.5x\"]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"f\",\"1e999\"]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"f\",\"\"]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"s\",3]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"a\":[\"b\",true]}}", "values.a:"},
        {"{\"format\":1,\"values\":{\"ok\":[\"i\",1],\"a\":[\"i\",1,2]}}", "values.a:"},
    };
    for (const auto& c : cases) {
        // Starts with one entry so that both a cleared table and a partly filled one would show up
        // in the comparison below.
        PreferenceTable table = {{"kept", 1}};
        std::string error;
        EXPECT_FALSE(PreferencesJson::Read(c.text, table, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " → " << error;
        EXPECT_EQ(table, (PreferenceTable{{"kept", 1}})) << c.text;
    }
}
