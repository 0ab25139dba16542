// Partners found once and warned about once, and effects that remove themselves.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "game/core/partner.h"
#include "game/core/timed_effects.h"
#include "game/game_world.h"

namespace gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Has no data, because the searches go by component type alone.
struct Target : engine::Component {};

// One partner for each kind of search, all used with the same reference, so a test can compare the
// searches on one scene.
struct Owner : engine::Component {
  engine::ObjectRef ref;
  game::Partner<Target> own{"Owner", game::PartnerSearch::OwnObject};
  game::Partner<Target> scene{"Owner", game::PartnerSearch::Scene};
  game::Partner<Target> none{"Owner", game::PartnerSearch::None};
  game::Partner<Target> children{"Owner", game::PartnerSearch::Children};
};

class PartnerTest : public GameWorld {
 protected:
  // Must stay above the owner member: members are initialised in declaration order, and the next
  // one adds its component to this object.
  engine::Object& ownerObject = world.CreateObject("Owner");
  Owner& owner = ownerObject.AddComponent<Owner>();
};

TEST_F(PartnerTest, TheReferenceWinsOverTheSearch) {
  // The owner's own object also holds a match, so the search alone would succeed with the wrong
  // component.
  ownerObject.AddComponent<Target>();
  engine::Object& named = world.CreateObject("Named");
  Target& wanted = named.AddComponent<Target>();
  owner.ref.path = "/Named";
  EXPECT_EQ(owner.own.Get(owner, owner.ref, "target"), &wanted);
}

TEST_F(PartnerTest, EachSearchLooksWhereItSays) {
  engine::Object& child = world.CreateObject("Child");
  child.SetParent(&ownerObject, false);
  // The child is inactive, and the search among children must still find the component on it.
  child.SetActive(false);
  Target& below = child.AddComponent<Target>();
  EXPECT_EQ(owner.children.Get(owner, owner.ref, "target"), &below);
  EXPECT_EQ(owner.own.Get(owner, owner.ref, "target"), nullptr);

  // The inactive child already holds a component of this type, yet the scene search is expected to
  // return this active one.
  Target& elsewhere = world.CreateObject("Elsewhere").AddComponent<Target>();
  EXPECT_EQ(owner.scene.Get(owner, owner.ref, "target"), &elsewhere);
  EXPECT_EQ(owner.none.Get(owner, owner.ref, "target"), nullptr);
}

TEST_F(PartnerTest, AMissingPartnerWarnsOnceAndIsFoundWhenItComes) {
  owner.ref.path = "/Nowhere";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(owner.none.Get(owner, owner.ref, "Target (ref)", "nothing is aimed"), nullptr);
  // Three failed lookups leave one line, built from the owner's label and object name, the
  // description, the path and the consequence passed to Get.
  EXPECT_THAT(Warnings(), ElementsAre("Owner on \"Owner\": no Target (ref) at \"/Nowhere\"; "
                                      "nothing is aimed"));
  // The earlier failures must not be remembered as final: the same partner now resolves the same
  // path.
  Target& late = world.CreateObject("Nowhere").AddComponent<Target>();
  EXPECT_EQ(owner.none.Get(owner, owner.ref, "Target (ref)"), &late);
}

TEST_F(PartnerTest, ADestroyedPartnerIsLookedForAgain) {
  engine::Object& first = world.CreateObject("First");
  first.AddComponent<Target>();
  ASSERT_NE(owner.scene.Get(owner, owner.ref, "target"), nullptr);
  world.Destroy(first);
  // Lets the destruction go through before the next lookup, which must then drop the partner it
  // had found.
  Step();
  Target& second = world.CreateObject("Second").AddComponent<Target>();
  EXPECT_EQ(owner.scene.Get(owner, owner.ref, "target"), &second);
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PartnerTest, TimedEffectsRemoveThemselvesAndWarnOncePerMissingName) {
  AddTemplate("Spark");
  game::TimedEffects effects("Owner");
  engine::Object* spark = effects.Show(owner, "Spark", {1, 2, 3}, engine::kIdentity, 1.0f);
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->GetTransform().Position(), engine::Vec3(1, 2, 3));
  // The handle turns false once the object is gone, so the test can ask about it without touching
  // a dangling pointer.
  engine::Handle<engine::Object> shown(spark);
  RunUntil(0.9);
  EXPECT_TRUE(shown);
  RunUntil(1.1);
  EXPECT_FALSE(shown);

  // An empty name means no effect: it returns null and adds nothing to the two warnings counted
  // below.
  EXPECT_EQ(effects.Show(owner, "", {}, engine::kIdentity, 1.0f), nullptr);
  // The two missing names alternate, so remembering only the last one warned about would give four
  // warnings instead of two.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(effects.Show(owner, "Smoke", {}, engine::kIdentity, 1.0f), nullptr);
    EXPECT_EQ(effects.Show(owner, "Dust", {}, engine::kIdentity, 1.0f), nullptr);
  }
  ASSERT_EQ(Warnings().size(), 2u);
  EXPECT_THAT(Warnings()[0], HasSubstr("no effect template \"Smoke\""));
  EXPECT_THAT(Warnings()[1], HasSubstr("no effect template \"Dust\""));
}

}  // namespace
}  // namespace gametest
