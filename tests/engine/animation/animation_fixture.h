// A headless world with an AnimationSystem, controllers loaded from inline JSON, and a component
// that records the animation events its object receives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/platform/log.h"
#include "support/world_fixture.h"

namespace test {

// Names parameterized cases after their row's `name`, so a failure names its row.
template <class Row>
std::string RowName(const testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

struct FiredEvent {
  std::string name;
  uint64_t frame;
  bool operator==(const FiredEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FiredEvent& e) {
  return out << e.name << "@" << e.frame;
}

// Registers the given event names in OnCreate, as game components do, and notes every delivery.
class EventRecorder : public engine::Component {
 public:
  explicit EventRecorder(std::vector<std::string> names) : names_(std::move(names)) {}

  void OnCreate() override {
    for (const std::string& name : names_) {
      RegisterEvent(name, [this, name] {
        fired.push_back({name, GetWorld().GetTime().FrameCount()});
      });
    }
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const FiredEvent& e : fired)
      out.push_back(e.name);
    return out;
  }

  std::vector<FiredEvent> fired;

 private:
  std::vector<std::string> names_;
};

class AnimationTest : public WorldTest {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearCapture();
  }
  void TearDown() override { engine::Log::SetQuiet(false); }

  // Loads a controller that must be valid; its name is the "name" key or "test".
  void Load(const nlohmann::json& data) {
    const std::vector<std::string> errors = animation.Library().Load(data, "test.json");
    ASSERT_TRUE(errors.empty()) << errors.front();
  }

  // An object with an Animator playing `controller`, then a recorder for `eventNames`.
  engine::Animator& Animated(const std::string& controller,
                             std::vector<std::string> eventNames = {}) {
    engine::Object& object = world.CreateObject("Actor");
    auto& animator = object.AddComponent<engine::Animator>();
    animator.controllerName = controller;
    recorder = &object.AddComponent<EventRecorder>(std::move(eventNames));
    return animator;
  }

  engine::AnimationSystem& animation = world.AddSystem<engine::AnimationSystem>();
  EventRecorder* recorder = nullptr;
};

// One looping or holding clip.
inline nlohmann::json Clip(float lengthS, bool loop,
                           nlohmann::json events = nlohmann::json::array()) {
  return {{"length_s", lengthS}, {"loop", loop}, {"events", std::move(events)}};
}

inline nlohmann::json Event(const std::string& name, float timeS) {
  return {{"name", name}, {"time_s", timeS}};
}

}  // namespace test
