/*
 * Maps the backend's buffer and voice ids to OpenAL buffers and sources. Ids count up from 1,
 * which leaves 0 free to report failure. A started voice takes a source from the free list, or a
 * newly generated one, and holds it until StopVoice returns it, even if the sound has already run
 * out. The OpenAL calls act on the context that Open made current.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

ALCdevice* Device(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p) {
    return static_cast<ALCcontext*>(p);
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string* error) {
#ifndef __EMSCRIPTEN__
    // OpenAL Soft prints its own errors to standard error; a failure here is reported once, in
    // `error`. A developer who wants its log sets ALSOFT_LOGLEVEL, which this leaves alone.
    setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
#endif
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        if (error != nullptr) {
            *error = "OpenAL: no audio output device could be opened";
        }
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that was created but could not be made current still has to be destroyed, and
    // before the device, because OpenAL will not close a device that has contexts.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        if (error != nullptr) {
            *error = "OpenAL: the audio device refused a context";
        }
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
}

OpenAlAudioBackend::OpenAlAudioBackend(void* device, void* context)
    : device_(device), context_(context) {
    const ALCchar* name = alcGetString(Device(device_), ALC_DEVICE_SPECIFIER);
    deviceName_ = name != nullptr ? name : "";
}

// Order matters here. Sources go before buffers, since OpenAL refuses to delete a buffer that is
// attached to a source. The context stays current until the last al call, is then released so that
// it can be destroyed, and the device closes last.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (const auto& [id, source] : voices_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (std::uint32_t source : freeSources_) {
        alDeleteSources(1, &source);
    }
    for (const auto& [id, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

AudioBackend::BufferId OpenAlAudioBackend::CreateBuffer(const AudioClip& clip) {
    // OpenAL keeps an error until it is read, so an old one is cleared here; otherwise it would be
    // blamed on alGenBuffers.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto bytes = static_cast<ALsizei>(clip.Samples().size() * sizeof(std::int16_t));
    alBufferData(buffer, format, clip.Samples().data(), bytes, clip.SampleRate());
    // If the upload fails, for example for lack of memory, the buffer is deleted again and no id
    // is used up.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    const BufferId id = nextBuffer_++;
    buffers_[id] = buffer;
    return id;
}

// Voices using this buffer must have gone through StopVoice first, including those that finished
// on their own, because their sources keep it attached and OpenAL would refuse the deletion.
// Unknown ids are ignored.
void OpenAlAudioBackend::DestroyBuffer(BufferId buffer) {
    auto it = buffers_.find(buffer);
    if (it != buffers_.end()) {
        alDeleteBuffers(1, &it->second);
        buffers_.erase(it);
    }
}

// Reuses the most recently freed source before generating another. Returns 0 when OpenAL cannot
// supply one, which StartVoice passes on as a failed start.
std::uint32_t OpenAlAudioBackend::TakeSource() {
    if (!freeSources_.empty()) {
        const std::uint32_t source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    return alGetError() == AL_NO_ERROR ? source : 0;
}

// Sets all three values each time, because a reused source still carries those of its previous
// voice.
void OpenAlAudioBackend::Apply(std::uint32_t source, const VoiceSettings& settings) {
    alSourcef(source, AL_GAIN, settings.gain);
    alSourcef(source, AL_PITCH, settings.pitch);
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

AudioBackend::VoiceId OpenAlAudioBackend::StartVoice(BufferId buffer,
                                                     const VoiceSettings& settings) {
    auto it = buffers_.find(buffer);
    if (it == buffers_.end()) {
        return 0;
    }
    const std::uint32_t source = TakeSource();
    if (source == 0) {
        return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(it->second));
    Apply(source, settings);
    alSourcePlay(source);
    // Playing and then pausing leaves the source in AL_PAUSED, the state SetPaused(false) looks
    // for when it resumes voices. A source that was never played would be skipped there and stay
    // silent.
    if (paused_) {
        alSourcePause(source);
    }
    const VoiceId id = nextVoice_++;
    voices_[id] = source;
    return id;
}

void OpenAlAudioBackend::UpdateVoice(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        Apply(it->second, settings);
    }
}

void OpenAlAudioBackend::StopVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return;
    }
    // OpenAL rejects a buffer change on a playing or paused source, so the stop has to come before
    // the detach.
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);  // detach so the buffer can be deleted
    freeSources_.push_back(it->second);
    voices_.erase(it);
}

bool OpenAlAudioBackend::IsVoicePlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // A paused voice counts as playing, so a global pause does not make voices look finished.
    return state == AL_PLAYING || state == AL_PAUSED;
}

double OpenAlAudioBackend::VoiceTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return 0.0;
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(it->second, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioBackend::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    for (const auto& [id, source] : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // The state is checked per source because finished voices remain in the map; alSourcePlay
        // on a stopped one would start it again from the beginning.
        if (paused && state == AL_PLAYING) {
            alSourcePause(source);
        } else if (!paused && state == AL_PAUSED) {
            alSourcePlay(source);
        }
    }
}

void OpenAlAudioBackend::SetMasterGain(float gain) {
    // The listener's gain scales the whole mix, so the gains of single voices stay untouched.
    alListenerf(AL_GAIN, gain);
}

}  // namespace engine
