// NumberText — the default text of a number where the advertising side writes one into a
// campaign string, a log line or an event parameter: whole values without a fraction ("7200"),
// others with the fewest digits that read back to the same double ("0.0125").
//
// Built on the JSON writer's shortest round-trip form, which the web toolchain has too.
#pragma once

#include <string>

namespace Tarnwick {

class NumberText {
public:
    static std::string Of(double value);
};

}  // namespace Tarnwick
