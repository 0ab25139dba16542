// Animator controllers: the data an Animator plays. A controller names its parameters and holds
// layers; each layer is a state machine of clips joined by transitions on those parameters.
// Controllers are read from JSON once, checked completely, and then never change; animators share
// them read-only.
//
// JSON shape (units in key names; every key not marked required is optional):
//   { "name": "Hero",                                   (default: the file's stem)
//     "parameters": [ { "name": "Speed", "type": "bool|float|int|trigger", "default": 0 } ],
//     "layers": [ {                                    (required, at least one)
//       "name": "Base", "weight": 1,                   (weight 0..1, default 1)
//       "states": [ { "name": "Idle",                  (required, names unique in the layer)
//                     "clip": { "name": "idle",        (for messages; default: the state's name)
//                               "length_s": 1.2,       (required, > 0)
//                               "loop": true, "speed": 1,
//                               "rootMotion": [0, 0, 1.5],   (local velocity, units per clip
//                               second) "events": [ { "name": "Step", "time_s": 0.3 } ] } } ],
//       "defaultState": "Idle",                        (default: the first state)
//       "transitions": [ { "from": "Idle" or "Any", "to": "Run",
//                          "conditions": [ { "parameter": "Speed", "mode": "greater",
//                                            "threshold": 0.1 } ],
//                          "hasExitTime": false, "exitTime": 1, "duration_s": 0.1 } ] } ] }
//
// Condition modes: "if"/"ifNot" test a bool or trigger; "greater"/"less" compare a float or int
// with the threshold; "equals"/"notEquals" compare an int with a whole-number threshold.
// A transition needs a condition or an exit time (otherwise it would fire every frame); a
// transition from "Any" cannot wait for an exit time.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Object;

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

// A parameter's value; which member counts depends on the type (flag for bool and trigger).
struct AnimatorValue {
  bool flag = false;
  float number = 0.0f;
  int integer = 0;
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  AnimatorValue defaultValue;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
  int parameter = 0;  // index into AnimatorController::parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimationEvent {
  std::string name;
  float timeS = 0.0f;  // clip time, 0..lengthS
};

struct AnimationClip {
  std::string name;
  float lengthS = 1.0f;
  bool loop = false;
  float speed = 1.0f;  // multiplies the animator's speed; 0 holds the clip still
  bool hasRootMotion = false;
  Vec3 rootMotion{0.0f};               // local-space velocity in units per second of clip time
  std::vector<AnimationEvent> events;  // sorted by time (ties keep the data's order)
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;

  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;   // normalized time of the source state (cycles of its clip)
  float durationS = 0.0f;  // cross-fade length in seconds; 0 switches at once
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  std::vector<AnimatorState> states;
  int defaultState = 0;
  std::vector<AnimatorTransition> transitions;  // in data order: the first that holds wins

  int FindState(std::string_view stateName) const;  // -1 when absent
};

struct AnimatorController {
  std::string name;
  std::string file;  // where it was read from, for messages
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(std::string_view parameterName) const;  // -1 when absent
  int FindLayer(std::string_view layerName) const;          // -1 when absent

  // One error line for every clip event whose name no component of `object` registered (see
  // Component::RegisterEvent). Call once the object's components have all run OnCreate.
  std::vector<std::string> CheckEventReceivers(const Object& object) const;
};

// Reads and checks one controller. `file` labels the messages ("data/animation/hero.json");
// `defaultName` names a controller whose data has no "name". Returns nullopt and appends one
// line per problem ("file: /layers/0/states/2/clip/length_s: expected ...") when unusable.
std::optional<AnimatorController> ParseAnimatorController(const nlohmann::json& data,
                                                          const std::string& file,
                                                          const std::string& defaultName,
                                                          std::vector<std::string>& errors);

std::string_view ToString(AnimatorParameterType type);

}  // namespace engine
