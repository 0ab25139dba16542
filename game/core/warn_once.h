// A warning a component writes at most once: for a partner or template it misses on every frame,
// the first miss is worth a line and the rest are noise.
#pragma once

#include <set>
#include <string>

#include "engine/platform/log.h"

namespace game {

class WarnOnce {
 public:
  // Writes the warning the first time only; the pieces are joined as engine::Log joins them.
  template <class... Pieces>
  void Warn(const Pieces&... pieces) {
    if (said_) return;
    said_ = true;
    engine::Log::Warning(pieces...);
  }
  bool Said() const { return said_; }

 private:
  bool said_ = false;
};

// The same for a family of warnings told apart by a key (a template name, a layer index): each key
// is warned about once.
class WarnOncePerKey {
 public:
  template <class... Pieces>
  void Warn(const std::string& key, const Pieces&... pieces) {
    if (!said_.insert(key).second) return;
    engine::Log::Warning(pieces...);
  }

 private:
  std::set<std::string> said_;
};

}  // namespace game
