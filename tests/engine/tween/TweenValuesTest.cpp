// What each kind of tween writes: positions, scales, angles, punches, colours and numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

using namespace engine;
using namespace tweentest;

namespace {

// The loop depends on InOutBounce being the last value of the enum; an ease added after it would
// go untested. Inputs outside 0 to 1 must be clamped to the ends.
TEST(TweenValues, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        // Adds the number of the ease to a failure message, which would otherwise not tell which
        // curve failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 2.0f), 1.0f);
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            const float v = EaseValue(ease, t);
            EXPECT_TRUE(std::isfinite(v));
            // The bounds are wider than 0 to 1 because some curves overshoot on purpose, as the
            // back and elastic ones do.
            EXPECT_GT(v, -0.5f);
            EXPECT_LT(v, 1.5f);
        }
    }
}

// The fixed points follow from the formulas: in-out quad at 0.25 is 2 * 0.25^2 = 0.125, and out
// cubic at 0.5 is 1 - 0.5^3 = 0.875.
TEST(TweenValues, EaseCurvesHaveTheirShapes) {
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    float backMax = 0.0f;
    float bounceMin = 1.0f;
    float bounceMax = 0.0f;
    // Samples the curves in steps of 0.01 to find their extremes: back must rise above 1, while
    // bounce has to stay within 0 to 1.
    for (float t = 0.01f; t < 1.0f; t += 0.01f) {
        backMax = std::max(backMax, EaseValue(Ease::OutBack, t));
        bounceMin = std::min(bounceMin, EaseValue(Ease::OutBounce, t));
        bounceMax = std::max(bounceMax, EaseValue(Ease::OutBounce, t));
    }
    EXPECT_GT(backMax, 1.05f);  // overshoots, then settles
    EXPECT_GE(bounceMin, 0.0f);
    EXPECT_LE(bounceMax, 1.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

// The parent stands at x = 10, so a world goal of 12 must end as local 2, and a local goal of 2 as
// world 12. Each object is checked in the space its tween did not use.
TEST(TweenValues, MoveIsInWorldSpaceAndLocalMoveInTheParents) {
    Runtime rt;
    GameObject* parent = rt.CreateObject("parent");
    parent->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    GameObject* a = rt.CreateObject("a", parent);
    GameObject* b = rt.CreateObject("b", parent);
    Tweens(rt).Move(a->GetTransform(), {12.0f, 1.0f, 0.0f}, 0.25f);
    Tweens(rt).LocalMove(b->GetTransform(), {2.0f, 1.0f, 0.0f}, 0.25f);
    rt.RunFrames(16, kFrame);
    EXPECT_EQ(a->GetTransform().LocalPosition(), (Vector3{2.0f, 1.0f, 0.0f}));
    EXPECT_EQ(b->GetTransform().Position(), (Vector3{12.0f, 1.0f, 0.0f}));
}

TEST(TweenValues, UniformScaleReachesEveryAxis) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    // x and y start at 0 while z is already at its goal, so z must hold at 1 while the others
    // grow.
    o->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    Tweens(rt).Scale(o->GetTransform(), 1.0f, 0.25f);
    rt.RunFrames(8, kFrame);
    EXPECT_GT(o->GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(o->GetTransform().LocalScale().z, 1.0f);
    rt.RunFrames(8, kFrame);
    EXPECT_EQ(o->GetTransform().LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));
}

// halfWayZ shows the direction of the turn, which the final angle alone would not reveal.
struct RotateCase {
    const char* name;
    float fromZ;
    float toZ;
    RotateMode mode;
    float halfWayZ;  // with a linear ease
};

class RotateTo : public ::testing::TestWithParam<RotateCase> {};

TEST_P(RotateTo, TurnsTheChosenWayAndLandsOnTheGivenAngles) {
    const RotateCase c = GetParam();
    Runtime rt;
    GameObject* train = rt.CreateObject("train");
    // x and y already equal their goals, so whatever way z turns they must not move.
    train->GetTransform().SetLocalEulerAngles({10.0f, 20.0f, c.fromZ});
    Tweens(rt)
        .Rotate(train->GetTransform(), {10.0f, 20.0f, c.toZ}, 0.25f, c.mode)
        .SetEase(Ease::Linear);
    rt.RunFrames(8, kFrame);
    EXPECT_NEAR(train->GetTransform().EulerAngles().z, c.halfWayZ, 1e-4f);
    EXPECT_EQ(train->GetTransform().EulerAngles().x, 10.0f);
    rt.RunFrames(8, kFrame);
    // The end is the angle as it was given, not an equivalent one: a turn from 170 up through 180
    // finishes on -170 and not on 190.
    EXPECT_EQ(train->GetTransform().EulerAngles(), (Vector3{10.0f, 20.0f, c.toZ}));
}

// Shortest reduces the difference to at most half a turn. From 135 to -90 is -225, which becomes
// +135, so half way is 135 + 67.5 = 202.5. From 170 to -170 it is +20, half way 180, while AsGiven
// goes back through 0.
INSTANTIATE_TEST_SUITE_P(
    Angles, RotateTo,
    ::testing::Values(RotateCase{"acrossTheSeam", 170.0f, -170.0f, RotateMode::Shortest, 180.0f},
                      RotateCase{"acrossTheSeamAsGiven", 170.0f, -170.0f, RotateMode::AsGiven,
                                 0.0f},
                      RotateCase{"threeQuartersBack", 0.0f, 270.0f, RotateMode::Shortest, -45.0f},
                      RotateCase{"threeQuartersAsGiven", 0.0f, 270.0f, RotateMode::AsGiven, 135.0f},
                      RotateCase{"fullTurnIsNoTurn", 10.0f, 370.0f, RotateMode::Shortest, 10.0f},
                      RotateCase{"halfTurn", 0.0f, 180.0f, RotateMode::Shortest, 90.0f},
                      RotateCase{"atan2Angles", 135.0f, -90.0f, RotateMode::Shortest, 202.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TweenValues, RotateUsesWorldAnglesAndLocalRotateTheOwn) {
    Runtime rt;
    GameObject* parent = rt.CreateObject("parent");
    parent->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    GameObject* a = rt.CreateObject("a", parent);
    GameObject* b = rt.CreateObject("b", parent);
    Tweens(rt).Rotate(a->GetTransform(), {0.0f, 0.0f, 90.0f}, 0.125f);
    Tweens(rt).LocalRotate(b->GetTransform(), {0.0f, 0.0f, 90.0f}, 0.125f);
    rt.RunFrames(8, kFrame);
    // The world goal of 90 less the 30 of the parent leaves 60 as the object's own angle, while
    // LocalRotate ignores the parent.
    EXPECT_FLOAT_EQ(a->GetTransform().LocalEulerAngles().z, 60.0f);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalEulerAngles().z, 90.0f);
}

// elasticity sets how far the swing goes past the rest angle to the other side, with 0 for not at
// all. vibrato sets the number of swings.
struct PunchCase {
    const char* name;
    float elasticity;
    int vibrato;
};

class Punch : public ::testing::TestWithParam<PunchCase> {};

// Follows the angle through a punch of 1 s, recording its extremes and how often it crosses the
// rest angle, then checks the return in the last frame.
TEST_P(Punch, SwingsAroundTheStartAndReturnsExactlyToIt) {
    const PunchCase c = GetParam();
    Runtime rt;
    GameObject* button = rt.CreateObject("button");
    const Vector3 rest{3.0f, 4.0f, 30.0f};
    button->GetTransform().SetLocalEulerAngles(rest);
    Tweens(rt).PunchRotation(button->GetTransform(), {0.0f, 0.0f, 5.0f}, 1.0f, c.vibrato,
                             c.elasticity);
    float high = rest.z;
    float low = rest.z;
    int signChanges = 0;
    float previous = 0.0f;
    // Stops one frame before the end of the 64, so the exact return to rest can be checked by
    // itself.
    for (int f = 0; f < 63; ++f) {
        rt.Tick(kFrame);
        const Vector3 e = button->GetTransform().LocalEulerAngles();
        EXPECT_EQ(e.x, rest.x);
        EXPECT_EQ(e.y, rest.y);
        high = std::max(high, e.z);
        low = std::min(low, e.z);
        const float offset = e.z - rest.z;
        // The product is negative when the two offsets lie on opposite sides of rest. Zero offsets
        // are not stored as previous, so a frame exactly at rest cannot hide a crossing.
        if (offset * previous < 0.0f) {
            ++signChanges;
        }
        if (offset != 0.0f) {
            previous = offset;
        }
    }
    // The first swing must come close to the full 5 degrees without passing it, whatever the
    // elasticity.
    EXPECT_GT(high, rest.z + 4.0f);
    EXPECT_LE(high, rest.z + 5.0f);
    if (c.elasticity == 0.0f) {
        EXPECT_GE(low, rest.z);
    } else {
        // The swing back shrinks with the elasticity: at 0.5 it still has to go below 30 - 1.5 =
        // 28.5.
        EXPECT_LT(low, rest.z - 3.0f * c.elasticity);
        // Each vibrato gives one swing to either side, so 6 make 12 half swings with 11 crossings
        // between them, and 2 make 3 crossings.
        EXPECT_EQ(signChanges, 2 * c.vibrato - 1);
    }
    rt.Tick(kFrame);
    EXPECT_EQ(button->GetTransform().LocalEulerAngles(), rest);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Punch,
                         ::testing::Values(PunchCase{"shake", 1.0f, 6}, PunchCase{"soft", 0.5f, 6},
                                           PunchCase{"oneSided", 0.0f, 6},
                                           PunchCase{"fewSwings", 1.0f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The colour is set once before the tween is made and once after, so the half-way values tell
// which of the two was taken as the start.
TEST(TweenValues, ColourIsReadAtTheStartAndWrittenThroughTheSetter) {
    Runtime rt;
    auto* image = rt.CreateObject("image")->AddComponent<Tinted>();
    image->color = {0.0f, 0.0f, 0.0f, 0.0f};
    TintTo(rt, *image, {1.0f, 0.5f, 0.25f, 1.0f}, 0.25f).SetEase(Ease::Linear);
    image->color = {0.0f, 1.0f, 0.0f, 1.0f};  // changed before the tween starts
    rt.RunFrames(8, kFrame);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);
    // From 1 to 0.5, half way is 0.75. Had the colour been read at creation, green would run from
    // 0 and show 0.25 here.
    EXPECT_FLOAT_EQ(image->color.g, 0.75f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    rt.RunFrames(8, kFrame);
    EXPECT_EQ(image->color, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
}

// Runs both tweens well past their ends, so the list sizes also show that nothing is handed out
// after the last value.
TEST(TweenValues, NumberTweensHandEveryFramesValueAndEndExactly) {
    Runtime rt;
    std::vector<float> floats;
    std::vector<double> doubles;
    Tweens(rt).Float(0.0f, 0.3f, 1.0f, [&](float v) { floats.push_back(v); });
    Tweens(rt).Double(0.1, 1e15 + 0.7, 0.5f, [&](double v) { doubles.push_back(v); });
    rt.RunFrames(80, kFrame);
    // One value per frame: 1 s gives 64 and 0.5 s gives 32. Creating the tween hands out nothing,
    // and the first value is already past the start.
    ASSERT_EQ(floats.size(), 64u);
    ASSERT_EQ(doubles.size(), 32u);
    EXPECT_TRUE(std::is_sorted(floats.begin(), floats.end()));
    EXPECT_GT(floats.front(), 0.0f);
    EXPECT_EQ(floats.back(), 0.3f);
    // Strict equality holds if the end is handed over as it was given; start plus difference could
    // round differently at this size.
    EXPECT_EQ(doubles.back(), 1e15 + 0.7);
    // Index 15 is the 16th of 32 frames, half of the time, where the default ease gives 0.75. A
    // value passed through float would miss this precision.
    EXPECT_DOUBLE_EQ(doubles[15], 0.1 + ((1e15 + 0.7) - 0.1) * 0.75);  // out-quadratic half way
}

}  // namespace
