// A record of events for reports and tests that stays small in runs of any length: it keeps the
// most recent ones and counts the rest. Between kKept and 2 * kKept entries are held, so trimming
// costs nothing per event on average.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class EventList {
 public:
  // At least this many of the latest events are kept.
  static constexpr std::size_t kKept = 1000;

  void Push(T item) {
    if (items_.size() >= 2 * kKept) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(kKept));
      dropped_ += kKept;
    }
    items_.push_back(std::move(item));
  }
  void Clear() {
    items_.clear();
    dropped_ = 0;
  }

  // The events kept, oldest first.
  const std::vector<T>& Items() const { return items_; }
  // Events no longer kept; Dropped() + Items().size() is the count ever pushed.
  std::size_t Dropped() const { return dropped_; }
  std::size_t Total() const { return dropped_ + items_.size(); }

 private:
  std::vector<T> items_;
  std::size_t dropped_ = 0;
};

}  // namespace engine
