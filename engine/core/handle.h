// Weak handles to scene objects and components. A handle is an index plus a generation into the
// world's registry; it reads as empty once the thing it names is destroyed, and a slot reused by a
// later object never answers to an old handle. Keep handles, not pointers, across frames.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Registry;

// Base of everything a handle can name (objects and components).
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked();

  uint32_t SlotIndex() const { return slotIndex_; }
  uint32_t SlotGeneration() const { return slotGeneration_; }
  Registry* GetRegistry() const { return registry_; }

 private:
  friend class Registry;
  Registry* registry_ = nullptr;
  uint32_t slotIndex_ = 0;
  uint32_t slotGeneration_ = 0;
};

// Slot table; generation 0 is never handed out, so a zeroed handle is empty.
class Registry {
 public:
  void Add(Tracked& item);
  void Remove(Tracked& item);  // called by ~Tracked
  Tracked* Lookup(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    return slot.generation == generation ? slot.item : nullptr;
  }
  std::size_t LiveCount() const { return slots_.size() - freeList_.size(); }

 private:
  struct Slot {
    Tracked* item = nullptr;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeList_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: an empty handle reads naturally as nullptr
  Handle(T* item) {          // NOLINT: taking a handle of a live pointer is the common case
    if (item != nullptr) {
      registry_ = item->GetRegistry();
      index_ = item->SlotIndex();
      generation_ = item->SlotGeneration();
    }
  }
  template <class U>
  requires std::is_base_of_v<T, U> Handle(const Handle<U>& other)
      : Handle(static_cast<T*>(other.Get())) {}

  // The live item, or nullptr once it is destroyed.
  T* Get() const {
    if (registry_ == nullptr) return nullptr;
    return static_cast<T*>(registry_->Lookup(index_, generation_));
  }
  T* operator->() const {
    T* item = Get();
    assert(item != nullptr && "dereferenced an empty handle; check it first");
    return item;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const {
    return registry_ == other.registry_ && index_ == other.index_ &&
           generation_ == other.generation_;
  }
  void Reset() { *this = Handle(); }

 private:
  Registry* registry_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
