// Activation hooks that switch other objects on and off while a SetActive is being applied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

/// Records its hooks; on enable and disable it can switch another object.
class Switch : public Component {
public:
    std::vector<std::string>* log = nullptr;
    GameObject* onEnableShow = nullptr;
    GameObject* onDisableHide = nullptr;

    void OnEnable() override {
        Note("on");
        if (onEnableShow != nullptr) {
            onEnableShow->SetActive(true);
        }
    }
    void OnDisable() override {
        Note("off");
        if (onDisableHide != nullptr) {
            onDisableHide->SetActive(false);
        }
    }
    void Note(const char* what) {
        if (log != nullptr) {
            log->push_back(GetGameObject().Name() + ":" + what);
        }
    }
};

TEST(ActivationReentryTest, HooksMaySwitchOtherSubtreesWhileAChangeIsApplied) {
    std::vector<std::string> log;  // outlives the runtime, whose teardown still runs hooks
    Runtime rt;
    auto make = [&](const char* name, GameObject* parent = nullptr) {
        GameObject* o = rt.CreateObject(name, parent);
        Switch* s = o->AddComponent<Switch>();
        s->log = &log;
        return s;
    };
    Switch* a = make("a");
    Switch* a1 = make("a1", &a->GetGameObject());
    Switch* a2 = make("a2", &a->GetGameObject());
    Switch* b = make("b");
    Switch* b1 = make("b1", &b->GetGameObject());
    Switch* c = make("c");
    b->GetGameObject().SetActive(false);
    a->GetGameObject().SetActive(false);
    a1->onEnableShow = &b->GetGameObject();   // nested activation of another subtree
    a2->onDisableHide = &c->GetGameObject();  // nested deactivation
    log.clear();

    a->GetGameObject().SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:on", "a1:on", "b:on", "b1:on", "a2:on"}));
    log.clear();
    a->GetGameObject().SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:off", "a1:off", "a2:off", "c:off"}));
    EXPECT_TRUE(b1->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(c->GetGameObject().ActiveInHierarchy());

    // Many switches in a row reuse the same bookkeeping and keep giving the same answer.
    for (int i = 0; i < 100; ++i) {
        log.clear();
        a->GetGameObject().SetActive(true);
        a->GetGameObject().SetActive(false);
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:on", "a1:on", "a2:on", "a:off", "a1:off", "a2:off"}));
}

}  // namespace
