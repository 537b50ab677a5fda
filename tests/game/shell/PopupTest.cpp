// The popup framework: the stack of open popups, showing one twice, the refresh on showing, the
// close event handled exactly once per close also after scene reloads, and popups that go with
// their scene.
#include "game/shell/Popup.h"

#include <gtest/gtest.h>

#include "game/shell/BasePopup.h"
#include "game/shell/ShellSession.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using shelltest::PopupRig;
using shelltest::ShellWorld;

// Counts the UpdateView() calls it receives, which makes a refresh something a test can check. The
// empty types derived from it give Show<T>() distinct types to ask for, so several popups can be
// open at once.
class CountingPopup : public game::BasePopup {
public:
    int views = 0;
    void UpdateView() override { ++views; }
};
class PopupA : public CountingPopup {};
class PopupB : public CountingPopup {};
class PopupC : public CountingPopup {};

/// The open popups, oldest first.
std::vector<game::BasePopup*> Stack(engine::Runtime& rt) {
    // Raw pointers in stack order let one EXPECT_EQ against a braced list check both which popups
    // are open and their order.
    std::vector<game::BasePopup*> out;
    for (const auto& p : game::ShellSession::Of(rt).ActivePopups()) {
        out.push_back(p.Get());
    }
    return out;
}

// Reads the popup object's own active flag. Being on the stack is a separate matter: a covered
// popup is still on it but not visible.
bool Visible(const game::BasePopup* p) {
    return p->GetGameObject().ActiveSelf();
}

class PopupTest : public ::testing::Test {
protected:
    // The popups are added before Wake(), so the root finds them in place when it wakes.
    PopupTest() : rig(w.Rt()) {
        a = rig.Add<PopupA>("A");
        b = rig.Add<PopupB>("B");
        c = rig.Add<PopupC>("C");
        rig.Wake();
    }
    // Must stay declared above rig: members are initialized in declaration order, and rig is built
    // from w.Rt().
    ShellWorld w;
    PopupRig rig;
    PopupA* a = nullptr;
    PopupB* b = nullptr;
    PopupC* c = nullptr;
};

TEST_F(PopupTest, PopupsStackAndUnwindNewestFirst) {
    EXPECT_FALSE(game::Popup::AnyActive(w.Rt()));
    EXPECT_EQ(game::Popup::Show<PopupA>(), a);
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(game::Popup::AnyActive(w.Rt()));

    // Opening B hides A but keeps it on the stack, and that entry is what lets closing B bring A
    // back.
    EXPECT_EQ(game::Popup::Show<PopupB>(), b);
    EXPECT_FALSE(Visible(a));
    EXPECT_TRUE(Visible(b));
    EXPECT_EQ(Stack(w.Rt()), (std::vector<game::BasePopup*>{a, b}));

    b->Close();
    EXPECT_FALSE(Visible(b));
    EXPECT_TRUE(Visible(a));
    EXPECT_EQ(Stack(w.Rt()), (std::vector<game::BasePopup*>{a}));

    a->Close();
    EXPECT_FALSE(Visible(a));
    EXPECT_FALSE(game::Popup::AnyActive(w.Rt()));
}

TEST_F(PopupTest, ShowingAnOpenPopupAgainChangesNothing) {
    game::Popup::Show<PopupA>();
    game::Popup::Show<PopupB>();
    // Taken once B already covers A, so a refresh caused by the second Show<PopupA>() would change
    // the count.
    const int viewsOfA = a->views;
    EXPECT_EQ(game::Popup::Show<PopupA>(), a);  // not brought to the front
    EXPECT_FALSE(Visible(a));
    EXPECT_EQ(a->views, viewsOfA);
    EXPECT_EQ(Stack(w.Rt()), (std::vector<game::BasePopup*>{a, b}));
    // The other case: B is already on top. A second entry for it would make the size 3.
    EXPECT_EQ(game::Popup::Show<PopupB>(), b);
    EXPECT_EQ(Stack(w.Rt()).size(), 2u);
}

TEST_F(PopupTest, ShowingDrawsThePopupOnTopAndRefreshesItEachTimeItBecomesVisible) {
    game::Popup::Show<PopupC>();
    // Sibling indices start at 0, so 2 is the last place among the three popups, the one drawn on
    // top.
    EXPECT_EQ(c->GetGameObject().SiblingIndex(), 2);
    game::Popup::Show<PopupA>();
    EXPECT_EQ(a->GetGameObject().SiblingIndex(), 2);  // moved after C
    // One refresh each so far: opening A refreshes A but not C, which it covers.
    EXPECT_EQ(a->views, 1);
    EXPECT_EQ(c->views, 1);
    a->Close();
    EXPECT_EQ(c->views, 2);  // visible again: refreshed
}

