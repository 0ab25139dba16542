/*
 * Runs a controller's state machines for one object and turns their progress into motion and
 * events. Calls that read or change playback go through Bound(), which binds or rewinds lazily, so
 * values_ and layers_ match controller_ index by index before use. AnimationSystem calls Update,
 * which advances each layer, evaluates its transitions, moves the object and only then hands the
 * collected hits to SendEvents. OnStart sets started_, which lets the system step the animator and
 * lets Bind check event names. OnDisable leaves the system's list and may request a rewind,
 * carried out at the next use.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cassert>

#include "engine/animation/animation_system.h"
#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"

namespace engine {
namespace {}  // namespace

// The strings are the keys that data uses, so renaming one breaks existing data. Playback state is
// not visited, because it is rebuilt from controllerName.
void Animator::Fields(FieldVisitor& fields) {
  fields.Field("controllerName", controllerName);
  fields.Field("speed", speed);
  fields.Field("applyRootMotion", applyRootMotion);
}

// --- binding -----------------------------------------------------------------------------------

bool Animator::Bound() const {
  // A failed bind also counts as an attempt, so a missing controller is looked up again only after
  // controllerName changes. Example: bound as "Hero", then controllerName becomes "Boss"; the next
  // call sees two different names and binds anew.
  if (!bindAttempted_ || boundName_ != controllerName) {
    Bind();
  } else if (rewindPending_) {
    Rewind();
  }
  return controller_ != nullptr;
}

// Rebuilds values_ and layers_ in the controller's own order, so an index from FindParameter or
// FindLayer fits them too. With no controller both stay empty. Pointers handed out by Slot do not
// survive this call.
void Animator::Rewind() const {
  rewindPending_ = false;
  values_.clear();
  layers_.clear();
  if (controller_ == nullptr) return;
  for (const AnimatorParameter& p : controller_->parameters)
    values_.push_back(p.defaultValue);
  layers_.resize(controller_->layers.size());
  for (std::size_t i = 0; i < layers_.size(); ++i)
    layers_[i].Reset(controller_->layers[i]);
}

void Animator::Bind() const {
  // Set before the lookup, so the early returns below count as done and Bound() does not retry on
  // each call.
  bindAttempted_ = true;
  boundName_ = controllerName;
  controller_.reset();
  bindErrors_.clear();
  AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>();
  if (system == nullptr) {
    // With controller_ already null this only empties the values and layers left from the previous
    // controller.
    Rewind();
    WarnOnce("#system", "Animator on \"" + GetObject().Name() +
                            "\": the world has no AnimationSystem; add one with "
                            "world.AddSystem<AnimationSystem>() before creating animators");
    return;
  }
  if (controllerName.empty()) {
    Rewind();
    WarnOnce("#controller", "Animator on \"" + GetObject().Name() + "\": no controllerName set");
    return;
  }
  controller_ = system->Library().Find(controllerName);
  if (controller_ == nullptr) {
    Rewind();
    WarnOnce("#controller:" + controllerName, "Animator on \"" + GetObject().Name() +
                                                  "\": no controller named \"" + controllerName +
                                                  "\" is loaded");
    return;
  }
  Rewind();
  // Before OnStart, other components may not have registered their events yet, so checking now
  // could report names that are about to appear. OnStart does the check in that case.
  if (started_) CheckEvents();
}

// Needs a bound controller. bindErrors_ is replaced with this binding's errors, while the system
// appends them to a list shared by its animators.
void Animator::CheckEvents() const {
  bindErrors_ = controller_->CheckEventReceivers(GetObject());
  for (const std::string& error : bindErrors_)
    Log::Warning(error);
  if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) {
    system->ReportBindErrors(bindErrors_);
  }
}

const AnimatorController* Animator::Controller() const {
  return Bound() ? controller_.get() : nullptr;
}

// Keys starting with '#' are the animator's own topics, while parameter names are passed bare, so
// a missing state "Run" and a missing parameter "Run" each get a warning. Binding does not clear
// warned_, so a key stays quiet afterwards.
void Animator::WarnOnce(std::string_view key, const std::string& message) const {
  if (warned_.find(key) != warned_.end()) return;
  warned_.emplace(key);
  Log::Warning(message);
}

// --- lifecycle ---------------------------------------------------------------------------------

void Animator::OnCreate() {
  // An empty name is passed over without a warning, so code that creates the animator can still
  // set controllerName before the first use.
  if (!controllerName.empty()) Bound();
}

void Animator::OnEnable() {
  if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) system->Register(*this);
}

void Animator::OnStart() {
  // Taken before started_ changes, to tell the two paths apart: a controller bound earlier has
  // skipped its event check and gets it here, while a bind made now runs the check inside Bind.
  // Either way it runs once.
  const bool bound = bindAttempted_ && boundName_ == controllerName;
  started_ = true;
  if (!bound) {
    Bound();  // binding after the start checks the events itself
  } else if (controller_ != nullptr) {
    CheckEvents();
  }
}

void Animator::OnDisable() {
  if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) {
    system->Unregister(*this);
  }
  // Deactivating the object rewinds the animator: it comes back with default parameters in its
  // layers' default states. Disabling only the component keeps where it was. (A component still
  // flagged enabled is being disabled by its object's deactivation or destruction.)
  if (Enabled()) rewindPending_ = true;
}

void Animator::OnDestroy() {
  if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) {
    // Does nothing when OnDisable has already removed the entry, since Unregister returns if it
    // finds none.
    system->Unregister(*this);
  }
}

// --- parameters --------------------------------------------------------------------------------

AnimatorValue* Animator::Slot(std::string_view name, AnimatorParameterType type,
                              bool triggerReadsAsBool) const {
  if (!Bound()) return nullptr;
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    WarnOnce(name, "Animator on \"" + GetObject().Name() + "\": controller \"" + controller_->name +
                       "\" has no parameter \"" + std::string(name) + "\"");
    return nullptr;
  }
  const AnimatorParameter& p = controller_->parameters[static_cast<std::size_t>(index)];
  // GetBool passes triggerReadsAsBool, so it may read a trigger's flag. SetBool does not, so
  // calling it on a trigger ends in the type warning below.
  const bool fits = p.type == type || (triggerReadsAsBool && type == AnimatorParameterType::Bool &&
                                       p.type == AnimatorParameterType::Trigger);
  if (!fits) {
    WarnOnce(name, "Animator on \"" + GetObject().Name() + "\": parameter \"" + std::string(name) +
                       "\" of controller \"" + controller_->name + "\" is a " +
                       std::string(ToString(p.type)) + ", not a " + std::string(ToString(type)));
    return nullptr;
  }
  // Points into values_ and holds only until the next bind or rewind, so callers use it at once.
  return &values_[static_cast<std::size_t>(index)];
}

void Animator::SetBool(std::string_view name, bool value) {
  if (AnimatorValue* v = Slot(name, AnimatorParameterType::Bool, false)) v->flag = value;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (AnimatorValue* v = Slot(name, AnimatorParameterType::Float, false)) v->number = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (AnimatorValue* v = Slot(name, AnimatorParameterType::Int, false)) v->integer = value;
}

void Animator::SetTrigger(std::string_view name) {
  if (AnimatorValue* v = Slot(name, AnimatorParameterType::Trigger, false)) v->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (AnimatorValue* v = Slot(name, AnimatorParameterType::Trigger, false)) v->flag = false;
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorValue* v = Slot(name, AnimatorParameterType::Bool, true);
  return v != nullptr && v->flag;
}

float Animator::GetFloat(std::string_view name) const {
  const AnimatorValue* v = Slot(name, AnimatorParameterType::Float, false);
  return v != nullptr ? v->number : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
  const AnimatorValue* v = Slot(name, AnimatorParameterType::Int, false);
  return v != nullptr ? v->integer : 0;
}

bool Animator::HasParameter(std::string_view name) const {
  // Ignores the parameter's type and, unlike Slot, writes no warning when the name is absent.
  return Bound() && controller_->FindParameter(name) >= 0;
}

// --- layers and states -------------------------------------------------------------------------

int Animator::LayerCount() const {
  return Bound() ? static_cast<int>(layers_.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  return Bound() ? controller_->FindLayer(layerName) : -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!Bound()) return;
  // The caller owes a valid index: assert vanishes when NDEBUG is defined, and the vector access
  // below does not check.
  assert(layer >= 0 && layer < LayerCount() && "layer index out of range (see LayerCount)");
  layers_[static_cast<std::size_t>(layer)].SetWeight(std::clamp(weight, 0.0f, 1.0f));
}

float Animator::GetLayerWeight(int layer) const {
  if (!Bound()) return 0.0f;
  assert(layer >= 0 && layer < LayerCount() && "layer index out of range (see LayerCount)");
  return layers_[static_cast<std::size_t>(layer)].Weight();
}

// Reads controller_ directly, so callers must have tested Bound() first.
int Animator::StateIndex(std::string_view stateName, int layer) {
  assert(layer >= 0 && layer < LayerCount() && "layer index out of range (see LayerCount)");
  const AnimatorLayer& data = controller_->layers[static_cast<std::size_t>(layer)];
  const int state = data.FindState(stateName);
  if (state < 0) {
    WarnOnce("#state:" + std::string(stateName),
             "Animator on \"" + GetObject().Name() + "\": layer \"" + data.name +
                 "\" of controller \"" + controller_->name + "\" has no state \"" +
                 std::string(stateName) + "\"");
  }
  return state;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!Bound()) return;
  const int state = StateIndex(stateName, layer);
  if (state < 0) return;
  // A blend time of 0 makes this a cut rather than a fade, and a negative start time counts as 0.
  layers_[static_cast<std::size_t>(layer)].Enter(
      controller_->layers[static_cast<std::size_t>(layer)], state, 0.0f,
      std::max(0.0f, normalizedTime));
}

void Animator::CrossFade(std::string_view stateName, float blendSeconds, int layer) {
  if (!Bound()) return;
  const int state = StateIndex(stateName, layer);
  if (state < 0) return;
  layers_[static_cast<std::size_t>(layer)].Enter(
      controller_->layers[static_cast<std::size_t>(layer)], state, std::max(0.0f, blendSeconds));
}

std::string_view Animator::GetCurrentStateName(int layer) const {
  if (!Bound()) return {};
  assert(layer >= 0 && layer < LayerCount() && "layer index out of range (see LayerCount)");
  const auto index = static_cast<std::size_t>(layer);
  // The returned view points into the controller's own string, so it must not be kept beyond the
  // controller's life.
  return controller_->layers[index]
      .states[static_cast<std::size_t>(layers_[index].CurrentState())]
      .name;
}

bool Animator::IsInState(int layer, std::string_view stateName) const {
  return Bound() && GetCurrentStateName(layer) == stateName;
}

float Animator::GetCurrentStateLength(int layer) const {
  if (!Bound()) return 0.0f;
  assert(layer >= 0 && layer < LayerCount() && "layer index out of range (see LayerCount)");
  const auto index = static_cast<std::size_t>(layer);
  const AnimationClip& clip = controller_->layers[index]
                                  .states[static_cast<std::size_t>(layers_[index].CurrentState())]
                                  .clip;
  // Example: a 3 s clip at clip speed 1.5 and animator speed 2 has rate 3 and takes 1 s. A frozen
  // animator has rate 0, and returning the plain length avoids dividing by it.
  const float rate = clip.speed * std::max(0.0f, speed);
  return rate > 0.0f ? clip.lengthS / rate : clip.lengthS;
}

float Animator::GetNormalizedTime(int layer) const {
  if (!Bound()) return 0.0f;
  assert(layer >= 0 && layer < LayerCount() && "layer index out of range (see LayerCount)");
  const auto index = static_cast<std::size_t>(layer);
  return layers_[index].NormalizedTime(controller_->layers[index]);
}

bool Animator::IsInTransition(int layer) const {
  if (!Bound()) return false;
  assert(layer >= 0 && layer < LayerCount() && "layer index out of range (see LayerCount)");
  return layers_[static_cast<std::size_t>(layer)].InTransition();
}

AnimatorLayerPose Animator::GetLayerPose(int layer) const {
  if (!Bound()) return {};
  assert(layer >= 0 && layer < LayerCount() && "layer index out of range (see LayerCount)");
  const auto index = static_cast<std::size_t>(layer);
  return layers_[index].Pose(controller_->layers[index]);
}

// --- stepping ----------------------------------------------------------------------------------

void Animator::Update(float deltaTime) {
  if (!Bound()) return;
  const float step = deltaTime * std::max(0.0f, speed);
  // A frozen animator stops here, before transitions are evaluated, so a trigger set meanwhile
  // keeps waiting until time moves again.
  if (step <= 0.0f) return;
  hits_.clear();
  Vec3 motion{0.0f};
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& data = controller_->layers[i];
    Vec3 layerMotion{0.0f};
    // Layers of weight 0 are advanced too, with the flag false so that they collect no events. A
    // state entered by the transitions evaluated afterwards is first advanced in the next Update.
    layers_[i].Advance(data, static_cast<int>(i), step, layers_[i].Weight() > 0.0f, hits_,
                       layerMotion);
    if (i == 0) motion = layerMotion;
    layers_[i].EvaluateTransitions(*controller_, data, values_);
  }
  if (applyRootMotion && motion != Vec3(0.0f)) {
    Transform& transform = GetTransform();
    // The motion is in the object's local space, so it is rotated before being added to the
    // position. This happens before SendEvents, so callbacks see the object already moved.
    transform.SetPosition(transform.Position() + transform.Rotation() * motion);
  }
  if (!hits_.empty()) {
    // Hits arrive grouped by layer. Example: layer 0 hits at 0.03 s and layer 1 at 0.01 s, so
    // layer 1's event goes first. At equal offsets the stable sort keeps the lower layer first.
    std::stable_sort(hits_.begin(), hits_.end(),
                     [](const AnimationEventHit& a, const AnimationEventHit& b) {
                       return a.offsetS < b.offsetS;
                     });
    SendEvents(hits_);
  }
}

// Works on a copy of the hits, because the argument is hits_ itself and a callback that calls
// Update would clear it in the middle of the loop.
void Animator::SendEvents(const std::vector<AnimationEventHit>& hitsToSend) {
  // Callbacks run arbitrary game code: keep what the names live in, and re-check after each call
  // that this animator still exists, is still running and still plays the same controller.
  const std::vector<AnimationEventHit> hits = hitsToSend;
  const std::shared_ptr<const AnimatorController> controller = controller_;
  const Handle<Animator> self(this);
  for (const AnimationEventHit& hit : hits) {
    Animator* alive = self.Get();
    // The order matters: the null test guards the member calls, and the controller test guards the
    // index, since hit.layer fits layers_ only while the same controller is bound.
    if (alive == nullptr || !alive->IsActiveAndEnabled() || alive->controller_ != controller ||
        alive->layers_[static_cast<std::size_t>(hit.layer)].Weight() <= 0.0f) {
      // A destroyed or rebound animator makes the remaining hits meaningless, so sending ends. A
      // disabled animator or a muted layer skips just this hit; a later one may belong to a layer
      // that still has weight.
      if (alive == nullptr || alive->controller_ != controller) return;
      continue;
    }
    const AnimationClip& clip = controller->layers[static_cast<std::size_t>(hit.layer)]
                                    .states[static_cast<std::size_t>(hit.state)]
                                    .clip;
    alive->GetObject().SendEvent(clip.events[static_cast<std::size_t>(hit.event)].name);
  }
}

}  // namespace engine
