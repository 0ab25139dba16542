/*
 * Hands out registry slots to tracked items and takes them back when they are destroyed. The
 * generation goes up on both occasions, so handles to the earlier occupant stop matching.
 */
#include "engine/core/handle.h"

namespace engine {

Tracked::~Tracked() {
  if (registry_ != nullptr) registry_->Remove(*this);
}

void Registry::Add(Tracked& item) {
  assert(item.registry_ == nullptr && "an item can be registered once");
  uint32_t index;
  if (!freeList_.empty()) {
    index = freeList_.back();
    freeList_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  // Zero is skipped when the counter wraps. A new slot goes from 0 to 1, Remove makes it 2, and
  // the next item there gets 3.
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  slot.item = &item;
  item.registry_ = this;
  item.slotIndex_ = index;
  item.slotGeneration_ = slot.generation;
}

void Registry::Remove(Tracked& item) {
  assert(item.registry_ == this);
  Slot& slot = slots_[item.slotIndex_];
  slot.item = nullptr;
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  freeList_.push_back(item.slotIndex_);
  item.registry_ = nullptr;
}

}  // namespace engine
