// Renderer — the backend that draws a frame's batches; the only place GPU work happens.
//
// The RenderSystem builds the list and the batches in the Render phase and hands them to the
// renderer the app installed (the GLES2 renderer on desktop and web). Headless runs install
// none: the list is still built and can be inspected. A renderer only reads what it is given.
#pragma once

#include "engine/render/Bitmap.h"

namespace engine {

struct DrawData;
class Font;
class TextureStore;

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Clears the framebuffer and draws `data`; the font and textures hold the pixels the
    /// batches refer to (either may be null when no batch needs it).
    virtual void Draw(const DrawData& data, const Font* font, const TextureStore* textures) = 0;
    /// Draw calls issued by the last `Draw`.
    virtual int DrawCalls() const = 0;
    /// What the framebuffer holds now (rows top-down); empty when the backend cannot read.
    virtual Bitmap ReadPixels(int width, int height) = 0;
};

}  // namespace engine
