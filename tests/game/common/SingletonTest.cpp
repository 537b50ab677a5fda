// The single-instance base: registration, duplicates that remove themselves (also when they
// come with a reloaded scene), survival of root objects across scene loads (or not, for an
// instance that lives for its scene), lookup on demand.
#include "game/common/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace {

int g_awakes = 0;
int g_releases = 0;

class Counted : public game::Singleton<Counted> {
public:
    int updates = 0;
    void Update() override { ++updates; }

protected:
    void OnAwake() override { ++g_awakes; }
    void OnRelease() override { ++g_releases; }
};

/// One per scene, as the game manager is.
class PerScene : public game::Singleton<PerScene, game::InstanceLifetime::Scene> {};

/// A plain component beside a singleton, to see whether a duplicate's object ever runs.
class Sibling : public engine::Component {
public:
    static inline int starts = 0;
    void Start() override { ++starts; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_awakes = 0;
        g_releases = 0;
        Sibling::starts = 0;
    }
    engine::Runtime rt;
};

TEST_F(SingletonTest, TheFirstRegistersADuplicateRemovesItsOwnObjectWithoutSetUp) {
    Counted* first = rt.CreateObject("First")->AddComponent<Counted>();
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(g_awakes, 1);

    // Outside a frame the duplicate's object goes at once, from inside its own Awake.
    engine::GameObject* second = rt.CreateObject("Second");
    second->AddComponent<Counted>();
    EXPECT_EQ(rt.FindPath("Second"), nullptr);
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(g_awakes, 1);
    EXPECT_EQ(g_releases, 0);
}

TEST_F(SingletonTest, ADuplicateMadeDuringAFrameIsInactiveAtOnceAndGoneAtItsEnd) {
    Counted* first = rt.CreateObject("First")->AddComponent<Counted>();
    engine::Ref<Counted> duplicate;
    struct Spawner : engine::Component {
        engine::Ref<Counted>* out = nullptr;
        void Update() override {
            if (out != nullptr && !out->Alive()) {
                engine::GameObject* o = GetRuntime().CreateObject("Second");
                o->AddComponent<Sibling>();
                *out = engine::Ref<Counted>(o->AddComponent<Counted>());
                EXPECT_FALSE(o->ActiveInHierarchy());
                out = nullptr;
            }
        }
    };
    rt.CreateObject("Spawner")->AddComponent<Spawner>()->out = &duplicate;
    rt.RunFrames(3, 1.0 / 60.0);
    EXPECT_FALSE(duplicate.Alive());
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(Sibling::starts, 0);  // nothing on the duplicate's object ever ran
}

TEST_F(SingletonTest, ARootInstanceSurvivesSceneReloadsAndTheReloadedCopyRemovesItself) {
    int builds = 0;
    rt.RegisterScene("Game", [&](engine::Runtime& r, engine::Scene&) {
        ++builds;
        engine::GameObject* o = r.CreateObject("Player");
        o->AddComponent<Sibling>();
        o->AddComponent<Counted>();
    });
    rt.LoadScene("Game");
    rt.RunFrames(1, 1.0 / 60.0);
    Counted* first = Counted::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().GetScene(), &rt.PersistentScene());

    for (int reload = 0; reload < 2; ++reload) {
        struct Reloader : engine::Component {
            void Update() override {
                GetRuntime().LoadScene("Game");
                GetRuntime().Destroy(this);
            }
        };
        rt.CreateObject("Reloader")->AddComponent<Reloader>();
        rt.RunFrames(3, 1.0 / 60.0);
    }
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(g_awakes, 1);
    EXPECT_EQ(rt.FindComponents<Counted>().size(), 1u);
    EXPECT_EQ(Sibling::starts, 1);  // only the first player's sibling ever started
    EXPECT_GT(first->updates, 5);
}

TEST_F(SingletonTest, ARootInstanceOfASceneGoesWithItAndTheReloadedOneRegisters) {
    rt.RegisterScene("Game", [](engine::Runtime& r, engine::Scene&) {
        r.CreateObject("Manager")->AddComponent<PerScene>();
    });
    rt.LoadScene("Game");
    PerScene* first = PerScene::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().GetScene(), &rt.ActiveScene());

    // A second one in the same scene removes itself, as any duplicate does.
    rt.CreateObject("Second")->AddComponent<PerScene>();
    EXPECT_EQ(rt.FindPath("Second"), nullptr);
    EXPECT_EQ(PerScene::Instance(), first);

    rt.LoadScene("Game");  // outside a frame: at once
    PerScene* reloaded = PerScene::Instance();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(rt.FindComponents<PerScene>().size(), 1u);
}

TEST_F(SingletonTest, AChildInstanceStaysWithItsSceneAndTheNextSceneRegistersAnew) {
    rt.RegisterScene("Game", [](engine::Runtime& r, engine::Scene&) {
        engine::GameObject* canvas = r.CreateObject("Canvas");
        r.CreateObject("Root", canvas)->AddComponent<Counted>();
    });
    rt.LoadScene("Game");
    Counted* first = Counted::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Parent()->GetScene(), &rt.ActiveScene());

    rt.LoadScene("Game");  // outside a frame: at once
    Counted* second = Counted::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(g_awakes, 2);
    EXPECT_EQ(g_releases, 1);
}

TEST_F(SingletonTest, ADestroyedInstanceReadsAsAbsentAndTheNextOneRegisters) {
    EXPECT_EQ(Counted::Instance(), nullptr);
    EXPECT_EQ(Counted::Instance(rt), nullptr);  // nothing to find

    Counted* first = rt.CreateObject("First")->AddComponent<Counted>();
    rt.Destroy(&first->GetGameObject());
    EXPECT_EQ(Counted::Instance(), nullptr);  // a destroyed instance is not registered
    EXPECT_EQ(g_releases, 1);

    Counted* next = rt.CreateObject("Next")->AddComponent<Counted>();
    EXPECT_EQ(Counted::Instance(rt), next);
}

}  // namespace
