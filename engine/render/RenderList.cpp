/*
 * Keeps items in drawing order and the strings of text items end to end in one pool, where each
 * item holds an offset and a length. An item's range therefore only makes sense with the list that
 * stored it, and Clear empties both together.
 */
#include "engine/render/RenderList.h"

namespace engine {

void RenderList::Clear() {
    items_.clear();
    textPool_.clear();
}

// The returned reference lasts until the next Add, which may move the vector's storage.
RenderItem& RenderList::Add(const RenderItem& item) {
    items_.push_back(item);
    return items_.back();
}

RenderItem& RenderList::AddText(const RenderItem& item, std::string_view text) {
    RenderItem& added = Add(item);
    added.shape = RenderShape::Text;
    added.textOffset = static_cast<std::uint32_t>(textPool_.size());
    added.textLength = static_cast<std::uint32_t>(text.size());
    textPool_.append(text);
    return added;
}

std::string_view RenderList::TextOf(const RenderItem& item) const {
    // Items that aren't text, or whose range runs past the pool, give an empty view.
    if (item.shape != RenderShape::Text ||
        static_cast<std::size_t>(item.textOffset) + item.textLength > textPool_.size()) {
        return {};
    }
    return std::string_view(textPool_).substr(item.textOffset, item.textLength);
}

// A 1080 pixel high screen with halfHeight 5 gives 1080 / 10 = 108.
float RenderList::PixelsPerUnit() const {
    if (screenHeight <= 0 || view.halfHeight <= 0.0f) {
        return 0.0f;
    }
    return static_cast<float>(screenHeight) / (2.0f * view.halfHeight);
}

Vector2 RenderList::WorldToPixel(Vector2 world) const {
    const float ppu = PixelsPerUnit();
    return {(world.x - view.center.x) * ppu + static_cast<float>(screenWidth) * 0.5f,
            (world.y - view.center.y) * ppu + static_cast<float>(screenHeight) * 0.5f};
}

bool RenderList::operator==(const RenderList& other) const {
    return screenWidth == other.screenWidth && screenHeight == other.screenHeight &&
           clearColor == other.clearColor && view == other.view && items_ == other.items_ &&
           textPool_ == other.textPool_;
}

}  // namespace engine
