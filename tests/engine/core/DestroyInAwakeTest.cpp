// A component that destroys its own object from Awake (a duplicate single instance does) while
// no frame runs: the object goes at once, and neither AddComponent nor Instantiate touches it
// afterwards.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace {

class SelfDestroying : public engine::Component {
public:
    static inline int enables = 0;
    void Awake() override { GetRuntime().Destroy(&GetGameObject()); }
    void OnEnable() override { ++enables; }
};

TEST(DestroyInAwakeTest, AddComponentOutsideAFrameSurvivesTheObjectGoingAtOnce) {
    SelfDestroying::enables = 0;
    engine::Runtime rt;
    rt.CreateObject("Doomed")->AddComponent<SelfDestroying>();
    EXPECT_EQ(rt.FindPath("Doomed"), nullptr);
    EXPECT_EQ(SelfDestroying::enables, 0);
    rt.RunFrames(2, 1.0 / 60.0);
}

TEST(DestroyInAwakeTest, InstantiateOutsideAFrameSurvivesTheCopyGoingAtOnce) {
    SelfDestroying::enables = 0;
    engine::Runtime rt;
    engine::GameObject* prefab = rt.CreateTemplate("Prefab");
    rt.CreateTemplate("Child", prefab);
    prefab->AddComponent<SelfDestroying>();
    rt.Instantiate(*prefab);
    EXPECT_EQ(rt.FindPath("Prefab"), nullptr);
    EXPECT_EQ(SelfDestroying::enables, 0);
}

}  // namespace
