/*
 * Collects what the scenes show into one ordered list. Walk goes down the object trees, stages
 * visible world items in `staging_` with one range per component in `world_`, and notes the
 * outermost canvases. Build then sorts the ranges and copies them into the output, and after that
 * sorts the canvases and lets AddCanvasTree append their images and texts straight to it, so UI
 * draws over the world. The members for the output list, textures, camera and view rectangle are
 * set at the start of Build, and the other methods rely on them.
 */
#include "engine/render/RenderListBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleBurst.h"
#include "engine/world/Screen.h"
#include "engine/world/SpriteRenderer.h"

namespace engine {
namespace {

// A ring becomes a Circle here; the caller makes it a ring by also setting `outlineWidth`.
RenderShape ShapeOf(SpriteShape shape) {
    switch (shape) {
        case SpriteShape::Circle:
        case SpriteShape::Ring:
            return RenderShape::Circle;
        case SpriteShape::Rectangle:
            return RenderShape::Rect;
        case SpriteShape::RoundedRectangle:
            return RenderShape::RoundedRect;
        case SpriteShape::Triangle:
            return RenderShape::Triangle;
        case SpriteShape::Image:
            return RenderShape::Image;
    }
    return RenderShape::Rect;
}

// A radius or stroke has one width, so an uneven scale is averaged: (2, 4) gives 3. Absolute
// values keep mirrored objects from cancelling it out.
float MeanScale(Vector3 scale) {
    return (std::fabs(scale.x) + std::fabs(scale.y)) * 0.5f;
}

}  // namespace

// [SECTION] walking the scenes
void RenderListBuilder::Build(const Runtime& runtime, TextureStore* textures, RenderList& list) {
    list.Clear();
    staging_.Clear();
    world_.clear();
    canvases_.clear();
    // Borrowed for the length of this call and reset to null at the end, so the helpers may only
    // run from within Build.
    list_ = &list;
    textures_ = textures;

    const Screen& screen = Screen::Of(runtime);
    list.screenWidth = screen.Width();
    list.screenHeight = screen.Height();
    const Camera* camera = Camera::Main(runtime);
    // Without a camera `viewRect_` keeps its old value. That does no harm because Walk then stages
    // no world items, and nothing else reads it; canvases are still drawn.
    haveCamera_ = camera != nullptr;
    if (haveCamera_) {
        list.clearColor = camera->backgroundColor;
        list.view = {camera->GetTransform().Position().XY(), camera->orthographicSize};
        viewRect_ = camera->WorldViewRect();
    } else {
        list.clearColor = Color::Black();
        list.view = {};
    }
    staging_.view = list.view;

    auto& rt = const_cast<Runtime&>(runtime);  // scenes are only read
    // The active scene is walked first, so its items lie beneath those of the persistent scene
    // when sorting orders are equal.
    for (Scene* scene : {&rt.ActiveScene(), &rt.PersistentScene()}) {
        for (const auto& root : scene->Roots()) {
            Walk(*root, false);
        }
    }

    // Ranges were staged in hierarchy order, so their first index breaks ties the way a stable
    // sort would, without the temporary buffer a stable sort allocates every frame.
    std::sort(world_.begin(), world_.end(), [](const Keyed& a, const Keyed& b) {
        // Ranges with (order, first) of (2, 0), (1, 3) and (2, 4) come out as (1, 3), (2, 0), (2,
        // 4). `first` differs between ranges, so no two compare equal.
        return a.order != b.order ? a.order < b.order : a.first < b.first;
    });
    for (const Keyed& k : world_) {
        for (std::uint32_t i = 0; i < k.count; ++i) {
            const RenderItem& item = staging_.Items()[k.first + i];
            // Text offsets refer to the staging pool, so text has to be added again with its
            // string to get a range in the output's pool; a plain Add would keep the old offset.
            if (item.shape == RenderShape::Text) {
                list.AddText(item, staging_.TextOf(item));
            } else {
                list.Add(item);
            }
        }
    }

    // A handful of canvases: an insertion sort keeps hierarchy order among equals and allocates
    // nothing.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i];
        std::size_t j = i;
        // Only strictly greater orders are shifted; with >= equal canvases would swap places.
        for (; j > 0 && canvases_[j - 1]->sortingOrder > canvas->sortingOrder; --j) {
            canvases_[j] = canvases_[j - 1];
        }
        canvases_[j] = canvas;
    }
    for (Canvas* canvas : canvases_) {
        // The layout is refreshed before the tree is visited because AddUi reads the rectangles
        // and transforms that result.
        canvas->RefreshLayout();
        AddCanvasTree(canvas->GetGameObject(), *canvas);
    }
    list_ = nullptr;
    textures_ = nullptr;
}

