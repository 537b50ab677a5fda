#include "tools/soundgen/lib/Note.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace soundgen {

double Note::Frequency(std::string_view name) {
    static constexpr int kSteps[] = {0, 2, 3, 5, 7, 8, 10};  // A B C D E F G from A
    if (name.size() < 2 || name.front() < 'A' || name.front() > 'G') {
        throw std::invalid_argument("not a note: " + std::string(name));
    }
    int semitone = kSteps[name.front() - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') {
        throw std::invalid_argument("not a note: " + std::string(name));
    }
    const int octave = name[i] - '0';
    // C to B belong to one octave number; A and B sit above that octave's C.
    const int fromA4 = semitone + 12 * (octave - 4) - (name.front() >= 'C' ? 12 : 0);
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

}  // namespace soundgen
