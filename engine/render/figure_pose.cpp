/*
 * Turns an animation state's name into an action, and an action plus a time into joint angles
 * computed from short formulas. A name is lowered and matched against an ordered keyword table;
 * PoseFor cleans the time once and hands it to one pose function per action. Looping actions
 * repeat through a sine of the time, while one-shot actions clamp the time to their last moment.
 * BlendPoses mixes two poses field by field and also joins the key poses of a lift. Nothing is
 * kept between calls, so equal arguments give equal poses.
 */
#include "engine/render/figure_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

bool Contains(const std::string& lowered, std::string_view word) {
  return lowered.find(word) != std::string::npos;
}

// Keeps only the fraction of the time, so 2.25 cycles gives 0.25 and a loop runs on without an
// end.
float Cycle(float t) {
  return t - std::floor(t);
}
float Once(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}
// 0 at the ends, 1 in the middle of a one-shot: the strike of a punch or kick.
float Strike(float t) {
  // Once holds a late time at 1, where the sine is back near 0, so a finished strike rests in its
  // starting pose and not at full reach.
  return std::sin(Once(t) * 3.14159265f);
}

// Writes the left value to index 0 and the right to 1. The two may differ, and cyclic poses pass
// opposite swings.
void Symmetric(std::array<float, 2>& pair, float left, float right) {
  pair = {left, right};
}

FigurePose Idle(float t) {
  FigurePose p;
  const float breath = std::sin(Cycle(t) * kTwoPi);
  p.bodyLift = 0.004f * breath;
  Symmetric(p.shoulderRoll, 6.0f + 2.0f * breath, 6.0f + 2.0f * breath);
  Symmetric(p.elbow, 8.0f, 8.0f);
  p.headPitch = 2.0f * breath;
  return p;
}

FigurePose Stride(float t, float legSwing, float kneeBend, float armSwing, float elbowBend,
                  float lean, float bob) {
  FigurePose p;
  const float s = std::sin(Cycle(t) * kTwoPi);
  // The cosine is the sine's rate of change, so c above 0 means the left leg is moving forward and
  // c below 0 the right one. Walking at t = 0 therefore bends the left knee by 35 degrees and the
  // right by 0.
  const float c = std::cos(Cycle(t) * kTwoPi);
  Symmetric(p.hipPitch, legSwing * s, -legSwing * s);
  // The knee bends while its leg swings forward (passing under the body).
  Symmetric(p.knee, kneeBend * std::max(0.0f, c), kneeBend * std::max(0.0f, -c));
  // Each arm swings against the leg on its own side: at t = 0.25 the left leg is fully forward and
  // the left arm fully back.
  Symmetric(p.shoulderPitch, -armSwing * s, armSwing * s);
  Symmetric(p.shoulderRoll, 5.0f, 5.0f);
  Symmetric(p.elbow, elbowBend, elbowBend);
  p.torsoPitch = lean;
  // Peaks twice a cycle, when the legs pass each other, and drops to 0 when they are spread widest
  // and reach least far down.
  p.bodyLift = bob * std::abs(c);
  return p;
}

FigurePose Punch(float t) {
  FigurePose p;
  const float k = Strike(t);
  Symmetric(p.shoulderPitch, 70.0f, 20.0f + 70.0f * k);  // left guards, right strikes
  // The right elbow opens from 100 degrees to 0 while the shoulder rises from 20 to 90, so at
  // mid-punch the arm is straight and level.
  Symmetric(p.elbow, 110.0f, 100.0f * (1.0f - k));
  Symmetric(p.hipPitch, 15.0f, -10.0f);
  Symmetric(p.knee, 15.0f, 10.0f);
  p.torsoPitch = 8.0f * k;
  return p;
}

FigurePose Kick(float t) {
  FigurePose p;
  const float k = Strike(t);
  Symmetric(p.hipPitch, -5.0f, 85.0f * k);
  // The right knee straightens from 40 degrees to 0 as the hip reaches 85, which puts the full
  // extension at mid-clip.
  Symmetric(p.knee, 10.0f, 40.0f * (1.0f - k));
  Symmetric(p.shoulderRoll, 35.0f, 35.0f);
  Symmetric(p.shoulderPitch, 20.0f, -20.0f);
  Symmetric(p.elbow, 40.0f, 40.0f);
  p.torsoPitch = -12.0f * k;
  return p;
}

FigurePose Jump(float t) {
  FigurePose p;
  const float k = Strike(t);
  Symmetric(p.hipPitch, 45.0f * k, 35.0f * k);
  Symmetric(p.knee, 80.0f * k, 70.0f * k);
  Symmetric(p.shoulderPitch, 150.0f * k, 150.0f * k);
  Symmetric(p.shoulderRoll, 15.0f, 15.0f);
  return p;
}

