#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// A small family: a base with two derived classes, one of them derived once more, a class
// whose Component part does not start the object, and an unrelated one.
class Shape : public Component {};
class Circle : public Shape {};
class Ring final : public Circle {};
class Square : public Shape {};
class Label : public Component {};

struct Extra {
    virtual ~Extra() = default;
    std::string note = "extra";
};
class Mixed : public Extra, public Shape {};

TEST(ComponentLookupTest, FindsTheClassAskedForOrOneDerivedFromIt) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    Square* square = o->AddComponent<Square>();
    Ring* ring = o->AddComponent<Ring>();
    Label* label = o->AddComponent<Label>();

    EXPECT_EQ(o->GetComponent<Square>(), square);
    EXPECT_EQ(o->GetComponent<Ring>(), ring);
    EXPECT_EQ(o->GetComponent<Label>(), label);
    EXPECT_EQ(o->GetComponent<Circle>(), ring);   // through one level of derivation
    EXPECT_EQ(o->GetComponent<Shape>(), square);  // the first one that is a Shape
    EXPECT_EQ(o->GetComponent<Component>(), square);
    EXPECT_EQ(o->GetComponent<Mixed>(), nullptr);
    EXPECT_EQ(o->GetComponents<Shape>(), (std::vector<Shape*>{square, ring}));
    EXPECT_EQ(o->GetComponents<Circle>(), (std::vector<Circle*>{ring}));

    // The same questions again are answered from what the first ones learnt.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o->GetComponent<Circle>(), ring);
        EXPECT_EQ(label->GetComponent<Shape>(), square);
    }
}

TEST(ComponentLookupTest, AComponentThatIsNotFirstInItsObjectIsReturnedAtItsOwnAddress) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    Mixed* mixed = o->AddComponent<Mixed>();
    EXPECT_EQ(o->GetComponent<Mixed>(), mixed);
    EXPECT_EQ(o->GetComponent<Shape>(), static_cast<Shape*>(mixed));
    EXPECT_EQ(o->GetComponent<Mixed>()->note, "extra");
}

TEST(ComponentLookupTest, CopiesFromATemplateAreFoundByTheirClassAndItsBases) {
    Runtime rt;
    GameObject* prefab = rt.CreateTemplate("Prefab");
    prefab->AddComponent<Ring>();
    GameObject* child = rt.CreateTemplate("Child", prefab);
    child->AddComponent<Mixed>();

    GameObject* copy = rt.Instantiate(*prefab);
    ASSERT_NE(copy->GetComponent<Ring>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Circle>(), copy->GetComponent<Ring>());
    EXPECT_EQ(copy->GetComponentInChildren<Mixed>(), copy->Find("Child")->GetComponent<Mixed>());
    EXPECT_EQ(copy->Find("Child")->GetComponent<Circle>(), nullptr);
}

TEST(ComponentLookupTest, AComponentWaitingForDestructionIsSkippedAfterItsTurn) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    Circle* first = o->AddComponent<Circle>();
    Ring* second = o->AddComponent<Ring>();
    rt.Destroy(first);  // outside a frame: at once
    EXPECT_EQ(o->GetComponent<Circle>(), second);
    EXPECT_EQ(o->GetComponents<Shape>(), (std::vector<Shape*>{second}));
}

}  // namespace
