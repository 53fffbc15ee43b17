/*
 * Checks how Singleton finds its instance: an active component already in the scene is taken, and
 * otherwise a node is made to carry a new one. The cached instance must not outlive its component,
 * so the tests destroy it and unload the scene and then ask again.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/Singleton.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestEngine.h"

namespace {

class Catalogue : public Singleton<Catalogue> {};

class SingletonTest : public ::testing::Test {
protected:
    // The type exists only in this test, so it is registered before it is used as a component.
    void SetUp() override { TypeRegistry::Instance().Register<Catalogue>("Catalogue"); }

    int MadeNodes() {
        int n = 0;
        for (size_t i = 0; i < t.scene().Root().ChildCount(); ++i)
            n += t.scene().Root().Child(i)->Name() == "[Singleton]Catalogue";
        return n;
    }

    TestEngine t{false};
};

TEST_F(SingletonTest, WithNoneInTheSceneOneNodeIsMadeAndTheSameInstanceReturned) {
    Catalogue& first = Catalogue::Instance();
    EXPECT_EQ(&Catalogue::Instance(), &first);
    t.Frames(1);
    EXPECT_EQ(&Catalogue::Instance(), &first);
    EXPECT_EQ(MadeNodes(), 1);
    EXPECT_EQ(first.GetNode()->Name(), "[Singleton]Catalogue");
}

TEST_F(SingletonTest, AnActiveOneInTheSceneIsUsedAndAnInactiveOneIsNot) {
    // Made before the active one, so a search that ignored activity would come upon it first.
    Node* asleep = t.scene().CreateNode("asleep");
    asleep->SetActive(false);
    asleep->AddComponent<Catalogue>();
    Catalogue* placed = t.scene().CreateNode("placed")->AddComponent<Catalogue>();
    EXPECT_EQ(&Catalogue::Instance(), placed);
    EXPECT_EQ(MadeNodes(), 0);
}

TEST_F(SingletonTest, ADestroyedInstanceIsFoundAgainOrMadeAgain) {
    Catalogue* placed = t.scene().CreateNode("placed")->AddComponent<Catalogue>();
    Catalogue* spare = t.scene().CreateNode("spare")->AddComponent<Catalogue>();
    ASSERT_EQ(&Catalogue::Instance(), placed);
    t.scene().Destroy(placed->GetNode());
    // The destruction is given a frame to take effect before the next lookup.
    t.Frames(1);
    EXPECT_EQ(&Catalogue::Instance(), spare);

    // Only the component goes here, while its node stays; the lookup must depend on the component.
    t.scene().Destroy(spare);
    t.Frames(1);
    Ref<Catalogue> made = &Catalogue::Instance();
    EXPECT_EQ(MadeNodes(), 1);

    // A made one is not kept when the scene reloads.
    t.scene().UnloadAll();
    EXPECT_FALSE(made);
    Catalogue::Instance();
    EXPECT_EQ(MadeNodes(), 1);
}

}  // namespace