FigurePose Fly(float t) {
  FigurePose p;
  const float drift = std::sin(Cycle(t) * kTwoPi);
  p.bodyPitch = 70.0f;
  Symmetric(p.shoulderPitch, 170.0f, 165.0f);
  Symmetric(p.shoulderRoll, 5.0f, 5.0f);
  Symmetric(p.hipPitch, -5.0f + 4.0f * drift, -5.0f - 4.0f * drift);
  Symmetric(p.knee, 10.0f, 10.0f);
  p.headPitch = -50.0f;  // keeps looking ahead with the body flat
  return p;
}

FigurePose Climb(float t) {
  FigurePose p;
  const float s = std::sin(Cycle(t) * kTwoPi);
  Symmetric(p.shoulderPitch, 150.0f + 25.0f * s, 150.0f - 25.0f * s);
  // The higher arm is the straighter one and the opposite leg steps up. At s = 1 the left shoulder
  // is at 175 with its elbow at 10, while the right hip is at 60 and the left at 10.
  Symmetric(p.elbow, 30.0f - 20.0f * s, 30.0f + 20.0f * s);
  Symmetric(p.hipPitch, 35.0f - 25.0f * s, 35.0f + 25.0f * s);
  Symmetric(p.knee, 60.0f - 30.0f * s, 60.0f + 30.0f * s);
  p.torsoPitch = 5.0f;
  return p;
}

FigurePose Hit(float t) {
  FigurePose p;
  const float k = Strike(t);
  p.torsoPitch = -25.0f * k;
  p.headPitch = -20.0f * k;
  Symmetric(p.shoulderPitch, 40.0f * k, 50.0f * k);
  Symmetric(p.shoulderRoll, 20.0f * k, 20.0f * k);
  Symmetric(p.elbow, 60.0f * k, 60.0f * k);
  Symmetric(p.knee, 15.0f * k, 15.0f * k);
  return p;
}

FigurePose Die(float t) {
  FigurePose p;
  // A quarter sine, unlike Strike, stays at 1 once it gets there, so the figure remains down after
  // t = 2/3. It also starts fast and settles gently.
  const float k = std::sin(Once(t * 1.5f) * 1.5707963f);  // falls in the first two thirds
  p.bodyPitch = -90.0f * k;
  p.bodyLift = 0.06f * k;  // the back, not the spine, rests on the ground
  Symmetric(p.shoulderRoll, 10.0f + 50.0f * k, 10.0f + 50.0f * k);
  Symmetric(p.hipRoll, 10.0f * k, 10.0f * k);
  Symmetric(p.knee, 20.0f * (1.0f - k), 20.0f * (1.0f - k));
  return p;
}

FigurePose Aim(float t) {
  FigurePose p;
  const float u = Once(t);
  // The right arm comes up level in the first fifth of the clip, holds, and drops in the last.
  const float k = std::min({1.0f, u / 0.2f, (1.0f - u) / 0.15f});
  // The smallest of the three terms wins: u = 0.1 gives k = 0.5 and a shoulder at 44 degrees, u
  // from 0.2 to 0.85 holds 88, and u = 1 is back at 0.
  Symmetric(p.shoulderPitch, 25.0f, 88.0f * std::max(0.0f, k));
  Symmetric(p.elbow, 40.0f, 4.0f);
  Symmetric(p.hipPitch, 5.0f, -5.0f);
  p.torsoPitch = 4.0f;
  return p;
}

FigurePose Throw(float t) {
  FigurePose p;
  const float u = Once(t);
  // The right arm winds up behind, then swings over to the front.
  const float arm = u < 0.4f ? -120.0f * (u / 0.4f) : -120.0f + 230.0f * ((u - 0.4f) / 0.6f);
  // Both halves of the arm's path meet at -120 degrees when u = 0.4, so the swing has no jump
  // there; it ends at 110.
  Symmetric(p.shoulderPitch, 30.0f, arm);
  Symmetric(p.elbow, 30.0f, 20.0f);
  Symmetric(p.hipPitch, 20.0f, -15.0f);
  Symmetric(p.knee, 20.0f, 5.0f);
  p.torsoPitch = u < 0.4f ? -10.0f : 15.0f * ((u - 0.4f) / 0.6f);
  return p;
}

// Both arms straight up over the head, elbows a little bent, as if bearing a weight.
FigurePose Hold(float t) {
  FigurePose p;
  const float sway = std::sin(t * 6.2831853f) * 2.0f;
  Symmetric(p.shoulderPitch, 165.0f + sway, 165.0f - sway);
  Symmetric(p.shoulderRoll, 12.0f, 12.0f);
  Symmetric(p.elbow, 25.0f, 25.0f);
  Symmetric(p.knee, 8.0f, 8.0f);
  p.headPitch = -10.0f;
  return p;
}

// Down to the object with both hands, then up over the head: the held pose at the end.
FigurePose Lift(float t) {
  const float u = Once(t);
  FigurePose reach;
  reach.torsoPitch = 40.0f;
  Symmetric(reach.shoulderPitch, 75.0f, 75.0f);
  Symmetric(reach.hipPitch, 35.0f, 35.0f);
  Symmetric(reach.knee, 45.0f, 45.0f);
  if (u < 0.35f) return BlendPoses(FigurePose{}, reach, u / 0.35f);
  // The second stage starts from the same reach pose the first one ends in, and ends in Hold at
  // time 0. A following hold state that starts at 0 thus continues without a jump. At u = 0.675
  // the weight is 0.5.
  return BlendPoses(reach, Hold(0.0f), (u - 0.35f) / 0.65f);
}

