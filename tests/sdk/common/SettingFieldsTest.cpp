// The ranges named in a refused setting: bounds are written with six significant digits, the
// same texts whether the value came from the option string or the content file.
#include "sdk/common/SettingFields.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"

namespace {

TEST(SettingFieldsTest, ARefusedNumberNamesItsRange) {
    struct Row {
        double min;
        double max;
        const char* range;
    };
    const Row rows[] = {
        {0.0, 1.0, "a number from 0 to 1"},
        {0.1, 86400.0, "a number from 0.1 to 86400"},
        {-0.25, 1e6, "a number from -0.25 to 1e+06"},
        {0.001, 1234567.0, "a number from 0.001 to 1.23457e+06"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.range);
        double value = 0.0;
        sdkcommon::SettingFields fields;
        fields.Add("delay", value, row.min, row.max);
        EXPECT_EQ(fields.ApplyOptions("delay=99999999"),
                  std::string("'delay' expects ") + row.range + ", not '99999999'");
        try {
            fields.ReadJson(engine::JsonReader::Parse(R"({"delay": -5})", "test.json"));
            ADD_FAILURE() << "accepted -5";
        } catch (const engine::AssetError& error) {
            EXPECT_EQ(error.Reason(), std::string("expected ") + row.range);
        }
    }
    int count = 0;
    sdkcommon::SettingFields fields;
    fields.Add("count", count, -1, 100);
    EXPECT_EQ(fields.ApplyOptions("count=101"),
              "'count' expects a whole number from -1 to 100, not '101'");
}

}  // namespace
