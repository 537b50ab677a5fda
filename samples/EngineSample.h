// EngineSample — the engine's sample scene at work: shapes, lines, text, a button, a slider, a
// toggle, an input field, tweens, a particle burst and a sound on tap.
//
// It follows the samples' Init / Update / Draw / Shutdown shape: Init (at Start) hooks the
// controls and starts the tweens; Update moves the simulation on (a small train shuttling along
// its track, the tap counter); Draw (LateUpdate) only copies that state onto the visuals; and
// Shutdown (OnDestroy) lets go of the listeners and tweens. The scene builder
// (EngineSampleScene) creates the objects and sets the references below, as an editor would.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class InputField;
class ParticleBurst;
class Slider;
class SpriteRenderer;
class TextLabel;
class Toggle;
}  // namespace engine

namespace samples {

class EngineSample : public engine::Component {
public:
    // ---- references set by the scene builder ---------------------------------------------
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::TextLabel> buttonLabel;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::TextLabel> sliderLabel;
    engine::Ref<engine::Toggle> spinToggle;
    engine::Ref<engine::InputField> nameField;
    engine::Ref<engine::TextLabel> caption;
    engine::Ref<engine::SpriteRenderer> pulse;
    engine::Ref<engine::GameObject> spinner;
    engine::Ref<engine::GameObject> train;
    engine::Ref<engine::ParticleBurst> burst;
    engine::Ref<engine::AudioSource> tapSound;
    std::shared_ptr<const engine::AudioClip> tapClip;  ///< may be null (no sound)
    engine::Vector3 trackStart{-2.0f, 2.2f, 0.0f};     ///< world units
    engine::Vector3 trackEnd{2.0f, 2.2f, 0.0f};
    float trainSpeed = 1.6f;  ///< world units per second

    // ---- state, read by tests ------------------------------------------------------------
    int Taps() const { return taps_; }
    float PulseSize() const { return pulseSize_; }
    bool Spinning() const { return spinning_; }
    const std::string& Greeting() const { return greeting_; }

    static constexpr const char* kDefaultCaption = "Shapes, lines and text";

    void Start() override { Init(); }
    void Update() override;
    void LateUpdate() override { Draw(); }
    void OnDestroy() override { Shutdown(); }
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Init();
    void Draw();
    void Shutdown();
    void OnTap();
    void StartSpin();

    int taps_ = 0;
    float pulseSize_ = 0.9f;  // world units, from the slider
    bool spinning_ = true;
    std::string greeting_;
    float trainTravel_ = 0.0f;  // world units along the track and back, 0..2 × length
    engine::ListenerId clickId_ = 0;
    engine::ListenerId sliderId_ = 0;
    engine::ListenerId toggleId_ = 0;
    engine::ListenerId fieldId_ = 0;
};

}  // namespace samples