// Looks the component's dynamic type up in `kinds_` and runs the casts only for a type not met
// before. A class derived from one of these types gets the kind of its base, and unrelated types
// are remembered as Other, so they aren't cast again either.
RenderListBuilder::Kind RenderListBuilder::KindOf(const Component& c) {
    // One dynamic_cast per component type, not per component per frame.
    const std::type_info* type = &typeid(c);
    for (const auto& [known, kind] : kinds_) {
        if (known == type) {
            return kind;
        }
    }
    Kind kind = Kind::Other;
    if (dynamic_cast<const SpriteRenderer*>(&c) != nullptr) {
        kind = Kind::Sprite;
    } else if (dynamic_cast<const Image*>(&c) != nullptr) {
        kind = Kind::Image;
    } else if (dynamic_cast<const Canvas*>(&c) != nullptr) {
        kind = Kind::Canvas;
    } else if (dynamic_cast<const LineRenderer*>(&c) != nullptr) {
        kind = Kind::Line;
    } else if (dynamic_cast<const TextLabel*>(&c) != nullptr) {
        kind = Kind::Text;
    } else if (dynamic_cast<const ParticleBurst*>(&c) != nullptr) {
        kind = Kind::Particles;
    }
    kinds_.emplace_back(type, kind);
    return kind;
}

// Visits an object before its children, which sets the hierarchy order used for ties. An inactive
// object, or one about to be destroyed, hides its whole subtree. `underCanvas` tells whether an
// ancestor has a canvas.
void RenderListBuilder::Walk(const GameObject& object, bool underCanvas) {
    if (!object.ActiveInHierarchy() || object.DestroyRequested()) {
        return;
    }
    bool canvasHere = false;
    for (const auto& component : object.Components()) {
        const Kind kind = KindOf(*component);
        if (kind == Kind::Other || !component->IsActiveAndEnabled()) {
            continue;
        }
        if (kind == Kind::Canvas) {
            // A canvas inside another isn't listed, since AddCanvasTree reaches its content
            // through the outer one; listing both would draw it twice.
            if (!underCanvas && !canvasHere) {
                canvases_.push_back(static_cast<Canvas*>(component.get()));
            }
            canvasHere = true;
        } else if (kind == Kind::Text && (underCanvas || canvasHere) &&
                   object.GetComponent<RectTransform>() != nullptr) {
            continue;  // canvas text, drawn with its canvas
        } else if (kind != Kind::Image && haveCamera_) {
            // Sprites, lines and particles count as world items even below a canvas, as does text
            // without a RectTransform. Images are left out here because they are drawn only
            // through a canvas.
            AddWorld(*component, kind);
        }
    }
    for (const auto& child : object.Children()) {
        Walk(*child, underCanvas || canvasHere);
    }
}

// Tests the square around a circle against the view, with touching counted as inside. It may keep
// an item just off a corner but doesn't drop one whose radius truly covers it.
bool RenderListBuilder::InView(Vector2 center, float radius) const {
    return center.x + radius >= viewRect_.XMin() && center.x - radius <= viewRect_.XMax() &&
           center.y + radius >= viewRect_.YMin() && center.y - radius <= viewRect_.YMax();
}

