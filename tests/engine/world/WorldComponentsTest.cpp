/*
 * Checks particle bursts, lines and sprite bounds through the values they report. The burst tests
 * rest on the Harness: its seed fixes the random numbers and its frames of 1/60 s move the
 * particles on. The line and sprite tests read their results at once, without running a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/headless/Harness.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleBurst.h"
#include "engine/world/SpriteRenderer.h"

using engine::Harness;
using engine::Vector3;

namespace {

// Every call has its own harness and seed, so runs share no random state. The particles are
// returned by value because the component goes away with the harness.
std::vector<engine::Particle> BurstFrom(std::uint64_t seed) {
    Harness h({.randomSeed = seed});
    engine::GameObject* o = h.Rt().CreateObject("Effect");
    o->GetTransform().SetPosition({2, 3, 0});
    auto* burst = o->AddComponent<engine::ParticleBurst>();
    // Leaves the explicit Play as the only burst; a second one on enable would upset the count of
    // 16.
    burst->playOnEnable = false;
    burst->Play();
    h.RunFrames(3);
    return burst->Particles();
}

}  // namespace

TEST(ParticleBurstTest, ASeededRunReplaysTheSameBurst) {
    const auto a = BurstFrom(42);
    const auto b = BurstFrom(42);
    const auto c = BurstFrom(43);
    // BurstFrom does not set a count, so 16 is the default. The size checks stop the test before
    // the loop indexes the lists.
    ASSERT_EQ(a.size(), 16u);
    ASSERT_EQ(a.size(), b.size());
    bool anyDifferent = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        anyDifferent = anyDifferent || !(a[i].position == c[i].position);
    }
    EXPECT_TRUE(anyDifferent);
}

TEST(ParticleBurstTest, ParticlesFlyOutFadeAndAreGoneAfterTheirLifetime) {
    Harness h;
    engine::GameObject* o = h.Rt().CreateObject("Effect");
    // Inactive while it is set up, so the burst that comes with activation uses the settings
    // below.
    o->SetActive(false);
    o->GetTransform().SetPosition({1, 1, 0});
    auto* burst = o->AddComponent<engine::ParticleBurst>();
    burst->count = 8;
    burst->lifetime = 0.5f;
    burst->speed = 2.0f;
    // Without variation all particles cover the same distance, 2 / 60 in the first frame.
    burst->speedVariation = 0.0f;
    burst->startColor = {1, 0, 0, 1};
    EXPECT_FALSE(burst->IsPlaying());

    o->SetActive(true);  // plays on enable, from where it stands at the next update
    h.RunFrames(1);
    ASSERT_EQ(burst->Particles().size(), 8u);
    for (const engine::Particle& p : burst->Particles()) {
        EXPECT_NEAR((p.position - Vector3(1, 1, 0)).Magnitude(), 2.0f / 60.0f, 1e-4f);
        EXPECT_LT(p.color.a, 1.0f);
        EXPECT_FLOAT_EQ(p.color.r, 1.0f);
    }
    // Together with the first frame this makes 29, or about 0.483 s. The 30th reaches the lifetime
    // of 0.5 s and ends the burst.
    h.RunFrames(28);  // 29/60 s < 0.5 s
    EXPECT_TRUE(burst->IsPlaying());
    h.RunFrames(1);
    EXPECT_FALSE(burst->IsPlaying());

    o->SetActive(false);
    o->SetActive(true);
    h.RunFrames(1);
    EXPECT_EQ(burst->Particles().size(), 8u);  // each activation plays once
    // The count is capped at the maximum, and Play adds to the 8 particles still in flight instead
    // of replacing them.
    burst->count = 5000;
    burst->Play();
    EXPECT_EQ(burst->Particles().size(), 8u + engine::ParticleBurst::kMaximumCount);
}

TEST(LineRendererTest, PositionsAreWorldOrLocalAndBadIndicesAreIgnored) {
    Harness h;
    engine::GameObject* o = h.Rt().CreateObject("Segment");
    o->GetTransform().SetPosition({10, 0, 0});
    auto* line = o->AddComponent<engine::LineRenderer>();
    line->SetPosition(0, {1, 2, 0});
    line->SetPosition(1, {3, 4, 0});
    line->SetPosition(2, {9, 9, 9});  // logged, ignored
    // In world space the object's own position of 10 plays no part.
    EXPECT_EQ(line->WorldPosition(0), Vector3(1, 2, 0));
    // Reading a place that does not exist gives the zero vector.
    EXPECT_EQ(line->GetPosition(5), Vector3());
    line->useWorldSpace = false;
    // Now the point is relative to the object: 3 + 10 = 13.
    EXPECT_EQ(line->WorldPosition(1), Vector3(13, 4, 0));
}

TEST(SpriteRendererTest, WorldBoundsFollowSizeAndScale) {
    Harness h;
    engine::GameObject* o = h.Rt().CreateObject("Station");
    o->GetTransform().SetPosition({4, 4, 0});
    o->GetTransform().SetLocalScale({2, -1, 1});
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->size = {1, 3};
    // The width is 1 * 2 and the height 3 * 1, as the negative scale must not turn the size
    // negative. The corner is half of that from the centre: 4 - 1 = 3 and 4 - 1.5 = 2.5.
    EXPECT_EQ(sprite->WorldBounds(), (engine::Rect{3, 2.5f, 2, 3}));
}
