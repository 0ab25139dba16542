/*
 * Turns JSON into an AnimatorController whose transitions and conditions refer to states and
 * parameters by index instead of by name. ParseAnimatorController runs a Parser over the tree,
 * reading parameters before layers, and within a layer states before the default state and
 * transitions, because each later part looks up names from the earlier ones. Problems are added to
 * the caller's error list with their JSON path, and reading goes on so one load can show several.
 * A controller with any new error is not returned. CheckEventReceivers works later, on a finished
 * controller, and compares its event names with what an object's components registered.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/checked_json_reader.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr float kInf = std::numeric_limits<float>::infinity();
// The "from" name that stands for every state; State refuses it as a state name so the two cannot
// be confused.
constexpr std::string_view kAny = "Any";

struct ModeName {
  std::string_view name;
  AnimatorConditionMode mode;
};
// The spellings accepted in data for a condition's mode. A new mode needs an entry here, a case in
// ModeFits and a word in Condition's error text.
constexpr ModeName kModes[] = {
    {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
    {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
    {"equals", AnimatorConditionMode::Equals},   {"notEquals", AnimatorConditionMode::NotEquals},
};

struct TypeName {
  std::string_view name;
  AnimatorParameterType type;
};
// Used in both directions: Parameter looks up the type by name, and ToString looks up the name by
// type for messages.
constexpr TypeName kTypes[] = {
    {"bool", AnimatorParameterType::Bool},
    {"float", AnimatorParameterType::Float},
    {"int", AnimatorParameterType::Int},
    {"trigger", AnimatorParameterType::Trigger},
};

// Decides which tests make sense for a type: flags take if and ifNot, numbers take greater and
// less, and only ints take equals and notEquals. So "equals" on a float parameter is refused, and
// an exact comparison of floats never gets into a controller.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
      return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEquals:
      return type == AnimatorParameterType::Int;
  }
  return false;
}

// Walks one controller's tree, each method handling one kind of node. Methods get the node's path
// so that errors can point to it, for example "/layers/0/states/2/clip".
class Parser {
 public:
  Parser(const std::string& file, std::vector<std::string>& errors) : read_(file, errors) {}

  bool Controller(const json& data, AnimatorController& out) {
    // Success is judged against the count at entry rather than zero, so errors counted earlier do
    // not fail this controller.
    const std::size_t before = read_.ErrorCount();
    if (!read_.Object(data, "", {"name", "parameters", "layers"})) {
      // An object that failed the check is still read on, so its other errors show up in the same
      // load; only a node that is no object at all ends here. The methods below follow the same
      // pattern.
      if (!data.is_object()) return false;
    }
    read_.String(data, "", "name", out.name, false);
    // Parameters must be complete before any layer is read, because Condition resolves parameter
    // names against out.parameters.
    if (const json* list = read_.List(data, "", "parameters", false)) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        Parameter((*list)[i], "/parameters/" + std::to_string(i), out);
      }
    }
    const json* layers = read_.List(data, "", "layers", true);
    // Animator's calls default to layer 0, so a controller without layers would leave that index
    // pointing at nothing.
    if (layers != nullptr && layers->empty()) read_.Error("/layers", "expected at least one layer");
    if (layers != nullptr) {
      for (std::size_t i = 0; i < layers->size(); ++i) {
        // The layer is added first and filled in place. The reference from back() stays valid
        // because nothing appends to out.layers while Layer runs.
        out.layers.emplace_back();
        Layer((*layers)[i], "/layers/" + std::to_string(i), out, out.layers.back());
      }
    }
    return read_.ErrorCount() == before;
  }

 private:
  void Parameter(const json& node, const std::string& path, AnimatorController& out) {
    if (!read_.Object(node, path, {"name", "type", "default"}) && !node.is_object()) return;
    AnimatorParameter p;
    // The lookup comes before the push_back at the end, so a parameter is compared with earlier
    // ones and never with itself.
    if (read_.String(node, path, "name", p.name, true) && out.FindParameter(p.name) >= 0) {
      read_.Error(path + "/name", "parameter \"" + p.name + "\" is declared twice");
    }
    std::string type;
    if (read_.String(node, path, "type", type, true)) {
      auto it = std::find_if(std::begin(kTypes), std::end(kTypes),
                             [&](const TypeName& t) { return t.name == type; });
      if (it == std::end(kTypes)) {
        read_.Error(path + "/type", "expected bool, float, int or trigger, not \"" + type + "\"");
      } else {
        p.type = it->type;
      }
    }
    // Read after "type" whatever the key order in the data, because the type decides which JSON
    // kind is accepted and which field of the value is filled.
    if (auto it = node.find("default"); it != node.end()) {
      const std::string at = path + "/default";
      switch (p.type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
          if (it->is_boolean()) {
            p.defaultValue.flag = it->get<bool>();
          } else {
            read_.Error(at, "expected true or false for a " + std::string(ToString(p.type)));
          }
          break;
        case AnimatorParameterType::Float:
          if (it->is_number() && std::isfinite(it->get<double>())) {
            p.defaultValue.number = it->get<float>();
          } else {
            read_.Error(at, "expected a number for a float");
          }
          break;
        case AnimatorParameterType::Int:
          // The range is tested in 64 bits before narrowing: with a 32-bit int, 3000000000 is
          // reported instead of being cut to another number. A value written as 2.0 is refused
          // too, since the JSON library stores it as floating point.
          if (it->is_number_integer() && it->get<int64_t>() >= std::numeric_limits<int>::min() &&
              it->get<int64_t>() <= std::numeric_limits<int>::max()) {
            p.defaultValue.integer = it->get<int>();
          } else {
            read_.Error(at, "expected a whole number for an int");
          }
          break;
      }
    }
    out.parameters.push_back(std::move(p));
  }

  // Fills one layer. The controller is passed only so that conditions inside the transitions can
  // find their parameters.
  void Layer(const json& node, const std::string& path, const AnimatorController& controller,
             AnimatorLayer& layer) {
    if (!read_.Object(node, path, {"name", "weight", "states", "defaultState", "transitions"}) &&
        !node.is_object()) {
      return;
    }
    read_.String(node, path, "name", layer.name, true);
    read_.Number(node, path, "weight", layer.weight, false, 0.0f, 1.0f);
    const json* states = read_.List(node, path, "states", true);
    if (states != nullptr && states->empty()) read_.Error(path + "/states", "expected a state");
    if (states != nullptr) {
      for (std::size_t i = 0; i < states->size(); ++i) {
        State((*states)[i], path + "/states/" + std::to_string(i), layer);
      }
    }
    std::string defaultState;
    if (read_.String(node, path, "defaultState", defaultState, false) && !defaultState.empty()) {
      // Needs the full state list, so it cannot move above the states loop. The name becomes an
      // index into layer.states.
      layer.defaultState = layer.FindState(defaultState);
      if (layer.defaultState < 0) {
        read_.Error(path + "/defaultState",
                    "no state named \"" + defaultState + "\" in layer \"" + layer.name + "\"");
        layer.defaultState = 0;
      }
    }
    if (const json* list = read_.List(node, path, "transitions", false)) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        Transition((*list)[i], path + "/transitions/" + std::to_string(i), controller, layer);
      }
    }
  }

  void State(const json& node, const std::string& path, AnimatorLayer& layer) {
    if (!read_.Object(node, path, {"name", "clip"}) && !node.is_object()) return;
    AnimatorState state;
    if (read_.String(node, path, "name", state.name, true)) {
      if (state.name == kAny) {
        read_.Error(path + "/name", "\"Any\" is reserved for transitions from every state");
      } else if (layer.FindState(state.name) >= 0) {
        read_.Error(path + "/name", "state \"" + state.name + "\" is declared twice");
      }
    }
    // The state's name serves as the clip's name unless the clip gives its own: state "Run" with
    // an unnamed clip gets a clip called "Run".
    state.clip.name = state.name;
    auto clip = node.find("clip");
    if (clip == node.end()) {
      read_.Error(path + "/clip", "missing; expected a clip object");
    } else {
      Clip(*clip, path + "/clip", state.clip);
    }
    // Added even when something in it was wrong, so that transitions naming this state do not
    // cause further errors.
    layer.states.push_back(std::move(state));
  }

  void Clip(const json& node, const std::string& path, AnimationClip& clip) {
    if (!read_.Object(node, path, {"name", "length_s", "loop", "speed", "rootMotion", "events"}) &&
        !node.is_object()) {
      return;
    }
    read_.String(node, path, "name", clip.name, false);
    // The lower bound of 0.001 s keeps a clip's length above zero. It has to be read before the
    // events, whose times are limited by it.
    read_.Number(node, path, "length_s", clip.lengthS, true, 1e-3f, kInf);
    read_.Bool(node, path, "loop", clip.loop);
    // Zero is allowed and holds the clip still; Animator::GetCurrentStateLength has a branch for
    // that rate.
    read_.Number(node, path, "speed", clip.speed, false, 0.0f, kInf);
    read_.Vector(node, path, "rootMotion", clip.rootMotion, clip.hasRootMotion);
    if (const json* list = read_.List(node, path, "events", false)) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = path + "/events/" + std::to_string(i);
        const json& e = (*list)[i];
        if (!read_.Object(e, at, {"name", "time_s"}) && !e.is_object()) continue;
        AnimationEvent event;
        read_.String(e, at, "name", event.name, true);
        // Example: with length_s 1.2 an event at 1.5 is out of range, as playback would never
        // reach it.
        read_.Number(e, at, "time_s", event.timeS, true, 0.0f, clip.lengthS);
        clip.events.push_back(std::move(event));
      }
      // Puts events in time order whatever their order in the data, keeping the written order at
      // equal times. Event indexes used during playback refer to this sorted list, so it must not
      // be reordered afterwards.
      std::stable_sort(
          clip.events.begin(), clip.events.end(),
          [](const AnimationEvent& a, const AnimationEvent& b) { return a.timeS < b.timeS; });
    }
  }

  void Transition(const json& node, const std::string& path, const AnimatorController& controller,
                  AnimatorLayer& layer) {
    if (!read_.Object(node, path,
                      {"from", "to", "conditions", "hasExitTime", "exitTime", "duration_s"}) &&
        !node.is_object()) {
      return;
    }
    AnimatorTransition t;
    std::string from;
    std::string to;
    // "Any" skips the lookup and leaves t.from at its initial value; other names must belong to a
    // state of this same layer.
    if (read_.String(node, path, "from", from, true) && from != kAny) {
      t.from = layer.FindState(from);
      if (t.from < 0) read_.Error(path + "/from", "no state named \"" + from + "\" (or \"Any\")");
    }
    if (read_.String(node, path, "to", to, true)) {
      t.to = layer.FindState(to);
      if (t.to < 0) {
        read_.Error(path + "/to", "no state named \"" + to + "\"");
        // Puts a valid-looking index back after the failed lookup; the error just recorded already
        // keeps the controller from being returned.
        t.to = 0;
      }
    }
    read_.Bool(node, path, "hasExitTime", t.hasExitTime);
    read_.Number(node, path, "exitTime", t.exitTime, false, 0.0f, kInf);
    read_.Number(node, path, "duration_s", t.durationS, false, 0.0f, kInf);
    if (const json* list = read_.List(node, path, "conditions", false)) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        Condition((*list)[i], path + "/conditions/" + std::to_string(i), controller, t);
      }
    }
    if (from == kAny && t.hasExitTime) {
      read_.Error(path + "/hasExitTime", "a transition from \"Any\" cannot wait for an exit time");
    }
    // Having no conditions is fine when there is an exit time: such a transition simply follows
    // once that point is reached.
    if (!t.hasExitTime && t.conditions.empty()) {
      read_.Error(path, "needs a condition or hasExitTime, or it would fire every frame");
    }
    // Transitions keep the order in which the data lists them.
    layer.transitions.push_back(std::move(t));
  }

  void Condition(const json& node, const std::string& path, const AnimatorController& controller,
                 AnimatorTransition& t) {
    if (!read_.Object(node, path, {"parameter", "mode", "threshold"}) && !node.is_object()) return;
    AnimatorCondition c;
    std::string parameter;
    std::string mode;
    // Stays null when the parameter is missing or unknown, which skips the type check below and
    // avoids a second error about the same mistake.
    const AnimatorParameter* p = nullptr;
    if (read_.String(node, path, "parameter", parameter, true)) {
      c.parameter = controller.FindParameter(parameter);
      if (c.parameter < 0) {
        read_.Error(path + "/parameter", "no parameter named \"" + parameter + "\"");
        c.parameter = 0;
      } else {
        p = &controller.parameters[static_cast<std::size_t>(c.parameter)];
      }
    }
    if (read_.String(node, path, "mode", mode, true)) {
      auto it = std::find_if(std::begin(kModes), std::end(kModes),
                             [&](const ModeName& m) { return m.name == mode; });
      if (it == std::end(kModes)) {
        read_.Error(path + "/mode",
                    "expected if, ifNot, greater, less, equals or notEquals, not \"" + mode + "\"");
        // Without a known mode it cannot be told whether a threshold is required, so the rest of
        // the condition is not read.
        return;
      }
      c.mode = it->mode;
      // Example: "greater" on a bool parameter is reported here, while "greater" on an int passes.
      if (p != nullptr && !ModeFits(c.mode, p->type)) {
        read_.Error(path + "/mode", "\"" + mode + "\" cannot test " +
                                        std::string(ToString(p->type)) + " parameter \"" + p->name +
                                        "\"");
      }
    }
    // Modes that test a flag compare with nothing, so their threshold may be left out; the other
    // four require one.
    const bool needsThreshold =
        c.mode != AnimatorConditionMode::If && c.mode != AnimatorConditionMode::IfNot;
    // The whole-number test runs only if a threshold was read. Example: "equals" with 2.5 could
    // never match an int and is refused, while "less" with 2.5 is fine.
    if (read_.Number(node, path, "threshold", c.threshold, needsThreshold, -kInf, kInf) &&
        (c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEquals) &&
        c.threshold != std::floor(c.threshold)) {
      read_.Error(path + "/threshold", "expected a whole number to compare with an int");
    }
    t.conditions.push_back(c);
  }

  CheckedJsonReader read_;
};

}  // namespace

// Exact, case-sensitive match that returns the first hit, or -1 for none. During parsing it sees
// just the states added so far, which is how State finds duplicates.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  }
  return -1;
}

// Layer names are not checked for duplicates while parsing, so if two layers share a name the
// lower index is returned.
int AnimatorController::FindLayer(std::string_view layerName) const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == layerName) return static_cast<int>(i);
  }
  return -1;
}

// Call it once the object's components have registered their events, because it compares against
// the registrations present at that moment. An empty result means each event name has a receiver.
std::vector<std::string> AnimatorController::CheckEventReceivers(const Object& object) const {
  auto registered = [&](const std::string& eventName) {
    for (const auto& component : object.Components()) {
      for (const auto& registration : component->Events()) {
        if (registration.first == eventName) return true;
      }
    }
    return false;
  };
  std::vector<std::string> errors;
  for (const AnimatorLayer& layer : layers) {
    for (const AnimatorState& state : layer.states) {
      for (const AnimationEvent& event : state.clip.events) {
        // Reported per event rather than per name: one unregistered name used in three clips gives
        // three lines, each with its own place.
        if (registered(event.name)) continue;
        std::ostringstream line;
        line << file << ": controller \"" << name << "\", layer \"" << layer.name << "\", state \""
             << state.name << "\" (clip \"" << state.clip.name << "\"), event at " << event.timeS
             << " s: \"" << event.name << "\" is not registered by any component of object \""
             << object.Name() << "\" (register it with RegisterEvent in OnCreate, or fix the name)";
        errors.push_back(line.str());
      }
    }
  }
  return errors;
}

std::optional<AnimatorController> ParseAnimatorController(const nlohmann::json& data,
                                                          const std::string& file,
                                                          const std::string& defaultName,
                                                          std::vector<std::string>& errors) {
  AnimatorController controller;
  // Set before parsing, so the optional "name" in the data can replace it.
  controller.name = defaultName;
  controller.file = file;
  Parser parser(file, errors);
  // The partly filled controller is dropped here; the caller learns the reasons from errors.
  if (!parser.Controller(data, controller)) return std::nullopt;
  return controller;
}

std::string_view ToString(AnimatorParameterType type) {
  for (const TypeName& t : kTypes) {
    if (t.type == type) return t.name;
  }
  // Reached only by a value that is not in kTypes, so messages still have something to print.
  return "?";
}

}  // namespace engine
