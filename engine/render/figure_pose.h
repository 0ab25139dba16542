// Poses of the articulated figures that stand for characters, chosen from an animation state's
// name and time. Pure functions with no world or window, so the choice can be tested headless.
//
// Angles are degrees. A limb hangs straight down at 0; a positive pitch swings it forward (towards
// the figure's +Z), a positive roll raises it sideways away from the body. Knees bend the lower leg
// backwards and elbows the forearm forwards, by positive amounts. Index 0 is the left side
// (towards -X), 1 the right.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class FigureAction : int {
  Idle,
  Walk,
  Run,
  Punch,
  Kick,
  Jump,
  Fly,
  Climb,
  Hit,
  Die,
  Throw,
  Aim,   // a weapon held out in the right hand (firing)
  Lift,  // bends down and lifts something up over the head in both hands
  Hold,  // carries something over the head in both hands
};

// The action a state name stands for, by the first keyword (case-insensitive) it contains, tried
// in this order: die/death/dead, hit/hurt/damage, throw, aim/fire/shoot (as aim), pick/lift (as
// lift), hold/carry (as hold), punch, kick,
// attack/strike (as punch), fly, climb, jump/fall, run/sprint, walk/move, idle. A name with none
// of them is Idle.
FigureAction ActionFromStateName(std::string_view stateName);
// As above, but nullopt when the name holds no keyword at all (a blend-tree state such as
// "Locomotion"), so a figure can fall back on its speed.
std::optional<FigureAction> FindAction(std::string_view stateName);

// Whether an action is a locomotion cycle (idle, walk, run), which a figure may pick from its
// speed.
bool IsLocomotion(FigureAction action);

struct FigurePose {
  float bodyPitch = 0.0f;   // the whole figure about its feet; -90 lies on its back
  float bodyLift = 0.0f;    // metres per metre of figure height, up
  float torsoPitch = 0.0f;  // lean at the hips, forward
  float headPitch = 0.0f;   // nod, forward
  std::array<float, 2> shoulderPitch{};
  std::array<float, 2> shoulderRoll{};
  std::array<float, 2> elbow{};
  std::array<float, 2> hipPitch{};
  std::array<float, 2> hipRoll{};
  std::array<float, 2> knee{};
};

// The pose of `action` at `normalizedTime` cycles into it (cycles repeat for idle, walk, run, fly
// and climb; one-shot actions hold their end after 1).
FigurePose PoseFor(FigureAction action, float normalizedTime);
// Component-wise blend: weight 0 gives `from`, 1 gives `to`.
FigurePose BlendPoses(const FigurePose& from, const FigurePose& to, float weight);

}  // namespace engine
