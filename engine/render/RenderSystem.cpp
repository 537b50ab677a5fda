/*
 * Runs one frame from scene to picture: the builder fills a render list, the batcher turns it into
 * draw data, the renderer draws it. Two lists alternate, and only a completed draw makes the
 * freshly built one the drawn one.
 */
#include "engine/render/RenderSystem.h"

#include "engine/assets/Assets.h"

namespace engine {

RenderSystem::RenderSystem(Runtime& runtime, std::string imageDirectory)
    : runtime_(runtime),
      textures_(imageDirectory.empty() ? Assets::Root().string() : std::move(imageDirectory)) {}

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
    redrawRequested_ = true;
}

void RenderSystem::SetFont(Font font) {
    font_ = std::move(font);
    builder_.SetFont(&font_);
    redrawRequested_ = true;
}

void RenderSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Render) {
        RenderFrame();
    }
}

void RenderSystem::RenderFrame() {
    drewThisFrame_ = false;
    // `drawn_` is 0 or 1, so this picks the other slot; skipped frames reuse it and leave the
    // drawn list intact for comparison.
    built_ = 1 - drawn_;
    RenderList& list = lists_[built_];
    builder_.Build(runtime_, &textures_, list);
    if (!renderer_) {
        return;
    }
    if (skipUnchanged_ && !redrawRequested_ && haveDrawn_ &&
        textures_.Changes() == drawnTextureChanges_ && list == lists_[drawn_]) {
        return;
    }
    batcher_.Build(list, &font_, &textures_, draw_);
    renderer_->Draw(draw_, &font_, &textures_);
    drawn_ = built_;
    haveDrawn_ = true;
    drawnTextureChanges_ = textures_.Changes();
    redrawRequested_ = false;
    drewThisFrame_ = true;
    ++framesDrawn_;
}

}  // namespace engine