// [SECTION] world items
void RenderListBuilder::AddWorld(const Component& c, Kind kind) {
    // Remembers where this component's items begin in the staging list. The early returns below
    // happen before anything is staged, so they leave no range behind.
    const auto first = static_cast<std::uint32_t>(staging_.Size());
    int order = 0;
    const Transform& t = c.GetTransform();
    switch (kind) {
        case Kind::Sprite: {
            const auto& sprite = static_cast<const SpriteRenderer&>(c);
            order = sprite.sortingOrder;
            if (sprite.color.a <= 0.0f) {
                return;
            }
            const Vector3 scale = t.LossyScale();
            RenderItem item;
            item.shape = ShapeOf(sprite.shape);
            item.position = t.Position().XY();
            item.size = {sprite.size.x * scale.x, sprite.size.y * scale.y};
            // Half of width plus height is at least half the diagonal, so the radius covers the
            // sprite at any rotation without a square root: 3 by 4 gives 3.5, where the half
            // diagonal is 2.5.
            if (!InView(item.position, (std::fabs(item.size.x) + std::fabs(item.size.y)) * 0.5f)) {
                return;
            }
            item.rotation = t.EulerAngles().z;
            item.color = sprite.color;
            item.sortingOrder = order;
            item.source = &c.GetGameObject();
            if (sprite.shape == SpriteShape::RoundedRectangle) {
                item.cornerRadius = sprite.cornerRadius * MeanScale(scale);
            } else if (sprite.shape == SpriteShape::Ring) {
                item.outlineWidth = sprite.outlineWidth * MeanScale(scale);
            } else if (sprite.shape == SpriteShape::Image) {
                if (textures_ == nullptr || sprite.image.empty()) {
                    return;
                }
                // Reached only for sprites in view, so images out of sight aren't acquired from
                // here. An image that isn't Valid adds no item to this frame.
                item.texture = textures_->Acquire(sprite.image);
                if (textures_->State(item.texture) != ResourceState::Valid) {
                    return;
                }
            }
            staging_.Add(item);
            break;
        }
        case Kind::Line: {
            const auto& line = static_cast<const LineRenderer&>(c);
            order = line.sortingOrder;
            if (line.startColor.a <= 0.0f && line.endColor.a <= 0.0f) {
                return;
            }
            RenderItem item;
            item.shape = RenderShape::Line;
            item.position = line.WorldPosition(0).XY();
            item.end = line.WorldPosition(1).XY();
            item.startWidth = line.startWidth;
            item.endWidth = line.endWidth;
            const float reach = std::max(line.startWidth, line.endWidth) * 0.5f;
            const Vector2 mid = (item.position + item.end) * 0.5f;
            // The circle around the midpoint covers half the length plus half the larger width.
            // From (0, 0) to (6, 8) with widths 0.5, that is 5 + 0.25 around (3, 4).
            if (!InView(mid, (item.end - item.position).Length() * 0.5f + reach)) {
                return;
            }
            item.color = line.startColor;
            item.endColor = line.endColor;
            item.roundCaps = line.roundCaps;
            item.sortingOrder = order;
            item.source = &c.GetGameObject();
            staging_.Add(item);
            break;
        }
        case Kind::Text: {
            const auto& label = static_cast<const TextLabel&>(c);
            order = label.sortingOrder;
            if (label.DrawColor().a <= 0.0f || label.text.empty()) {
                return;
            }
            const Vector3 scale = t.LossyScale();
            RenderItem item;
            item.position = t.Position().XY();
            item.color = label.DrawColor();
            item.size = {label.size.x * std::fabs(scale.x), label.size.y * std::fabs(scale.y)};
            // Letter height follows the vertical scale; its absolute value keeps the size positive
            // on a flipped object.
            item.fontSize = label.fontSize * std::fabs(scale.y);
            // Unbounded text may reach past its box; a generous radius keeps it from being culled.
            const float reach = std::max(
                {item.size.x, item.size.y, item.fontSize * static_cast<float>(label.text.size())});
            // The estimate allows one font size per byte of text, so ten characters at size 0.5
            // reach 5 units; multi-byte characters only make it larger.
            if (!InView(item.position, reach)) {
                return;
            }
            item.space = RenderSpace::World;
            item.rotation = t.EulerAngles().z;
            item.alignH = label.horizontal;
            item.alignV = label.vertical;
            item.sortingOrder = order;
            item.source = &c.GetGameObject();
            staging_.AddText(item, label.text);
            break;
        }
        case Kind::Particles: {
            const auto& burst = static_cast<const ParticleBurst&>(c);
            order = burst.sortingOrder;
            for (const Particle& p : burst.Particles()) {
                // Particles are culled one by one. The radius passed is the full diameter, twice
                // what the circle needs, which leaves a margin.
                if (p.color.a <= 0.0f || p.size <= 0.0f || !InView(p.position.XY(), p.size)) {
                    continue;
                }
                RenderItem item;
                item.shape = RenderShape::Circle;
                item.position = p.position.XY();
                item.size = {p.size, p.size};
                item.color = p.color;
                item.sortingOrder = order;
                item.source = &c.GetGameObject();
                staging_.Add(item);
            }
            break;
        }
        default:
            return;
    }
    // All particles of a burst form a single range and stay in their own order. A burst with none
    // visible has count 0 and adds no range.
    const auto count = static_cast<std::uint32_t>(staging_.Size()) - first;
    if (count > 0) {
        world_.push_back({order, first, count});
    }
}

