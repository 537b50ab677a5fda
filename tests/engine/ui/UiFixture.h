// Small builders for UI and world test scenes: a canvas, rectangles, buttons, a camera.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/TapCollider.h"

namespace uitest {

using engine::Vector2;
using engine::Vector3;

// Makes a root object, without a parent. As with the other builders, the pointer is good only
// until the object is destroyed through the runtime.
inline engine::Canvas* MakeCanvas(engine::Runtime& rt, const std::string& name = "Canvas",
                                  int sortingOrder = 0) {
    engine::GameObject* o = rt.CreateObject(name);
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

/// A centre-anchored rectangle at `position` (canvas units from the parent's centre).
inline engine::RectTransform* MakeRect(engine::Runtime& rt, engine::GameObject* parent,
                                       const std::string& name, Vector2 position, Vector2 size) {
    engine::GameObject* o = rt.CreateObject(name, parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

/// A rectangle with an image that blocks touches (a panel or a backdrop).
inline engine::Image* MakePanel(engine::Runtime& rt, engine::GameObject* parent,
                                const std::string& name, Vector2 position, Vector2 size) {
    engine::RectTransform* rect = MakeRect(rt, parent, name, position, size);
    // The raycast flag is not set here, so blocking touches rests on the default of Image.
    return rect->GetGameObject().AddComponent<engine::Image>();
}

// The image and the button share one object: the image gives the raycast something to hit, and the
// button takes the click.
inline engine::Button* MakeButton(engine::Runtime& rt, engine::GameObject* parent,
                                  const std::string& name, Vector2 position,
                                  Vector2 size = {200.0f, 100.0f}) {
    engine::Image* image = MakePanel(rt, parent, name, position, size);
    return image->GetGameObject().AddComponent<engine::Button>();
}

// The size is half the visible height, so 5 shows 10 world units. The default position lies in the
// plane z = 0, at depth 0 from targets there; pass a negative z, such as -10, to stand back from
// it. Repeated calls give objects of the same name.
inline engine::Camera* MakeCamera(engine::Runtime& rt, Vector3 position = {},
                                  float orthographicSize = 5.0f) {
    engine::GameObject* o = rt.CreateObject("Main Camera");
    o->GetTransform().SetPosition(position);
    auto* camera = o->AddComponent<engine::Camera>();
    camera->orthographicSize = orthographicSize;
    return camera;
}

// Leaves the shape at its default, for which the radius counts; a box test sets shape and size
// itself. With the default camera on a 1920 pixel high screen one unit is 192 pixels, so a radius
// of 0.5 reaches 96 pixels.
inline engine::TapCollider* MakeTapTarget(engine::Runtime& rt, const std::string& name,
                                          Vector3 position, float radius = 0.5f) {
    engine::GameObject* o = rt.CreateObject(name);
    o->GetTransform().SetPosition(position);
    auto* collider = o->AddComponent<engine::TapCollider>();
    collider->radius = radius;
    return collider;
}

}  // namespace uitest
