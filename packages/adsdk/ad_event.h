// An event of the ad SDK: handlers the game subscribes, raised by the agent on the main thread
// (inside its frame step or inside a UI click on one of its panels). Handlers may subscribe or
// unsubscribe, on this event or any other, while it is being raised: a handler removed during a
// raise is not called by it, one added during a raise is called from the next raise on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace packages {

// Names one subscription; 0 names none.
using AdSubscription = std::uint64_t;

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdSubscription Subscribe(Handler handler) {
    const AdSubscription id = next_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }
  // False when the id names no live subscription (already removed, or 0).
  bool Unsubscribe(AdSubscription id) {
    const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                 [id](const auto& entry) { return entry.first == id; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
  }
  bool IsSubscribed(AdSubscription id) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [id](const auto& entry) { return entry.first == id; });
  }
  std::size_t SubscriberCount() const { return handlers_.size(); }

  // Calls every handler subscribed when the raise began and still subscribed, oldest first.
  void Raise(const Args&... args) const {
    const auto snapshot = handlers_;
    for (const auto& [id, handler] : snapshot) {
      if (IsSubscribed(id)) handler(args...);
    }
  }

 private:
  std::vector<std::pair<AdSubscription, Handler>> handlers_;
  AdSubscription next_ = 1;
};

}  // namespace packages