float Mix(float a, float b, float w) {
  return a + (b - a) * w;
}

void MixPair(std::array<float, 2>& out, const std::array<float, 2>& a,
             const std::array<float, 2>& b, float w) {
  out = {Mix(a[0], b[0], w), Mix(a[1], b[1], w)};
}

}  // namespace

std::optional<FigureAction> FindAction(std::string_view stateName) {
  std::string lowered(stateName);
  // std::tolower is undefined for negative values other than EOF, so bytes go through unsigned
  // char; otherwise a non-ASCII name could break it.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  struct Keyword {
    std::string_view word;
    FigureAction action;
  };
  // Order is priority: "RunAttack" meets "attack" before "run" and becomes a punch. Words also
  // match inside longer ones and must be lower case here, since only the name is lowered.
  static constexpr Keyword kKeywords[] = {
      {"die", FigureAction::Die},      {"death", FigureAction::Die},
      {"dead", FigureAction::Die},     {"hit", FigureAction::Hit},
      {"hurt", FigureAction::Hit},     {"damage", FigureAction::Hit},
      {"throw", FigureAction::Throw},  {"aim", FigureAction::Aim},
      {"fire", FigureAction::Aim},     {"shoot", FigureAction::Aim},
      {"pick", FigureAction::Lift},    {"lift", FigureAction::Lift},
      {"hold", FigureAction::Hold},    {"carry", FigureAction::Hold},
      {"punch", FigureAction::Punch},  {"kick", FigureAction::Kick},
      {"attack", FigureAction::Punch}, {"strike", FigureAction::Punch},
      {"fly", FigureAction::Fly},      {"climb", FigureAction::Climb},
      {"jump", FigureAction::Jump},    {"fall", FigureAction::Jump},
      {"run", FigureAction::Run},      {"sprint", FigureAction::Run},
      {"walk", FigureAction::Walk},    {"move", FigureAction::Walk},
      {"idle", FigureAction::Idle},
  };
  for (const Keyword& keyword : kKeywords) {
    if (Contains(lowered, keyword.word)) return keyword.action;
  }
  return std::nullopt;
}

FigureAction ActionFromStateName(std::string_view stateName) {
  return FindAction(stateName).value_or(FigureAction::Idle);
}

bool IsLocomotion(FigureAction action) {
  return action == FigureAction::Idle || action == FigureAction::Walk ||
         action == FigureAction::Run;
}

FigurePose PoseFor(FigureAction action, float normalizedTime) {
  // A NaN would pass through the clamps and sines into every joint, so a non-finite time counts as
  // 0, as does a negative one.
  const float t = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
  switch (action) {
    case FigureAction::Idle:
      return Idle(t);
    case FigureAction::Walk:
      return Stride(t, 28.0f, 35.0f, 22.0f, 15.0f, 3.0f, 0.02f);
    case FigureAction::Run:
      return Stride(t, 50.0f, 80.0f, 45.0f, 80.0f, 12.0f, 0.04f);
    case FigureAction::Punch:
      return Punch(t);
    case FigureAction::Kick:
      return Kick(t);
    case FigureAction::Jump:
      return Jump(t);
    case FigureAction::Fly:
      return Fly(t);
    case FigureAction::Climb:
      return Climb(t);
    case FigureAction::Hit:
      return Hit(t);
    case FigureAction::Die:
      return Die(t);
    case FigureAction::Throw:
      return Throw(t);
    case FigureAction::Aim:
      return Aim(t);
    case FigureAction::Lift:
      return Lift(t);
    case FigureAction::Hold:
      return Hold(t);
  }
  // Reached only by a value outside the enumerators, as each of them has a case above.
  return Idle(t);
}

FigurePose BlendPoses(const FigurePose& from, const FigurePose& to, float weight) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  // Starts from the default pose, so a field added to FigurePose must also be mixed here or blends
  // would reset it to its default.
  FigurePose p;
  p.bodyPitch = Mix(from.bodyPitch, to.bodyPitch, w);
  p.bodyLift = Mix(from.bodyLift, to.bodyLift, w);
  p.torsoPitch = Mix(from.torsoPitch, to.torsoPitch, w);
  p.headPitch = Mix(from.headPitch, to.headPitch, w);
  MixPair(p.shoulderPitch, from.shoulderPitch, to.shoulderPitch, w);
  MixPair(p.shoulderRoll, from.shoulderRoll, to.shoulderRoll, w);
  MixPair(p.elbow, from.elbow, to.elbow, w);
  MixPair(p.hipPitch, from.hipPitch, to.hipPitch, w);
  MixPair(p.hipRoll, from.hipRoll, to.hipRoll, w);
  MixPair(p.knee, from.knee, to.knee, w);
  return p;
}

}  // namespace engine
