/*
 * Builds the game's UI objects in code, from single texts and icons up to tabs and popup frames. A
 * builder that takes a name creates the object and its rectangle first, then adds what draws, then
 * what takes presses. The larger builders are put together from the small ones, so a change to
 * Object, Shape or Label reaches nearly everything here. Handles come back for the parts a caller
 * shows, hides or recolours later, and Create supplies the runtime and the UiFeedback object the
 * kit works with.
 */
#include "game/ui/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ClickFeedback.h"
#include "game/ui/FitToLayoutArea.h"
#include "game/ui/ScalableButton.h"
#include "game/ui/TextSize.h"
#include "game/ui/UiFeedback.h"

namespace game {

using engine::Vector2;

// Nothing looks for an existing pair, so each call adds another UiFeedback and another TextSize
// object.
UiKit UiKit::Create(engine::Runtime& rt) {
    UiFeedback* feedback = rt.CreateObject("UiFeedback")->AddComponent<UiFeedback>();
    rt.CreateObject("TextSize")->AddComponent<TextSize>();
    return UiKit(rt, *feedback);
}

// ---- objects ----------------------------------------------------------------------------------

engine::GameObject& UiKit::Object(const std::string& name, engine::GameObject& parent,
                                  const Place& place) const {
    engine::GameObject* o = rt_->CreateObject(name, &parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    // Without anchorMax both anchors are one point, and without a pivot the anchor serves as that
    // too: an anchor of {1, 1} alone pins the object's own top right corner to the parent's.
    rect->SetAnchors(place.anchor, place.anchorMax.value_or(place.anchor));
    rect->pivot = place.pivot.value_or(place.anchor);
    rect->sizeDelta = place.size;
    rect->SetAnchoredPosition(place.position);
    return *o;
}

engine::GameObject& UiKit::Stretched(const std::string& name, engine::GameObject& parent) const {
    engine::GameObject* o = rt_->CreateObject(name, &parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return *o;
}

engine::Canvas& UiKit::Canvas(const std::string& name, int sorting) const {
    auto* canvas = rt_->CreateObject(name)->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sorting;
    return *canvas;
}

// ---- what draws -------------------------------------------------------------------------------

engine::Image& UiKit::Shape(engine::GameObject& object, const IconLook& look) {
    auto* image = object.AddComponent<engine::Image>();
    image->shape = look.shape;
    image->cornerRadius = look.corner;
    image->color = look.color;
    return *image;
}

engine::TextLabel& UiKit::Label(engine::GameObject& object, const TextStyle& style,
                                const std::string& text) {
    auto* label = object.AddComponent<engine::TextLabel>();
    // Sets the scaled size and also records style.font as minFontSize, which is how
    // TextSize::ApplyToAll later recognises the label; a font of 0 would leave it out of resizing.
    TextSize::Apply(*label, style.font);
    label->color = style.color;
    label->horizontal = style.align;
    label->text = text;
    return *label;
}

engine::TextLabel& UiKit::Text(const std::string& name, engine::GameObject& parent,
                               const Place& place, const TextStyle& style,
                               const std::string& text) const {
    return Label(Object(name, parent, place), style, text);
}

engine::TextLabel& UiKit::FillText(const std::string& name, engine::GameObject& parent,
                                   const TextStyle& style, const std::string& text) const {
    return Label(Stretched(name, parent), style, text);
}

engine::Image& UiKit::Paint(engine::GameObject& object, const IconLook& look) {
    engine::Image& image = Shape(object, look);
    // Decoration must not catch presses, or an icon lying on a button would take them from it.
    // Shape leaves this flag at its default, which is why panels and button faces use Shape
    // directly.
    image.raycastTarget = false;
    return image;
}

engine::Image& UiKit::Icon(const std::string& name, engine::GameObject& parent, const Place& place,
                           const IconLook& look) const {
    return Paint(Object(name, parent, place), look);
}

engine::Image& UiKit::Fill(engine::GameObject& object, engine::Color color) {
    auto* image = object.AddComponent<engine::Image>();
    image->color = color;
    return *image;
}

engine::Image& UiKit::Panel(const std::string& name, engine::GameObject& parent, const Place& place,
                            engine::Color color, float corner) const {
    return Shape(Object(name, parent, place), {.color = color, .corner = corner});
}

PricePill UiKit::Pill(const std::string& name, engine::GameObject& parent,
                      const Place& place) const {
    using L = ScreenLayout::Pill;
    PricePill pill;
    // Half the height as corner radius turns the ends into half circles: a pill 60 high gets a
    // radius of 30.
    pill.pill = &Icon(name, parent, place, {.color = Palette::kPill, .corner = place.size.y / 2.0f})
                     .GetGameObject();
    pill.coin = &Icon("Coin", *pill.pill, L::kCoin,
                      {.color = Palette::kGold, .shape = engine::SpriteShape::Circle})
                     .GetGameObject();
    pill.price = &Text("Price", *pill.pill, L::kPrice, {.font = L::kPriceFont});
    return pill;
}

// ---- what takes presses -----------------------------------------------------------------------

KitButton UiKit::CardButton(engine::GameObject& object, engine::Color color, float corner) const {
    // The face is made with Shape and not Paint, so it stays a raycast target. It is returned
    // beside the button for callers that recolour it.
    engine::Image& image = Shape(object, {.color = color, .corner = corner});
    auto* button = object.AddComponent<ScalableButton>();
    AddClickFeedback(object);
    return {button, &image};
}

void UiKit::AddClickFeedback(engine::GameObject& object) const {
    // Every button made through one kit gets the same UiFeedback, so a single connection to its
    // hook serves them all.
    object.AddComponent<ClickFeedback>()->feedback = engine::Ref<UiFeedback>(feedback_);
}

engine::Button& UiKit::Button(const std::string& name, engine::GameObject& parent,
                              const Place& place, engine::Color color, const std::string& caption,
                              float font) const {
    engine::GameObject& o = Object(name, parent, place);
    engine::Button& button = *CardButton(o, color).button;
    // An empty caption creates no text object, which leaves the face free for the caller's own
    // content.
    if (!caption.empty()) {
        FillText("Caption", o, {.font = font}, caption);
    }
    return button;
}

engine::Button& UiKit::PlainButton(const std::string& name, engine::GameObject& parent,
                                   const Place& place, engine::Color color,
                                   const std::string& caption, float font) const {
    engine::GameObject& o = Object(name, parent, place);
    // Unlike Button, this uses the engine's own button with a plain fill and adds no
    // ClickFeedback. The text object is made even when the caption is empty.
    Fill(o, color);
    FillText("Text", o, {.font = font}, caption);
    return *o.AddComponent<engine::Button>();
}

TabHandles UiKit::Tab(const std::string& name, engine::GameObject& parent, Vector2 position,
                      const std::string& caption) const {
    using L = ScreenLayout::Tab;
    const Place whole{.size = L::kSize};
    TabHandles tab;
    engine::GameObject& o = Object(name, parent, {.position = position, .size = L::kSize});
    // The tab's own face is transparent but is what receives presses, since both state images on
    // top come from Icon and are not raycast targets.
    tab.button = CardButton(o, engine::Color::Clear()).button;
    tab.selected = &Icon("Active", o, whole, {.color = Palette::kTabSelected}).GetGameObject();
    // Each state image carries its own copy of the caption, so switching one object on and the
    // other off changes background and text colour together. Nothing here hides either state; the
    // caller does that through the handles.
    Text("Caption", *tab.selected, L::kCaption, {.font = L::kFont}, caption);
    tab.unselected =
        &Icon("Inactive", o, whole, {.color = Palette::kTabUnselected}).GetGameObject();
    Text("Caption", *tab.unselected, L::kCaption, {.font = L::kFont, .color = Palette::kMuted},
         caption);
    // A child of the tab itself and not of a state image, so it stays visible in both states. It
    // starts in the selected colour, and the image is returned so the caller can recolour it.
    tab.icon = &Icon("Icon", o, L::kIcon,
                     {.color = Palette::kTabIconSelected, .shape = engine::SpriteShape::Circle});
    return tab;
}

PopupFrame UiKit::Popup(const std::string& name, engine::GameObject& parent, float height,
                        const std::string& title) const {
    using L = ScreenLayout::Popup;
    PopupFrame frame;
    frame.root = rt_->CreateObject(name, &parent);
    // The root is made inactive before anything is added to it and is still inactive on return, so
    // the caller activates it to show the popup.
    frame.root->SetActive(false);
    frame.root->AddComponent<engine::RectTransform>()->Stretch();
    Fill(*frame.root, Palette::kBackdrop);

    frame.panel = &Panel("Panel", *frame.root, {.size = {L::kWidth, height}}, Palette::kPopupPanel)
                       .GetGameObject();
    frame.panel->AddComponent<FitToLayoutArea>();  // whole behind a notch and above a banner
    // Heights count from the panel's centre, so height / 2 is its top edge: with a height of 800
    // and a kTitleBelowTop of 60 the title would sit at 340.
    Text("Title", *frame.panel,
         {.position = {0.0f, height / 2.0f - L::kTitleBelowTop}, .size = L::kTitleSize},
         {.font = L::kTitleFont, .color = Palette::kInk}, title);
    // The same inset is taken from the right and top edges: a 900 by 800 panel with an inset of 50
    // would give {400, 350}. The button gets no close action here; the caller connects it through
    // frame.close.
    const Vector2 corner{L::kWidth / 2.0f - L::kCloseInset, height / 2.0f - L::kCloseInset};
    frame.close = &Button("Close", *frame.panel, {.position = corner, .size = L::kCloseSize},
                          Palette::kSecondary, "X");
    return frame;
}

}  // namespace game
