// PlayFlags — the flags of a run of the game as a plain table, without a command-line library:
// `--scene NAME`, `--frames N`, `--fixed-step`, `--tap X,Y@FRAME` (repeatable), `--notch` or
// `--safe-area-insets T,R,B,L`, `--tuning-panel`; and the SDK stand-ins' flags.
//
// CommandLineFlags hands the table to CLI11 for the programs' command lines; the web page reads
// its address parameters with it directly, because CLI11's streams bring the C++ library's locale
// and iostream code into the web build (about 70 KiB of every player's download). Either way a
// flag is spelled, checked and explained once, here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/common/PlayOptions.h"

namespace app {

struct PlayFlag {
    /// Takes the text of one value: "" when it is stored, else why it is not a value of the
    /// flag ("needs a whole number from 1 to 100000000, not 'ten'").
    using Reader = std::function<std::string(const std::string&)>;

    std::string name;      ///< "--frames"
    std::string typeName;  ///< "N"; empty for a switch, which takes no value
    std::string help;
    Reader read;               ///< a flag with a value
    std::function<void()> on;  ///< a switch
    bool repeatable = false;   ///< each value read in turn; else the last one given counts
    std::string excludes;      ///< the name of a flag that cannot be given with this one

    bool IsSwitch() const { return typeName.empty(); }

    static PlayFlag Value(std::string name, std::string typeName, std::string help, Reader read,
                          bool repeatable = false);
    static PlayFlag Switch(std::string name, std::string help, std::function<void()> on);
};

class PlayFlags {
public:
    /// The play flags, each storing into `o`.
    static std::vector<PlayFlag> For(PlayOptions& o);
    /// The flags of the SDK stand-ins (SdkOptions): `--ad-network`, `--consent`,
    /// `--install-attribution`, `--events-collector`, `--revenue-dependencies`,
    /// `--conversion-data-error`. From a page address (`fromAddress`) the install attribution
    /// is the JSON text itself, since a page cannot read a file.
    static std::vector<PlayFlag> ForSdk(sdk::SdkOptions& o, bool fromAddress);
};

}  // namespace app
