// DependencyStatus — what the revenue-analytics SDK's dependency check found.
#pragma once

#include <optional>
#include <string_view>

namespace sdk::revenue {

enum class DependencyStatus { Available, Missing, UpdateRequired, Disabled, Invalid, Other };

/// "available", "missing", "update_required", "disabled", "invalid", "other".
std::string_view DependencyStatusName(DependencyStatus status);
/// The status a name stands for; nullopt for any other text.
std::optional<DependencyStatus> DependencyStatusNamed(std::string_view name);

}  // namespace sdk::revenue
