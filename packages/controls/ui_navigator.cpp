/*
 * Moves the UI focus with directional input and presses the focused element as a pointer at its
 * centre would. Each frame OnFrame first ends a finished press, then finds the active roots,
 * checks the focus against them and reads the input. Only when something is asked for does it
 * gather the candidates, from which focus steps, confirm and back then choose. The focus itself
 * lives in the UiSystem; this component keeps the element it pressed and the state for repeating a
 * held direction.
 */
#include "packages/controls/ui_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"

namespace packages {

using engine::Vec2;

namespace {

constexpr float kStickThreshold = 0.5f;  // a stick counts as a direction beyond this

// The root counts as below itself, so a scope that is itself a selectable can take the focus.
bool Below(const engine::Object& object, const engine::Object& root) {
  for (const engine::Object* o = &object; o != nullptr; o = o->Parent()) {
    if (o == &root) return true;
  }
  return false;
}

Vec2 Centre(const engine::UiSystem& ui, const engine::UiSelectable& selectable) {
  return ui.ScreenRectOf(selectable.GetObject()).Center();
}

}  // namespace

void UiNavigator::Fields(engine::FieldVisitor& fields) {
  fields.Field("scopes", scopes);
  fields.Field("backButtons", backButtons);
  fields.Field("preferred", preferred);
  fields.Field("keyboard", keyboard);
  fields.Field("gamepad", gamepad);
  fields.Field("repeatDelay", repeatDelay);
  fields.Field("repeatRate", repeatRate);
}

std::vector<engine::UiSelectable*> UiNavigator::Candidates() const {
  return Candidates(ActiveRoots());
}

std::vector<engine::UiSelectable*> UiNavigator::Candidates(
    const std::vector<const engine::Object*>& roots) const {
  std::vector<engine::UiSelectable*> found;
  const auto* ui = GetWorld().GetSystem<engine::UiSystem>();
  if (ui == nullptr || roots.empty()) return found;
  ui->ForEachElement([&](const engine::UiElementView& view) {
    if (view.selectable == nullptr || !ui->Reachable(*view.selectable)) return;
    const bool inside = std::any_of(roots.begin(), roots.end(), [&](const engine::Object* root) {
      return Below(*view.object, *root);
    });
    if (inside) found.push_back(view.selectable);
  });
  return found;
}

// Splits the offset between centres into a part along the direction and a part aside, and takes
// the lowest along + 2 * aside. Going right, an element at offset (100, 0) scores 100 and beats
// one at (60, 30), which scores 60 + 60 = 120. On a tie the earlier candidate stays.
engine::UiSelectable* UiNavigator::Neighbour(const std::vector<engine::UiSelectable*>& candidates,
                                             const engine::UiSelectable& from,
                                             const Vec2& direction) const {
  const auto* ui = GetWorld().GetSystem<engine::UiSystem>();
  if (ui == nullptr || direction == Vec2(0.0f)) return nullptr;
  const Vec2 d = glm::normalize(direction);
  const Vec2 origin = Centre(*ui, from);
  engine::UiSelectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (engine::UiSelectable* candidate : candidates) {
    if (candidate == &from) continue;
    const Vec2 offset = Centre(*ui, *candidate) - origin;
    const float along = glm::dot(offset, d);
    const float aside = std::abs(offset.x * d.y - offset.y * d.x);
    // Drops elements behind or level with the origin, and those outside the 60 degree cone: tan 60
    // is about 1.73, so at 100 pixels along, up to 173 aside is accepted.
    if (along <= 0.0f || aside > along * std::tan(glm::radians(60.0f))) continue;
    const float score = along + 2.0f * aside;
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

engine::UiSelectable* UiNavigator::Named(const std::vector<engine::UiSelectable*>& candidates,
                                         const std::string& name) const {
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {  // topmost first
    if ((*it)->GetObject().Name() == name) return *it;
  }
  return nullptr;
}

engine::UiSelectable* UiNavigator::FirstFocus(
    const std::vector<engine::UiSelectable*>& candidates) const {
  for (const std::string& name : preferred) {
    if (engine::UiSelectable* s = Named(candidates, name)) return s;
  }
  // The pointer needs no null test, since without a UiSystem there are no candidates and the loop
  // does not run.
  const auto* ui = GetWorld().GetSystem<engine::UiSystem>();
  engine::UiSelectable* first = nullptr;
  Vec2 firstAt(0.0f);
  for (engine::UiSelectable* candidate : candidates) {
    const Vec2 at = Centre(*ui, *candidate);
    // Reading order: rows of 40 pixels, then left to right.
    if (first == nullptr || std::floor(at.y / 40.0f) < std::floor(firstAt.y / 40.0f) ||
        (std::floor(at.y / 40.0f) == std::floor(firstAt.y / 40.0f) && at.x < firstAt.x)) {
      first = candidate;
      firstAt = at;
    }
  }
  return first;
}

// Opposite buttons cancel out, and the stick is read only when the buttons and keys give no
// direction. Two buttons can give a diagonal such as (1, 1), which Neighbour normalizes.
Vec2 UiNavigator::HeldDirection(const engine::InputSystem& input) const {
  using engine::GamepadButton;
  using engine::Key;
  Vec2 d(0.0f);  // screen directions: y down
  auto pad = [&](GamepadButton b) { return gamepad && input.AnyGamepadButtonHeld(b); };
  auto key = [&](Key k) { return keyboard && input.KeyHeld(k); };
  if (pad(GamepadButton::DPadRight) || key(Key::Right)) d.x += 1.0f;
  if (pad(GamepadButton::DPadLeft) || key(Key::Left)) d.x -= 1.0f;
  if (pad(GamepadButton::DPadDown) || key(Key::Down)) d.y += 1.0f;
  if (pad(GamepadButton::DPadUp) || key(Key::Up)) d.y -= 1.0f;
  if (d == Vec2(0.0f) && gamepad) {
    const Vec2 stick = input.GamepadStick(engine::GamepadAxis::LeftX, engine::GamepadAxis::LeftY);
    // The dominant axis only, so a slightly slanted push still moves along a row.
    if (std::max(std::abs(stick.x), std::abs(stick.y)) > kStickThreshold) {
      // Stick y points up and screen y down, hence the swapped signs: a stick at (0.3, 0.8) gives
      // (0, -1), a move up.
      d = std::abs(stick.x) >= std::abs(stick.y) ? Vec2(stick.x > 0 ? 1.0f : -1.0f, 0.0f)
                                                 : Vec2(0.0f, stick.y > 0 ? -1.0f : 1.0f);
    }
  }
  return d;
}

// With `down` true, tells whether a confirm input was pressed this frame. With `down` false it
// tells the opposite state, that none is held any more: releasing South while Enter stays down
// does not end the press.
bool UiNavigator::Confirming(const engine::InputSystem& input, bool down) const {
  using engine::GamepadButton;
  if (down) {
    return (gamepad && input.AnyGamepadButtonDown(GamepadButton::South)) ||
           (keyboard && input.KeyDown(engine::Key::Enter));
  }
  const bool padHeld = gamepad && input.AnyGamepadButtonHeld(GamepadButton::South);
  const bool keyHeld = keyboard && input.KeyHeld(engine::Key::Enter);
  return !padHeld && !keyHeld;
}

bool UiNavigator::Backing(const engine::InputSystem& input) const {
  return (gamepad && input.AnyGamepadButtonDown(engine::GamepadButton::East)) ||
         (keyboard && input.KeyDown(engine::Key::Escape));
}

void UiNavigator::ReleaseHeld(engine::UiSystem& ui, bool click) {
  engine::UiSelectable* held = held_.Get();
  // Cleared before Release, so that if a click handler disables this navigator, OnDisable finds
  // nothing left to release.
  held_.Reset();
  if (held == nullptr || !held->IsPressed()) return;
  const engine::UiScreenRect rect = ui.ScreenRectOf(held->GetObject());
  held->Release({rect.Center(), rect}, click);
}

void UiNavigator::OnDisable() {
  // The press is ended without a click, so disabling the navigator does not trigger the button's
  // action.
  if (auto* ui = GetWorld().GetSystem<engine::UiSystem>()) ReleaseHeld(*ui, false);
  hadRoots_ = false;
}

// An empty result means that scopes were given but none is active; without scopes the component's
// own object is the single root.
std::vector<const engine::Object*> UiNavigator::ActiveRoots() const {
  std::vector<const engine::Object*> roots;
  if (scopes.empty()) {
    roots.push_back(&GetObject());
    return roots;
  }
  for (const engine::ObjectRef& scope : scopes) {
    const engine::Object* o = scope.Get();
    if (o != nullptr && o->ActiveInHierarchy()) roots.push_back(o);
  }
  return roots;
}

bool UiNavigator::FocusUsable(const engine::UiSystem& ui, const engine::UiSelectable& focus,
                              const std::vector<const engine::Object*>& roots) const {
  const bool inside = std::any_of(roots.begin(), roots.end(), [&](const engine::Object* root) {
    return Below(focus.GetObject(), *root);
  });
  return inside && ui.Reachable(focus);
}

void UiNavigator::OnFrame() {
  auto* ui = GetWorld().GetSystem<engine::UiSystem>();
  auto* input = GetWorld().GetSystem<engine::InputSystem>();
  if (ui == nullptr || input == nullptr) return;

  // A press held through Confirm ends with its button, as a finger lifting would.
  if (held_.Get() != nullptr && Confirming(*input, false)) ReleaseHeld(*ui, true);

  const std::vector<const engine::Object*> roots = ActiveRoots();
  engine::UiSelectable* focus = ui->Focus();
  const bool focusUsable = focus != nullptr && FocusUsable(*ui, *focus, roots);
  if (roots.empty()) {
    // hadRoots_ limits this to the frame in which the last scope closes; on later frames a focus
    // set by someone else is left alone.
    if (hadRoots_ && focus != nullptr) ui->SetFocus(nullptr);  // our panel closed: focus goes
    hadRoots_ = false;
    lastDirection_ = Vec2(0.0f);
    return;
  }
  hadRoots_ = true;

  const Vec2 direction = HeldDirection(*input);
  const bool confirm = Confirming(*input, true);
  const bool back = Backing(*input);
  bool gamepadConnected = false;
  for (int i = 0; i < engine::kMaxGamepads; ++i)
    gamepadConnected |= input->GamepadConnected(i);
  // A connected gamepad gets a focus without any input; keyboard players get theirs from the first
  // direction or confirm below.
  const bool wantFirstFocus = !focusUsable && gamepad && gamepadConnected;
  if (direction == Vec2(0.0f) && !confirm && !back && !wantFirstFocus) {
    // Nothing asked of the navigation: keep the frame cheap, drop a focus that went stale.
    if (focus != nullptr && !focusUsable) ui->SetFocus(nullptr);
    // Storing zero makes the next push count as new, even in the same direction, so it steps at
    // once instead of waiting for the timer.
    lastDirection_ = direction;
    return;
  }

  const std::vector<engine::UiSelectable*> candidates = Candidates(roots);
  if (candidates.empty()) {
    if (focus != nullptr && !focusUsable) ui->SetFocus(nullptr);
    lastDirection_ = direction;
    return;
  }
  if (!focusUsable) {
    focus = wantFirstFocus ? FirstFocus(candidates) : nullptr;
    ui->SetFocus(focus);
  }

  // A new direction steps at once, then after repeatDelay, then every repeatRate: with the
  // defaults at about 0, 0.4, 0.55 and 0.7 seconds. The timer is set afresh at each step, so a
  // long frame causes one step, not several.
  const float dt = GetWorld().GetTime().UnscaledDeltaTime();
  bool step = false;
  if (direction != Vec2(0.0f)) {
    if (direction != lastDirection_) {
      step = true;
      repeatTimer_ = repeatDelay;
    } else {
      repeatTimer_ -= dt;
      if (repeatTimer_ <= 0.0f) {
        step = true;
        repeatTimer_ = repeatRate;
      }
    }
  }
  lastDirection_ = direction;
  if (step) {
    // Without a focus the first push only makes one appear. With one, a push towards nothing
    // leaves it where it is.
    if (focus == nullptr) {
      focus = FirstFocus(candidates);
    } else if (engine::UiSelectable* next = Neighbour(candidates, *focus, direction)) {
      focus = next;
    }
    ui->SetFocus(focus);
  }

  if (confirm) {
    // Confirm without a focus only shows where it would act; pressing takes a second confirm.
    if (focus == nullptr) {
      ui->SetFocus(FirstFocus(candidates));
    } else if (held_.Get() == nullptr) {
      const engine::UiScreenRect rect = ui->ScreenRectOf(focus->GetObject());
      if (focus->Press({rect.Center(), rect})) {
        // held_ must be set before ReleaseHeld, which takes the element to release from it.
        held_ = focus;
        // Down and up within one frame: a whole click now.
        if (Confirming(*input, false)) ReleaseHeld(*ui, true);
      }
    }
  }
  if (back) {
    for (const std::string& name : backButtons) {
      if (engine::UiSelectable* target = Named(candidates, name)) {
        const engine::UiScreenRect rect = ui->ScreenRectOf(target->GetObject());
        if (target->Press({rect.Center(), rect})) target->Release({rect.Center(), rect}, true);
        // The search ends at the first name found among the candidates, even if that button
        // refuses the press, so one back input clicks at most one button.
        break;
      }
    }
  }
}

}  // namespace packages
