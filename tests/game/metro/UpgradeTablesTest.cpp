/*
 * Checks the upgrade tables in two ways: Problem() reports a table whose arrays have unsuitable
 * lengths, and the lookups stay within bounds for whatever index they get. The first array sets
 * the number of levels and the others are measured against it.
 */
#include <gtest/gtest.h>

#include "game/metro/UpgradeStationData.h"
#include "game/metro/UpgradeTrainData.h"

namespace game {
namespace {

const engine::Color kC{0.5f, 0.5f, 0.5f};

TEST(UpgradeTablesTest, LengthRulesNameTheArray) {
    struct Case {
        UpgradeStationData table;
        std::string problem;
    };
    // Each bad table breaks a single rule, so the message is unambiguous: the one with 11 entries
    // has all four arrays at 11, and only the upper limit can fail. An empty text means the table
    // is usable.
    const std::vector<Case> cases = {
        {UpgradeStationData({0, 2}, {kC, kC}, {0, 10}, {1, 1.2f}), ""},
        {UpgradeStationData({0}, {kC}, {0}, {1}),
         "StationUpgradeMultiplier: 1 entries, must be 2 to 10"},
        {UpgradeStationData(std::vector<int>(11, 1), std::vector<engine::Color>(11, kC),
                            std::vector<int>(11, 0), std::vector<float>(11, 1)),
         "StationUpgradeMultiplier: 11 entries, must be 2 to 10"},
        {UpgradeStationData({0, 2, 4}, {kC, kC}, {0, 1, 2}, {1, 1, 1}),
         "PassengerColor: 2 entries, needs at least 3"},
        {UpgradeStationData({0, 2, 4}, {kC, kC, kC}, {0, 1, 2}, {1, 1}),
         "StationScale: 2 entries, needs at least 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.table.Problem(), c.problem);
    }
    EXPECT_EQ(UpgradeTrainData({3, 5}, {kC, kC}, {0}).Problem(),
              "SpeedMultiplier: 1 entries, needs at least 2");
    EXPECT_EQ(UpgradeTrainData({3, 5}, {kC, kC}, {0, 20}).Problem(), "");
}

TEST(UpgradeTablesTest, LookupsClampOutOfRangeIndices) {
    const UpgradeStationData s({0, 2, 4}, {kC, kC, engine::Color::Black()}, {0, 10, 25},
                               {1, 1.2f, 1.4f});
    EXPECT_EQ(s.LevelCount(), 3);
    EXPECT_EQ(s.UpgradeMultiplierAt(2), 4);
    EXPECT_EQ(s.UpgradeMultiplierAt(7), 4);
    EXPECT_EQ(s.BasicIncomeAt(-1), 0);
    EXPECT_EQ(s.PassengerColorAt(9), engine::Color::Black());
    EXPECT_FLOAT_EQ(s.StationScaleAt(1), 1.2f);
    // With nothing to clamp to, the multiplier falls back to 0 but the scale to 1, which leaves a
    // size unchanged.
    const UpgradeStationData empty;
    EXPECT_EQ(empty.UpgradeMultiplierAt(1), 0);
    EXPECT_EQ(empty.StationScaleAt(1), 1.0f);
}

}  // namespace
}  // namespace game
