// GlesRenderer — draws the batched render list with OpenGL ES 2 (WebGL 1 on the web).
//
// One shader program draws every item: anti-aliased shapes from their signed distance in
// pixels, text from the signed-distance font atlas, images from their textures. Per frame it
// streams the vertices and 16-bit indices into one buffer pair and issues one draw call per
// batch; textures are uploaded when first used and again when their pixels change. It uses only
// GLES2 core calls (no vertex array objects, no 32-bit indices), so the same code runs on the
// desktop's EGL context and in a browser. Create it with a current context; it never makes one.
// Render phase, on the frame-loop thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

class GlesRenderer final : public Renderer {
public:
    GlesRenderer() = default;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;
    ~GlesRenderer() override;

    /// Compiles the shader and makes the buffers; false with `error` (the shader log) if not.
    bool Initialize(std::string* error);
    bool Ready() const { return program_ != 0; }

    void Draw(const DrawData& data, const Font* font, const TextureStore* textures) override;
    int DrawCalls() const override { return drawCalls_; }
    Bitmap ReadPixels(int width, int height) override;

private:
    struct UploadedTexture {
        std::uint32_t handle = 0;
        std::uint32_t revision = 0;
    };
    std::uint32_t FontTexture(const Font& font);
    std::uint32_t ImageTexture(const TextureStore& store, std::uint32_t id);
    void Release();

    std::uint32_t program_ = 0;
    std::uint32_t vertexBuffer_ = 0;
    std::uint32_t indexBuffer_ = 0;
    std::uint32_t whiteTexture_ = 0;
    std::uint32_t fontTexture_ = 0;
    std::uint32_t uploadedFont_ = 0;  // generation of the font in fontTexture_
    std::unordered_map<std::uint32_t, UploadedTexture> images_;
    int viewportLocation_ = -1;
    int textureLocation_ = -1;
    int drawCalls_ = 0;
};

}  // namespace engine
