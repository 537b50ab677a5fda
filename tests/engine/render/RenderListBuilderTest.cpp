// What the render list holds after a frame: visibility, order, colour, placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/headless/Harness.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleBurst.h"
#include "engine/world/SpriteRenderer.h"
#include "tests/engine/render/TestFont.h"

namespace engine {
namespace {

// A 540 × 960 screen (half the canvas reference) and a camera 5 units high at the origin,
// so one world unit is 96 pixels and the world origin is pixel (270, 480).
class RenderListBuilderTest : public ::testing::Test {
protected:
    RenderListBuilderTest() : h_(MakeOptions()) {
        // Registering the service with the harness's runtime puts it in the frame that RunFrames
        // advances. The fixture keeps only a pointer, so render_ is good for as long as h_ lives.
        render_ = &h_.Rt().EmplaceService<RenderSystem>(h_.Rt());
    }

    // Static because it supplies the argument that constructs h_, at a point where no member of
    // the fixture exists yet.
    static HarnessOptions MakeOptions() {
        HarnessOptions o;
        o.screenWidth = 540;
        o.screenHeight = 960;
        return o;
    }

    Camera* AddCamera(Color background = {0.1f, 0.2f, 0.3f, 1.0f}) {
        GameObject* o = h_.Rt().CreateObject("Camera");
        o->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto* c = o->AddComponent<Camera>();
        // This is half the view's height: the view is 10 units high, and 960 / 10 gives the 96
        // pixels per unit.
        c->orthographicSize = 5.0f;
        c->backgroundColor = background;
        return c;
    }

    // The position is set in world space after parenting, so a child left at the default sits at
    // the world origin wherever its parent is. A test that wants an offset from the parent sets
    // the local position afterwards.
    SpriteRenderer* AddSprite(const std::string& name, int order = 0, Vector3 at = {},
                              GameObject* parent = nullptr) {
        GameObject* o = h_.Rt().CreateObject(name, parent);
        o->GetTransform().SetPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sortingOrder = order;
        return s;
    }

    Canvas* AddCanvas(const std::string& name, int order = 0) {
        GameObject* o = h_.Rt().CreateObject(name);
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }

    // Position and size are in canvas units, not pixels: on this screen the default 100 × 100 box
    // covers 50 × 50 pixels.
    Image* AddImage(const std::string& name, GameObject* parent, Vector2 position = {},
                    Vector2 size = {100.0f, 100.0f}) {
        GameObject* o = h_.Rt().CreateObject(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(position);
        return o->AddComponent<Image>();
    }

    // Each call advances the runtime by one frame, component updates included. The result is a
    // reference into the render service, so read it before running the next frame.
    const RenderList& Frame() {
        h_.RunFrames(1);
        return render_->List();
    }

    // Runs a frame of its own, so two calls in a row look at two successive frames. There is one
    // name per item, not per object: a burst of four particles appears four times.
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        for (const RenderItem& item : Frame().Items()) {
            names.push_back(item.source != nullptr ? item.source->Name() : "?");
        }
        return names;
    }

    // Searches the list as it stands and runs no frame, so Frame() or Drawn() has to come first.
    // It gives the first item whose source has that name, or null if there is none; the pointer
    // leads into the list and is meant to be used before the next frame.
    const RenderItem* ItemOf(const std::string& name) {
        for (const RenderItem& item : render_->List().Items()) {
            if (item.source != nullptr && item.source->Name() == name) {
                return &item;
            }
        }
        return nullptr;
    }

