// rushline-soundgen — writes the game's synthesised sounds into an asset folder.
//
//   rushline-soundgen --out DIR         the five sounds as the game loads them (WAV and Ogg)
//   rushline-soundgen --out DIR --wav   every sound as 16-bit WAV, for listening and checking
//
// Prints one line per file: name, length, peak and RMS level. Exit status 0 on success, 1 when a
// file cannot be written or encoded, 2 for a bad command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/lib/GameSounds.h"
#include "tools/soundgen/lib/OggWriter.h"
#include "tools/soundgen/lib/WavWriter.h"

namespace {

namespace fs = std::filesystem;

int Usage(const std::string& problem) {
    std::cerr << "rushline-soundgen: " << problem << "\n"
              << "usage: rushline-soundgen --out DIR [--wav]\n";
    return 2;
}

bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir;
    bool allWav = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                return Usage("--out needs a folder");
            }
            outDir = argv[++i];
        } else if (arg == "--wav") {
            allWav = true;
        } else {
            return Usage("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (outDir.empty()) {
        return Usage("no output folder");
    }

    for (const soundgen::GameSounds::Entry& entry : soundgen::GameSounds::All()) {
        const soundgen::Signal sound = entry.make();
        fs::path path = outDir / entry.file;
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (entry.ogg && !allWav) {
            bytes = soundgen::OggWriter::Encode(sound, entry.quality, &error);
        } else {
            path.replace_extension(".wav");
            bytes = soundgen::WavWriter::Encode(sound);
        }
        if (bytes.empty() || !WriteFile(path, bytes, error)) {
            std::cerr << "rushline-soundgen: " << entry.file << ": " << error << "\n";
            return 1;
        }
        std::printf("%-24s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  %7zu bytes\n",
                    path.filename().string().c_str(), sound.Seconds(), sound.PeakDb(),
                    sound.RmsDb(), bytes.size());
    }
    return 0;
}
