/*
 * Translates dependency statuses to fixed texts and back through one table, so both directions
 * agree.
 */
#include "sdk/revenue/DependencyStatus.h"

#include <array>
#include <utility>

namespace sdk::revenue {
namespace {

constexpr std::array<std::pair<DependencyStatus, std::string_view>, 6> kNames = {{
    {DependencyStatus::Available, "available"},
    {DependencyStatus::Missing, "missing"},
    {DependencyStatus::UpdateRequired, "update_required"},
    {DependencyStatus::Disabled, "disabled"},
    {DependencyStatus::Invalid, "invalid"},
    {DependencyStatus::Other, "other"},
}};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : kNames) {
        if (s == status) {
            return name;
        }
    }
    // Reached only by a value outside the enumerators, as the table holds them all.
    return "other";
}

std::optional<DependencyStatus> DependencyStatusNamed(std::string_view name) {
    for (const auto& [s, n] : kNames) {
        // The match is exact, including case: "missing" is found, "Missing" gives nullopt.
        if (n == name) {
            return s;
        }
    }
    return std::nullopt;
}

}  // namespace sdk::revenue
