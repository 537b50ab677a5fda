/*
 * Turns play, update and stop requests into backend calls, using a list of voices tagged by owner
 * and a cache of uploaded clips. A new sound passes through Start, which gets its buffer, then a
 * free place, then a backend voice, and records it only when all three succeed. Voice records hold
 * their clip strongly while the cache holds it weakly, so a clip cannot expire while a voice on it
 * is still recorded. The per-frame cleanup and the reuse of cache entries both rely on that.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

Audio::Audio(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
    : runtime_(runtime),
      backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

// Voices stop first because the backend expects to destroy only buffers that no voice plays.
Audio::~Audio() {
    for (const VoiceRecord& v : voices_) {
        backend_->StopVoice(v.id);
    }
    for (const auto& entry : buffers_) {
        backend_->DestroyBuffer(entry.second.id);
    }
}

Audio& Audio::Of(Runtime& runtime) {
    if (Audio* audio = runtime.GetService<Audio>()) {
        return *audio;
    }
    return runtime.EmplaceService<Audio>(runtime, nullptr);
}

void Audio::SetPaused(bool paused) {
    if (paused != paused_) {
        paused_ = paused;
        backend_->SetPaused(paused);
    }
}

void Audio::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterGain(masterVolume_);
}

void Audio::PlayMain(OwnerId owner, const std::shared_ptr<const AudioClip>& clip,
                     const VoiceSettings& settings) {
    // The old main sound stops even when the new clip is null, empty or refused, so the owner may
    // end up with no main sound.
    StopWhere(owner, true);
    Start(owner, clip, false, 1.0f, settings);
}

void Audio::PlayOneShot(OwnerId owner, const std::shared_ptr<const AudioClip>& clip,
                        float volumeScale, const VoiceSettings& settings) {
    Start(owner, clip, true, volumeScale, settings);
}

bool Audio::Start(OwnerId owner, const std::shared_ptr<const AudioClip>& clip, bool oneShot,
                  float volumeScale, const VoiceSettings& settings) {
    if (!clip || clip->FrameCount() == 0) {
        return false;
    }
    const AudioBackend::BufferId buffer = BufferFor(clip);
    // The buffer comes first, so a clip the backend refuses does not cost another sound its voice.
    if (buffer == 0 || !MakeRoom()) {
        return false;
    }
    VoiceSettings voice = settings;
    // A one-shot with gain 0.5 and scale 0.4 plays at 0.2. Looping is forced off so that it ends
    // and can be reaped.
    if (oneShot) {
        voice.gain *= volumeScale;
        voice.loop = false;
    }
    const AudioBackend::VoiceId id = backend_->StartVoice(buffer, voice);
    if (id == 0) {
        Log::Warning("Audio: no voice free for clip '" + clip->Name() + "'");
        return false;
    }
    voices_.push_back(VoiceRecord{id, owner, oneShot, voice.loop, volumeScale, nextOrder_++, clip});
    return true;
}

AudioBackend::BufferId Audio::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (!it->second.clip.expired()) {
            return it->second.id;
        }
        // A new clip at the address of one that is gone: the old upload is stale.
        backend_->DestroyBuffer(it->second.id);
        buffers_.erase(it);
    }
    const AudioBackend::BufferId id = backend_->CreateBuffer(*clip);
    if (id == 0) {
        Log::Warning("Audio: the " + std::string(backend_->Name()) + " backend refused clip '" +
                     clip->Name() + "'");
        // The refusal is not cached, so the next play of this clip tries the upload again.
        return 0;
    }
    buffers_[clip.get()] = BufferEntry{clip, id};
    return id;
}

bool Audio::MakeRoom() {
    if (voices_.size() < kMaximumVoices) {
        return true;
    }
    // Returns the matching voice with the lowest start order, or end() when none matches. With
    // one-shots of order 7 and 4 and a main sound of order 2, the first pass picks 4, although the
    // main sound is older.
    auto oldestWhere = [&](auto&& pick) {
        auto best = voices_.end();
        for (auto it = voices_.begin(); it != voices_.end(); ++it) {
            if (pick(*it) && (best == voices_.end() || it->order < best->order)) {
                best = it;
            }
        }
        return best;
    };
    auto victim = oldestWhere([](const VoiceRecord& v) { return v.oneShot; });
    if (victim == voices_.end()) {
        victim = oldestWhere([](const VoiceRecord& v) { return !v.loop; });
    }
    if (victim == voices_.end()) {
        // The flag is never cleared, so this warning appears once per Audio object.
        if (!warnedFull_) {
            Log::Warning("Audio: every voice holds a looping sound; a new sound was dropped");
            warnedFull_ = true;
        }
        return false;
    }
    backend_->StopVoice(victim->id);
    voices_.erase(victim);
    return true;
}

void Audio::UpdateOwner(OwnerId owner, const VoiceSettings& settings) {
    for (VoiceRecord& v : voices_) {
        if (v.owner != owner) {
            continue;
        }
        // Starts from the owner's unscaled settings each time, so repeated updates do not compound
        // a one-shot's scale.
        VoiceSettings voice = settings;
        if (v.oneShot) {
            voice.gain *= v.volumeScale;
            voice.loop = false;
        }
        // MakeRoom chooses by this flag, so it must follow what the backend was last told.
        v.loop = voice.loop;
        backend_->UpdateVoice(v.id, voice);
    }
}

void Audio::StopWhere(OwnerId owner, bool mainOnly) {
    // The predicate runs exactly once per record, so stopping the voice inside it is sound.
    std::erase_if(voices_, [&](const VoiceRecord& v) {
        if (v.owner != owner || (mainOnly && v.oneShot)) {
            return false;
        }
        backend_->StopVoice(v.id);
        return true;
    });
}

void Audio::StopMain(OwnerId owner) {
    StopWhere(owner, true);
}

void Audio::StopAll(OwnerId owner) {
    StopWhere(owner, false);
}

// PlayMain removes the previous main sound before starting another, so an owner has at most one
// and the first match is enough.
const Audio::VoiceRecord* Audio::FindMain(OwnerId owner) const {
    for (const VoiceRecord& v : voices_) {
        if (v.owner == owner && !v.oneShot) {
            return &v;
        }
    }
    return nullptr;
}

bool Audio::IsMainPlaying(OwnerId owner) const {
    const VoiceRecord* main = FindMain(owner);
    // A finished voice keeps its record until the next Time phase, so the record alone does not
    // prove that it plays.
    return main != nullptr && backend_->IsVoicePlaying(main->id);
}

bool Audio::IsAnyPlaying(OwnerId owner) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const VoiceRecord& v) {
        return v.owner == owner && backend_->IsVoicePlaying(v.id);
    });
}

double Audio::MainTime(OwnerId owner) const {
    const VoiceRecord* main = FindMain(owner);
    return main != nullptr && backend_->IsVoicePlaying(main->id) ? backend_->VoiceTime(main->id)
                                                                 : 0.0;
}

void Audio::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Time) {
        return;
    }
    // Only the clock stops during a pause; the cleanup below still runs.
    if (!paused_) {
        backend_->Advance(runtime_.Clock().UnscaledDeltaTime());
    }
    // Reaping may drop the last reference to a clip, whose buffer can then be freed in the same
    // frame.
    ReapFinishedVoices();
    ReleaseUnusedBuffers();
}

void Audio::ReapFinishedVoices() {
    std::erase_if(voices_, [&](const VoiceRecord& v) {
        if (backend_->IsVoicePlaying(v.id)) {
            return false;
        }
        // A voice that ended by itself still has to be stopped, since that is what frees its id.
        backend_->StopVoice(v.id);
        return true;
    });
}

void Audio::ReleaseUnusedBuffers() {
    std::erase_if(buffers_, [&](const auto& entry) {
        if (!entry.second.clip.expired()) {
            return false;
        }
        backend_->DestroyBuffer(entry.second.id);
        return true;
    });
}

}  // namespace engine
