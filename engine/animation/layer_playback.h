// The playback of one layer of an Animator: the state its state machine is in, how far into the
// state's clip it is, and an optional cross-fade from the state before. The Animator owns one per
// layer of its controller and drives it once per frame: Advance, then EvaluateTransitions.
//
// Time is kept as "state time": seconds of clip time since the state was entered, unbounded, so
// normalized time counts cycles (2.5 = halfway through the third loop). A clip that does not loop
// holds its last frame once state time passes its length; its events fire only in the first cycle.
#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/math.h"

namespace engine {

// An event crossed during one advance, in the order they were crossed.
struct AnimationEventHit {
  int layer = 0;
  int state = 0;
  int event = 0;         // index into the clip's events
  double offsetS = 0.0;  // animator seconds into the advance at which it was crossed
};

// What the renderer needs to pose a layer.
struct AnimatorLayerPose {
  std::string_view currentState;
  float normalizedTime = 0.0f;     // cycles of the current clip since the state began
  float clipTimeS = 0.0f;          // position in the current clip, 0..length
  std::string_view previousState;  // empty unless a cross-fade is under way
  float previousClipTimeS = 0.0f;
  float blendWeight = 1.0f;  // weight of the current state against the previous one, 0..1
  float layerWeight = 1.0f;
};

class LayerPlayback {
 public:
  // The layer's default state at time 0, no cross-fade, the layer's weight from data.
  void Reset(const AnimatorLayer& layer);

  // Enters `state` at a normalized time. With blendS > 0 the current state fades out over that
  // many animator seconds (it keeps playing meanwhile); otherwise the switch is immediate.
  void Enter(const AnimatorLayer& layer, int state, float blendS, float normalizedTime = 0.0f);

  // Moves time on by `dt` animator seconds (frame time times the animator's speed; > 0). Appends
  // every event of the current state crossed on the way, in time order, when `collectEvents`; adds
  // the local root motion of the move (blended over a cross-fade) to `rootMotion`.
  void Advance(const AnimatorLayer& layer, int layerIndex, float dt, bool collectEvents,
               std::vector<AnimationEventHit>& hits, Vec3& rootMotion);

  // After an advance: takes the first transition that holds ("Any" ones first, then those from
  // the current state, each in data order) and enters its target, consuming the triggers its
  // conditions name. "Any" transitions never re-enter the state already current. Returns whether
  // one was taken.
  bool EvaluateTransitions(const AnimatorController& controller, const AnimatorLayer& layer,
                           std::vector<AnimatorValue>& values);

  int CurrentState() const { return current_; }
  int PreviousState() const { return previous_; }  // -1 unless cross-fading
  double StateTime() const { return time_; }
  float NormalizedTime(const AnimatorLayer& layer) const;
  float BlendWeight() const;
  bool InTransition() const { return previous_ >= 0; }
  float Weight() const { return weight_; }
  void SetWeight(float weight) { weight_ = weight; }
  AnimatorLayerPose Pose(const AnimatorLayer& layer) const;

 private:
  bool ExitTimeReached(const AnimationClip& clip, float exitTime) const;

  int current_ = 0;
  double time_ = 0.0;
  // The window of the last advance, for exit times: (windowStart_, time_], closed at the start
  // when the advance began on entry to the state.
  double windowStart_ = 0.0;
  bool windowClosed_ = false;
  bool fresh_ = true;  // entered and not yet advanced: an event at the entry time is still due
  int previous_ = -1;
  double previousTime_ = 0.0;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  float weight_ = 1.0f;
};

}  // namespace engine
