/*
 * Walks the object trees under the enabled root canvases to find what is drawn, what lies under a
 * point and which element has a given name. Visits follow draw order, so the searches keep
 * overwriting their result and the last match is the topmost. PointerPress stores the element it
 * pressed in the pointer's slot; moves and the release then go to that element wherever the
 * pointer is, until the slot is emptied. Presses by name use the same Press and Release but take
 * no slot.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cassert>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

// Hands each child its parent's finished node, so an object is laid out in one step on the way
// down, whereas LayoutOf climbs the parents anew for a single object.
template <class Visit>
void WalkBelow(const Object& object, const UiLayoutNode& node, Visit& visit) {
  for (Object* child : object.Children()) {
    // Skipping a child skips its whole subtree, so descendants of an object being destroyed are
    // left out without a check of their own.
    if (!child->ActiveInHierarchy() || child->IsDestroying()) continue;
    const UiLayoutNode childNode = ChildLayout(node, *child);
    visit(*child, childNode);
    WalkBelow(*child, childNode, visit);
  }
}

template <class Visit>
void WalkObjectsBelow(const Object& object, Visit& visit) {
  for (Object* child : object.Children()) {
    if (!child->ActiveInHierarchy() || child->IsDestroying()) continue;
    visit(*child);
    WalkObjectsBelow(*child, visit);
  }
}

// Looks at Enabled() and not at interactable, so a button that is switched off but still enabled
// keeps catching the pointer and shields what lies below it.
bool CatchesPointer(const Object& object) {
  const auto* image = object.GetComponent<UiImage>();
  if (image != nullptr && image->Enabled() && image->catchesPointer) return true;
  const auto* text = object.GetComponent<UiText>();
  if (text != nullptr && text->Enabled() && text->catchesPointer) return true;
  const auto* selectable = object.GetComponent<UiSelectable>();
  return selectable != nullptr && selectable->Enabled();
}

template <class T>
T* IfEnabled(T* component) {
  return component != nullptr && component->Enabled() ? component : nullptr;
}

}  // namespace

UiSystem::UiSystem(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {
  assert(screenWidth > 0 && screenHeight > 0 && "a screen has a positive size in pixels");
}

void UiSystem::SetScreenSize(int screenWidth, int screenHeight) {
  assert(screenWidth > 0 && screenHeight > 0 && "a screen has a positive size in pixels");
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
}

void UiSystem::SetTextScale(float scale) {
  textScale_ = std::clamp(scale, 0.5f, 2.0f);
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // Removing first keeps one entry per canvas. Adding a canvas again gives it a new, higher
  // sequence, so it moves behind its equals in sortOrder and is drawn above them.
  RemoveCanvas(canvas);
  canvases_.push_back({Handle<Canvas>(&canvas), nextSequence_++});
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  const Handle<Canvas> handle(&canvas);
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas == handle || !e.canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<std::pair<Canvas*, uint64_t>> roots;
  for (const CanvasEntry& entry : canvases_) {
    Canvas* canvas = entry.canvas.Get();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) continue;
    // RootCanvasOf does not ask whether a canvas is enabled, so a canvas nested in a disabled one
    // is not promoted to a root.
    if (RootCanvasOf(canvas->GetObject()) != canvas) continue;  // a group of an outer canvas
    if (canvas->GetObject().IsDestroying()) continue;
    roots.emplace_back(canvas, entry.sequence);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
    // Canvases with sortOrder 1, 0, 1 and sequences 0, 1, 2 come out as the second, the first,
    // then the third.
    return a.first->sortOrder != b.first->sortOrder ? a.first->sortOrder < b.first->sortOrder
                                                    : a.second < b.second;
  });
  std::vector<Canvas*> canvases;
  canvases.reserve(roots.size());
  for (const auto& root : roots)
    canvases.push_back(root.first);
  return canvases;
}

template <class Visit>
void UiSystem::Walk(Visit&& visit) const {
  for (Canvas* canvas : RootCanvases()) {
    Object& object = canvas->GetObject();
    const UiLayoutNode node = CanvasLayout(*canvas, screenWidth_, screenHeight_);
    visit(object, node);
    WalkBelow(object, node, visit);
  }
}

template <class Visit>
void UiSystem::WalkObjects(Visit&& visit) const {
  for (Canvas* canvas : RootCanvases()) {
    visit(canvas->GetObject());
    WalkObjectsBelow(canvas->GetObject(), visit);
  }
}

void UiSystem::ForEachElement(const std::function<void(const UiElementView&)>& visit) const {
  Walk([&](Object& object, const UiLayoutNode& node) {
    UiElementView view;
    view.object = &object;
    view.rect = ToScreenRect(node, screenHeight_);
    // A mirrored element has a negative scale, but a font size needs a positive factor.
    view.scale = std::abs(node.scale.y);
    view.image = IfEnabled(object.GetComponent<UiImage>());
    view.text = IfEnabled(object.GetComponent<UiText>());
    view.selectable = IfEnabled(object.GetComponent<UiSelectable>());
    visit(view);
  });
}

std::vector<UiElementView> UiSystem::VisibleElements() const {
  std::vector<UiElementView> views;
  ForEachElement([&](const UiElementView& view) {
    if (view.image != nullptr || view.text != nullptr || view.selectable != nullptr) {
      views.push_back(view);
    }
  });
  return views;
}

Object* UiSystem::FindElementByName(std::string_view name) const {
  Object* found = nullptr;
  WalkObjects([&](Object& object) {
    if (object.Name() == name) found = &object;
  });
  return found;
}

UiScreenRect UiSystem::ScreenRectOf(const Object& object) const {
  return ToScreenRect(LayoutOf(object, screenWidth_, screenHeight_), screenHeight_);
}

Object* UiSystem::PointerCatcherAt(const Vec2& point) const {
  Object* top = nullptr;
  Walk([&](Object& object, const UiLayoutNode& node) {
    // A later hit replaces an earlier one because it is drawn over it. Children are tested even
    // where they stick out of their parent's rectangle.
    if (CatchesPointer(object) && ToScreenRect(node, screenHeight_).Contains(point)) top = &object;
  });
  return top;
}

UiSelectable* UiSystem::SelectableAt(const Vec2& point) const {
  const Object* target = PointerCatcherAt(point);
  if (target == nullptr) return nullptr;
  // The catcher may be a label or icon inside a button, so the search climbs from it. It stops at
  // the nearest selectable: if that one is not interactive, an interactive one further up is not
  // tried.
  UiSelectable* selectable = target->GetComponentInParent<UiSelectable>();
  return selectable != nullptr && selectable->IsInteractive() ? selectable : nullptr;
}

bool UiSystem::PointerPress(const Vec2& position, int pointer) {
  if (pointer < 0 || pointer >= kMaxPointers) return false;
  Handle<UiSelectable>& slot = pointerTargets_[static_cast<std::size_t>(pointer)];
  // A press without the release of the one before (a lost event): end the old one first.
  if (UiSelectable* held = slot.Get()) {
    // The slot is emptied before Release, so code run by the release hook already finds this
    // pointer free. The old press ends without a click.
    slot.Reset();
    held->Release({position, ScreenRectOf(held->GetObject())}, false);
  }
  const Object* target = PointerCatcherAt(position);
  if (target == nullptr) return false;
  UiSelectable* selectable = target->GetComponentInParent<UiSelectable>();
  // Press refuses an element that another pointer holds. This pointer's slot then stays empty, and
  // its later moves and release do nothing.
  if (selectable != nullptr &&
      selectable->Press({position, ScreenRectOf(selectable->GetObject())})) {
    slot = selectable;
  }
  return true;
}

UiSelectable* UiSystem::PointerTarget(int pointer) const {
  if (pointer < 0 || pointer >= kMaxPointers) return nullptr;
  return pointerTargets_[static_cast<std::size_t>(pointer)].Get();
}

void UiSystem::PointerMove(const Vec2& position, int pointer) {
  if (UiSelectable* held = PointerTarget(pointer)) {
    held->Drag({position, ScreenRectOf(held->GetObject())});
  }
}

void UiSystem::PointerRelease(const Vec2& position, int pointer) {
  UiSelectable* held = PointerTarget(pointer);
  if (held == nullptr) return;
  pointerTargets_[static_cast<std::size_t>(pointer)].Reset();
  // Judged by what is topmost at the point, not by the element's rectangle alone: coming up on a
  // panel that covers the element is no click, while coming up on the button's own label is.
  const bool inside = SelectableAt(position) == held;
  held->Release({position, ScreenRectOf(held->GetObject())}, inside);
}

bool UiSystem::Reachable(const UiSelectable& selectable) const {
  if (!selectable.IsInteractive()) return false;
  const Vec2 centre = ScreenRectOf(selectable.GetObject()).Center();
  if (centre.x < 0.0f || centre.y < 0.0f || centre.x > static_cast<float>(screenWidth_) ||
      centre.y > static_cast<float>(screenHeight_)) {
    return false;
  }
  // Runs the same search as a real press, so an image inside the button still leads back to it,
  // while a panel drawn over its centre leads elsewhere and makes this false.
  return SelectableAt(centre) == &selectable;
}

UiSelectable* UiSystem::FindReachableByName(std::string_view name) const {
  return FindSelectableByName(name, [this](const UiSelectable& s) { return Reachable(s); });
}

UiSelectable* UiSystem::Focus() const {
  return focus_.Get();
}

void UiSystem::SetFocus(UiSelectable* selectable) {
  if (selectable == nullptr) {
    focus_.Reset();
  } else {
    focus_ = selectable;
  }
}

// The test is applied to each object of that name, so a topmost match that `wanted` rejects does
// not hide an accepted one below it.
UiSelectable* UiSystem::FindSelectableByName(
    std::string_view name, const std::function<bool(const UiSelectable&)>& wanted) const {
  UiSelectable* found = nullptr;
  WalkObjects([&](Object& object) {
    if (object.Name() != name) return;
    UiSelectable* selectable = object.GetComponent<UiSelectable>();
    if (selectable != nullptr && wanted(*selectable)) found = selectable;
  });
  return found;
}

bool UiSystem::PressByName(std::string_view name, bool onlyReachable) {
  // Held elements are looked for first: when two buttons share the name and one is held, the other
  // must not be pressed as well.
  if (FindSelectableByName(name, [](const UiSelectable& s) { return s.IsPressed(); }) != nullptr) {
    return true;
  }
  UiSelectable* selectable =
      onlyReachable
          ? FindReachableByName(name)
          : FindSelectableByName(name, [](const UiSelectable& s) { return s.IsInteractive(); });
  if (selectable == nullptr) return false;
  const UiScreenRect rect = ScreenRectOf(selectable->GetObject());
  // The event carries the centre, so a UiSlider with a range of 0..10 pressed by name is set to 5.
  return selectable->Press({rect.Center(), rect});
}

bool UiSystem::ReleaseByName(std::string_view name) {
  UiSelectable* selectable =
      FindSelectableByName(name, [](const UiSelectable& s) { return s.IsPressed(); });
  if (selectable == nullptr) return false;
  // A pointer may be holding this element. Emptying its slot keeps that pointer's later release
  // from reaching an element that has been let go, or has been pressed again since.
  for (Handle<UiSelectable>& slot : pointerTargets_) {
    if (slot.Get() == selectable) slot.Reset();
  }
  const UiScreenRect rect = ScreenRectOf(selectable->GetObject());
  // Release still checks IsInteractive(), so an element made non-interactable while held is let go
  // without a click.
  selectable->Release({rect.Center(), rect}, true);
  return true;
}

bool UiSystem::ClickByName(std::string_view name) {
  // If the element was already held, PressByName returns true without a new press, and the release
  // ends that earlier hold as a click.
  return PressByName(name) && ReleaseByName(name);
}

}  // namespace engine
