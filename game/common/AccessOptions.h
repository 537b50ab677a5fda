// AccessOptions — the player's accessibility settings: line colours that every kind of colour
// vision tells apart (with a letter on each line's stations), larger text, and less motion.
//
// One per runtime (a runtime service, created on first use), read from the preferences store
// under keys of its own ("access.colourBlindLines", "access.largeText", "access.reducedMotion";
// 1 on, 0 off) and written back, with a save of the store, when the player changes one. Reduced
// motion that the player never set follows the system (Platform::PrefersReducedMotion: a
// browser's prefers-reduced-motion), asked afresh each time.
//
// Everything these change is the look of the game: never a price, a time, a step of the
// simulation or the saved game. The parts that build the screen read them when they build it
// and follow `changed`, so a switch shows at once (the map's colours and letters: ColourBlindLines;
// the size of the texts: TextSize); the animations read reduced motion each time they would play.
//
// Frame phase: none; plain data read by components. Never: keeps the store or the platform
// beyond a call (both are looked up in the runtime).
#pragma once

#include <optional>

#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace game {

class AccessOptions {
public:
    static constexpr const char* kColourBlindLinesKey = "access.colourBlindLines";
    static constexpr const char* kLargeTextKey = "access.largeText";
    static constexpr const char* kReducedMotionKey = "access.reducedMotion";
    /// How much larger the screen's texts are with large text on.
    static constexpr float kLargeTextScale = 1.25f;

    /// The runtime's options, read from its preferences store the first time.
    static AccessOptions& Of(engine::Runtime& runtime);
    explicit AccessOptions(engine::Runtime& runtime);

    bool ColourBlindLines() const { return colourBlindLines_; }
    bool LargeText() const { return largeText_; }
    /// The player's choice, or the system's preference while the player made none.
    bool ReducedMotion() const;
    /// What the screen's font sizes are multiplied by: 1, or kLargeTextScale.
    float TextScale() const { return largeText_ ? kLargeTextScale : 1.0f; }

    void SetColourBlindLines(bool on);
    void SetLargeText(bool on);
    void SetReducedMotion(bool on);

    /// Raised after the player changed an option, so what is on the screen can follow at once.
    engine::Event<> changed;

private:
    void Persist(const char* key, bool on) const;

    engine::Runtime& runtime_;
    bool colourBlindLines_ = false;
    bool largeText_ = false;
    std::optional<bool> reducedMotion_;  ///< empty while the player has not chosen
};

}  // namespace game
