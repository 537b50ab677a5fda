/*
 * Keeps the sample's state in a few plain fields and turns them into visuals once a frame. The
 * listeners hooked in Init write the tap count, pulse size, spin flag and greeting; Update moves
 * the train's travel; Draw reads them all and writes to labels, images and transforms. The spin
 * and pulse tweens, the burst and the sound are started directly instead. Each reference is
 * null-checked at use, so a control that is not wired only loses its own effect.
 */
#include "samples/EngineSample.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/world/ParticleBurst.h"
#include "engine/world/SpriteRenderer.h"

namespace samples {
namespace {

constexpr engine::Color kButtonBlue{0.20f, 0.55f, 0.95f, 1.0f};
constexpr engine::Color kButtonOrange{0.96f, 0.55f, 0.18f, 1.0f};
constexpr float kSpinSeconds = 4.0f;  // one full turn of the spinner
constexpr float kPulseScale = 1.25f;
constexpr float kPulseSeconds = 0.8f;

}  // namespace

// [SECTION] Init
void EngineSample::Init() {
    if (auto* b = button.Get()) {
        clickId_ = b->onClick.AddListener([this] { OnTap(); });
    }
    if (auto* s = slider.Get()) {
        // The listener reports later changes only, so the starting value is read here; the toggle
        // below works the same way.
        pulseSize_ = s->Value();
        sliderId_ = s->onValueChanged.AddListener([this](float v) { pulseSize_ = v; });
    }
    if (auto* t = spinToggle.Get()) {
        spinning_ = t->IsOn();
        toggleId_ = t->onValueChanged.AddListener([this](bool on) {
            spinning_ = on;
            if (on) {
                StartSpin();
            } else if (auto* o = spinner.Get()) {
                // The spin loops forever, so it has to be killed here; otherwise switching on
                // again would add a second rotation.
                engine::Tweens(*this).KillTweensOf(o->GetTransform());
            }
        });
    }
    if (auto* f = nameField.Get()) {
        fieldId_ = f->onValueChanged.AddListener([this](const std::string& text) {
            greeting_ = text.empty() ? std::string() : "Hello, " + text + "!";
        });
    }
    // Runs after the toggle has been read, so a toggle that begins off starts no spin.
    if (spinning_) {
        StartSpin();
    }
    if (auto* p = pulse.Get()) {
        engine::Transform& t = p->GetTransform();
        // The tween drives the transform's scale while Draw sets the sprite's size, so the slider
        // and the pulse do not overwrite each other.
        engine::Tweens(*this)
            .Scale(t, kPulseScale, kPulseSeconds)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void EngineSample::StartSpin() {
    if (auto* o = spinner.Get()) {
        engine::Transform& t = o->GetTransform();
        // Starting from zero makes each loop end at −360 degrees, which looks the same as its
        // start, so the restart shows no jump.
        t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        engine::Tweens(*this)
            .LocalRotate(t, {0.0f, 0.0f, -360.0f}, kSpinSeconds, engine::RotateMode::AsGiven)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart);
    }
}

// [SECTION] Update: the simulation, no visuals
void EngineSample::Update() {
    const float length = (trackEnd - trackStart).Magnitude();
    if (length > 0.0f) {
        // The travel wraps after a round trip and keeps any overshoot: with length 4, 8.1 becomes
        // 0.1. The length check avoids fmod by zero, which gives NaN.
        trainTravel_ =
            std::fmod(trainTravel_ + trainSpeed * GetRuntime().Clock().DeltaTime(), 2.0f * length);
    }
}

void EngineSample::OnTap() {
    ++taps_;
    if (auto* b = burst.Get()) {
        b->Play();
    }
    if (auto* s = tapSound.Get(); s != nullptr && tapClip != nullptr) {
        s->PlayOneShot(tapClip, 0.8f);
    }
}

// [SECTION] Draw: state → visuals
void EngineSample::Draw() {
    if (auto* label = buttonLabel.Get()) {
        label->text = taps_ == 0 ? "Tap me" : "Taps: " + std::to_string(taps_);
    }
    if (auto* image = buttonImage.Get()) {
        image->color = taps_ % 2 == 0 ? kButtonBlue : kButtonOrange;
    }
    if (auto* label = sliderLabel.Get()) {
        label->text = "Pulse size " +
                      std::to_string(static_cast<int>(std::lround(pulseSize_ * 100.0f))) + "%";
    }
    if (auto* p = pulse.Get()) {
        p->size = {pulseSize_, pulseSize_};
    }
    if (auto* c = caption.Get()) {
        c->text = greeting_.empty() ? kDefaultCaption : greeting_;
    }
    if (auto* t = train.Get()) {
        const float length = (trackEnd - trackStart).Magnitude();
        // The second half of the round trip is folded back: with length 4, travel 5 gives along 3
        // and f 0.75, on the way home.
        const float along = trainTravel_ <= length ? trainTravel_ : 2.0f * length - trainTravel_;
        const float f = length > 0.0f ? along / length : 0.0f;
        t->GetTransform().SetPosition(engine::Vector3::Lerp(trackStart, trackEnd, f));
    }
}

// [SECTION] Shutdown
void EngineSample::Shutdown() {
    if (auto* b = button.Get()) {
        b->onClick.RemoveListener(clickId_);
    }
    if (auto* s = slider.Get()) {
        s->onValueChanged.RemoveListener(sliderId_);
    }
    if (auto* t = spinToggle.Get()) {
        t->onValueChanged.RemoveListener(toggleId_);
    }
    if (auto* f = nameField.Get()) {
        f->onValueChanged.RemoveListener(fieldId_);
    }
}

// A new Ref field needs a line here too, or a cloned sample would keep pointing at the original's
// object.
void EngineSample::RemapReferences(const engine::CloneMap& map) {
    map.Remap(button);
    map.Remap(buttonImage);
    map.Remap(buttonLabel);
    map.Remap(slider);
    map.Remap(sliderLabel);
    map.Remap(spinToggle);
    map.Remap(nameField);
    map.Remap(caption);
    map.Remap(pulse);
    map.Remap(spinner);
    map.Remap(train);
    map.Remap(burst);
    map.Remap(tapSound);
}

}  // namespace samples