    Harness h_;
    RenderSystem* render_;
};

using Names = std::vector<std::string>;

TEST_F(RenderListBuilderTest, WorldItemsFollowSortingOrderThenHierarchyOrder) {
    AddCamera();
    AddSprite("front", 5);
    AddSprite("back", -1);
    SpriteRenderer* parent = AddSprite("mid-a", 0);
    AddSprite("mid-child", 0, {}, &parent->GetGameObject());
    AddSprite("mid-b", 0);
    // Three sprites tie at order 0 and fall back to the hierarchy, walked depth first: a parent,
    // then its child, then the next root.
    EXPECT_EQ(Drawn(), (Names{"back", "mid-a", "mid-child", "mid-b", "front"}));

    parent->sortingOrder = 9;  // the child keeps its own order
    // At 9 the parent passes "front" at 5 while its child stays at 0, so a child can be drawn
    // before its own parent.
    EXPECT_EQ(Drawn(), (Names{"back", "mid-child", "mid-b", "front", "mid-a"}));
}

TEST_F(RenderListBuilderTest, OnlyActiveEnabledOpaqueLiveItemsAreListed) {
    AddCamera();
    SpriteRenderer* hidden = AddSprite("hidden");
    SpriteRenderer* disabled = AddSprite("disabled");
    SpriteRenderer* clear = AddSprite("clear");
    SpriteRenderer* parent = AddSprite("parent");
    AddSprite("child", 0, {}, &parent->GetGameObject());
    AddSprite("doomed");
    // All six are listed before anything is switched off, so each absence below is due to the
    // change made to that object.
    EXPECT_EQ(Drawn().size(), 6u);

    hidden->GetGameObject().SetActive(false);
    disabled->SetEnabled(false);
    // Transparency alone is enough to drop an item: the object is still active and its component
    // enabled.
    clear->color = Color::Clear();
    parent->GetGameObject().SetActive(false);  // takes its child along
    EXPECT_EQ(Drawn(), (Names{"doomed"}));

    // Destroyed during a frame: gone from that frame's picture, before the object itself goes.
    struct Destroyer : Component {
        // The destruction happens in the update phase of the very frame Drawn() runs. The
        // expectation below holds only if the list is built after the updates.
        void Update() override { GetRuntime().Destroy(GetRuntime().Find("doomed")); }
    };
    h_.Rt().CreateObject("destroyer")->AddComponent<Destroyer>();
    EXPECT_EQ(Drawn(), (Names{}));

    hidden->GetGameObject().SetActive(true);
    disabled->SetEnabled(true);
    clear->color = Color::White();
    parent->GetGameObject().SetActive(true);
    // Being hidden does not cost an object its place: the order is that of creation again. The
    // child was never touched itself and returns with its parent, while "doomed" stays away.
    EXPECT_EQ(Drawn(), (Names{"hidden", "disabled", "clear", "parent", "child"}));
}

TEST_F(RenderListBuilderTest, ItemsOutsideTheCameraViewAreCulled) {
    // Half the view's width is its half height times the aspect ratio: 5 × 540 / 960 = 2.8125.
    Camera* camera = AddCamera();
    // The view spans x -2.8125..2.8125 and y -5..5; sprites are 1 unit wide.
    AddSprite("inside", 0, {0.0f, 0.0f});
    // The centre lies outside the view, but the left edge is at 3.2 - 0.5 = 2.7, inside 2.8125.
    // Culling therefore has to test the extent of a sprite, not its centre.
    AddSprite("touching edge", 0, {3.2f, 0.0f});
    AddSprite("far right", 0, {4.0f, 0.0f});
    // The top edge is at -6.5 + 0.5 = -6, still below the view's lower border at -5.
    AddSprite("far below", 0, {0.0f, -6.5f});
    EXPECT_EQ(Drawn(), (Names{"inside", "touching edge"}));

    // The view now spans x 1.1875..6.8125. "inside" ends at 0.5 and drops out, both sprites on the
    // right are in, and "far below" still fails on y.
    camera->GetTransform().SetPosition({4.0f, 0.0f, -10.0f});  // a pan to the right
    EXPECT_EQ(Drawn(), (Names{"touching edge", "far right"}));
}

TEST_F(RenderListBuilderTest, TheViewAndClearColourComeFromTheMainCamera) {
    Camera* camera = AddCamera({0.2f, 0.4f, 0.6f, 1.0f});
    camera->GetTransform().SetPosition({1.0f, 2.0f, -10.0f});
    camera->orthographicSize = 8.0f;
    const RenderList& list = Frame();
    EXPECT_EQ(list.clearColor, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(list.view.center, (Vector2{1.0f, 2.0f}));
    EXPECT_FLOAT_EQ(list.view.halfHeight, 8.0f);
    EXPECT_EQ(list.screenWidth, 540);
    EXPECT_EQ(list.screenHeight, 960);
    // 960 pixels over a height of 2 × 8 units.
    EXPECT_FLOAT_EQ(list.PixelsPerUnit(), 60.0f);
    // The camera's own position lands in the middle of the screen, so the mapping is relative to
    // the camera and not to the world origin.
    EXPECT_EQ(list.WorldToPixel({1.0f, 2.0f}), (Vector2{270.0f, 480.0f}));
}

TEST_F(RenderListBuilderTest, WithoutACameraOnlyTheUiIsDrawnOverBlack) {
    // An active sprite at the origin, which the tests with a camera do list; here it lacks only a
    // view to be seen through.
    AddSprite("world");
    Canvas* canvas = AddCanvas("Canvas");
    AddImage("panel", &canvas->GetGameObject());
    const RenderList& list = Frame();
    EXPECT_EQ(list.clearColor, Color::Black());
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Items()[0].source->Name(), "panel");
}

TEST_F(RenderListBuilderTest, SpritesCarryTheirTransformShapeAndColour) {
    AddCamera();
    SpriteRenderer* parent = AddSprite("parent", 0, {1.0f, 1.0f});
    parent->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    parent->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    // Takes the parent's own item out of the list but leaves its transform working, so the child
    // must still inherit scale and rotation from it.
    parent->SetEnabled(false);
    SpriteRenderer* ring = AddSprite("ring", 0, {}, &parent->GetGameObject());
    // Replaces the world position given by AddSprite. The parent's scale of 2 stretches this
    // offset, so the ring sits one world unit away from its parent, in the turned direction.
    ring->GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    ring->shape = SpriteShape::Ring;
    ring->size = {0.5f, 0.25f};
    ring->outlineWidth = 0.1f;
    ring->color = {1.0f, 0.5f, 0.0f, 0.75f};
    Frame();
    const RenderItem* item = ItemOf("ring");
    ASSERT_NE(item, nullptr);
    // The list has no ring of its own here: a ring arrives as a circle, and its outline width
    // tells it from a filled one.
    EXPECT_EQ(item->shape, RenderShape::Circle);
    EXPECT_EQ(item->space, RenderSpace::World);
    EXPECT_EQ(item->color, (Color{1.0f, 0.5f, 0.0f, 0.75f}));
    // The item holds world sizes, with the parent's scale of 2 applied: 0.5 × 0.25 becomes 1 ×
    // 0.5, and the outline grows with it from 0.1 to 0.2.
    EXPECT_NEAR(item->size.x, 1.0f, 1e-5f);
    EXPECT_NEAR(item->size.y, 0.5f, 1e-5f);
    EXPECT_NEAR(item->outlineWidth, 0.2f, 1e-5f);
    EXPECT_NEAR(item->rotation, 30.0f, 1e-4f);
    // Taken from the transform instead of worked out by hand, so this checks that the item agrees
    // with the transform, not the transform's own arithmetic.
    const Vector3 expected = ring->GetTransform().Position();
    EXPECT_NEAR(item->position.x, expected.x, 1e-5f);
    EXPECT_NEAR(item->position.y, expected.y, 1e-5f);
}

TEST_F(RenderListBuilderTest, LinesParticlesAndWorldTextTakeTheirPlaceInTheSort) {
    AddCamera();
    GameObject* lineObject = h_.Rt().CreateObject("line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetPosition(0, {-1.0f, 0.0f});
    line->SetPosition(1, {1.0f, 0.5f});
    line->startColor = {1.0f, 0.0f, 0.0f};
    line->endColor = {0.0f, 0.0f, 1.0f};
    line->startWidth = 0.2f;
    line->endWidth = 0.1f;
    line->roundCaps = true;
    line->sortingOrder = 3;
    GameObject* textObject = h_.Rt().CreateObject("caption");
    auto* text = textObject->AddComponent<TextLabel>();
    text->text = "Hello";
    text->fontSize = 0.5f;
    text->sortingOrder = 1;
    GameObject* burstObject = h_.Rt().CreateObject("burst");
    burstObject->SetActive(false);  // configured before it is first enabled
    auto* burst = burstObject->AddComponent<ParticleBurst>();
    // Has to be set while the object is inactive; otherwise activating it below could start the
    // burst before the first picture is checked.
    burst->playOnEnable = false;
    burst->count = 4;
    burst->sortingOrder = 2;
    burstObject->SetActive(true);
    AddSprite("sprite", 0);
    // The burst is active but has not been played, so it has no particles and adds no items.
    EXPECT_EQ(Drawn(), (Names{"sprite", "caption", "line"}));

    burst->Play();
    // Each of the four particles is an item of its own with the burst as its source. They share
    // order 2 and so stay together between the caption at 1 and the line at 3.
    EXPECT_EQ(Drawn(), (Names{"sprite", "caption", "burst", "burst", "burst", "burst", "line"}));
    const RenderList& list = render_->List();
    // The line has the highest order, 3, which makes it the last item.
    const RenderItem& l = list.Items().back();
    EXPECT_EQ(l.shape, RenderShape::Line);
    EXPECT_EQ(l.position, (Vector2{-1.0f, 0.0f}));
    EXPECT_EQ(l.end, (Vector2{1.0f, 0.5f}));
    EXPECT_EQ(l.endColor, (Color{0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(l.startWidth, 0.2f);
    EXPECT_TRUE(l.roundCaps);
    // The string is read through the list that holds the item, so an item is of use only together
    // with its list. Index 1 is the caption, after the sprite at order 0.
    EXPECT_EQ(list.TextOf(list.Items()[1]), "Hello");
    EXPECT_EQ(list.Items()[2].shape, RenderShape::Circle);
}

TEST_F(RenderListBuilderTest, CanvasesDrawAfterTheWorldBySortOrderThenHierarchy) {
    AddCamera();
    // Created first but given the highest order, so it shows that a canvas's sorting order
    // outweighs its place in the hierarchy.
    Canvas* popup = AddCanvas("popup canvas", 10);
    AddImage("popup", &popup->GetGameObject());
    Canvas* hud = AddCanvas("hud canvas", 0);
    Image* back = AddImage("hud back", &hud->GetGameObject());
    AddImage("hud front", &hud->GetGameObject());
    Canvas* hud2 = AddCanvas("second hud canvas", 0);
    AddImage("hud2", &hud2->GetGameObject());
    // 1000 is far above any canvas's order, yet the sprite comes first: the orders of world items
    // and of canvases are not compared with each other.
    AddSprite("world", 1000);
    EXPECT_EQ(Drawn(), (Names{"world", "hud back", "hud front", "hud2", "popup"}));

    back->GetGameObject().SetAsLastSibling();  // brought to the front
    // The move reorders siblings inside one canvas only, so "hud2" on the next canvas still
    // follows both images.
    EXPECT_EQ(Drawn(), (Names{"world", "hud front", "hud back", "hud2", "popup"}));

    popup->GetGameObject().SetActive(false);
    EXPECT_EQ(Drawn(), (Names{"world", "hud front", "hud back", "hud2"}));
}

TEST_F(RenderListBuilderTest, UiRectanglesAreScaledFromTheReferenceResolutionToPixels) {
    Canvas* canvas = AddCanvas("Canvas");
    Image* image = AddImage("box", &canvas->GetGameObject(), {100.0f, -200.0f}, {300.0f, 120.0f});
    image->shape = SpriteShape::RoundedRectangle;
    image->cornerRadius = 20.0f;
    image->color = {0.5f, 0.5f, 0.5f, 1.0f};
    GameObject* labelObject = h_.Rt().CreateObject("label", &image->GetGameObject());
    // Stretched over its parent, so the label's rectangle is the box itself and the two items can
    // be compared directly.
    labelObject->AddComponent<RectTransform>()->Stretch();
    auto* label = labelObject->AddComponent<TextLabel>();
    label->text = "Play";
    label->fontSize = 40.0f;
    label->color = {1.0f, 1.0f, 0.0f, 1.0f};
    label->horizontal = TextAlignH::Left;

    // No camera is added: the UI is laid out from the screen size alone.
    const RenderList& list = Frame();
    ASSERT_EQ(list.Size(), 2u);
    const RenderItem& box = list.Items()[0];
    EXPECT_EQ(box.space, RenderSpace::Screen);
    EXPECT_EQ(box.shape, RenderShape::RoundedRect);
    // 1080 × 1920 canvas units on 540 × 960 pixels: half size, centred.
    EXPECT_NEAR(box.position.x, 270.0f + 50.0f, 1e-3f);
    // Anchored positions count from the centre of the canvas, and y keeps its direction: -200
    // units become -100 pixels, which gives 380.
    EXPECT_NEAR(box.position.y, 480.0f - 100.0f, 1e-3f);
    EXPECT_NEAR(box.size.x, 150.0f, 1e-3f);
    EXPECT_NEAR(box.size.y, 60.0f, 1e-3f);
    // Radii and font sizes take the same factor of a half as the rectangles: 20 becomes 10 here,
    // and the label's 40 becomes 20 below.
    EXPECT_NEAR(box.cornerRadius, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(box.rotation, 0.0f);
    const RenderItem& text = list.Items()[1];
    EXPECT_EQ(text.shape, RenderShape::Text);
    EXPECT_EQ(list.TextOf(text), "Play");
    EXPECT_NEAR(text.fontSize, 20.0f, 1e-4f);
    EXPECT_EQ(text.color, (Color{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(text.alignH, TextAlignH::Left);
    // The position is the centre of the label's rectangle even though the text is aligned left;
    // the alignment travels in the item as a separate value.
    EXPECT_EQ(text.position, box.position);
    // The label never sets this, so it is what a UI text gets by default.
    EXPECT_TRUE(text.wrap);
}

TEST_F(RenderListBuilderTest, ImageFillCutsTheRectangleFromItsStartEdge) {
    Canvas* canvas = AddCanvas("Canvas");
    Image* bar = AddImage("bar", &canvas->GetGameObject(), {0.0f, 0.0f}, {400.0f, 40.0f});
    bar->fillMethod = ImageFillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    Image* timer = AddImage("timer", &canvas->GetGameObject());
    timer->shape = SpriteShape::Circle;
    timer->fillMethod = ImageFillMethod::Radial360;
    timer->fillAmount = 0.6f;
    Image* empty = AddImage("empty", &canvas->GetGameObject());
    empty->fillMethod = ImageFillMethod::Vertical;
    empty->fillAmount = 0.0f;

    // A fill of zero leaves no item at all, not one of zero size.
    EXPECT_EQ(Drawn(), (Names{"bar", "timer"}));
    const RenderItem* b = ItemOf("bar");
    EXPECT_NEAR(b->size.x, 50.0f, 1e-3f);                          // a quarter of 200 pixels
    // The full bar spans 170..370 around the screen's centre at 270. Cut to 50 pixels its centre
    // moves to 195, and 195 - 25 is 170 again.
    EXPECT_NEAR(b->position.x - b->size.x * 0.5f, 170.0f, 1e-3f);  // left edge kept
    // The texture area is cut by the same fraction as the rectangle, so a picture is cropped and
    // not squeezed.
    EXPECT_NEAR(b->uv.width, 0.25f, 1e-6f);
    // A radial fill is handed on as a fraction, to be applied when the circle is drawn.
    EXPECT_FLOAT_EQ(ItemOf("timer")->radialFill, 0.6f);
}

TEST_F(RenderListBuilderTest, ImageSpritesNeedAValidTexture) {
    AddCamera();
    std::vector<std::string> errors;
    // The sink sees every log line, so it keeps the errors only; other messages must not upset the
    // count below.
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) {
            errors.emplace_back(text);
        }
    });
    SpriteRenderer* missing = AddSprite("missing");
    missing->shape = SpriteShape::Image;
    missing->image = "no/such/picture";
    SpriteRenderer* made = AddSprite("made");
    made->shape = SpriteShape::Image;
    made->image = "checker";
    // Added after the sprite has named it but before the first frame, which is soon enough because
    // the name is looked up when the list is built.
    render_->Textures().Add("checker", Bitmap(2, 2));

    EXPECT_EQ(Drawn(), (Names{"made"}));
    // The second frame is what would raise the error count to two if the failed lookup were
    // reported again.
    EXPECT_EQ(Drawn(), (Names{"made"}));
    // Removed before the ASSERT, which can leave the test at once: the sink refers to the local
    // vector and must not outlast it.
    Log::SetSink({});
    ASSERT_EQ(errors.size(), 1u);  // logged once, not every frame
    // The message names the file that was looked for, with the extension that the sprite's own
    // image name lacks.
    EXPECT_NE(errors[0].find("no/such/picture.png"), std::string::npos);
    EXPECT_EQ(ItemOf("made")->texture, render_->Textures().Acquire("checker"));
}

TEST_F(RenderListBuilderTest, ATextWithAFloorShrinksToWhatItsBoxHoldsAndNoFurther) {
    struct Case {
        const char* what;
        const char* text;
        float font;     ///< canvas units
        float floor;    ///< minFontSize
        Vector2 box;    ///< canvas units
        float lowest;   ///< pixels: what it is drawn at, at least
        float highest;  ///< and at most
    };
    // Fonts and floors are halved on their way to pixels: 80 is drawn at 40 at most, and a floor
    // of 70 becomes 35. The upper bound of 39.9 in the second case proves that the text really did
    // shrink.
    const Case cases[] = {
        {"room to spare: its own size", "Play", 40.0f, 32.0f, {300.0f, 120.0f}, 20.0f, 20.0f},
        {"too long at its size: smaller, above the floor",
         "A rather long caption",
         80.0f,
         20.0f,
         {300.0f, 60.0f},
         10.0f,
         39.9f},
        {"too long even at the floor: the floor",
         "Unbreakablewordthatistoolong",
         80.0f,
         70.0f,
         {300.0f, 60.0f},
         35.0f,
         35.0f},
        {"no floor: its own size, whatever fits",
         "Unbreakablewordthatistoolong",
         80.0f,
         0.0f,
         {300.0f, 60.0f},
         40.0f,
         40.0f},
    };
    // Shrinking needs a font to measure with; without one the size is left alone, as the next test
    // shows.
    render_->SetFont(TestFont());
    Canvas* canvas = AddCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The description doubles as the object's name, by which ItemOf finds it, so it has to
        // differ from case to case.
        GameObject* o = h_.Rt().CreateObject(c.what, &canvas->GetGameObject());
        o->AddComponent<RectTransform>()->sizeDelta = c.box;
        auto* label = o->AddComponent<TextLabel>();
        label->text = c.text;
        label->fontSize = c.font;
        label->minFontSize = c.floor;
        Frame();
        const RenderItem* item = ItemOf(c.what);
        ASSERT_NE(item, nullptr);
        EXPECT_GE(item->fontSize, c.lowest - 1e-3f);
        EXPECT_LE(item->fontSize, c.highest + 1e-3f);
        // A fit is demanded only of texts that ended above their floor, here converted to pixels.
        // At the floor a text may overflow, as the third case does, and without a floor nothing
        // was fitted.
        if (c.floor > 0.0f && item->fontSize > c.floor * 0.5f + 1e-3f) {
            EXPECT_TRUE(TextLayout::Fits(TestFont(), c.text, item->fontSize, item->size))
                << "drawn at " << item->fontSize << " px";
        }
        // Hidden again, so that each frame lists the label of one case only.
        o->SetActive(false);
    }
}

TEST_F(RenderListBuilderTest, WithoutAFontTextsAreDrawnAtTheirOwnSize) {
    Canvas* canvas = AddCanvas("Canvas");
    GameObject* o = h_.Rt().CreateObject("label", &canvas->GetGameObject());
    o->AddComponent<RectTransform>()->sizeDelta = {100.0f, 40.0f};
    auto* label = o->AddComponent<TextLabel>();
    label->text = "Far too long for this";
    label->fontSize = 80.0f;
    label->minFontSize = 20.0f;
    Frame();
    ASSERT_NE(ItemOf("label"), nullptr);
    // 80 canvas units at half scale. The text does not fit and its floor would allow 10 pixels,
    // but this fixture's render service was given no font.
    EXPECT_FLOAT_EQ(ItemOf("label")->fontSize, 40.0f);
}

}  // namespace
}  // namespace engine
