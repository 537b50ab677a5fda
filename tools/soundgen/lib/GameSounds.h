// GameSounds — the recipes of Rushline's five sounds, all synthesised (nothing recorded or
// downloaded) and the same on every run:
//   ambient       a calm 32 s loop: a four-chord pad, a soft bass and a sparse bell arpeggio with
//                 echoes, joined seamlessly at its ends (tails wrap across the seam);
//   button click  a short soft tick, about 80 ms;
//   money         a bright two-note coin blip, about 0.45 s;
//   open station  a rising four-note chime, about 1.5 s;
//   win           a short brass fanfare ending on a held chord, about 3 s.
// Levels: the effects peak at −3 to −4.5 dBFS, the music at −6 dBFS, under its effects.
#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/lib/Signal.h"

namespace soundgen {

class GameSounds {
public:
    static constexpr double kAmbientSeconds = 32.0;

    static Signal Ambient();
    static Signal ButtonClick();
    static Signal Money();
    static Signal OpenStation();
    static Signal Win();

    /// One sound of the game with the file it is stored in below the asset folder.
    struct Entry {
        std::string file;  ///< "sounds/ambient.ogg"
        Signal (*make)();
        /// Ogg Vorbis, a fraction of the WAV's size for anything longer than a click (the web
        /// build downloads every byte); else 16-bit WAV, for the click, where Ogg saves nothing.
        bool ogg;
        float quality;  ///< Vorbis quality, −0.1..1, for Ogg files
    };
    /// Every sound, in the order the tuning asset lists them.
    static std::vector<Entry> All();
};

}  // namespace soundgen
