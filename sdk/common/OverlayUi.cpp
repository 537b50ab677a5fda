/*
 * Creates overlay UI objects in steps that build on each other. `Rect` makes a child object and
 * copies a `RectPlacement` onto its transform; `Panel` and `Text` call it and add one graphic;
 * `Button` is a `Panel` with a `Text` child. The helpers hold no state beyond the runtime
 * reference, so their order is set only by the parent each one needs, starting with the root from
 * `CreateCanvas`.
 */
#include "sdk/common/OverlayUi.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sdkcommon {

RectPlacement RectPlacement::At(engine::Vector2 anchor, engine::Vector2 position,
                                engine::Vector2 size) {
    // The anchor serves as pivot too, so offsets run from matching edges: anchor {1, 1} with
    // position {-36, -36} puts the top right corner 36 units inside the parent's.
    return {anchor, anchor, anchor, position, size};
}

RectPlacement RectPlacement::Stretch() {
    // The anchors span the parent from corner to corner, so a zero size adds nothing to that span.
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}};
}

engine::Canvas* OverlayUi::CreateCanvas(const std::string& name, int sortingOrder) const {
    engine::GameObject* root = rt_.CreateObject(name);
    rt_.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

engine::RectTransform* OverlayUi::Rect(engine::GameObject* parent, const std::string& name,
                                       const RectPlacement& placement) const {
    engine::GameObject* o = rt_.CreateObject(name, parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetAnchors(placement.anchorMin, placement.anchorMax);
    rect->pivot = placement.pivot;
    rect->sizeDelta = placement.size;
    rect->SetAnchoredPosition(placement.position);
    return rect;
}

engine::Image* OverlayUi::Panel(engine::GameObject* parent, const std::string& name,
                                const RectPlacement& placement, engine::Color color,
                                engine::SpriteShape shape, float cornerRadius) const {
    auto* image = Rect(parent, name, placement)->GetGameObject().AddComponent<engine::Image>();
    image->color = color;
    image->shape = shape;
    image->cornerRadius = cornerRadius;
    return image;
}

engine::TextLabel* OverlayUi::Text(engine::GameObject* parent, const std::string& name,
                                   const RectPlacement& placement, const std::string& text,
                                   float fontSize, engine::Color color,
                                   engine::TextAlignH align) const {
    auto* label = Rect(parent, name, placement)->GetGameObject().AddComponent<engine::TextLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->horizontal = align;
    return label;
}

engine::Button* OverlayUi::Button(engine::GameObject* parent, const std::string& name,
                                  const RectPlacement& placement, const std::string& caption,
                                  float fontSize, engine::Color fill,
                                  engine::Color textColor) const {
    // Half the height rounds the ends fully: a button 136 high gets a radius of 68. A placement
    // from `Stretch` has height 0 here and so gets square corners.
    const float radius = placement.size.y * 0.5f;
    engine::Image* image =
        Panel(parent, name, placement, fill, engine::SpriteShape::RoundedRectangle, radius);
    engine::GameObject& o = image->GetGameObject();
    auto* button = o.AddComponent<engine::Button>();
    // The button's graphic is the panel on its own object, not the caption, which lives on a
    // child.
    button->targetGraphic = engine::Ref<engine::Graphic>(image);
    Text(&o, "Label", RectPlacement::Stretch(), caption, fontSize, textColor);
    return button;
}

}  // namespace sdkcommon
