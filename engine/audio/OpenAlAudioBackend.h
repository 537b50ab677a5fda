// OpenAlAudioBackend — plays voices through OpenAL (OpenAL Soft on the desktop, the browser's
// Web Audio through Emscripten's OpenAL on the web).
//
// One OpenAL buffer per clip and one OpenAL source per voice (sources are kept in a pool and
// reused). `Open` fails cleanly when there is no sound device, with OpenAL Soft's own error log
// kept quiet (unless ALSOFT_LOGLEVEL asks for it); the app then uses the silent backend and can
// ask SoundDeviceProbe beforehand so that the ALSA library below says nothing either. Never blocks
// and never allocates per frame for voices that already play.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    /// Opens the default output device; null (with a reason in `error`) when there is none.
    static std::unique_ptr<OpenAlAudioBackend> Open(std::string* error = nullptr);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    const char* Name() const override { return "OpenAL"; }
    BufferId CreateBuffer(const AudioClip& clip) override;
    void DestroyBuffer(BufferId buffer) override;
    VoiceId StartVoice(BufferId buffer, const VoiceSettings& settings) override;
    void UpdateVoice(VoiceId voice, const VoiceSettings& settings) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    double VoiceTime(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void SetMasterGain(float gain) override;

    /// The device's name as OpenAL reports it.
    const std::string& DeviceName() const { return deviceName_; }

private:
    OpenAlAudioBackend(void* device, void* context);
    void Apply(std::uint32_t source, const VoiceSettings& settings);
    std::uint32_t TakeSource();

    void* device_;   // ALCdevice*
    void* context_;  // ALCcontext*
    std::string deviceName_;
    std::map<BufferId, std::uint32_t> buffers_;
    std::map<VoiceId, std::uint32_t> voices_;
    std::vector<std::uint32_t> freeSources_;
    BufferId nextBuffer_ = 1;
    VoiceId nextVoice_ = 1;
    bool paused_ = false;
};

}  // namespace engine