TEST_F(PopupTest, TheCloseButtonClosesThroughTheVirtualClose) {
    class Remembering : public game::BasePopup {
    public:
        int closes = 0;
        // Counts the call and then hands over to the base, which does the real closing. A count of
        // 1 after the tap shows that the button reached this override instead of running
        // BasePopup::Close() directly.
        void Close() override {
            ++closes;
            BasePopup::Close();
        }
    };
    // A second root would be a duplicate: add the popup below the existing one.
    auto* r = rig.Add<Remembering>("R");
    EXPECT_EQ(game::Popup::Show<Remembering>(), r);  // found although added after the root woke
    ASSERT_TRUE(w.h.TapObject("Canvas/Popups/R/Close"));
    EXPECT_EQ(r->closes, 1);
    EXPECT_FALSE(Visible(r));
    EXPECT_FALSE(game::Popup::AnyActive(w.Rt()));
}

TEST_F(PopupTest, AnOpenPopupBlocksTouchesToWhatIsBelowIt) {
    engine::Button* below =
        uitest::MakeButton(w.Rt(), &rig.canvas->GetGameObject(), "Below", {0, 0});
    // Puts the button beneath the popup root. Left in front of it, the button could take the tap
    // even with a popup open.
    below->GetGameObject().SetAsFirstSibling();
    int clicks = 0;
    below->onClick.AddListener([&] { ++clicks; });
    game::Popup::Show<PopupA>();
    // The same point is tapped with A open and again after it closes. The second tap, which does
    // count, proves that the first one was blocked and did not simply miss the button.
    w.h.Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, 0);
    a->Close();
    w.h.Tap({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PopupTest, ShowingATypeWithoutAPopupIsAnErrorThatChangesNothing) {
    class Missing : public game::BasePopup {};
    shelltest::LogCapture log;
    EXPECT_EQ(game::Popup::Show<Missing>(), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_FALSE(game::Popup::AnyActive(w.Rt()));
}

TEST_F(PopupTest, AStrayCloseWithNothingOpenIsHarmless) {
    a->Close();  // never shown
    EXPECT_FALSE(game::Popup::AnyActive(w.Rt()));
    // Opening B afterwards shows that the unmatched close event left the stack usable.
    game::Popup::Show<PopupB>();
    EXPECT_TRUE(Visible(b));
}

// Uses no fixture, because PopupTest would build the very root that has to be absent here.
TEST(PopupNoRootTest, ShowWithoutARootIsAnError) {
    ShellWorld w;
    shelltest::LogCapture log;
    EXPECT_EQ(game::Popup::Show<CountingPopup>(), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
}

// The game scene is reloaded after every level; its popup root is built again with it.
class PopupReloadTest : public ::testing::Test {
protected:
    PopupReloadTest() {
        // Runs for each load of the scene and points a and b at the newly built popups. A pointer
        // copied before a reload therefore refers to a popup of the old scene.
        w.Rt().RegisterScene("SampleScene", [this](engine::Runtime& rt, engine::Scene&) {
            PopupRig rig(rt);
            a = rig.Add<PopupA>("A");
            b = rig.Add<PopupB>("B");
            rig.Wake();
        });
        w.Rt().LoadScene("SampleScene");
    }
    void Reload() {
        // Requests the load from inside a frame's update, then destroys its own object so that it
        // does not ask again in the next frame.
        struct Reloader : engine::Component {
            void Update() override {
                GetRuntime().LoadScene("SampleScene");
                GetRuntime().Destroy(&GetGameObject());
            }
        };
        w.Rt().CreateObject("Reloader")->AddComponent<Reloader>();
        w.h.RunFrames(2);
    }
    ShellWorld w;
    PopupA* a = nullptr;
    PopupB* b = nullptr;
};

TEST_F(PopupReloadTest, EachCloseIsHandledOnceHoweverOftenTheSceneWasReloaded) {
    Reload();
    Reload();
    // The scene has been loaded three times by now, once in the constructor and twice by Reload(),
    // yet just one root may listen.
    EXPECT_EQ(game::BasePopup::Closed(w.Rt()).SubscriberCount(), 1u);
    game::Popup::Show<PopupA>();
    game::Popup::Show<PopupB>();
    b->Close();  // a root left subscribed per reload would unwind A as well
    EXPECT_EQ(Stack(w.Rt()), (std::vector<game::BasePopup*>{a}));
    EXPECT_TRUE(Visible(a));
}

TEST_F(PopupReloadTest, PopupsOpenWhenTheSceneWentDoNotStayOnTheStack) {
    game::Popup::Show<PopupA>();
    game::Popup::Show<PopupB>();
    Reload();
    EXPECT_FALSE(game::Popup::AnyActive(w.Rt()));
    EXPECT_EQ(game::Popup::Show<PopupA>(), a);  // the new scene's popup
    EXPECT_TRUE(Visible(a));
    EXPECT_EQ(Stack(w.Rt()), (std::vector<game::BasePopup*>{a}));
}

}  // namespace
