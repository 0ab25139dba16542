// Component searches by type: the class itself, a base, an interface held at a different place
// in different classes, and a type the component is not, each asked repeatedly (answers are
// remembered per class, so a second class with the same interface elsewhere must not reuse the
// first one's).

#include <vector>

#include "engine/core/component_cast.h"
#include "support/world_fixture.h"

namespace {

class Named {
 public:
  virtual ~Named() = default;
  virtual int Id() const = 0;
};

class Padding {
 public:
  virtual ~Padding() = default;
  double filler[3] = {};
};

class Plain : public engine::Component {};

class Walker : public engine::Component, public Named {
 public:
  int Id() const override { return 1; }
};

// The interface after another base: at a different place than in Walker.
class Runner : public engine::Component, public Padding, public Named {
 public:
  int Id() const override { return 2; }
};

class Sprinter : public Runner {
 public:
  int Id() const override { return 3; }
};

using ComponentCast = test::WorldTest;

TEST_F(ComponentCast, FindsEachTypeByClassBaseAndInterface) {
  engine::Object& object = world.CreateObject("Crowd");
  auto& plain = object.AddComponent<Plain>();
  auto& walker = object.AddComponent<Walker>();
  auto& runner = object.AddComponent<Runner>();
  auto& sprinter = object.AddComponent<Sprinter>();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(engine::ComponentCast<Named>(&plain), nullptr);
    EXPECT_EQ(engine::ComponentCast<Named>(&walker), static_cast<Named*>(&walker));
    EXPECT_EQ(engine::ComponentCast<Named>(&runner), static_cast<Named*>(&runner));
    EXPECT_EQ(engine::ComponentCast<const Named>(&sprinter)->Id(), 3);
    EXPECT_EQ(engine::ComponentCast<Runner>(&sprinter), &sprinter);
    EXPECT_EQ(engine::ComponentCast<Runner>(&walker), nullptr);
    EXPECT_EQ(engine::ComponentCast<Named>(static_cast<engine::Component*>(nullptr)), nullptr);

    std::vector<int> ids;
    for (Named* named : object.GetComponents<Named>())
      ids.push_back(named->Id());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(object.GetComponent<Runner>(), &runner);
    EXPECT_EQ(world.FindComponents<Runner>(), (std::vector<Runner*>{&runner, &sprinter}));
  }
}

}  // namespace
