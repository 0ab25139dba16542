/*
 * Plays a level's opening on the controller: a camera tour, a mission panel with typed text, and
 * the confirm click that sets the start flag. The controller holds the shared state: MessageSetup
 * turns its 1-based _currentLevel into an index and hands that to TypeMessage, which rewrites
 * currentText and the description label at each step. Panel and labels are looked up afresh at
 * each use, so a missing one is skipped and the flow goes on.
 */
#include "game/mission/mission_progress.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/core/object_refs.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_controller.h"

namespace game::mission_progress {

namespace {

constexpr double kMessageDelaySeconds = 1.0;

bool IsContinuationByte(char c) {
  // UTF-8 continuation bytes have the form 10xxxxxx. Of the two bytes C3 A9, which encode one
  // accented letter, A9 & C0 gives 80 and matches, while C3 & C0 gives C0 and does not.
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

void SetText(GameController& controller, engine::ObjectRef& ref, const std::string& text) {
  engine::Object* object = ResolveObjectRef(controller, ref);
  engine::UiText* label = object != nullptr ? object->GetComponent<engine::UiText>() : nullptr;
  // A reference that names no object and an object without a UiText both end here.
  if (label == nullptr) {
    engine::Log::Warning("GameController: no text at \"", ref.path, "\" for the mission message");
    return;
  }
  label->text = text;
}

// `text` in the language the UI shows.
std::string Translated(const GameController& controller, const std::string& text) {
  const auto* ui = controller.GetWorld().GetSystem<engine::UiSystem>();
  return ui != nullptr ? ui->Texts().Translate(text) : text;
}

// The message of level index `index`, or null (with a warning) when there is none.
const MessageInfo* Message(const GameController& controller, int index) {
  // A _currentLevel of 0 arrives here as -1 and takes this path.
  if (index < 0 || static_cast<std::size_t>(index) >= controller.levelStartingMessage.size()) {
    engine::Log::Warning("GameController: no levelStartingMessage entry ", index, " (",
                         controller.levelStartingMessage.size(), " messages)");
    return nullptr;
  }
  return &controller.levelStartingMessage[static_cast<std::size_t>(index)];
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!IsContinuationByte(c)) ++count;
  }
  return count;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    // seen counts the characters begun so far, and the loop stops on the first byte of character
    // number count + 1. For the bytes 61 C3 A9, count 1 stops at byte 1 and count 2 runs to the
    // end, 3 bytes. A count above the length gives the whole text.
    if (!IsContinuationByte(text[end]) && seen++ == count) break;
  }
  return text.substr(0, end);
}

engine::Routine IntroCameraTour(GameController* controller, int _cLevel) {
  if (_cLevel < 0 || static_cast<std::size_t>(_cLevel) >= controller->levelsSetting.size()) {
    co_return;
  }
  IntroCameraViewSetting& s =
      controller->levelsSetting[static_cast<std::size_t>(_cLevel)].introCamSettings;
  engine::Object* camera = ResolveObjectRef(*controller, s.Camera);
  if (camera == nullptr) {
    engine::Log::Warning("GameController: the intro camera \"", s.Camera.path,
                         "\" names no object; no tour");
    co_return;
  }
  // The camera may be destroyed during a wait, so it is fetched through the handle after each one;
  // without it the remaining views are still waited out.
  engine::Handle<engine::Object> cameraHandle = camera;
  // Views are copied one at a time: the level records stay fixed for the scene, but a copy
  // keeps the routine independent of them across its waits.
  const std::size_t views = s.CamInfo.size();
  for (std::size_t i = 0; i < views; ++i) {
    const IntroCameraViewInfo view = s.CamInfo[i];
    if (engine::Object* cam = cameraHandle.Get()) {
      cam->GetTransform().SetPosition(view.CamPosition.position);
      cam->GetTransform().SetLocalRotation(view.CamPosition.rotation);
    }
    co_await engine::Wait(view.SwitchDelay);
  }
  if (engine::Object* cam = cameraHandle.Get()) cam->SetActive(false);
}

engine::Routine MessageSetup(GameController* controller) {
  SetText(*controller, controller->messageTitle, "");
  SetText(*controller, controller->messageDesc, "");
  co_await engine::Wait(kMessageDelaySeconds);
  if (engine::Object* popup = ResolveObjectRef(*controller, controller->messagePopup)) {
    popup->SetActive(true);
  }
  // Read after the first wait, so the level current at that moment is the one shown; TypeMessage
  // gets the same index.
  const int index = controller->_currentLevel - 1;
  if (const MessageInfo* message = Message(*controller, index)) {
    SetText(*controller, controller->messageTitle, message->Title);  // shown translated
  }
  co_await engine::Wait(controller->startingWait);
  controller->StartRoutine(TypeMessage(controller, index));
}

engine::Routine TypeMessage(GameController* controller, int _level) {
  const MessageInfo* message = Message(*controller, _level);
  if (message == nullptr) co_return;
  // Typed in the player's language: a part of a text has no entry of its own in the tables.
  const std::string d = Translated(*controller, message->Description);  // read across waits
  controller->currentText.clear();
  const std::size_t n = CharacterCount(d);
  // The bound is i <= n so that the whole text is shown too: 3 characters at 0.03 s take 4 steps,
  // about 0.12 s.
  for (std::size_t i = 0; i <= n; ++i) {
    controller->currentText = std::string(FirstCharacters(d, i));
    SetText(*controller, controller->messageDesc, controller->currentText);
    co_await engine::Wait(controller->typingSpeed);
  }
}

void UnderstandClick(GameController& controller) {
  const int index = controller._currentLevel - 1;
  // An index outside the list leaves timeLeft as it was.
  if (index >= 0 && static_cast<std::size_t>(index) < controller.levelsSetting.size()) {
    UiManager::timeLeft = controller.levelsSetting[static_cast<std::size_t>(index)].levelTime;
  }
  UiManager::IsStart = true;
  // The panel's own button hides it; doing it here too keeps one binding enough.
  if (engine::Object* popup = ResolveObjectRef(controller, controller.messagePopup)) {
    popup->SetActive(false);
  }
}

}  // namespace game::mission_progress
