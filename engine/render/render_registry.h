// The drawable components of a world, kept by the render system while they are enabled on active
// objects: each registers in OnEnable and leaves in OnDisable. Works headless (the lists are kept
// whether or not a window is open), so the main camera lookup is cheap in every run.
//
// Lists hold handles; a destroyed component that somehow skipped OnDisable reads empty and is
// dropped on the next walk. Order is the order of enabling (the first camera is the first one
// enabled).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class BurstEffect;
class Camera;
class FigureRenderer;
class LineRenderer;
class ShapeRenderer;

template <class T>
class RenderList {
 public:
  void Add(T& item) {
    Handle<T> handle(&item);
    if (std::find(items_.begin(), items_.end(), handle) == items_.end()) items_.push_back(handle);
  }
  void Remove(T& item) {
    Handle<T> handle(&item);
    items_.erase(std::remove(items_.begin(), items_.end(), handle), items_.end());
  }
  // Calls visit(T&) for every live item, dropping dead handles on the way.
  template <class Visit>
  void ForEach(Visit&& visit) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      T* item = items_[i].Get();
      if (item == nullptr) continue;
      items_[kept++] = items_[i];
      visit(*item);
    }
    items_.resize(kept);
  }
  template <class Visit>
  void ForEachConst(Visit&& visit) const {
    for (const Handle<T>& handle : items_) {
      if (T* item = handle.Get()) visit(*item);
    }
  }
  std::size_t Size() const { return items_.size(); }

 private:
  std::vector<Handle<T>> items_;
};

struct RenderRegistry {
  RenderList<Camera> cameras;
  RenderList<ShapeRenderer> shapes;
  RenderList<LineRenderer> lines;
  RenderList<FigureRenderer> figures;
  RenderList<BurstEffect> bursts;
};

}  // namespace engine
