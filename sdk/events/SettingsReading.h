// Checked reads of the SDK settings files: an optional member with its default, refused (an
// AssetError naming the file and the field) when out of its range.
#pragma once

#include <string_view>

#include "engine/assets/JsonReader.h"

namespace sdk::events {

/// Seconds from `low` to `high`; NaN is refused.
double ReadSeconds(const engine::JsonReader& json, std::string_view key, double fallback,
                   double low, double high);
/// A whole number from `low` to `high`.
int ReadCount(const engine::JsonReader& json, std::string_view key, int fallback, int low,
              int high);

}  // namespace sdk::events
