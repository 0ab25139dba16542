// The level's mission flow, run by the level controller (GameController): the intro camera tour,
// the mission message (the title, then the description typed out character by character) and
// its confirmation, which starts the level timer. Kill counting and completion are the
// controller's own (game_controller_progress.cpp).
//
// The routines are written against the controller's fields and run as its waiting routines:
// GameController's OnIntroCameraSetup, OnMessageSetup and OnTypeMessage return these, and its
// OnUnderstandClick calls UnderstandClick. Each routine takes its first step at once when
// started, up to its first wait; waits are in game time, so a pause holds them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/routine.h"

namespace game {

class GameController;

namespace mission_progress {

// The tour of level index `_cLevel`: each view of introCamSettings.CamInfo in order moves the
// intro camera to the view's position, gives it the view's rotation and holds it SwitchDelay
// seconds; after the last view (at once when there is none) the camera is deactivated.
// `controller` must outlive the routine (it owns it).
engine::Routine IntroCameraTour(GameController* controller, int _cLevel);

// Clears the title and description, waits 1 s, shows the panel with the current level's title,
// waits startingWait seconds and starts TypeMessage on the controller (as its routine).
engine::Routine MessageSetup(GameController* controller);

// Types the description of message index `_level`: n + 1 steps for n characters (the empty
// text first, the whole text last), each shown in messageDesc and held typingSpeed seconds.
// Characters are code points: a multi-byte character is never shown cut in half.
engine::Routine TypeMessage(GameController* controller, int _level);

// The confirm button: UiManager::timeLeft = the current level's levelTime, then
// UiManager::IsStart, and the message panel is hidden.
void UnderstandClick(GameController& controller);

// The first `count` characters (code points) of UTF-8 `text`, and how many it has.
std::string_view FirstCharacters(std::string_view text, std::size_t count);
std::size_t CharacterCount(std::string_view text);

}  // namespace mission_progress

}  // namespace game
