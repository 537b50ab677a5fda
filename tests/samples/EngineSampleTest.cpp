// The engine sample scene, played headless: what it draws and how its controls answer.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/headless/Harness.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "samples/EngineSample.h"
#include "samples/EngineSampleScene.h"

namespace samples {
namespace {

using engine::RenderItem;
using engine::RenderShape;

// Gives each test its own harness with the sample scene loaded, plus Item, which links an object's
// path to what the renderer was told to draw for it.
class EngineSampleTest : public ::testing::Test {
protected:
    EngineSampleTest() {
        render_ = &h_.Rt().EmplaceService<engine::RenderSystem>(h_.Rt());
        EngineSampleScene::Register(h_.Rt());
        h_.Rt().LoadScene(EngineSampleScene::kName);
        // Tests read the render list straight after construction, so these frames must already
        // have filled it.
        h_.RunFrames(2);
        sample_ = h_.Rt().FindComponent<EngineSample>();
    }

    // Returns the first render item whose source is the object at `path`. Null means either that
    // no such object exists or that it drew nothing. The pointer leads into the render list
    // itself, so two results can be compared to check drawing order, and an item should be looked
    // up again after frames have run rather than kept.
    const RenderItem* Item(const char* path) const {
        const engine::GameObject* o = h_.Find(path);
        for (const RenderItem& item : render_->List().Items()) {
            // Items may have no source, so without the null test a path that finds nothing could
            // match one of them.
            if (o != nullptr && item.source == o) {
                return &item;
            }
        }
        return nullptr;
    }

