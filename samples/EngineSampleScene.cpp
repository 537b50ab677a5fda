/*
 * Builds the sample scene in code and wires it to one EngineSample component. Register hands the
 * runtime a builder under the scene's name; Build creates the component first, then BuildWorld and
 * BuildUi create the objects and store the ones the component drives in its references, and the
 * tap sound comes last. EngineSample reads those references in its Start, so they have to be set
 * by then. The small helpers at the top each add and fill in one kind of component, leaving
 * callers to adjust what differs.
 */
#include "samples/EngineSampleScene.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleBurst.h"
#include "engine/world/SpriteRenderer.h"
#include "samples/EngineSample.h"

namespace samples {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Runtime;
using engine::SpriteShape;
using engine::Vector2;
using engine::Vector3;

// [SECTION] layout: world units for the world, canvas units (1080 × 1920) for the UI
struct Layout {
    static constexpr float kCameraSize = 5.0f;
    static constexpr Color kBackground{0.09f, 0.11f, 0.15f, 1.0f};
    static constexpr float kShapeRowY = 3.5f;
    static constexpr float kShapeSpacing = 1.2f;
    static constexpr float kShapeSize = 0.95f;
    static constexpr float kTrackY = 2.2f;
    static constexpr float kTrackHalfLength = 2.0f;
    static constexpr float kTrackWidth = 0.22f;
    static constexpr float kAnimatedRowY = 0.9f;
    static constexpr float kCaptionY = 4.55f;
    static constexpr float kCaptionSize = 0.36f;

