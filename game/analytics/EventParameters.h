// EventParameters — the parameters of an analytics event: a JSON object whose members keep the
// order they were added in (strings, numbers, booleans, null). A null value stands for "no
// parameters" and is sent as an empty object.
#pragma once

#include <nlohmann/json.hpp>

namespace TarnwickAnalytics {

using EventParameters = nlohmann::ordered_json;

}  // namespace TarnwickAnalytics