    engine::Harness h_;
    engine::RenderSystem* render_;
    EngineSample* sample_ = nullptr;
};

TEST_F(EngineSampleTest, ShowsEveryKindOfShapeTextAndControl) {
    ASSERT_NE(sample_, nullptr);
    const struct {
        const char* path;
        RenderShape shape;
    } expected[] = {{"Circle", RenderShape::Circle},
                    {"Ring", RenderShape::Circle},
                    {"Rounded", RenderShape::RoundedRect},
                    {"Triangle", RenderShape::Triangle},
                    {"Track", RenderShape::Line},
                    {"Spinner", RenderShape::Rect},
                    {"Caption", RenderShape::Text},
                    {"Canvas/Panel/Button", RenderShape::RoundedRect},
                    {"Canvas/Panel/Button/Label", RenderShape::Text},
                    {"Canvas/Panel/Slider/Handle Slide Area/Handle", RenderShape::Circle},
                    {"Canvas/Panel/Name Field/Placeholder", RenderShape::Text}};
    // The path is added to each message because the failing line is the same for every row.
    for (const auto& e : expected) {
        const RenderItem* item = Item(e.path);
        ASSERT_NE(item, nullptr) << e.path;
        EXPECT_EQ(item->shape, e.shape) << e.path;
    }
    // Ring and Circle share the Circle shape, so the outline width is what shows that Ring is
    // drawn as a ring.
    EXPECT_GT(Item("Ring")->outlineWidth, 0.0f);
    ASSERT_NE(Item("Badge"), nullptr);  // the picture from assets/images
    EXPECT_EQ(Item("Badge")->shape, RenderShape::Image);
    // The shape only says that a picture is to be drawn; the texture's state says that it really
    // loaded.
    EXPECT_EQ(render_->Textures().State(Item("Badge")->texture), engine::ResourceState::Valid);
    EXPECT_TRUE(Item("Track")->roundCaps);
    // The world comes first, the canvas after it.
    EXPECT_LT(Item("Caption"), Item("Canvas/Panel"));
    EXPECT_EQ(Item("Canvas/Panel/Name Field/Text"), nullptr);  // empty text draws nothing
}

TEST_F(EngineSampleTest, TappingTheButtonCountsRecoloursAndBursts) {
    const auto* image = h_.Find("Canvas/Panel/Button")->GetComponent<engine::Image>();
    // Taken by value, because the tap changes the colour behind `image` and the test needs the old
    // one twice: to see it change, then to see it return.
    const engine::Color before = image->color;
    ASSERT_TRUE(h_.TapObject("Canvas/Panel/Button"));
    // Runs a frame so that the tap's changes are in the render list that Item and the particle
    // count read.
    h_.RunFrames(1);
    EXPECT_EQ(sample_->Taps(), 1);
    EXPECT_EQ(h_.TextOf("Canvas/Panel/Button/Label"), "Taps: 1");
    EXPECT_NE(image->color, before);
    EXPECT_EQ(Item("Canvas/Panel/Button")->color, image->DrawColor());
    int particles = 0;
    // Each particle is a render item of its own with the Burst object as its source, so counting
    // by source name gives the size of the burst.
    for (const RenderItem& item : render_->List().Items()) {
        particles += item.source != nullptr && item.source->Name() == "Burst" ? 1 : 0;
    }
    EXPECT_EQ(particles, 24);
    ASSERT_NE(sample_->tapClip, nullptr);
    EXPECT_TRUE(sample_->tapSound->IsPlaying());  // the click sound, on the silent backend

    ASSERT_TRUE(h_.TapObject("Canvas/Panel/Button"));
    h_.RunFrames(1);
    EXPECT_EQ(h_.TextOf("Canvas/Panel/Button/Label"), "Taps: 2");
    EXPECT_EQ(image->color, before);  // the colour alternates
}

TEST_F(EngineSampleTest, SliderToggleAndFieldDriveTheWorld) {
    const auto* slider = h_.Find("Canvas/Panel/Slider")->GetComponent<engine::Slider>();
    const auto track = h_.ScreenPointOf("Canvas/Panel/Slider");
    ASSERT_TRUE(track.has_value());
    h_.Drag(*track, {*track + engine::Vector2{1000.0f, 0.0f}}, 5);
    h_.RunFrames(1);
    // The drag ends 1000 to the right of where it began, and the value must stop exactly at the
    // maximum instead of running past it. The pulse size and the caption must follow the same
    // value.
    EXPECT_FLOAT_EQ(slider->Value(), slider->MaxValue());
    EXPECT_FLOAT_EQ(sample_->PulseSize(), slider->MaxValue());
    EXPECT_EQ(h_.TextOf("Canvas/Panel/Slider Caption/Text"), "Pulse size 140%");

    // Read before the tap, while the spinner still turns; one tap switches spinning off, so the
    // toggle starts on.
    const float angle = h_.Find("Spinner")->GetTransform().LocalEulerAngles().z;
    ASSERT_TRUE(h_.TapObject("Canvas/Panel/Toggle"));
    EXPECT_FALSE(sample_->Spinning());
    h_.RunFrames(10);
    const float stopped = h_.Find("Spinner")->GetTransform().LocalEulerAngles().z;
    h_.RunFrames(10);
    // The first check proves that the spinner had been turning before the toggle took effect. The
    // second compares exactly, since ten frames at rest must not change the angle at all.
    EXPECT_NE(stopped, angle);
    EXPECT_EQ(h_.Find("Spinner")->GetTransform().LocalEulerAngles().z, stopped);

    ASSERT_TRUE(h_.TypeInto("Canvas/Panel/Name Field", "Ada"));
    h_.RunFrames(1);
    EXPECT_EQ(h_.TextOf("Caption"), "Hello, Ada!");
    // The placeholder and the text swap places: an empty field draws only the placeholder, a
    // filled one only its text.
    EXPECT_EQ(Item("Canvas/Panel/Name Field/Placeholder"), nullptr);
    EXPECT_NE(Item("Canvas/Panel/Name Field/Text"), nullptr);
}

TEST_F(EngineSampleTest, TheTrainShuttlesAlongTheTrack) {
    const float start = h_.Find("Train")->GetTransform().Position().x;
    h_.RunSeconds(1.0);
    const float later = h_.Find("Train")->GetTransform().Position().x;
    // The train covers 1.6 units in its first second, without turning back. The tolerance of 0.05
    // is about 0.03 s of travel at that speed.
    EXPECT_NEAR(later - start, 1.6f, 0.05f);
    h_.RunSeconds(10.0);
    const float x = h_.Find("Train")->GetTransform().Position().x;
    // Ten seconds at that pace would be 16 units of travel, yet the position must stay between the
    // track's ends. The 1e-4 allows for float rounding.
    EXPECT_GE(x, sample_->trackStart.x - 1e-4f);
    EXPECT_LE(x, sample_->trackEnd.x + 1e-4f);
}

}  // namespace
}  // namespace samples
