// TableLookup — clamped reads from the tuning tables, shared by the two upgrade tables.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace game {

class TableLookup {
public:
    /// values[index] with the index clamped into the array; `fallback` for an empty array.
    template <class T>
    static T At(std::span<const T> values, int index, T fallback) {
        if (values.empty()) {
            return fallback;
        }
        const int last = static_cast<int>(values.size()) - 1;
        return values[static_cast<std::size_t>(std::clamp(index, 0, last))];
    }

    /// "name: k entries, needs at least n" when the array is too short, else "".
    static std::string TooShort(const char* name, std::size_t have, int need) {
        if (static_cast<int>(have) >= need) {
            return {};
        }
        return std::string(name) + ": " + std::to_string(have) + " entries, needs at least " +
               std::to_string(need);
    }

    /// "name: k entries, must be lo to hi" when the length is outside the range, else "".
    static std::string LengthOutside(const char* name, std::size_t have, int lo, int hi) {
        const int n = static_cast<int>(have);
        if (n >= lo && n <= hi) {
            return {};
        }
        return std::string(name) + ": " + std::to_string(n) + " entries, must be " +
               std::to_string(lo) + " to " + std::to_string(hi);
    }
};

}  // namespace game
