// Components that override only one of Update and LateUpdate keep getting that one.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

struct UpdateOnly : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

// Its Update is the inherited one, and leaving the update list for that must not cost it
// LateUpdate.
struct LateOnly : Component {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

TEST(UpdateList, OverridingOnlyOnePerFrameHookKeepsItCalledEveryFrame) {
    Runtime rt;
    auto* u = rt.CreateObject("u")->AddComponent<UpdateOnly>();
    auto* l = rt.CreateObject("l")->AddComponent<LateOnly>();
    rt.RunFrames(5, 1.0 / 64.0);
    EXPECT_EQ(u->updates, 5);
    EXPECT_EQ(l->lates, 5);
    // Off and on again before the next frame: 5 + 2 gives 7, so the component is called once a
    // frame as before.
    u->GetGameObject().SetActive(false);
    u->GetGameObject().SetActive(true);
    rt.RunFrames(2, 1.0 / 64.0);
    EXPECT_EQ(u->updates, 7);
}

}  // namespace
