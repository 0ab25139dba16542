// The human hero's weapon events: the component on the human form's model (the object with its
// Animator) that the hammer, bomb and pistol clips call at their frames. It shows and hides the
// hammer and the pistols, and creates the hammer blow's effects and blast, the thrown bombs and
// the bullets.
//
// Templates are named in data and looked up in World::Templates() when used; a missing template
// or spawn point writes a warning and that part of the event is skipped. Spawn points and models
// are objects of the hero's rig.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace game {

class ClownHandler : public engine::Component {
 public:
  // The radius the hammer blow gives its blast, whatever the blast template says.
  static constexpr float kHammerBlastRange = 4.0f;
  // Lifetimes of the hammer blow's effects, seconds.
  static constexpr float kImpactLifetime = 10.0f;
  static constexpr float kImpactWait = 2.0f;
  static constexpr float kWaveWait = 1.0f;  // after the impact effect has gone

  // One bomb of a throw.
  class BombSetting {
   public:
    std::string Name;          // label
    std::string Template;      // the bomb, normally a grenade
    engine::ObjectRef BombSP;  // where it is created, and facing which way

    void Fields(engine::FieldVisitor& fields);
  };

  engine::ObjectRef hammer;    // the hammer model in the hand
  std::string effect;          // impact effect of the hammer blow
  std::string waveEffect;      // shock-wave effect of the hammer blow
  engine::ObjectRef effectSP;  // where the hammer blow's effects and blast are created
  std::vector<BombSetting> bombThrowSetup;
  engine::ObjectRef handPistol;
  engine::ObjectRef legPistol;
  engine::ObjectRef BulletSP;  // the muzzle
  std::string BulletTemplate;
  std::string explosionManager;             // the blast template
  engine::Handle<engine::Object> temp;      // the latest hammer impact effect
  engine::Handle<engine::Object> waveTemp;  // the latest hammer shock-wave effect

  void Fields(engine::FieldVisitor& fields) override;
  // Registers the animation events and hides the hammer.
  void OnCreate() override;

  void OnHammerEnable();
  void OnHammerDisable();
  // The hammer hits the floor: impact and wave effects, the blast with radius 4, and the routine
  // that removes the effects.
  void OnFloorHit();
  // Removes the latest impact effect 2 s after the blow and the latest wave effect 1 s after that.
  engine::Routine OnWaitDestroy();
  // Creates every bomb of bombThrowSetup, in order, at its spawn point.
  void OnThrowBombTemplate();
  void OnGunPickAction();
  void OnGunPutBack();
  // One bullet at the muzzle, facing the muzzle's way.
  void OnBulletSpawn();

 private:
  // The object a reference names, or null after a warning naming `field`.
  engine::Object* Point(engine::ObjectRef& ref, const char* field);
  engine::Object* Create(const std::string& name, const char* field, const engine::Vec3& position,
                         const engine::Quat& rotation);
  void Show(engine::ObjectRef& ref, bool shown);
};

}  // namespace game
