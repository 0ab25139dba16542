// The UI module's system: knows the screen size, the canvases in draw order, and routes the
// pointer and named presses to elements.
//
// Draw order: canvases by ascending sortOrder (ties in the order they were enabled), and inside
// each, depth first: an object before its children, earlier siblings before later ones. What is
// drawn last is on top and takes the pointer first. Only objects active in the hierarchy under an
// enabled canvas are drawn or pressed; a button outside any canvas is neither.
//
// The pointer hits the topmost pointer catcher under it: an enabled image or text with
// catchesPointer, or an enabled selectable. The press goes to the nearest selectable on that
// object or above it; if that one is not interactive, or there is none (a panel's background),
// the press stops there and reaches nothing below.
//
// Every call here is for the main thread, between frames or inside one. Listeners run after the
// element search is over, so they may change the UI tree (and press other elements) freely.
#pragma once

#include <array>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/ui/text_table.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Object;
class UiImage;
class UiSelectable;
class UiText;

// One element as the renderer sees it. Pointers are valid until the world next changes (use them
// within the call that produced them). Components are given only when enabled.
struct UiElementView {
  Object* object = nullptr;
  UiScreenRect rect;   // screen pixels, origin top-left
  float scale = 1.0f;  // screen pixels per reference pixel here: multiply font sizes by it
  UiImage* image = nullptr;
  UiText* text = nullptr;
  UiSelectable* selectable = nullptr;
};

class UiSystem : public System {
 public:
  // Headless runs keep the default 1280x720 screen; the window sets its real size.
  explicit UiSystem(int screenWidth = 1280, int screenHeight = 720);

  void SetScreenSize(int screenWidth, int screenHeight);
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

  // The languages texts are shown in (the renderer shows every UiText through Texts()).
  TextTable& Texts() { return texts_; }
  const TextTable& Texts() const { return texts_; }
  // Every text is drawn this much larger (the player's text size, 0.5..2); a text that would
  // then leave its box is drawn smaller until it fits.
  void SetTextScale(float scale);
  float TextScale() const { return textScale_; }

  // Every drawn element (one with an enabled image, text or selectable) in draw order.
  std::vector<UiElementView> VisibleElements() const;
  // Every object active under a canvas, in draw order, whatever it carries.
  void ForEachElement(const std::function<void(const UiElementView&)>& visit) const;

  // The topmost active object under a canvas with that name, or null.
  Object* FindElementByName(std::string_view name) const;
  // The object's rectangle on this screen.
  UiScreenRect ScreenRectOf(const Object& object) const;
  // The topmost pointer catcher under a screen point, or null.
  Object* PointerCatcherAt(const Vec2& point) const;
  // The interactive selectable a press at this point would reach, or null.
  UiSelectable* SelectableAt(const Vec2& point) const;

  // Pointers, in screen pixels (InputSystem feeds these): id 0 is the primary pointer (the mouse,
  // or a script's taps), 1..kMaxPointers-1 are fingers, so a thumb on the stick and another on
  // the camera pad each hold their own element. An element held by one pointer refuses the
  // others. PointerPress returns whether the UI took the press (it landed on a pointer catcher),
  // whether or not it reached an element. Ids out of range are ignored (a press returns false).
  static constexpr int kMaxPointers = 11;
  bool PointerPress(const Vec2& position, int pointer = 0);
  void PointerMove(const Vec2& position, int pointer = 0);
  void PointerRelease(const Vec2& position, int pointer = 0);
  // The element the pointer holds, or null.
  UiSelectable* PointerTarget(int pointer = 0) const;

  // Presses, as a pointer would at its centre, the topmost interactive selectable whose object
  // name is `name` ("OnPunch_Clicked", "SwitchPlayer:3"). Returns false when there is none. A held
  // element stays held (returns true, listeners not called again). With `onlyReachable` it takes
  // only a reachable one (see Reachable), as a real pointer would: one covered by a panel or an
  // overlay is not pressed (script presses work so).
  bool PressByName(std::string_view name, bool onlyReachable = false);
  // Releases the topmost held selectable named `name` over itself (a click). False if none is held.
  bool ReleaseByName(std::string_view name);
  // Press then release: a click.
  bool ClickByName(std::string_view name);

  // Whether a pointer at the element's centre would press it: interactive, its centre on the
  // screen and nothing that catches the pointer above it there. Keyboard and gamepad shortcuts
  // press only such elements, so a shortcut never reaches a button hidden behind a panel.
  bool Reachable(const UiSelectable& selectable) const;
  // The topmost reachable selectable whose object name is `name`, or null.
  UiSelectable* FindReachableByName(std::string_view name) const;

  // The element that keyboard or gamepad navigation has selected (drawn with a focus outline),
  // or null. It is only remembered: navigation code moves it and presses it.
  UiSelectable* Focus() const;
  void SetFocus(UiSelectable* selectable);

  // Called by Canvas from OnEnable and OnDisable.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  struct CanvasEntry {
    Handle<Canvas> canvas;
    uint64_t sequence;
  };
  // The root canvases in drawing order.
  std::vector<Canvas*> RootCanvases() const;
  // Every active element in drawing order (each canvas, then its tree depth first) with its
  // layout; WalkObjects visits the same elements without working out their layout.
  template <class Visit>
  void Walk(Visit&& visit) const;
  template <class Visit>
  void WalkObjects(Visit&& visit) const;
  // The topmost selectable named `name` that `wanted` accepts, or null.
  UiSelectable* FindSelectableByName(std::string_view name,
                                     const std::function<bool(const UiSelectable&)>& wanted) const;

  int screenWidth_;
  int screenHeight_;
  std::vector<CanvasEntry> canvases_;
  uint64_t nextSequence_ = 0;
  std::array<Handle<UiSelectable>, kMaxPointers> pointerTargets_{};
  Handle<UiSelectable> focus_;
  TextTable texts_;
  float textScale_ = 1.0f;
};

}  // namespace engine
