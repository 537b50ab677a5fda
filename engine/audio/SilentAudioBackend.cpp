/*
 * Simulates playback with arithmetic alone: a buffer is just a clip length and a voice is a
 * position that moves when Advance is called. A voice that reaches its end stays in the map,
 * marked as not playing, until StopVoice removes it.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioBackend::BufferId SilentAudioBackend::CreateBuffer(const AudioClip& clip) {
    const BufferId id = nextBuffer_++;
    buffers_[id] = clip.Length();
    return id;
}

void SilentAudioBackend::DestroyBuffer(BufferId buffer) {
    buffers_.erase(buffer);
}

AudioBackend::VoiceId SilentAudioBackend::StartVoice(BufferId buffer,
                                                     const VoiceSettings& settings) {
    if (!buffers_.contains(buffer)) {
        return 0;
    }
    const VoiceId id = nextVoice_++;
    voices_[id] = VoiceState{buffer, settings, 0.0, true};
    ++startCount_;
    return id;
}

void SilentAudioBackend::UpdateVoice(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.settings = settings;
    }
}

void SilentAudioBackend::StopVoice(VoiceId voice) {
    voices_.erase(voice);
}

bool SilentAudioBackend::IsVoicePlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

double SilentAudioBackend::VoiceTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void SilentAudioBackend::Advance(double seconds) {
    if (paused_ || seconds <= 0.0) {
        return;
    }
    for (auto& [id, v] : voices_) {
        if (!v.playing) {
            continue;
        }
        auto buffer = buffers_.find(v.buffer);
        // A destroyed buffer counts as length 0, which ends its voices at the next step, looping
        // or not, and keeps zero out of fmod.
        const double length = buffer == buffers_.end() ? 0.0 : buffer->second;
        v.position += seconds * v.settings.pitch;
        if (v.position < length) {
            continue;
        }
        if (v.settings.loop && length > 0.0) {
            v.position = std::fmod(v.position, length);
        } else {
            v.position = 0.0;
            v.playing = false;
        }
    }
}

// The pointer refers into the map and is valid only until that voice is stopped.
const SilentAudioBackend::VoiceState* SilentAudioBackend::Voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

// The map is sorted by id and ids only grow, which gives the oldest-first order.
std::vector<AudioBackend::VoiceId> SilentAudioBackend::VoiceIds() const {
    std::vector<VoiceId> ids;
    for (const auto& entry : voices_) {
        ids.push_back(entry.first);
    }
    return ids;
}

}  // namespace engine
