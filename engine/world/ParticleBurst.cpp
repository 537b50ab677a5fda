/*
 * Keeps the live particles of all bursts in one vector and ages them there. OnEnable only arms a
 * flag; the next Update turns it into a Play and then advances the new particles by that same
 * frame's delta. Lifetime and start colour are read each frame, so changing them affects particles
 * already flying.
 */
#include "engine/world/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

void ParticleBurst::Play() {
    playPending_ = false;  // an explicit play stands for the automatic one
    const int n = std::clamp(count, 0, kMaximumCount);
    const float variation = std::clamp(speedVariation, 0.0f, 1.0f);
    const Vector3 origin = GetTransform().Position();
    Random& rng = GetRuntime().Rng();
    particles_.reserve(particles_.size() + static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float angle = rng.Range(0.0f, kTwoPi);
        // With speed 3 and variation 0.5 the factor lies between 0.5 and 1, so speeds run from 1.5
        // to 3.
        const float v = speed * rng.Range(1.0f - variation, 1.0f);
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v, 0.0f};
        p.color = startColor;
        p.size = size;
        particles_.push_back(p);
    }
}

void ParticleBurst::OnEnable() {
    playPending_ = playOnEnable;
}

void ParticleBurst::OnDisable() {
    playPending_ = false;
    Clear();
}

void ParticleBurst::Update() {
    if (playPending_) {
        playPending_ = false;
        // Read again here, so clearing `playOnEnable` before the first Update cancels the burst.
        if (playOnEnable) {
            Play();
        }
    }
    if (particles_.empty()) {
        return;
    }
    const float dt = GetRuntime().Clock().DeltaTime();
    const float life = std::max(lifetime, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
        // At age 0.2 of a 0.8 lifetime, 0.75 of the start alpha is left; a zero lifetime skips the
        // division.
        const float left = life > 0.0f ? 1.0f - p.age / life : 0.0f;
        p.color = startColor.WithAlpha(startColor.a * std::clamp(left, 0.0f, 1.0f));
    }
    std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });
}

}  // namespace engine
