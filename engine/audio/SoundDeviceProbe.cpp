/*
 * Looks for signs of a sound output using only environment values and file system checks, without
 * opening a device. FromEnvironment collects the places to look, and FindOutput tries them in a
 * fixed order and returns a description of the first hit. The helpers share one convention: an
 * empty string means nothing was found, so the search moves on.
 */
#include "engine/audio/SoundDeviceProbe.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// An unset variable and one set to nothing both come back empty, and callers treat them alike.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The error_code overload makes a path that cannot be examined count as absent instead of
// throwing.
bool Exists(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

bool Writable(const fs::path& path) {
    return access(path.c_str(), W_OK) == 0;
}

// ALSA names playback devices pcmC<card>D<device>p; capture ones end in 'c'.
bool IsAlsaPlayback(const fs::path& entry) {
    // For example, pcmC0D3p passes, while pcmC0D3c and controlC0 do not.
    const std::string name = entry.filename().string();
    return name.starts_with("pcmC") && name.ends_with("p");
}

std::string FindAlsaPlayback(const fs::path& soundDevices) {
    std::error_code error;
    // A missing or unreadable folder sets the error and the loop body never runs. Stepping with
    // increment rather than ++ keeps later read errors from throwing as well.
    for (fs::directory_iterator it(soundDevices, error), end; !error && it != end;
         it.increment(error)) {
        if (IsAlsaPlayback(it->path()) && Writable(it->path())) {
            return "the ALSA device " + it->path().string();
        }
    }
    return {};
}

std::string FindServerSocket(const SoundDevicePlaces& places) {
    // With no runtime folder the entry must be an empty path, which Exists rejects; appending to
    // an empty folder would give the relative path pulse/native, looked up in the working
    // directory.
    const std::array<fs::path, 4> sockets = {
        places.runtimeDir.empty() ? fs::path() : places.runtimeDir / "pulse" / "native",
        places.runtimeDir.empty() ? fs::path() : places.runtimeDir / "pipewire-0",
        places.systemRuntimeDir / "pulse" / "native",
        places.systemRuntimeDir / "pipewire-0",
    };
    for (const fs::path& socket : sockets) {
        if (Exists(socket)) {
            return "the sound server " + socket.string();
        }
    }
    return {};
}

std::string FindConfiguration(const SoundDevicePlaces& places) {
    const std::array<fs::path, 3> files = {
        places.home.empty() ? fs::path() : places.home / ".asoundrc",
        places.home.empty() ? fs::path() : places.home / ".alsoftrc",
        places.configHome.empty() ? fs::path() : places.configHome / "alsoft.conf",
    };
    for (const fs::path& file : files) {
        if (Exists(file)) {
            return "the sound configuration " + file.string();
        }
    }
    return {};
}

}  // namespace

SoundDevicePlaces SoundDevicePlaces::FromEnvironment() {
    SoundDevicePlaces places;
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    // Without the variable, user id 1000 gives /run/user/1000.
    places.runtimeDir =
        !runtime.empty() ? fs::path(runtime) : fs::path("/run/user") / std::to_string(getuid());
    places.home = Environment("HOME");
    const std::string config = Environment("XDG_CONFIG_HOME");
    // With neither variable set this stays empty, and FindConfiguration then skips alsoft.conf.
    places.configHome = !config.empty()        ? fs::path(config)
                        : !places.home.empty() ? places.home / ".config"
                                               : fs::path();
    places.pulseServer = Environment("PULSE_SERVER");
    places.openAlDrivers = Environment("ALSOFT_DRIVERS");
    return places;
}

// The two environment settings come first and are accepted without checking that they work.
// Sockets and devices follow, and configuration files come last, as they only hint at an output.
// That last result is returned as it is, so empty there means nothing was found at all.
std::string SoundDeviceProbe::FindOutput(const SoundDevicePlaces& places) {
    if (!places.openAlDrivers.empty()) {
        return "the OpenAL drivers \"" + places.openAlDrivers + "\"";
    }
    if (!places.pulseServer.empty()) {
        return "the sound server " + places.pulseServer;
    }
    if (std::string found = FindServerSocket(places); !found.empty()) {
        return found;
    }
    if (std::string found = FindAlsaPlayback(places.devices / "snd"); !found.empty()) {
        return found;
    }
    if (Writable(places.devices / "dsp")) {
        return "the OSS device " + (places.devices / "dsp").string();
    }
    return FindConfiguration(places);
}

}  // namespace engine
