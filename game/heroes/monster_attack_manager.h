// The monster's reach zone: a trigger collider on the monster (this component's object) that
// notices pickable objects (tags "Car", "Bin", "RoadBlockA", "RoadBlockB", "ConcreteBlock") and
// shows the pick button; when the monster's pick animation grabs (SetupPickable) it takes the
// object out of the physics and out of traffic and carries it to the hold point listed for its
// name; when the throw animation lets go (OnThrowing) it launches it with a ThrowForceManager
// along this object's forward and up axes and destroys it 5 s later.
//
// While UiManager::IsPick is set (the monster picks or holds an object) the reach zone ignores
// objects entering, staying and leaving.
//
// Phases: the trigger handlers come from the physics step; SetupPickable and OnThrowing from the
// monster's animation event and throw routine; the carrying runs in OnFrame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
}

namespace game {

class FormHud;

// A hold point by the scene object name of the object it holds.
struct PickUpInfo {
  std::string Name;            // exact, case-sensitive object name
  engine::ObjectRef position;  // the point on the monster's body, with the rotation held at

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("position", position);
  }
};

class MonsterAttackManager : public engine::Component {
 public:
  static constexpr float kAttachDistance = 0.1f;  // scene units: attached from this close
  static constexpr float kCarrySpeed = 20.0f;     // scene units per second towards the hold point
  static constexpr float kTurnFactor = 50.0f;     // per second: angle interpolation factor
  static constexpr float kThrownMass = 10.0f;     // kg, once the thrust is over
  static constexpr float kDestroyDelay = 5.0f;    // seconds from release

  engine::ObjectRef uiManager;  // the HUD; empty: the scene's
  std::vector<PickUpInfo> pickupInfo;
  engine::ObjectRef camTransform;  // kept for the scene data; not used
  float forceAmount = 0.0f;        // thrust given to a thrown object, newtons
  // Working values.
  engine::Handle<engine::Object> targetTransform;  // hold point of the current pick; kept after
  engine::Handle<engine::Object> targetObject;     // the object to pick, or the object picked
  bool IsSetupPosition = false;                    // the object travels to the hold point
  // The object travels to the hold point: set by the monster's grab event.
  static inline bool IsPick = false;
  bool IsInRange = false;    // a pickable object entered and has not left
  std::string pickableName;  // name of the pickable object that last entered

  void Fields(engine::FieldVisitor& fields) override;
  void OnFrame() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerPersist(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

  // Takes the hold point for `pickableName`, removes the target's body, takes it out of traffic
  // and, with a hold point, makes its box collider a trigger and starts carrying it. Nothing
  // without a target.
  void SetupPickable();
  // The object becomes a child of the hold point, keeping its world placement; carrying ends.
  void SetupAfterPick();
  // Detaches the object, launches it and destroys it 5 s later. An object already launched is
  // not launched again (the throw button's release calls the throw a second time).
  void OnThrowing();
  void DestroyTarget(engine::Object& _destroyObj);

  static bool IsPickableTag(const engine::Object& object);

 private:
  FormHud* Hud();
  void ShowButtons(bool pick, bool throwButton);
};

}  // namespace game
