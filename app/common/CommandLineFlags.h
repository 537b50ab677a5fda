// CommandLineFlags — the flags the game's programs share, on CLI11, so that a flag is spelled,
// checked and explained the same in `rushline`, the web page's address, `rushline-sim`,
// `rushline-validate` and `rushline-events`.
//
// The apps made here never print or exit: `--help`/`-h` is an ordinary flag, a bad command line
// comes back as an error text (the entry point prints it with the usage and ends with status 2),
// an option given twice keeps its last value (scripts put defaults first and let callers
// override them), and the help text opens with "usage:". Values are checked by the option's own
// reader, whose message names what the option needs and quotes what it got.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/common/PlayOptions.h"
#include "sdk/setup/SdkOptions.h"

namespace app {

class CommandLineFlags {
public:
    /// Takes the text of one value: "" when it is stored, else why it is not a value of the
    /// option ("needs a whole number from 1 to 100000000, not 'ten'").
    using Reader = std::function<std::string(const std::string&)>;

    static std::unique_ptr<CLI::App> MakeApp(const std::string& description,
                                             const std::string& name);
    /// `-h`, `--help`.
    static CLI::Option* AddHelp(CLI::App& app, bool& help);
    /// `--data-dir DIR`: where the game keeps the player's data.
    static CLI::Option* AddDataDir(CLI::App& app, std::string& dir);
    /// An option with one value, read by `read`; repeatable (each value read in turn) when
    /// `repeatable`, else the last one given counts.
    static CLI::Option* AddValue(CLI::App& app, const std::string& name,
                                 const std::string& typeName, const std::string& help, Reader read,
                                 bool repeatable = false);
    /// The flags of a run of the game: `--scene NAME`, `--frames N`, `--fixed-step`,
    /// `--tap X,Y@FRAME` (repeatable), `--notch` or `--safe-area-insets T,R,B,L`, `--tuning-panel`.
    static void AddPlayFlags(CLI::App& app, PlayOptions& o);
    /// The flags of the SDK stand-ins (SdkOptions): `--ad-network`, `--consent`,
    /// `--install-attribution`, `--events-collector`, `--revenue-dependencies`,
    /// `--conversion-data-error`. From a page address (`fromAddress`) the install attribution
    /// is the JSON text itself, since a page cannot read a file.
    static void AddSdkFlags(CLI::App& app, sdk::SdkOptions& o, bool fromAddress = false);

    /// Parses `args` (after the program name) into the options bound to `app`; the error text,
    /// empty when they parse. A word no option takes is an "unknown argument".
    static std::string Parse(CLI::App& app, const std::vector<std::string>& args);
};

}  // namespace app
