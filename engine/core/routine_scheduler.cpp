/*
 * Keeps started coroutines in a list and resumes each when its wait is over. Start takes over the
 * coroutine's frame and runs its first step; a co_await that suspends notes in the promise what it
 * waits for, and ResumeDue asks IsDue about that on later frames and calls Step. A running routine
 * cannot be destroyed, so Stop just marks it and Step ends it once it suspends. Emptied entries
 * stay in the list until Compact runs with depth_ at 0, which keeps indices valid during a pass.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Clock values are sums of frame times; allow for their rounding.
constexpr double kClockSlack = 1e-6;

}  // namespace

void Routine::promise_type::unhandled_exception() {
  std::fprintf(stderr, "fatal: an exception escaped a waiting routine\n");
  std::terminate();
}

// Hands the inner coroutine to the scheduler as an entry of its own, under the outer one's owner.
// Returning false makes the outer routine carry on without suspending; returning true parks it
// until the inner id no longer runs.
bool Routine::await_suspend(Handle outer) {
  RoutineScheduler* scheduler = outer.promise().scheduler;
  assert(scheduler != nullptr && "routines run only when started through StartRoutine");
  const RoutineId inner = scheduler->StartInner(outer, std::move(*this));
  if (inner == 0) return false;  // ended within its first step: go straight on
  auto& p = outer.promise();
  p.wait = RoutineWait::Inner;
  p.inner = inner;
  p.earliestFrame = scheduler->GetTime().FrameCount();
  return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  const Time& time = p.scheduler->GetTime();
  p.wait = realTime ? RoutineWait::RealTime : RoutineWait::GameTime;
  // Wait(2.0) begun at game time 5.0 in frame 300 sets resumeAt to 7.0; the routine goes on in the
  // first pass after frame 300 whose clock reaches 7.0, less the small slack.
  p.resumeAt = (realTime ? time.UnscaledTime() : time.GameTime()) + seconds;
  p.earliestFrame = time.FrameCount();
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = RoutineWait::NextFrame;
  p.earliestFrame = p.scheduler->GetTime().FrameCount();
}

void WaitCondition::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = RoutineWait::Until;
  p.until = std::move(condition);
  p.earliestFrame = p.scheduler->GetTime().FrameCount();
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  // Set before the first step, because the waits reached in it find the clock through this
  // pointer.
  handle.promise().scheduler = this;
  owner.ownsRoutines_ = true;
  const RoutineId id = nextId_++;
  entries_.push_back({id, &owner, Handle<Component>(&owner), handle, false, false});
  Step(entries_.size() - 1);
  return IsRunning(id) ? id : 0;
}

RoutineId RoutineScheduler::StartInner(Routine::Handle outer, Routine routine) {
  Component* owner = nullptr;
  for (const Entry& e : entries_) {
    if (e.handle == outer) owner = e.owner;
  }
  assert(owner != nullptr && "the outer routine is one of this scheduler's");
  return Start(*owner, std::move(routine));
}

void RoutineScheduler::Step(std::size_t index) {
  entries_[index].running = true;
  Routine::Handle handle = entries_[index].handle;
  handle.promise().wait = RoutineWait::None;
  ++depth_;
  handle.resume();
  --depth_;
  // `entries_` may have grown; the index still names this entry.
  Entry& entry = entries_[index];
  entry.running = false;
  if (handle.done() || entry.stopped) {
    handle.destroy();
    entry.handle = {};
    needsCompact_ = true;
  }
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
  const auto& p = entry.handle.promise();
  if (time_.FrameCount() <= p.earliestFrame) return false;
  switch (p.wait) {
    case RoutineWait::None:
    case RoutineWait::NextFrame:
      return true;
    case RoutineWait::GameTime:
      return time_.GameTime() + kClockSlack >= p.resumeAt;
    case RoutineWait::RealTime:
      return time_.UnscaledTime() + kClockSlack >= p.resumeAt;
    case RoutineWait::Until:
      return p.until();
    case RoutineWait::Inner:
      // Also true once the inner routine was stopped. The outer entry stands before the inner one,
      // so a pass checks it first: an inner routine ending in the pass of frame 20 lets the outer
      // one go on in frame 21.
      return !IsRunning(p.inner);
  }
  return false;
}

void RoutineScheduler::ResumeDue() {
  ++depth_;  // no compaction while the pass walks the entries by index
  // Taken once, so entries appended by a resumed routine are not visited in this pass.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.stopped || e.running) continue;
    Component* owner = e.ownerHandle.Get();
    if (owner == nullptr || !owner->GetObject().ActiveInHierarchy()) {
      // The owner went away without stopping it (it is stopped on deactivation and destruction,
      // so this is a safety net).
      e.handle.destroy();
      e.handle = {};
      needsCompact_ = true;
      continue;
    }
    if (IsDue(e)) Step(i);
  }
  --depth_;
  Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
  Entry* e = FindEntry(id);
  if (e == nullptr || !e->handle) return;
  if (e->running) {
    e->stopped = true;  // it is on the stack: end it once it suspends
    return;
  }
  e->handle.destroy();
  e->handle = {};
  needsCompact_ = true;
  Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
  // Most components never start a routine; an object's destruction asks for each of them.
  if (!owner.ownsRoutines_) {
    Compact();
    return;
  }
  // Stop compacts when depth_ is 0; erasing entry 2 would then move entry 3 into its place and the
  // loop would step over it.
  ++depth_;  // keep indices stable while stopping
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].owner == &owner && entries_[i].handle) Stop(entries_[i].id);
  }
  --depth_;
  Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  const Entry* e = FindEntry(id);
  return e != nullptr && e->handle && !e->stopped;
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle && !e.stopped; }));
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineId id) {
  // Ids grow with the index, so a binary search finds an entry.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, RoutineId value) { return e.id < value; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineId id) const {
  return const_cast<RoutineScheduler*>(this)->FindEntry(id);
}

// Erasing keeps the order, and new entries are added at the end with rising ids, so the list stays
// sorted for the binary search in FindEntry.
void RoutineScheduler::Compact() {
  if (!needsCompact_ || depth_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  needsCompact_ = false;
}

}  // namespace engine
