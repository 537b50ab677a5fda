// SimSaveTransfer — `rushline-sim --export-save FILE` and `--import-save FILE`: the save code of
// the data directory's store, out to a file or in from one, as "Save and backups" does in the
// game.
//
// Export writes the code of everything the store holds, one line. A store that holds no game, or
// that could not be read (it is then moved aside, as the game would), exports nothing.
// Import reads and checks the code completely before anything changes: a refused code leaves the
// store as it was. A good one replaces the store's whole table after the game there is kept as a
// backup beside it; when that backup cannot be kept, nothing is replaced.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

namespace sim {

class SimSaveTransfer {
public:
    /// Exit status: nothing exported (no saved game, or one that cannot be read), or the code
    /// was refused and nothing changed.
    static constexpr int kExitRefused = 5;

    /// `path` "-" is `out`. Returns 0, 2 (the file cannot be written) or kExitRefused.
    static int Export(const std::filesystem::path& storeFile, const std::string& path,
                      std::ostream& out, std::ostream& err);
    /// `path` "-" is `in`. Returns 0, 2 (the file cannot be read), 3 (the store cannot be
    /// written, or the backup kept) or kExitRefused.
    static int Import(const std::filesystem::path& storeFile, const std::string& path,
                      std::istream& in, std::ostream& out, std::ostream& err);
};

}  // namespace sim
