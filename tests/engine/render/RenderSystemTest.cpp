// The render service: a list every frame, a GPU frame only when the picture changes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/headless/Harness.h"
#include "engine/render/RenderSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"

namespace engine {
namespace {

// Counts the draws instead of making any. The counter belongs to the test, because SetRenderer
// takes ownership of the renderer; it must be alive whenever a frame is drawn.
class RecordingRenderer final : public Renderer {
public:
    explicit RecordingRenderer(int* draws) : draws_(draws) {}
    void Draw(const DrawData& data, const Font*, const TextureStore*) override {
        ++*draws_;
        // Each batch counts as one draw call, which is what the service reports through
        // DrawCalls().
        calls_ = static_cast<int>(data.batches.size());
    }
    int DrawCalls() const override { return calls_; }
    Bitmap ReadPixels(int, int) override { return {}; }

private:
    int* draws_;
    int calls_ = 0;
};

class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() {
        render_ = &h_.Rt().EmplaceService<RenderSystem>(h_.Rt());
        GameObject* cam = h_.Rt().CreateObject("Camera");
        cam->AddComponent<Camera>();
        sprite_ = h_.Rt().CreateObject("Dot")->AddComponent<SpriteRenderer>();
    }

    Harness h_;
    RenderSystem* render_;
    SpriteRenderer* sprite_;
};

TEST_F(RenderSystemTest, HeadlessRunsBuildTheListWithoutDrawing) {
    h_.RunFrames(1);
    // The list does not depend on a renderer: none has been set here, and the sprite is still
    // listed.
    EXPECT_EQ(render_->List().Size(), 1u);
    EXPECT_FALSE(render_->DrewThisFrame());
    EXPECT_EQ(render_->FramesDrawn(), 0);
}

TEST_F(RenderSystemTest, AStillPictureIsDrawnOnceUntilSomethingChanges) {
    int draws = 0;
    render_->SetRenderer(std::make_unique<RecordingRenderer>(&draws));
    h_.RunFrames(5);
    // The first frame draws and the other four find the same picture. DrewThisFrame() speaks of
    // the last frame only, hence false.
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(render_->DrewThisFrame());

    sprite_->GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    h_.RunFrames(1);
    EXPECT_EQ(draws, 2);
    EXPECT_TRUE(render_->DrewThisFrame());
    EXPECT_EQ(render_->DrawCalls(), 1);
    h_.RunFrames(1);  // skipped, yet the list is this frame's
    EXPECT_EQ(draws, 2);
    ASSERT_EQ(render_->List().Size(), 1u);
    EXPECT_EQ(render_->List().Items()[0].position, (Vector2{0.5f, 0.0f}));
    sprite_->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});  // back to the first picture
    h_.RunFrames(1);
    // The comparison is with the picture drawn last, so returning to an earlier one counts as a
    // change.
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(render_->List().Items()[0].position, (Vector2{0.0f, 0.0f}));

    render_->RequestRedraw();  // a resize or a screenshot
    // The request is used up by the first of the two frames; the second is skipped again.
    h_.RunFrames(2);
    EXPECT_EQ(draws, 4);

    // No sprite uses this texture and the list stays the same, yet adding it is enough to cause a
    // draw.
    render_->Textures().Add("new picture", Bitmap(1, 1));
    h_.RunFrames(1);
    EXPECT_EQ(draws, 5);

    render_->SetSkipUnchanged(false);
    h_.RunFrames(3);
    // With skipping off each of the three frames draws, unchanged or not: 5 + 3.
    EXPECT_EQ(draws, 8);
}

}  // namespace
}  // namespace engine
