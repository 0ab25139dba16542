// Plays an animator controller on its object: parameter values, per layer a state machine with
// cross-fades, clip events sent to the object's components, and optional root motion.
//
// The AnimationSystem steps every enabled animator once per frame, after the routines and before
// OnLateFrame, by the frame's (scaled) delta time times `speed`. An animator advances from the
// frame of its OnStart on; a disabled one, or one on an inactive object, stands still.
//
// Binding: the controller named by `controllerName` is looked up in the AnimationSystem's library
// when the animator is first used (any call below) or first stepped, and again whenever the name
// changes; binding resets parameters to their defaults and every layer to its default state. At
// OnStart, once every component of the object has run OnCreate, each clip event name is checked
// against the names the object's components registered; each one missing is an error line
// (logged as a warning and kept in BindErrors()) naming the controller, state, clip, time and name.
//
// Deactivating the object rewinds the animator (default parameters and states when it comes
// back); disabling only the component keeps its state.
//
// Events: every event of a layer's current state crossed by a frame's advance is sent with
// Object::SendEvent once, in time order across all layers, even when one frame crosses several
// events or loops; a looping clip sends them again each loop. Layers of weight 0 send none, and
// a state that is fading out sends none. A callback may change parameters or states; that takes
// effect in the next frame. Callbacks must not destroy the object at once (use World::Destroy).
//
// Root motion: with `applyRootMotion` on, the base layer's clips (layer 0) with rootMotion move
// the object by their local velocity times the clip time played, rotated by the object's world
// rotation; a cross-fade blends the two states' motion.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/layer_playback.h"
#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
 public:
  std::string controllerName;
  float speed = 1.0f;  // playback speed of every layer; 0 freezes, negative counts as 0
  bool applyRootMotion = false;

  void Fields(FieldVisitor& fields) override;

  // Parameters. Setting or reading an unknown name, or one of another type, writes a warning
  // (once per name for this animator) and does nothing / returns a default.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  // A trigger stays set until a transition that tests it is taken (which resets it) or until
  // ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;  // bools and triggers
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Layers, by index into the controller's layers. An index out of range is a programmer error.
  int LayerCount() const;
  int GetLayerIndex(std::string_view layerName) const;  // -1 when absent
  // 0..1 (clamped). At 0 the layer's state machine still runs but it sends no events.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Enters a state at once at a normalized time (0 = its start); the same state restarts.
  // An unknown state name writes a warning and changes nothing.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  // Fades from the current state into `stateName` over `blendSeconds` of animator time; the
  // target becomes the current state at once (IsInState answers for it from now on).
  void CrossFade(std::string_view stateName, float blendSeconds, int layer = 0);

  // The current state: during a cross-fade, the state being faded into.
  std::string_view GetCurrentStateName(int layer = 0) const;
  bool IsInState(int layer, std::string_view stateName) const;
  // Seconds one cycle of the current state's clip takes at the current speeds: the clip's length
  // divided by the clip speed times the animator's speed (the plain length when either is 0).
  float GetCurrentStateLength(int layer = 0) const;
  // Cycles of the current state's clip played since it was entered (1 = one whole clip).
  float GetNormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // Everything the renderer needs to pose one layer. The names stay valid while this animator
  // stays bound to the same controller.
  AnimatorLayerPose GetLayerPose(int layer) const;

  // Advances every layer by `deltaTime` seconds (times `speed`), sends the events crossed and
  // applies root motion. The AnimationSystem calls this once per frame.
  void Update(float deltaTime);

  // The bound controller, or null when none could be bound (a warning said why).
  const AnimatorController* Controller() const;
  // The event-name errors found when the controller was last bound to this object.
  const std::vector<std::string>& BindErrors() const { return bindErrors_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The state's index on a layer, or -1 with a warning (once per name).
  int StateIndex(std::string_view stateName, int layer);
  friend class AnimationSystem;

  // Binds the controller if `controllerName` changed since the last bind; true when bound.
  bool Bound() const;
  void Bind() const;
  // Default parameter values and every layer in its default state.
  void Rewind() const;
  void CheckEvents() const;
  // The parameter's value slot, or null after a warning when the name or the type does not fit.
  AnimatorValue* Slot(std::string_view name, AnimatorParameterType type,
                      bool triggerReadsAsBool) const;
  void WarnOnce(std::string_view key, const std::string& message) const;
  void SendEvents(const std::vector<AnimationEventHit>& hits);

  // Binding state: derived from controllerName, so lazily refreshed from const readers.
  mutable std::shared_ptr<const AnimatorController> controller_;
  mutable std::string boundName_;
  mutable bool bindAttempted_ = false;
  mutable bool rewindPending_ = false;
  mutable std::vector<AnimatorValue> values_;
  mutable std::vector<LayerPlayback> layers_;
  mutable std::vector<std::string> bindErrors_;
  mutable std::set<std::string, std::less<>> warned_;
  bool started_ = false;
  std::vector<AnimationEventHit> hits_;  // scratch, reused every frame
};

}  // namespace engine
