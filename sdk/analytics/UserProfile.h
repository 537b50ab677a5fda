// UserProfile — attributes of the player's profile, reported to the event-analytics SDK.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sdk::analytics {

struct UserProfile {
    /// Custom text attributes, in the order they are reported ("ab_test_group" = "B").
    std::vector<std::pair<std::string, std::string>> customStrings;
};

}  // namespace sdk::analytics