    // Serves twice: as the inset on the panel's left and right and as its lift from the bottom of
    // the canvas.
    static constexpr float kPanelMargin = 30.0f;
    static constexpr float kPanelHeight = 900.0f;
    static constexpr float kTitleY = 820.0f;  // from the bottom of the panel
    static constexpr float kButtonY = 650.0f;
    static constexpr Vector2 kButtonSize{560.0f, 150.0f};
    static constexpr float kSliderY = 430.0f;
    static constexpr Vector2 kSliderSize{760.0f, 64.0f};
    static constexpr float kToggleY = 290.0f;
    static constexpr float kFieldY = 130.0f;
    static constexpr Vector2 kFieldSize{760.0f, 110.0f};
    static constexpr float kTextSize = 52.0f;
    static constexpr float kTitleSize = 64.0f;
};

constexpr Color kPanel{0.16f, 0.19f, 0.25f, 1.0f};
constexpr Color kTrackGrey{0.32f, 0.36f, 0.44f, 1.0f};
constexpr Color kAccent{0.20f, 0.55f, 0.95f, 1.0f};
constexpr Color kText{0.95f, 0.96f, 0.98f, 1.0f};

// Creates the object at the root of the scene, so `at` is a world position. Settings for one shape
// only, such as an outline or corner radius, are set by the caller on the returned object's
// renderer. Higher orders draw on top: stations use 2 and 3, the train 5 and the burst 20.
GameObject* Sprite(Runtime& rt, const char* name, SpriteShape shape, Vector3 at, Vector2 size,
                   Color color, int order = 0) {
    GameObject* o = rt.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* s = o->AddComponent<engine::SpriteRenderer>();
    s->shape = shape;
    s->size = size;
    s->color = color;
    s->sortingOrder = order;
    return o;
}

// Both anchors are the same point, so sizeDelta is the full size of the rectangle and `position`
// is an offset from that point of the parent. A rectangle that should follow its parent's size
// needs separate anchors, as the panel and the slider track set themselves.
engine::RectTransform* Rect(GameObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* r = o->AddComponent<engine::RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->sizeDelta = size;
    r->SetAnchoredPosition(position);
    return r;
}

// The radius matters for rounded rectangles only; circles and plain rectangles leave it at the
// default.
engine::Image* Fill(GameObject* o, SpriteShape shape, Color color, float radius = 16.0f) {
    auto* image = o->AddComponent<engine::Image>();
    image->shape = shape;
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

// The text goes on a child stretched over `parent`, so it follows the parent's rectangle, and the
// parent stays free for its own image or control. Callers that need another colour change it on
// the returned label.
engine::TextLabel* Label(Runtime& rt, GameObject* parent, const char* name, const std::string& text,
                         float size, engine::TextAlignH align = engine::TextAlignH::Center) {
    GameObject* o = rt.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    auto* label = o->AddComponent<engine::TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->color = kText;
    label->horizontal = align;
    return label;
}

// Loading can fail in two ways: LoadBytes throws an AssetError, or Decode returns null and fills
// `error`. Both log a warning and end in a null clip, which OnTap checks for, so the sample still
// runs without sound. Other exceptions pass through to the caller.
std::shared_ptr<const engine::AudioClip> LoadTapClip() {
    const char* name = "sounds/button_click.wav";
    try {
        std::string error;
        auto clip = engine::AudioClip::Decode(name, engine::Assets::LoadBytes(name), &error);
        if (clip == nullptr) {
            engine::Log::Warning("sample: no tap sound: " + error);
        }
        return clip;
    } catch (const engine::AssetError& e) {
        engine::Log::Warning(std::string("sample: no tap sound: ") + e.what());
        return nullptr;
    }
}

// [SECTION] world
void BuildWorld(Runtime& rt, EngineSample& sample) {
    GameObject* cam = rt.CreateObject("Main Camera");
    cam->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = Layout::kCameraSize;
    camera->backgroundColor = Layout::kBackground;

    const float y = Layout::kShapeRowY;
    const float dx = Layout::kShapeSpacing;
    const Vector2 size{Layout::kShapeSize, Layout::kShapeSize};
    // The four shapes sit at −1.5, −0.5, 0.5 and 1.5 spacings, which centres the row on x = 0.
    // With a spacing of 1.2 that is −1.8, −0.6, 0.6 and 1.8, and a width of 0.95 leaves gaps of
    // 0.25.
    Sprite(rt, "Circle", SpriteShape::Circle, {-1.5f * dx, y}, size, {0.91f, 0.30f, 0.24f});
    GameObject* ring =
        Sprite(rt, "Ring", SpriteShape::Ring, {-0.5f * dx, y}, size, {0.98f, 0.80f, 0.18f});
    ring->GetComponent<engine::SpriteRenderer>()->outlineWidth = 0.14f;
    GameObject* rounded = Sprite(rt, "Rounded", SpriteShape::RoundedRectangle, {0.5f * dx, y},
                                 {size.x, size.y * 0.8f}, {0.27f, 0.80f, 0.45f});
    rounded->GetComponent<engine::SpriteRenderer>()->cornerRadius = 0.22f;
    Sprite(rt, "Triangle", SpriteShape::Triangle, {1.5f * dx, y}, size, {0.35f, 0.55f, 0.98f});

    // These two points place the line, the stations and the train, and become the component's
    // track ends below, so the train runs along the line that is drawn. Change the layout
    // constants rather than any one of those uses.
    const Vector3 a{-Layout::kTrackHalfLength, Layout::kTrackY};
    const Vector3 b{Layout::kTrackHalfLength, Layout::kTrackY};
    GameObject* track = rt.CreateObject("Track");
    auto* line = track->AddComponent<engine::LineRenderer>();
    line->SetPosition(0, a);
    line->SetPosition(1, b);
    line->startWidth = line->endWidth = Layout::kTrackWidth;
    line->startColor = {0.15f, 0.78f, 0.75f};
    line->endColor = {0.66f, 0.36f, 0.92f};
    line->roundCaps = true;
    for (const auto& [name, at] : {std::pair{"Station A", a}, std::pair{"Station B", b}}) {
        GameObject* s = Sprite(rt, name, SpriteShape::Circle, at, {0.5f, 0.5f}, kText, 2);
        // A disc in the background colour over the light one leaves a visible rim 0.1 wide: (0.5 −
        // 0.3) / 2. It needs the higher order to stay in front.
        GameObject* inner =
            Sprite(rt, "Inner", SpriteShape::Circle, at, {0.3f, 0.3f}, Layout::kBackground, 3);
        inner->SetParent(s);
    }
    // Starts at `a` because the component's travel starts at 0, which Draw maps to trackStart.
    GameObject* train = Sprite(rt, "Train", SpriteShape::RoundedRectangle, a, {0.55f, 0.3f},
                               {0.98f, 0.80f, 0.18f}, 5);
    train->GetComponent<engine::SpriteRenderer>()->cornerRadius = 0.1f;

    const float ay = Layout::kAnimatedRowY;
    GameObject* spinner =
        Sprite(rt, "Spinner", SpriteShape::Rectangle, {-1.2f, ay}, size, {0.96f, 0.55f, 0.18f});
    // This size holds only until the first Draw, which replaces it with the slider's pulse size.
    GameObject* pulse =
        Sprite(rt, "Pulse", SpriteShape::Circle, {1.2f, ay}, size, {0.91f, 0.30f, 0.55f});
    GameObject* badge =
        Sprite(rt, "Badge", SpriteShape::Image, {0.0f, ay}, {0.8f, 0.8f}, Color::White());
    badge->GetComponent<engine::SpriteRenderer>()->image = "images/sample-badge";

    GameObject* caption = rt.CreateObject("Caption");
    caption->GetTransform().SetPosition({0.0f, Layout::kCaptionY});
    auto* text = caption->AddComponent<engine::TextLabel>();
    text->text = EngineSample::kDefaultCaption;
    text->fontSize = Layout::kCaptionSize;
    // The caption has no RectTransform, so its box is given here in world units, as is the font
    // size.
    text->size = {5.0f, 0.6f};
    text->color = kText;

    GameObject* burstObject = rt.CreateObject("Burst");
    burstObject->GetTransform().SetPosition({0.0f, ay});
    auto* burst = burstObject->AddComponent<engine::ParticleBurst>();
    // The burst waits for OnTap to play it rather than going off as the scene appears.
    burst->playOnEnable = false;
    burst->startColor = {0.98f, 0.80f, 0.18f};
    burst->count = 24;
    burst->sortingOrder = 20;

    // Replaces the component's default track ends, so the layout constants decide the length
    // Update and Draw work with, here 4 units.
    sample.trackStart = a;
    sample.trackEnd = b;
    sample.train = engine::Ref<GameObject>(train);
    sample.spinner = engine::Ref<GameObject>(spinner);
    // The pulse is kept as its renderer because Draw sets the sprite's size; the train and spinner
    // are kept as objects because only their transforms are moved.
    sample.pulse = pulse->GetComponent<engine::SpriteRenderer>();
    sample.caption = text;
    sample.burst = burst;
}

// [SECTION] UI
void BuildUi(Runtime& rt, EngineSample& sample) {
    GameObject* root = rt.CreateObject("Canvas");
    root->AddComponent<engine::Canvas>();

    GameObject* panel = rt.CreateObject("Panel", root);
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    // The anchors span the parent's bottom edge, so the width is relative and the height fixed. A
    // sizeDelta of −60 makes the panel 1020 wide on a 1080 canvas, and the pivot on its bottom
    // edge lets the position lift it by the margin, from y = 30 up to 930.
    panelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    panelRect->pivot = {0.5f, 0.0f};
    panelRect->sizeDelta = {-2.0f * Layout::kPanelMargin, Layout::kPanelHeight};
    panelRect->SetAnchoredPosition({0.0f, Layout::kPanelMargin});
    Fill(panel, SpriteShape::RoundedRectangle, kPanel, 40.0f);

    // Shared anchor for the panel's rows: the middle of its bottom edge, so every row's y counts
    // upwards from there.
    const Vector2 bottom{0.5f, 0.0f};
    GameObject* title = rt.CreateObject("Title", panel);
    Rect(title, bottom, {0.0f, Layout::kTitleY}, {900.0f, 90.0f});
    Label(rt, title, "Text", "Engine sample", Layout::kTitleSize);

    // Button: a rounded rectangle with a label; the sample recolours it on every tap.
    GameObject* buttonObject = rt.CreateObject("Button", panel);
    Rect(buttonObject, bottom, {0.0f, Layout::kButtonY}, Layout::kButtonSize);
    // kAccent has the same values as the blue Draw uses for an even tap count, so the button does
    // not change colour on the first frame. Change both together.
    engine::Image* buttonImage = Fill(buttonObject, SpriteShape::RoundedRectangle, kAccent, 36.0f);
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(buttonImage);
    engine::TextLabel* buttonLabel = Label(rt, buttonObject, "Label", "Tap me", Layout::kTextSize);
    // No clip is set on the source; OnTap passes it the clip with each one-shot.
    auto* sound = buttonObject->AddComponent<engine::AudioSource>();

    // Slider: track, fill and handle, as the Slider expects them.
    GameObject* sliderLabelObject = rt.CreateObject("Slider Caption", panel);
    Rect(sliderLabelObject, bottom, {0.0f, Layout::kSliderY + 70.0f}, {760.0f, 60.0f});
    // Left empty because Draw writes the percentage every frame.
    engine::TextLabel* sliderLabel = Label(rt, sliderLabelObject, "Text", "", 44.0f);
    GameObject* sliderObject = rt.CreateObject("Slider", panel);
    Rect(sliderObject, bottom, {0.0f, Layout::kSliderY}, Layout::kSliderSize);
    GameObject* track = rt.CreateObject("Background", sliderObject);
    auto* trackRect = track->AddComponent<engine::RectTransform>();
    // The anchors take the middle 30% of the slider's height, about 19 of its 64 units, and a zero
    // sizeDelta makes the rectangle fill exactly that span. The touchable handle can so be taller
    // than the bar.
    trackRect->SetAnchors({0.0f, 0.35f}, {1.0f, 0.65f});
    trackRect->sizeDelta = {0.0f, 0.0f};
    Fill(track, SpriteShape::RoundedRectangle, kTrackGrey, 11.0f);
    GameObject* fillArea = rt.CreateObject("Fill Area", sliderObject);
    fillArea->AddComponent<engine::RectTransform>()->Stretch();
    GameObject* fill = rt.CreateObject("Fill", fillArea);
    auto* fillRect = fill->AddComponent<engine::RectTransform>();
    // The right anchor at 0.5 matches the starting value: 0.9 lies halfway between 0.4 and 1.4.
    fillRect->SetAnchors({0.0f, 0.35f}, {0.5f, 0.65f});
    fillRect->sizeDelta = {0.0f, 0.0f};
    Fill(fill, SpriteShape::RoundedRectangle, kAccent, 11.0f);
    GameObject* handleArea = rt.CreateObject("Handle Slide Area", sliderObject);
    handleArea->AddComponent<engine::RectTransform>()->Stretch();
    GameObject* handle = rt.CreateObject("Handle", handleArea);
    Rect(handle, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    engine::Image* handleImage = Fill(handle, SpriteShape::Circle, kText);
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    slider->fillRect = engine::Ref<engine::RectTransform>(fillRect);
    slider->handleRect =
        engine::Ref<engine::RectTransform>(handle->GetComponent<engine::RectTransform>());
    slider->targetGraphic = engine::Ref<engine::Graphic>(handleImage);
    // The range is set before the value, so that 0.9 is applied to the range it is meant for.
    // These are world units for the pulse's size, shown by Draw as 40% to 140%.
    slider->SetRange(0.4f, 1.4f);
    // Nothing needs telling yet: Init reads the value when it hooks its listener. It equals the
    // component's own default pulse size.
    slider->SetValueWithoutNotify(0.9f);

    // Toggle: a box, a check mark shown while on, and a caption.
    GameObject* toggleObject = rt.CreateObject("Toggle", panel);
    Rect(toggleObject, bottom, {0.0f, Layout::kToggleY}, {360.0f, 80.0f});
    Fill(toggleObject, SpriteShape::Rectangle, Color::Clear());  // the whole row takes the touch
    GameObject* box = rt.CreateObject("Box", toggleObject);
    // Anchored to the middle of the row's left edge, so x counts from the left, as for the caption
    // beside it.
    auto* boxRect = Rect(box, {0.0f, 0.5f}, {40.0f, 0.0f}, {72.0f, 72.0f});
    (void)boxRect;
    engine::Image* boxImage = Fill(box, SpriteShape::RoundedRectangle, kTrackGrey, 14.0f);
    GameObject* check = rt.CreateObject("Checkmark", box);
    Rect(check, {0.5f, 0.5f}, {0.0f, 0.0f}, {44.0f, 44.0f});
    engine::Image* checkImage = Fill(check, SpriteShape::RoundedRectangle, kAccent, 10.0f);
    GameObject* toggleText = rt.CreateObject("Caption", toggleObject);
    Rect(toggleText, {0.0f, 0.5f}, {200.0f, 0.0f}, {220.0f, 80.0f});
    Label(rt, toggleText, "Text", "Spin", Layout::kTextSize, engine::TextAlignH::Left);
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    // `graphic` is the mark that shows the on state, while `targetGraphic` is the box around it.
    // The toggle's starting state is not set here; Init takes whatever it reports.
    toggle->graphic = engine::Ref<engine::Graphic>(checkImage);
    toggle->targetGraphic = engine::Ref<engine::Graphic>(boxImage);

    // Input field: a light box, the typed text and a placeholder.
    GameObject* fieldObject = rt.CreateObject("Name Field", panel);
    Rect(fieldObject, bottom, {0.0f, Layout::kFieldY}, Layout::kFieldSize);
    Fill(fieldObject, SpriteShape::RoundedRectangle, {0.93f, 0.94f, 0.96f, 1.0f}, 24.0f);
    engine::TextLabel* fieldText =
        Label(rt, fieldObject, "Text", "", 48.0f, engine::TextAlignH::Left);
    // Label gives its texts the light colour meant for the dark panel, which would hardly show on
    // this light box, so both texts get darker ones.
    fieldText->color = {0.10f, 0.12f, 0.16f, 1.0f};
    engine::TextLabel* placeholder =
        Label(rt, fieldObject, "Placeholder", "Type a name", 48.0f, engine::TextAlignH::Left);
    placeholder->color = {0.45f, 0.48f, 0.55f, 1.0f};
    for (engine::TextLabel* t : {fieldText, placeholder}) {
        auto* r = t->GetComponent<engine::RectTransform>();
        // On a stretched rectangle sizeDelta is a difference from the parent: 760 − 60 leaves 700
        // for the text. Both labels get the same margin, so typed text begins where the
        // placeholder did.
        r->sizeDelta = {-60.0f, 0.0f};  // a margin inside the box
    }
    auto* field = fieldObject->AddComponent<engine::InputField>();
    field->textComponent = engine::Ref<engine::TextLabel>(fieldText);
    field->placeholder = engine::Ref<engine::Graphic>(placeholder);
    // Bounds the greeting too: with 16 characters the caption comes to at most 24, counting
    // "Hello, " and "!".
    field->characterLimit = 16;

    // EngineSample skips a reference that is left unset without any message, so a new control has
    // to be added to this list to have an effect.
    sample.button = button;
    sample.buttonImage = buttonImage;
    sample.buttonLabel = buttonLabel;
    sample.slider = slider;
    sample.sliderLabel = sliderLabel;
    sample.spinToggle = toggle;
    sample.nameField = field;
    sample.tapSound = sound;
}

}  // namespace

void EngineSampleScene::Register(Runtime& runtime) {
    // Only registers the builder under kName; the objects are created when the runtime calls it.
    runtime.RegisterScene(kName, [](Runtime& rt, engine::Scene& scene) { Build(rt, scene); });
}

void EngineSampleScene::Build(Runtime& rt, engine::Scene& /*scene*/) {
    GameObject* root = rt.CreateObject("Engine Sample");
    // The component has to exist before the two builders run, since both write their references
    // into it.
    auto* sample = root->AddComponent<EngineSample>();
    BuildWorld(rt, *sample);
    BuildUi(rt, *sample);
    sample->tapClip = LoadTapClip();
}

}  // namespace samples
