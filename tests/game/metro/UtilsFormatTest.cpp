/*
 * Pins the text that Utils::Format produces for amounts of money, and the behaviour of
 * Utils::Random on lists. Format divides by 1000 for each suffix and keeps up to two decimals;
 * numbers below 1000, negative ones included, are written whole, and a result of zero gives an
 * empty text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "game/metro/Utils.h"

namespace game {
namespace {

TEST(UtilsFormatTest, WorkedExamples) {
    struct Case {
        double number;
        const char* text;
    };
    // For example, 12345678 is divided twice to 12.345678 and rounded to 12.35 with the suffix M.
    const Case cases[] = {
        {0, ""},           {0.4, ""},
        {0.5, "1"},        {30, "30"},
        {174.9, "175"},    {999.4, "999"},
        {999.5, "1000"},   {1000, "1K"},
        {1005, "1.01K"},  // 1.00499999... as a double, 1.005 at 15 digits
        {1234, "1.23K"},   {1500, "1.5K"},
        {999999, "1000K"},  // the suffix is not advanced after rounding
        {1000000, "1M"},   {12345678, "12.35M"},
        {2.5e9, "2.5B"},   {1.23456e15, "1.23q"},
        {1e42, "1000D"},  // the division stops at the last suffix
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::Format(c.number), c.text) << c.number;
    }
}

TEST(UtilsFormatTest, EverySuffixAndTheCaseOfEachLetter) {
    // Order and case both matter: q and Q, s and S, d and D stand for different powers of 1000.
    // The thirteenth, D, is the last, so 1e45 / 1e39 leaves 1000000 in front of it.
    const char* suffixes[] = {"K", "M", "B", "T", "q", "Q", "s", "S", "O", "N", "d", "U", "D"};
    double value = 1.0;
    for (const char* suffix : suffixes) {
        value *= 1000.0;
        EXPECT_EQ(Utils::Format(value * 4.5), std::string("4.5") + suffix);
    }
    EXPECT_EQ(Utils::Format(1e45), "1000000D");
}

TEST(UtilsFormatTest, SmallAndNegativeValuesUseTheWholeNumberPattern) {
    struct Case {
        double number;
        const char* text;
    };
    // Halves round away from zero, and negative amounts get no suffix however large they are.
    const Case cases[] = {
        {-0.4, ""}, {-0.5, "-1"},  {-30, "-30"},    {-1234.5, "-1235"},      {1.005, "1"},
        {2.5, "3"}, {0.49999, ""}, {999.49, "999"}, {-2.5e9, "-2500000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::Format(c.number), c.text) << c.number;
    }
}

TEST(UtilsFormatTest, TwoDecimalsAfterTheFifteenDigitCut) {
    struct Case {
        double number;
        const char* text;
    };
    // 1995 becomes 1.995, rounds to 2.00 and loses its trailing zeros, while 1994.9 becomes 1.9949
    // and stays at 1.99.
    const Case cases[] = {
        {1004.9999, "1K"}, {1995, "2K"},      {1994.9, "1.99K"},     {1010, "1.01K"},
        {1100, "1.1K"},    {999995, "1000K"}, {999994.9, "999.99K"}, {123456789012.0, "123.46B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::Format(c.number), c.text) << c.number;
    }
}

TEST(UtilsFormatTest, TheLargestMoneyWritesEveryWholeDigitAfterTheLastSuffix) {
    // 1.79769313486232e308 / 1000^13 = 1.79769313486232e269: 15 digits, then zeros.
    const std::string text = Utils::Format(std::numeric_limits<double>::max());
    // An exponent of 269 means 270 whole digits: 15 significant ones and 255 zeros.
    EXPECT_EQ(text, "179769313486232" + std::string(255, '0') + "D");
}

TEST(UtilsRandomTest, EmptyListGivesTheEmptyValueAndOneElementAlwaysItself) {
    engine::Random rng(7);
    const std::vector<int*> empty;
    EXPECT_EQ(Utils::Random(empty, rng), nullptr);
    int only = 3;
    const std::vector<int*> one{&only};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Utils::Random(one, rng), &only);
    }
    const std::vector<int> many{1, 2, 3};
    // Four slots let the values 1 to 3 serve as indices directly. With 300 draws from a fixed
    // seed, an element that can be picked at all is practically certain to appear.
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 300; ++i) {
        ++seen[static_cast<std::size_t>(Utils::Random(many, rng))];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace game
