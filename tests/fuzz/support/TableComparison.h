// TableComparison — saved tables compared as the fuzz targets need: a float NaN equals a NaN
// (a table holding one is still the same table), and a difference is shown key by key.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/prefs/BufferedPreferences.h"
#include "tests/fuzz/FuzzCheck.h"

namespace fuzz {

/// The same entry: equal values of the same kind, a float NaN counting as equal to a NaN.
inline bool SameEntry(const engine::PreferenceValue& a, const engine::PreferenceValue& b) {
    const float* x = std::get_if<float>(&a);
    const float* y = std::get_if<float>(&b);
    if (x != nullptr && y != nullptr && std::isnan(*x)) {
        return std::isnan(*y);
    }
    return a == b;
}

/// The same keys with the same entries (SameEntry).
inline bool SameTable(const engine::PreferenceTable& a, const engine::PreferenceTable& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && SameEntry(x.second, y.second);
           });
}

/// The keys whose entries differ between two saved tables, with both entries, for a report.
inline std::string Differences(const engine::PreferenceTable& a, const engine::PreferenceTable& b) {
    const auto shown = [](const engine::PreferenceTable& t, const std::string& key) -> std::string {
        const auto it = t.find(key);
        if (it == t.end()) {
            return "missing";
        }
        return std::visit(
            [](const auto& v) -> std::string {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    return "\"" + Printable(v) + "\"";
                } else {
                    return std::to_string(v);
                }
            },
            it->second);
    };
    std::string out;
    for (const auto* table : {&a, &b}) {
        for (const auto& [key, value] : *table) {
            const auto other = (table == &a ? b : a).find(key);
            const bool same =
                other != (table == &a ? b : a).end() && SameEntry(other->second, value);
            if (!same && (table == &a || !a.contains(key))) {
                out += "\n  " + key + ": " + shown(a, key) + " / " + shown(b, key);
            }
        }
    }
    return out;
}

}  // namespace fuzz
