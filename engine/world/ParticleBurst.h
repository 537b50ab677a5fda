// ParticleBurst — a one-shot burst of small round particles flying out from the object.
//
// `Play()` emits `count` particles at the transform's world position, each in a random
// direction drawn from the runtime's random source (so a seeded run replays the same burst),
// with a speed between `speed × (1 − speedVariation)` and `speed`. Particles then move in
// world space and fade out over `lifetime` seconds of game time; they are advanced in the
// Update phase and read by the render list through `Particles()`. With `playOnEnable` the
// burst plays at the first Update after the component becomes enabled on an active object (so
// an effect object that is switched on plays once, from where it stands by then). It never
// draws.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Particle {
    Vector3 position;   ///< world units
    Vector3 velocity;   ///< world units per second
    Color color;        ///< start colour with the alpha faded by age
    float size = 0.0f;  ///< diameter, world units
    float age = 0.0f;   ///< seconds since emission
};

class ParticleBurst : public Component {
public:
    Color startColor = Color::White();
    int count = 16;               ///< particles per burst, 0 to kMaximumCount
    float lifetime = 0.8f;        ///< seconds of game time
    float speed = 3.0f;           ///< world units per second
    float speedVariation = 0.5f;  ///< 0 (all at `speed`) to 1
    float size = 0.25f;           ///< world units
    int sortingOrder = 10;        ///< higher draws on top
    bool playOnEnable = true;

    static constexpr int kMaximumCount = 1000;

    /// Emits a new burst at once (and stands for a pending play-on-enable); particles of an
    /// earlier burst still alive keep flying.
    void Play();
    /// Removes every particle at once.
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return !particles_.empty(); }
    /// Live particles; valid until the next Update, Play or Clear.
    const std::vector<Particle>& Particles() const { return particles_; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::vector<Particle> particles_;
    bool playPending_ = false;
};

}  // namespace engine