// [SECTION] canvas items
void RenderListBuilder::AddCanvasTree(const GameObject& object, Canvas& canvas) {
    // Appends a parent's graphics before its children's, so children draw on top. Nothing is
    // sorted afterwards: the order of the visit is the final order within the canvas.
    if (!object.ActiveInHierarchy() || object.DestroyRequested()) {
        return;
    }
    for (const auto& component : object.Components()) {
        const Kind kind = KindOf(*component);
        if ((kind == Kind::Image || kind == Kind::Text) && component->IsActiveAndEnabled()) {
            AddUi(*component, kind, canvas);
        }
    }
    for (const auto& child : object.Children()) {
        AddCanvasTree(*child, canvas);
    }
}

bool RenderListBuilder::OnScreen(const ScreenFrame& f) const {
    // As for sprites, half of width plus height covers the rectangle at any angle.
    const float reach = (f.size.x + f.size.y) * 0.5f;
    return f.center.x + reach >= 0.0f && f.center.y + reach >= 0.0f &&
           f.center.x - reach <= static_cast<float>(list_->screenWidth) &&
           f.center.y - reach <= static_cast<float>(list_->screenHeight);
}

// Works out where the graphic lies on the screen, then fills one item in pixels. Fully transparent
// graphics and those without a RectTransform are dropped before any of that work.
void RenderListBuilder::AddUi(const Component& c, Kind kind, const Canvas& canvas) {
    const auto* rect = c.GetComponent<RectTransform>();
    const auto& graphic = static_cast<const Graphic&>(c);
    const Color color = graphic.DrawColor();
    if (rect == nullptr || color.a <= 0.0f) {
        return;
    }
    // Three corners of the rectangle through the Transform chain and the canvas give its
    // place, size and turn on the screen, whatever the canvas's render mode.
    const Rect local = rect->LocalRect();
    const Transform& t = c.GetTransform();
    const Vector2 p00 =
        canvas.WorldToScreenPoint(t.TransformPoint({local.XMin(), local.YMin(), 0.0f}));
    const Vector2 p10 =
        canvas.WorldToScreenPoint(t.TransformPoint({local.XMax(), local.YMin(), 0.0f}));
    const Vector2 p01 =
        canvas.WorldToScreenPoint(t.TransformPoint({local.XMin(), local.YMax(), 0.0f}));
    // The bottom and left edges as screen vectors. With p00 at (100, 50), ex (200, 0) and ey (0,
    // 40), the size is 200 by 40 and the centre (200, 70).
    const Vector2 ex = p10 - p00;
    const Vector2 ey = p01 - p00;
    ScreenFrame f;
    f.size = {ex.Length(), ey.Length()};
    f.center = p00 + (ex + ey) * 0.5f;
    // A rectangle without width has no direction to normalise, so it counts as unrotated instead
    // of dividing by zero.
    f.axisX = f.size.x > 0.0f ? ex / f.size.x : Vector2{1.0f, 0.0f};
    f.rotation = f.size.x > 0.0f ? std::atan2(ex.y, ex.x) * kRadToDeg : 0.0f;
    // Converts lengths such as font size and corner radius to pixels: a local width of 100 shown
    // 200 pixels wide gives 2. Height stands in when the width is zero.
    f.pixelsPerUnit = local.width > 0.0f    ? f.size.x / local.width
                      : local.height > 0.0f ? f.size.y / local.height
                                            : 0.0f;
    if (!OnScreen(f)) {
        return;
    }

    RenderItem item;
    item.space = RenderSpace::Screen;
    item.position = f.center;
    item.size = f.size;
    // Tiny angles left by rounding are set to exactly 0, which lets the batcher skip the rotation.
    item.rotation = std::fabs(f.rotation) < 1e-3f ? 0.0f : f.rotation;
    item.color = color;
    item.source = &c.GetGameObject();
    if (kind == Kind::Text) {
        const auto& label = static_cast<const TextLabel&>(c);
        if (label.text.empty()) {
            return;
        }
        item.fontSize = label.fontSize * f.pixelsPerUnit;
        // Shrinking needs a font to measure with and a minimum below the normal size; otherwise
        // the label keeps its own size. Both limits are passed in pixels, like the box.
        if (font_ != nullptr && label.minFontSize > 0.0f && label.minFontSize < label.fontSize) {
            item.fontSize = TextLayout::LargestFitting(*font_, label.text, item.size, item.fontSize,
                                                       label.minFontSize * f.pixelsPerUnit);
        }
        item.alignH = label.horizontal;
        item.alignV = label.vertical;
        item.wrap = true;
        list_->AddText(item, label.text);
        return;
    }

    const auto& image = static_cast<const Image&>(c);
    item.shape = ShapeOf(image.shape);
    if (image.shape == SpriteShape::RoundedRectangle) {
        item.cornerRadius = image.cornerRadius * f.pixelsPerUnit;
    } else if (image.shape == SpriteShape::Ring) {
        item.outlineWidth = image.outlineWidth * f.pixelsPerUnit;
    } else if (image.shape == SpriteShape::Image) {
        if (textures_ == nullptr || image.image.empty()) {
            return;
        }
        item.texture = textures_->Acquire(image.image);
        if (textures_->State(item.texture) != ResourceState::Valid) {
            return;
        }
    }
    // The fill keeps one part of the image. Cutting the size alone would shrink it about its
    // centre, so the linear cases also move the centre to hold one edge still, and trim `uv` so
    // the picture isn't squeezed.
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
        case ImageFillMethod::None:
            break;
        case ImageFillMethod::Horizontal: {  // keep the left part
            // With width 200 and fill 0.25 the cut is 150: the item becomes 50 wide and its centre
            // moves 75 pixels back along the rectangle's own x axis, so the left edge stays put.
            const float cut = f.size.x * (1.0f - fill);
            item.size.x -= cut;
            item.position = item.position - f.axisX * (cut * 0.5f);
            item.uv.width *= fill;
            break;
        }
        case ImageFillMethod::Vertical: {  // keep the bottom part
            // The x axis turned a quarter counter-clockwise, so the cut follows a rotated
            // rectangle.
            const Vector2 axisY{-f.axisX.y, f.axisX.x};
            const float cut = f.size.y * (1.0f - fill);
            item.size.y -= cut;
            item.position = item.position - axisY * (cut * 0.5f);
            // v runs down, so the bottom part is the end of the range: fill 0.25 on a full image
            // gives uv.y 0.75 and height 0.25. The start has to move before the height is scaled,
            // because it uses the old height.
            item.uv.y += item.uv.height * (1.0f - fill);
            item.uv.height *= fill;
            break;
        }
        case ImageFillMethod::Radial360:
            // No geometry is cut here; for shapes the batcher passes the fraction on in each
            // vertex.
            item.radialFill = fill;
            break;
    }
    // An empty fill draws nothing. With method None the amount is ignored, so a value of 0 there
    // still draws the whole image.
    if (fill <= 0.0f && image.fillMethod != ImageFillMethod::None) {
        return;
    }
    list_->Add(item);
}

}  // namespace engine
