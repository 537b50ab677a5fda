// Note — the frequency of a note name in equal temperament, A4 = 440 Hz ("C5", "F#4", "Bb3").
#pragma once

#include <string_view>

namespace soundgen {

class Note {
public:
    /// Hz; throws std::invalid_argument for a name that is not a note.
    static double Frequency(std::string_view name);
};

}  // namespace soundgen
