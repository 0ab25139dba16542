/*
 * Runs one layer's state machine on a clock of clip seconds. Advance moves the clock, collects the
 * events it passes, adds root motion and records the span of time it covered. EvaluateTransitions
 * must follow it, because exit times are judged against that span; a transition that holds goes
 * through Enter, which resets the clock, the span and the cross-fade together. Pose only reads
 * this state and converts it to clip positions and weights.
 */
#include "engine/animation/layer_playback.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// A frame can cross many loops of a very short clip at a high speed; past this many cycles in one
// advance the remaining ones are skipped rather than stalling the frame.
constexpr int kMaxCyclesPerAdvance = 1000;

const AnimationClip& ClipOf(const AnimatorLayer& layer, int state) {
  return layer.states[static_cast<std::size_t>(state)].clip;
}

// Clip seconds played between state times `from` and `to`: all of it for a loop, only up to the
// end for a clip that holds its last frame.
double PlayedBetween(const AnimationClip& clip, double from, double to) {
  if (clip.loop) return to - from;
  const double end = clip.lengthS;
  // For a 2 s clip, a step from 1.5 to 2.5 played 2 - 1.5 = 0.5 s, and one from 2.5 to 3 played 2
  // - 2 = 0, so a held last frame adds no motion.
  return std::min(to, end) - std::min(from, end);
}

bool Holds(const AnimatorCondition& c, const AnimatorParameter& p, const AnimatorValue& v) {
  // Int values are widened to float for Greater and Less only; the equality modes compare integers
  // and cut the threshold to one.
  const float number =
      p.type == AnimatorParameterType::Int ? static_cast<float>(v.integer) : v.number;
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return v.flag;
    case AnimatorConditionMode::IfNot:
      return !v.flag;
    case AnimatorConditionMode::Greater:
      return number > c.threshold;
    case AnimatorConditionMode::Less:
      return number < c.threshold;
    case AnimatorConditionMode::Equals:
      return v.integer == static_cast<int>(c.threshold);
    case AnimatorConditionMode::NotEquals:
      return v.integer != static_cast<int>(c.threshold);
  }
  return false;
}

}  // namespace

void LayerPlayback::Reset(const AnimatorLayer& layer) {
  weight_ = layer.weight;
  previous_ = -1;
  Enter(layer, layer.defaultState, 0.0f);
}

void LayerPlayback::Enter(const AnimatorLayer& layer, int state, float blendS,
                          float normalizedTime) {
  assert(state >= 0 && static_cast<std::size_t>(state) < layer.states.size() &&
         "state index out of range; look states up by name with AnimatorLayer::FindState");
  // Entering during a cross-fade makes the state that was fading in the one that fades out, and
  // drops the older one at once. The copies must be taken before current_ and time_ are
  // overwritten below.
  if (blendS > 0.0f) {
    previous_ = current_;
    previousTime_ = time_;
  } else {
    previous_ = -1;
  }
  blendElapsed_ = 0.0f;
  blendDuration_ = blendS;
  current_ = state;
  // Normalized time counts cycles, so 0.5 in a 2 s clip starts at 1 s.
  time_ = static_cast<double>(normalizedTime) * ClipOf(layer, state).lengthS;
  windowStart_ = time_;
  windowClosed_ = true;
  fresh_ = true;
}

void LayerPlayback::Advance(const AnimatorLayer& layer, int layerIndex, float dt,
                            bool collectEvents, std::vector<AnimationEventHit>& hits,
                            Vec3& rootMotion) {
  const AnimationClip& clip = ClipOf(layer, current_);
  const double rate = clip.speed;
  const double from = time_;
  const double to = from + static_cast<double>(dt) * rate;
  const bool closed = fresh_;

  // The rate must be positive because the hit offset is divided by it; a clip held still passes no
  // events.
  if (collectEvents && rate > 0.0 && !clip.events.empty()) {
    // A step covers its end but not its start, so an event exactly on a boundary between two steps
    // fires once. The first step after entry includes its start too, otherwise an event at time 0
    // would be lost.
    auto crossed = [&](double at) { return (closed ? at >= from : at > from) && at <= to; };
    const double length = clip.lengthS;
    // A 1 s loop stepping from 0.9 to 2.2 scans cycles 0 to 2: an event at 0.1 is tried at 0.1,
    // 1.1 and 2.1, and the last two fire. A clip that does not loop has cycle 0 only.
    const long firstCycle = clip.loop ? static_cast<long>(std::floor(from / length)) : 0;
    const long lastCycle = clip.loop ? std::min(static_cast<long>(std::floor(to / length)),
                                                firstCycle + kMaxCyclesPerAdvance)
                                     : 0;
    for (long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
      for (std::size_t e = 0; e < clip.events.size(); ++e) {
        const double at = static_cast<double>(cycle) * length + clip.events[e].timeS;
        if (crossed(at)) {
          // Dividing by the rate turns clip seconds into animator seconds: 0.3 clip seconds at
          // speed 2 lie 0.15 s into the step.
          hits.push_back({layerIndex, current_, static_cast<int>(e), (at - from) / rate});
        }
      }
    }
  }

  time_ = to;
  windowStart_ = from;
  windowClosed_ = closed;
  if (dt > 0.0f) fresh_ = false;

  if (previous_ >= 0) {
    blendElapsed_ += dt;
    const AnimationClip& previousClip = ClipOf(layer, previous_);
    const double previousFrom = previousTime_;
    previousTime_ += static_cast<double>(dt) * previousClip.speed;
    // A finished fade is dropped before the weight is read below, so the current state gets its
    // full motion in this very step and the old one adds none.
    if (blendElapsed_ >= blendDuration_) {
      previous_ = -1;
    } else if (previousClip.hasRootMotion) {
      const float w = BlendWeight();
      rootMotion += previousClip.rootMotion *
                    static_cast<float>(PlayedBetween(previousClip, previousFrom, previousTime_)) *
                    (1.0f - w);
    }
  }
  if (clip.hasRootMotion) {
    rootMotion +=
        clip.rootMotion * static_cast<float>(PlayedBetween(clip, from, to)) * BlendWeight();
  }
}

