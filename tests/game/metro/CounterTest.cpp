/*
 * Checks how a Counter turns seat and passenger numbers into visible marks, and how it numbers and
 * colours the sprites. CounterWorld builds a counter and its groups by hand on top of
 * ManagerWorld, which supplies the runtime, the manager and the game data. Each test calls
 * InitializationCounter first, then drives the counter or a group and reads the result back
 * through Shown or from the sprites. The stage tests write MetroLevel into the shared game data,
 * and the counter chooses its group from it at the next SetCounter.
 */
#include <gtest/gtest.h>

#include "MetroTestTables.h"
#include "engine/world/SpriteRenderer.h"
#include "game/metro/Counter.h"

namespace game {
namespace {

using test::ManagerWorld;

const engine::Color kRed{1, 0, 0};
const engine::Color kBlue{0, 0, 1};

/// A counter with `groups` groups of 12 marks; the groups have a body of two sprites unless
/// `withBody` is false. Groups start hidden, as in the scene templates.
struct CounterWorld : ManagerWorld {
    // The object tree matters as much as the pointers: the trim hangs under the body, so a child
    // search from the body yields two sprites. The order of counterGroups is the order of the seat
    // stages, and the order of elements is the order in which marks are numbered.
    explicit CounterWorld(int groups, bool withBody = true) {
        engine::GameObject* root = rt.CreateObject("Counter");
        counter = root->AddComponent<Counter>();
        for (int g = 0; g < groups; ++g) {
            engine::GameObject* go = rt.CreateObject("Group", root);
            auto* group = go->AddComponent<CounterGroup>();
            if (withBody) {
                group->body = rt.CreateObject("Body", go);
                group->body->AddComponent<engine::SpriteRenderer>();
                rt.CreateObject("Trim", group->body)->AddComponent<engine::SpriteRenderer>();
            }
            for (int i = 0; i < 12; ++i) {
                engine::GameObject* mark = rt.CreateObject("Seat", go);
                mark->AddComponent<engine::SpriteRenderer>();
                auto* element = mark->AddComponent<CounterElement>();
                element->fullElement = rt.CreateObject("Full", mark);
                element->fullElement->AddComponent<engine::SpriteRenderer>();
                group->elements.push_back(element);
            }
            go->SetActive(false);
            counter->counterGroups.push_back(group);
        }
    }
    CounterGroup& Group(std::size_t g) { return *counter->counterGroups[g]; }
    /// Marks shown and passengers shown in group `g`.
    std::pair<int, int> Shown(std::size_t g) {
        int marks = 0;
        int full = 0;
        // Asks each mark for its own state, not the group. A passenger counts only while its mark
        // is shown, whatever FullShown reports for a hidden one.
        for (CounterElement* e : Group(g).elements) {
            marks += e->GetGameObject().ActiveSelf() ? 1 : 0;
            full += e->GetGameObject().ActiveSelf() && e->FullShown() ? 1 : 0;
        }
        return {marks, full};
    }
    Counter* counter = nullptr;
};

TEST(CounterTest, SetElementShowsTheSeatsAndThePassengersOnThem) {
    struct Case {
        int max;
        int cur;
        int marks;
        int full;
    };
    // Passengers are limited to the range 0 to max: 5 on 3 seats fill 3, and -2 on 4 seats fill
    // none. All rows run on the same group, so their order counts: going from 12 marks to 4 also
    // proves that surplus marks are hidden again.
    const Case cases[] = {{3, 5, 3, 3}, {3, 0, 3, 0}, {0, 0, 0, 0}, {12, 7, 12, 7}, {4, -2, 4, 0}};
    CounterWorld w(1);
    w.counter->InitializationCounter(true, 1, 0, 0, kRed, kRed, 0);
    for (const Case& c : cases) {
        w.Group(0).SetElement(c.max, c.cur);
        EXPECT_EQ(w.Shown(0), std::make_pair(c.marks, c.full)) << c.max << "/" << c.cur;
    }
}

// With base 100 the two body sprites take 100 and 101, and mark i takes 102 + 2 × i, so mark 11
// gets 124. LayerSprite ends one step past the last mark, at 102 + 2 × 12 = 126. The first colour
// goes to the body, the second to the passenger sprites.
TEST(CounterTest, InitialisationNumbersTheBodyThenTheMarksInStepsOfTwo) {
    CounterWorld w(2);
    w.counter->InitializationCounter(true, 2, 1, 0, kBlue, kRed, 100);
    CounterGroup& g = w.Group(0);
    auto bodySprites = g.body->GetComponentsInChildren<engine::SpriteRenderer>();
    ASSERT_EQ(bodySprites.size(), 2u);
    EXPECT_EQ(bodySprites[0]->sortingOrder, 100);
    EXPECT_EQ(bodySprites[1]->sortingOrder, 101);
    EXPECT_EQ(bodySprites[0]->color, kBlue);
    EXPECT_EQ(g.elements[0]->GetComponent<engine::SpriteRenderer>()->sortingOrder, 102);
    EXPECT_EQ(g.elements[11]->GetComponent<engine::SpriteRenderer>()->sortingOrder, 124);
    EXPECT_EQ(g.elements[11]->fullElement->GetComponent<engine::SpriteRenderer>()->color, kRed);
    EXPECT_EQ(g.LayerSprite(), 126);
    EXPECT_EQ(w.Group(1).LayerSprite(), 126);  // each group numbers from the same base
    EXPECT_EQ(w.Shown(0), std::make_pair(2, 1));
}

TEST(CounterTest, AGroupWithoutBodyNumbersItsMarksFromTheBase) {
    CounterWorld bare(1, false);
    bare.counter->InitializationCounter(true, 1, 0, 0, kBlue, kRed, 7);
    EXPECT_EQ(bare.Group(0).elements[0]->GetComponent<engine::SpriteRenderer>()->sortingOrder, 7);
    EXPECT_EQ(bare.Group(0).elements[1]->GetComponent<engine::SpriteRenderer>()->sortingOrder, 9);
    // Twelve marks in steps of two from base 7 end at 7 + 24 = 31; no numbers are kept free for
    // the absent body.
    EXPECT_EQ(bare.Group(0).LayerSprite(), 31);
}

TEST(CounterTest, RecolouringHidesTheMarksUntilTheNextRefresh) {
    CounterWorld w(1);
    w.counter->InitializationCounter(true, 3, 2, 0, kRed, kRed, 0);
    // Puts one common order on all twelve marks, unlike the steps of two from initialisation, and
    // leaves them hidden, so the counts have to be set again through SetCounter.
    w.counter->SetElementsColor(kBlue);
    EXPECT_EQ(w.Shown(0), std::make_pair(0, 0));
    for (CounterElement* e : w.Group(0).elements) {
        EXPECT_EQ(e->GetComponent<engine::SpriteRenderer>()->sortingOrder,
                  26);  // running value: 2 body sprites + 12 × 2
        EXPECT_EQ(e->GetComponent<engine::SpriteRenderer>()->color, kBlue);
    }
    w.counter->SetCounter(3, 2, kRed, kRed);
    EXPECT_EQ(w.Shown(0), std::make_pair(3, 2));
    w.counter->SetBodyColor(kBlue);
    EXPECT_EQ(w.Group(0).body->GetComponent<engine::SpriteRenderer>()->color, kBlue);
}

TEST(CounterTest, InitialisingAgainShowsTheSameCountsAgain) {
    // Initialisation hides every mark first; the counts it then shows are the ones shown before.
    CounterWorld w(1);
    w.counter->InitializationCounter(true, 3, 2, 0, kRed, kRed, 0);
    // The counts are equal on purpose: a counter that skipped unchanged counts would leave the
    // marks hidden here and report 0 and 0.
    w.counter->InitializationCounter(true, 3, 2, 0, kBlue, kBlue, 0);
    EXPECT_EQ(w.Shown(0), std::make_pair(3, 2));
}

TEST(CounterTest, TheGroupFollowsTheSeatStage) {
    CounterWorld w(2);
    w.counter->InitializationCounter(false, 1, 0, 0, kRed, kRed, 0);  // a closed station
    EXPECT_FALSE(w.Group(0).GetGameObject().ActiveSelf());
    // Level 12 is the first level of seat stage 1. The next SetCounter opens group 1 for it,
    // although the counter was initialised as closed.
    w.Data().MetroLevel = 12;
    w.counter->SetCounter(1, 1, kBlue, kRed);
    EXPECT_FALSE(w.Group(0).GetGameObject().ActiveSelf());
    EXPECT_TRUE(w.Group(1).GetGameObject().ActiveSelf());
    EXPECT_EQ(w.counter->curLevelCounter, 1);
    EXPECT_EQ(w.Shown(1), std::make_pair(1, 1));
    EXPECT_EQ(w.Group(1).body->GetComponent<engine::SpriteRenderer>()->color, kBlue);

    w.Data().MetroLevel = 30;  // stage 2: the last group serves every higher stage
    // 30 / 12 gives stage 2, but the last group has index 1. The group index is limited to that
    // while curLevelCounter keeps the real stage, so the two may differ.
    w.counter->SetCounter(7, 0, kBlue, kRed);
    EXPECT_EQ(w.counter->curCounterGroup, &w.Group(1));
    EXPECT_EQ(w.counter->curLevelCounter, 2);
    EXPECT_EQ(w.Shown(1), std::make_pair(7, 0));
}

TEST(CounterTest, ASingleGroupServesEveryStage) {
    CounterWorld single(1);
    single.counter->InitializationCounter(true, 1, 0, 0, kRed, kRed, 0);
    single.Data().MetroLevel = 12;
    single.counter->SetCounter(1, 0, kRed, kRed);
    EXPECT_EQ(single.counter->curCounterGroup, &single.Group(0));
    EXPECT_TRUE(single.Group(0).GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
