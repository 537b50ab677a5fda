// RenderSystem — the engine's rendering service: each frame, scene → render list → batches →
// the installed renderer.
//
// Render phase. The list is always built (headless runs read it in tests); batching and
// drawing happen only when a renderer is installed and the picture differs from the last one
// drawn, or a redraw was requested (resize, window exposed, screenshot). So a still screen
// costs the list build and a comparison, not a GPU frame; `DrewThisFrame` tells the app whether
// there is a new picture to present. It never changes the scene, and the simulation never
// waits on it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/RenderBatcher.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"

namespace engine {

class RenderSystem final : public FrameSystem {
public:
    /// `imageDirectory`: where sprites' image names are looked up; empty: the asset root, so
    /// a sprite names "images/station" for assets/images/station.png.
    explicit RenderSystem(Runtime& runtime, std::string imageDirectory = {});

    /// Installs the backend (nullptr: build lists only). Forces the next frame to draw.
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* GetRenderer() const { return renderer_.get(); }
    /// The font text is drawn with; without a valid one text items are skipped.
    void SetFont(Font font);
    const Font& GetFont() const { return font_; }
    TextureStore& Textures() { return textures_; }

    /// The list built in this frame's Render phase (the last frame's outside a frame).
    const RenderList& List() const { return lists_[built_]; }
    /// The batches last handed to the renderer.
    const DrawData& LastDrawData() const { return draw_; }
    /// True when this frame's Render phase drew a new picture.
    bool DrewThisFrame() const { return drewThisFrame_; }
    /// Draw calls of the last picture drawn.
    int DrawCalls() const { return renderer_ ? renderer_->DrawCalls() : 0; }
    std::int64_t FramesDrawn() const { return framesDrawn_; }

    /// Draw the next frame even if nothing changed (resize, exposure, a screenshot).
    void RequestRedraw() { redrawRequested_ = true; }
    /// When false every frame is drawn; default true.
    void SetSkipUnchanged(bool skip) { skipUnchanged_ = skip; }

    /// Builds the list now and, with a renderer, draws it (also called by the Render phase).
    void RenderFrame();
    void OnPhase(FramePhase phase) override;
    std::uint32_t Phases() const override { return PhaseBit(FramePhase::Render); }

    /// The runtime's render system, or nullptr.
    static RenderSystem* Of(const Runtime& runtime) { return runtime.GetService<RenderSystem>(); }

private:
    Runtime& runtime_;
    TextureStore textures_;
    Font font_;
    std::unique_ptr<Renderer> renderer_;
    RenderListBuilder builder_;
    RenderBatcher batcher_;
    // Two lists, so the one behind the picture on screen is kept without a copy: each frame
    // builds into the other one and compares.
    RenderList lists_[2];
    int built_ = 0;  // the list of the last build
    int drawn_ = 1;  // the list behind the picture on screen
    bool haveDrawn_ = false;
    std::uint64_t drawnTextureChanges_ = 0;
    DrawData draw_;
    bool drewThisFrame_ = false;
    bool redrawRequested_ = true;
    bool skipUnchanged_ = true;
    std::int64_t framesDrawn_ = 0;
};

}  // namespace engine