bool LayerPlayback::ExitTimeReached(const AnimationClip& clip, float exitTime) const {
  const double length = clip.lengthS;
  const double exitAt = static_cast<double>(exitTime) * length;
  // State time keeps growing past the clip's end, so once reached this stays true and the
  // transition can still wait for its conditions.
  if (!clip.loop) return time_ >= exitAt;
  // A looping state offers its exit point once per cycle from the exit time on: exitAt, exitAt +
  // length, ... Find the first of those inside the last advance's window.
  double k = std::max(0.0, std::ceil((windowStart_ - exitAt) / length));
  double at = exitAt + k * length;
  // With length 1, exit time 0.75 and a window from 1.6 to 1.8, k is 1 and 1.75 is reached. If the
  // window starts at 1.75 itself, the previous advance already offered that point, so the next one
  // is 2.75.
  if (windowClosed_ ? at < windowStart_ : at <= windowStart_) at += length;
  return at <= time_;
}

bool LayerPlayback::EvaluateTransitions(const AnimatorController& controller,
                                        const AnimatorLayer& layer,
                                        std::vector<AnimatorValue>& values) {
  auto holds = [&](const AnimatorTransition& t) {
    if (t.hasExitTime && !ExitTimeReached(ClipOf(layer, current_), t.exitTime)) return false;
    for (const AnimatorCondition& c : t.conditions) {
      const auto index = static_cast<std::size_t>(c.parameter);
      if (!Holds(c, controller.parameters[index], values[index])) return false;
    }
    return true;
  };
  const AnimatorTransition* taken = nullptr;
  for (const AnimatorTransition& t : layer.transitions) {
    // Skipping the current state keeps a condition that stays true from restarting it on each
    // evaluation.
    if (t.from == AnimatorTransition::kAnyState && t.to != current_ && holds(t)) {
      taken = &t;
      break;
    }
  }
  if (taken == nullptr) {
    for (const AnimatorTransition& t : layer.transitions) {
      if (t.from == current_ && holds(t)) {
        taken = &t;
        break;
      }
    }
  }
  if (taken == nullptr) return false;
  // Only the taken transition uses up its triggers; one that failed on another condition leaves
  // them set for a later evaluation.
  for (const AnimatorCondition& c : taken->conditions) {
    const auto index = static_cast<std::size_t>(c.parameter);
    if (controller.parameters[index].type == AnimatorParameterType::Trigger) {
      values[index].flag = false;
    }
  }
  Enter(layer, taken->to, taken->durationS);
  return true;
}

float LayerPlayback::NormalizedTime(const AnimatorLayer& layer) const {
  return static_cast<float>(time_ / ClipOf(layer, current_).lengthS);
}

float LayerPlayback::BlendWeight() const {
  if (previous_ < 0 || blendDuration_ <= 0.0f) return 1.0f;
  return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

AnimatorLayerPose LayerPlayback::Pose(const AnimatorLayer& layer) const {
  auto clipTime = [&](int state, double t) {
    const AnimationClip& clip = ClipOf(layer, state);
    // State time 2.5 in a 2 s clip gives position 0.5 when looping and 2 when not.
    const double position = clip.loop ? std::fmod(t, static_cast<double>(clip.lengthS))
                                      : std::min(t, static_cast<double>(clip.lengthS));
    return static_cast<float>(position);
  };
  AnimatorLayerPose pose;
  // The pose holds a view of the layer's own string, so it must not outlive the layer.
  pose.currentState = layer.states[static_cast<std::size_t>(current_)].name;
  pose.normalizedTime = NormalizedTime(layer);
  pose.clipTimeS = clipTime(current_, time_);
  if (previous_ >= 0) {
    pose.previousState = layer.states[static_cast<std::size_t>(previous_)].name;
    pose.previousClipTimeS = clipTime(previous_, previousTime_);
  }
  pose.blendWeight = BlendWeight();
  pose.layerWeight = weight_;
  return pose;
}

}  // namespace engine
