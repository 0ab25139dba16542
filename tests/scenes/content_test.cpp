// Every data file loads cleanly with every type registered: a typo in a key, a type or a field
// fails here, with its file and JSON path.

#include <gtest/gtest.h>

#include "scenes/content.h"
#include "scenes/systems.h"

namespace {

TEST(ContentTest, AllDataLoadsWithoutProblems) {
  engine::World world;
  scenes::InstallSystems(world, {.headless = true});
  scenes::RegisterTypes(world);
  scenes::NameLayers(world.Layers());
  const std::vector<std::string> errors = scenes::LoadData(world);
  for (const std::string& e : errors)
    ADD_FAILURE() << e;
  for (const char* name : {"SimpleApe", "BatApe", "Monster", "BatMonster", "Robot"}) {
    EXPECT_NE(world.Templates().Find(name), nullptr) << name;
  }
}

}  // namespace
