// Runs the waiting routines of one world. Routines are resumed once a frame in the order they
// were started; one started during the pass has already run its first step and waits for the next.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
class Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first step at once. Returns 0 when the routine ended within that step.
  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;

  // Resumes every routine whose wait is over.
  void ResumeDue();

  std::size_t Count() const;
  const Time& GetTime() const { return time_; }

 private:
  friend class Routine;
  struct Entry {
    RoutineId id = 0;
    Component* owner = nullptr;
    Handle<Component> ownerHandle;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
  };

  // Starts `routine` owned like the routine `outer`; returns its id, or 0 if it ended at once.
  RoutineId StartInner(Routine::Handle outer, Routine routine);
  // Resumes entry `index`; afterwards the entry may be gone.
  void Step(std::size_t index);
  bool IsDue(const Entry& entry) const;
  Entry* FindEntry(RoutineId id);
  const Entry* FindEntry(RoutineId id) const;
  void Compact();

  const Time& time_;
  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int depth_ = 0;  // > 0 while a routine runs; destruction of frames is deferred
  bool needsCompact_ = false;
};

}  // namespace engine
