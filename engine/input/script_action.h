// The user actions of an automation script, one per line after its time:
//   press NAME      holds down the UI button named NAME, as a finger at its centre would (its
//                   press listeners get true); a button covered there is not pressed; its click
//                   comes with the release
//   release NAME    lets go of it over itself: press listeners get false, then the click
//   axis NAME X Y   sets the virtual control NAME's axes (each -1..1)
//   key K           taps key K (down and up before the next frame; see key.h for names)
//   tap X Y         taps the pointer at screen pixel X, Y (origin top-left)
// The runner owns the times and the lines the input system does not carry out (reports).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/key.h"

namespace engine {

struct ScriptAction {
  enum class Kind { Press, Release, Axis, Key, Tap };

  Kind kind = Kind::Tap;
  std::string name;      // Press, Release, Axis: the button or control name
  Key key = Key::Space;  // Key
  float x = 0.0f;        // Axis: the axes; Tap: the pixel
  float y = 0.0f;
};

// Reads one action from its words ("press OnPunch_Clicked", "axis PlayerControl 0 1"). On a bad
// line returns nullopt and sets `error` to what is wrong ("axis wants NAME X Y").
std::optional<ScriptAction> ParseScriptAction(std::string_view text, std::string& error);

}  // namespace engine
