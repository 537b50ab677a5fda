// The sound device probe on a made-up machine: which devices, sockets, settings and files count
// as something to play on, and that a machine with none of them is told apart.
#include "engine/audio/SoundDeviceProbe.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace engine;

namespace {

namespace fs = std::filesystem;

/// A machine of the test's own: a root folder with empty /dev, /run, home and runtime folders.
class FakeMachine {
public:
    FakeMachine() {
        std::string pattern = (fs::temp_directory_path() / "rushline-sound-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer; the string's own
        // storage serves as one.
        root_ = mkdtemp(pattern.data());
        // create_directories also makes the parents, so "dev/snd" yields dev and "home/.config"
        // yields home.
        for (const char* dir : {"dev/snd", "run", "home/.config", "run/user/1000"}) {
            fs::create_directories(root_ / dir);
        }
        // Every folder points below the root, which keeps the devices and servers of the real
        // machine out of the answer. The server and driver settings keep their defaults until a
        // test sets them.
        places.devices = root_ / "dev";
        places.systemRuntimeDir = root_ / "run";
        places.runtimeDir = root_ / "run/user/1000";
        places.home = root_ / "home";
        places.configHome = root_ / "home/.config";
    }
    ~FakeMachine() { fs::remove_all(root_); }
    // A copy would share the folder, and whichever was destroyed first would delete it under the
    // other.
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    // Makes an empty regular file, even where a real machine has a socket or a device node. The
    // tests therefore rely on the probe going by path and access rights, not by the kind of file.
    void Touch(const std::string& path,
               fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << "";
        // Set after the file is written, so a file meant to be read-only can still be created.
        fs::permissions(root_ / path, perms);
    }

    SoundDevicePlaces places;

private:
    fs::path root_;
};

}  // namespace

TEST(SoundDeviceProbeTest, AMachineWithoutDevicesServersOrSettingsHasNothingToPlayOn) {
    FakeMachine m;
    m.Touch("dev/snd/controlC0");  // a card's mixer, no playback
    m.Touch("dev/snd/pcmC0D0c");   // a microphone
    m.Touch("dev/snd/timer");
    // An empty answer means nothing was found. The last letter of a PCM name decides: pcmC0D0c is
    // capture and does not count, while a name ending in p does in the next test.
    EXPECT_EQ(SoundDeviceProbe::FindOutput(m.places), "");
}

TEST(SoundDeviceProbeTest, AnyServerDeviceOrSettingIsSomethingToPlayOn) {
    // Each row adds a single thing to an otherwise empty machine. Only a part of the answer is
    // compared, since the root folder's name differs from run to run.
    const struct {
        const char* what;
        std::function<void(FakeMachine&)> make;
        const char* found;  // a part of the answer
    } cases[] = {
        {"an ALSA playback device", [](FakeMachine& m) { m.Touch("dev/snd/pcmC1D3p"); },
         "pcmC1D3p"},
        {"an OSS device", [](FakeMachine& m) { m.Touch("dev/dsp"); }, "dsp"},
        {"the user's PulseAudio", [](FakeMachine& m) { m.Touch("run/user/1000/pulse/native"); },
         "pulse/native"},
        {"the user's PipeWire", [](FakeMachine& m) { m.Touch("run/user/1000/pipewire-0"); },
         "pipewire-0"},
        {"a system-wide PulseAudio", [](FakeMachine& m) { m.Touch("run/pulse/native"); },
         "pulse/native"},
        {"PULSE_SERVER", [](FakeMachine& m) { m.places.pulseServer = "tcp:speakers.lan"; },
         "speakers.lan"},
        {"ALSOFT_DRIVERS", [](FakeMachine& m) { m.places.openAlDrivers = "null"; }, "null"},
        {"an ALSA configuration", [](FakeMachine& m) { m.Touch("home/.asoundrc"); }, ".asoundrc"},
        {"an OpenAL configuration", [](FakeMachine& m) { m.Touch("home/.alsoftrc"); }, ".alsoftrc"},
        {"an OpenAL configuration in XDG_CONFIG_HOME",
         [](FakeMachine& m) { m.Touch("home/.config/alsoft.conf"); }, "alsoft.conf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new machine for each row, so a file left by an earlier row cannot satisfy a later one.
        FakeMachine m;
        c.make(m);
        const std::string found = SoundDeviceProbe::FindOutput(m.places);
        EXPECT_NE(found.find(c.found), std::string::npos) << found;
    }
}

TEST(SoundDeviceProbeTest, APlaybackDeviceThisUserCannotWriteDoesNotCount) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any device";
    }
    FakeMachine m;
    // The same kinds of name count when they are writable, as the table above shows, so here only
    // the missing write permission rules them out.
    m.Touch("dev/snd/pcmC0D0p", fs::perms::owner_read);
    m.Touch("dev/dsp", fs::perms::owner_read);
    EXPECT_EQ(SoundDeviceProbe::FindOutput(m.places), "");
}

TEST(SoundDeviceProbeTest, TheEnvironmentNamesThePlaces) {
    const char* saved = getenv("XDG_RUNTIME_DIR");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    const std::string runtime = saved != nullptr ? saved : "";
    setenv("XDG_RUNTIME_DIR", "/tmp/rushline-runtime", 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    const SoundDevicePlaces places = SoundDevicePlaces::FromEnvironment();
    unsetenv("ALSOFT_DRIVERS");
    // The null check tells an unset variable from an empty one, so a variable that was not there
    // is removed rather than left behind as an empty string.
    if (saved != nullptr) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(places.runtimeDir, fs::path("/tmp/rushline-runtime"));
    EXPECT_EQ(places.openAlDrivers, "wave");
    EXPECT_EQ(places.devices, fs::path("/dev"));
}
