// The rope's process-wide status flag. Main thread only; nothing is notified of a change, every
// reader tests it when it acts.
#pragma once

namespace game {

struct RopeManager {
  // True from the moment a rope attaches to a building until the rope flight ends. Starts false
  // and is never reset by a scene load.
  static inline bool IsRopeCreated = false;
};

}  // namespace game
