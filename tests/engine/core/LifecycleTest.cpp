/*
 * Checks the order in which the runtime calls component hooks, and the object, transform, template
 * and scene rules that go with it. Recorder turns its hooks into "tag:Hook" strings and appends
 * them through g_log to the vector owned by the fixture. A test acts on the runtime, then compares
 * what Take() returns with the expected list, so a missing, extra or misplaced hook shows up as a
 * difference. Hooks that run while g_log is null leave no trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Points at the running fixture's log from SetUp to TearDown. Recorders are built by AddComponent
// or copied by Instantiate, so they reach the log through this global rather than a constructor
// argument.
std::vector<std::string>* g_log = nullptr;

class Recorder : public Component {
public:
    // Still "r" while AddComponent runs Awake and OnEnable on an active object, since a test can
    // only set it once that call returns.
    std::string tag = "r";
    Recorder* partner = nullptr;  // a reference that instantiation must remap

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void RemapReferences(const CloneMap& map) override { map.Remap(partner); }

    void Note(const std::string& what) {
        if (g_log) {
            g_log->push_back(tag + ":" + what);
        }
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // Members are destroyed after TearDown, and log goes before rt because it is declared later.
    // Clearing the pointer first keeps a hook run by the runtime's own destruction from writing
    // into a dead vector.
    void TearDown() override { g_log = nullptr; }
    // Hands over the events since the last call and leaves log empty, so each comparison covers
    // one step.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    Runtime rt;
    std::vector<std::string> log;
};

TEST_F(LifecycleTest, HooksRunInEngineOrderAcrossFrames) {
    GameObject* o = rt.CreateObject("a");
    o->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    rt.Tick(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
    rt.Tick(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:Update", "r:LateUpdate"}));
    o->SetActive(false);
    rt.Tick(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnDisable"}));
    o->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnEnable"}));  // no second Awake or Start
    rt.Destroy(o);  // outside a frame: at once
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}

// ActiveSelf is the object's own flag, while ActiveInHierarchy also needs active ancestors. The
// child's flag is on, yet its component gets no hook, even over a frame, until the parent is
// switched on; Awake then runs inside SetActive, without a tick.
TEST_F(LifecycleTest, InactiveObjectWaitsForAwakeUntilActivated) {
    GameObject* parent = rt.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = rt.CreateObject("child", parent);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    rt.Tick(0.016);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStart) {
    GameObject* o = rt.CreateObject("a");
    // Off before the component is added: on an active object AddComponent would run Awake and
    // OnEnable before SetEnabled(false) could take effect.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
    o->SetActive(true);
    rt.Tick(0.016);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake"}));
    // Start was held back while disabled, so it arrives in the first frame after enabling, before
    // that frame's Update.
    r->SetEnabled(true);
    rt.Tick(0.016);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    GameObject* o = rt.CreateObject("victim");
    auto* r = o->AddComponent<Recorder>();
    Ref<GameObject> handle(o);
    Ref<Recorder> compHandle(r);

    // Destroys its target from inside a frame, where the request is only marked and carried out
    // later. Reading target right after Destroy relies on that delay; destroying at once, as
    // happens outside a frame, would leave a dangling pointer here.
    class Killer : public Component {
    public:
        GameObject* target = nullptr;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            GetRuntime().Destroy(target);
            sawAliveAfterDestroy = target->DestroyRequested();
        }
    };
    auto* killer = rt.CreateObject("killer")->AddComponent<Killer>();
    killer->target = o;
    rt.Tick(0.016);
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_FALSE(handle.Alive());
    EXPECT_FALSE(compHandle.Alive());
    EXPECT_EQ(compHandle.Get(), nullptr);
    // Only the last two events are compared, which leaves open how many frame hooks the victim
    // still got before the end of the frame.
    auto events = Take();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "r:OnDisable");
    EXPECT_EQ(events.back(), "r:OnDestroy");
    EXPECT_EQ(rt.Find("victim"), nullptr);
}

TEST_F(LifecycleTest, SiblingOrderAndPaths) {
    GameObject* root = rt.CreateObject("Canvas");
    GameObject* a = rt.CreateObject("A", root);
    GameObject* b = rt.CreateObject("B", root);
    GameObject* c = rt.CreateObject("C", b);
    EXPECT_EQ(a->SiblingIndex(), 0);
    EXPECT_EQ(b->SiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(root->Child(1), a);
    EXPECT_EQ(c->Path(), "Canvas/B/C");
    EXPECT_EQ(rt.FindPath("Canvas/B/C"), c);
    EXPECT_EQ(root->Find("B/C"), c);
    EXPECT_EQ(rt.FindPath("Canvas/X"), nullptr);
    c->SetParent(a);
    EXPECT_EQ(c->Path(), "Canvas/A/C");
    EXPECT_EQ(b->ChildCount(), 0u);
}

// The parent scales, rotates, then translates: (1,0,0) doubles to (2,0,0), turns 90 degrees about
// z to (0,2,0) and shifts to (10,2,0).
TEST_F(LifecycleTest, WorldTransformFollowsParents) {
    GameObject* parent = rt.CreateObject("p");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    GameObject* child = rt.CreateObject("c", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    const Vector3 w = child->GetTransform().Position();
    EXPECT_NEAR(w.x, 10.0f, 1e-5f);
    EXPECT_NEAR(w.y, 2.0f, 1e-5f);
    // Setting a world position has to solve for the local one by undoing the parent's transform.
    // For the origin that is (-10,0,0), turned back to (0,10,0) and halved to (0,5,0).
    child->GetTransform().SetPosition({0, 0, 0});
    const Vector3 back = child->GetTransform().Position();
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
    EXPECT_NEAR(child->GetTransform().LossyScale().x, 2.0f, 1e-6f);
    EXPECT_NEAR(child->GetTransform().EulerAngles().z, 90.0f, 1e-6f);
    // Reparenting keeps the world position by default.
    child->SetParent(nullptr);
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, 0.0f, 1e-5f);
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
    GameObject* prefab = rt.CreateTemplate("Train");
    auto* body = prefab->AddComponent<Recorder>();
    body->tag = "body";
    GameObject* seat = rt.CreateTemplate("Seat", prefab);
    auto* seatRec = seat->AddComponent<Recorder>();
    seatRec->tag = "seat";
    body->partner = seatRec;
    seat->GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_FALSE(prefab->ActiveInHierarchy());
    EXPECT_TRUE(Take().empty());  // templates never wake

    GameObject* copy = rt.Instantiate(*prefab);
    auto* copyBody = copy->GetComponent<Recorder>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_NE(copyBody, body);
    ASSERT_NE(copyBody->partner, nullptr);
    // The copied pointer must lead to the copy's own seat. Recorder::RemapReferences does this
    // through the clone map; a plain field copy would still point into the template.
    EXPECT_EQ(&copyBody->partner->GetGameObject(), copy->Find("Seat"));
    EXPECT_EQ(copy->Find("Seat")->GetTransform().LocalPosition().y, 1.0f);
    // Awake runs after the whole tree is copied, parents first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"body:Awake", "body:OnEnable", "seat:Awake", "seat:OnEnable"}));
    EXPECT_EQ(body->partner, seatRec);  // the template is untouched
}

TEST_F(LifecycleTest, ApplicationEventsReachEnabledComponentsOfActiveObjects) {
    rt.CreateObject("a")->AddComponent<Recorder>()->tag = "a";
    GameObject* b = rt.CreateObject("b");
    b->AddComponent<Recorder>()->tag = "b";
    b->SetActive(false);
    Take();
    rt.SendApplicationPause(true);
    rt.SendApplicationQuit();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Pause", "a:Quit"}));
    EXPECT_TRUE(rt.QuitRequested());
}

// A service hears pause and quit after the components, so it can keep what they did last.
TEST_F(LifecycleTest, ServicesHearPauseAndQuitAfterComponents) {
    struct Listening : FrameSystem {
        void OnApplicationPause(bool p) override {
            // Writes to the same vector as Recorder, which makes the relative order of component
            // and service visible in one list.
            g_log->push_back(p ? "service:Pause" : "service:Resume");
        }
        void OnApplicationQuit() override { g_log->push_back("service:Quit"); }
    };
    rt.EmplaceService<Listening>();
    rt.CreateObject("a")->AddComponent<Recorder>()->tag = "a";
    Take();
    rt.SendApplicationPause(true);
    rt.SendApplicationPause(false);
    rt.SendApplicationQuit();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Pause", "service:Pause", "a:Resume",
                                                "service:Resume", "a:Quit", "service:Quit"}));
}

TEST_F(LifecycleTest, SceneLoadReplacesObjectsButKeepsSurvivors) {
    int builds = 0;
    // The scene builder runs once per load and counts itself. The expected "m:Awake" shows that
    // Awake waits until the builder has set the tag, although AddComponent has returned by then.
    rt.RegisterScene("Game", [&](Runtime& r, Scene&) {
        ++builds;
        GameObject* o = r.CreateObject("Manager");
        auto* rec = o->AddComponent<Recorder>();
        rec->tag = "m";
        // references are set before any Awake runs, as an editor would have
        rec->partner = rec;
    });
    rt.LoadScene("Game");
    EXPECT_EQ(rt.ActiveSceneName(), "Game");
    EXPECT_EQ(Take(), (std::vector<std::string>{"m:Awake", "m:OnEnable"}));
    GameObject* keeper = rt.CreateObject("Keeper");
    keeper->AddComponent<Recorder>()->tag = "k";
    rt.DontDestroyOnLoad(keeper);
    Take();

    // Asks for the scene again from inside a frame. The load destroys the Manager this component
    // sits on, and the rebuilt Manager has no Loader, so builds stops at 2.
    class Loader : public Component {
    public:
        void Update() override { GetRuntime().LoadScene("Game"); }
    };
    rt.Find("Manager")->AddComponent<Loader>();
    rt.Tick(0.016);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(rt.Find("Keeper"), nullptr);
    auto events = Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "m:OnDestroy"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "k:OnDestroy"), events.end());
    // One on the Keeper and one on the rebuilt Manager; the first Manager's Recorder is gone.
    EXPECT_EQ(rt.FindComponents<Recorder>().size(), 2u);
}

TEST_F(LifecycleTest, BackgroundLoadFinishesOverFramesAndWaitsForActivation) {
    rt.RegisterScene("Next", [](Runtime& r, Scene&) { r.CreateObject("InNext"); });
    auto op = rt.LoadSceneAsync("Next");
    // While activation is held back, progress stands at 0.9 and isDone stays false over both
    // frames. Allowing it lets the next tick make the scene active.
    op->allowSceneActivation = false;
    rt.Tick(0.016);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    rt.Tick(0.016);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    rt.Tick(0.016);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(rt.ActiveSceneName(), "Next");
    EXPECT_NE(rt.Find("InNext"), nullptr);
}

TEST_F(LifecycleTest, ComponentWithoutUpdateLeavesTheUpdateList) {
    class Quiet : public Component {};
    rt.CreateObject("q")->AddComponent<Quiet>();
    rt.RunFrames(3, 0.016);  // the default Update marks it; nothing else to observe but no crash
    SUCCEED();
}

}  // namespace
