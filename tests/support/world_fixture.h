// The small headless scene fixture: a world advanced by a manual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/settings_store.h"

namespace test {

class WorldTest : public ::testing::Test {
 protected:
  // An in-memory settings store (never bound to a folder), as the application binds one.
  WorldTest() { world.SetSettings(&settings); }

  // One frame of `seconds` real time (0.02 s by default: exactly one physics step).
  void Step(double seconds = 0.02) { world.Frame(seconds); }
  void Steps(int frames, double seconds = 0.02) {
    for (int i = 0; i < frames; ++i)
      world.Frame(seconds);
  }

  // Declared before the world: components may write to it while the world tears down.
  std::vector<std::string> journal;
  engine::SettingsStore settings;
  engine::World world;
};

}  // namespace test
