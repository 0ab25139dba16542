// A component that writes every lifecycle call it gets into a shared journal, for tests of the
// frame order: "<name>.<hook>".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  Recorder() = default;
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  void Note(const std::string& what) {
    if (journal_ != nullptr) journal_->push_back(label_ + "." + what);
  }

 private:
  Journal* journal_ = nullptr;
  std::string label_;
};

// Entries of `journal` that start with `prefix`.
inline Journal Filter(const Journal& journal, const std::string& prefix) {
  Journal out;
  for (const auto& line : journal) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

}  // namespace test
