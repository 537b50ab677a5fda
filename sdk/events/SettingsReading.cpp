#include "sdk/events/SettingsReading.h"

#include <cstdio>

namespace sdk::events {
namespace {

// Six significant digits, as a stream writes them, without the stream code in the web build.
std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

double ReadSeconds(const engine::JsonReader& json, std::string_view key, double fallback,
                   double low, double high) {
    const double value = json.Double(key, fallback);
    if (!(value >= low && value <= high)) {
        json[key].Fail("must be seconds from " + Text(low) + " to " + Text(high));
    }
    return value;
}

int ReadCount(const engine::JsonReader& json, std::string_view key, int fallback, int low,
              int high) {
    const int value = json.Int(key, fallback);
    if (value < low || value > high) {
        json[key].Fail("must be from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return value;
}

}  // namespace sdk::events
