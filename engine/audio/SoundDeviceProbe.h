// SoundDeviceProbe — tells, before OpenAL is asked, whether this computer has anything to play
// sound on.
//
// Asked for the default device where there is none (a server, a container, a virtual display),
// OpenAL Soft and the ALSA library beneath it print a screen of errors on standard error. The
// desktop game asks this probe first; when nothing is there it says so in one line and plays
// silent, and OpenAL is never opened.
//
// Something to play on is any one of:
//   - a sound server's socket: PulseAudio or PipeWire in the user's runtime folder or the
//     system's, or a server named by PULSE_SERVER;
//   - an ALSA playback device this user may write (/dev/snd/pcmC*D*p) or an OSS one (/dev/dsp);
//   - the player's own ALSA or OpenAL configuration (~/.asoundrc, ~/.alsoftrc,
//     $XDG_CONFIG_HOME/alsoft.conf) or a driver list in ALSOFT_DRIVERS, which may name a
//     device the probe cannot see.
// So the probe only ever says "nothing" when OpenAL could not have found a device either; in
// any doubt the game opens OpenAL as before.
//
// Frame phase: none; asked once while the app sets up. Never opens a device.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Where the probe looks; FromEnvironment() gives this machine's places, tests their own.
struct SoundDevicePlaces {
    std::filesystem::path devices = "/dev";
    std::filesystem::path runtimeDir;  ///< $XDG_RUNTIME_DIR, else /run/user/<uid>
    std::filesystem::path systemRuntimeDir = "/run";
    std::filesystem::path home;        ///< $HOME
    std::filesystem::path configHome;  ///< $XDG_CONFIG_HOME, else ~/.config
    std::string pulseServer;           ///< $PULSE_SERVER
    std::string openAlDrivers;         ///< $ALSOFT_DRIVERS

    static SoundDevicePlaces FromEnvironment();
};

class SoundDeviceProbe {
public:
    /// What was found to play on ("the sound server /run/user/1000/pulse/native"); empty when
    /// there is nothing.
    static std::string FindOutput(const SoundDevicePlaces& places);
};

}  // namespace engine
