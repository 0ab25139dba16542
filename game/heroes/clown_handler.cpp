/*
 * Answers named animation events by showing or hiding weapon models and by creating effects,
 * blasts, bombs and bullets from templates. OnCreate binds the event names to the handlers, so
 * nothing happens until a clip raises one. The handlers share three helpers: Point finds a spawn
 * point, Create makes an object from a template, and Show toggles a model. The hammer blow also
 * keeps handles to its latest effects, which the OnWaitDestroy routine reads later to remove them.
 */
#include "game/heroes/clown_handler.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/core/blast_area.h"
#include "game/core/object_refs.h"
#include "game/core/sound_name_manager.h"
#include "game/heroes/hero_sound.h"

namespace game {

void ClownHandler::BombSetting::Fields(engine::FieldVisitor& f) {
  f.Field("Name", Name);
  f.Field("Template", Template);
  f.Field("BombSP", BombSP);
}

void ClownHandler::Fields(engine::FieldVisitor& f) {
  f.Field("hammer", hammer);
  f.Field("effect", effect);
  f.Field("waveEffect", waveEffect);
  f.Field("effectSP", effectSP);
  f.Field("bombThrowSetup", bombThrowSetup);
  f.Field("handPistol", handPistol);
  f.Field("legPistol", legPistol);
  f.Field("BulletSP", BulletSP);
  f.Field("BulletTemplate", BulletTemplate);
  f.Field("explosionManager", explosionManager);
}

void ClownHandler::OnCreate() {
  // The strings are the names the animation clips raise, so renaming one here without changing the
  // clips leaves its handler uncalled.
  RegisterEvent("OnHammerEnable", [this] { OnHammerEnable(); });
  RegisterEvent("OnHammerDisable", [this] { OnHammerDisable(); });
  RegisterEvent("OnFloorHit", [this] { OnFloorHit(); });
  RegisterEvent("OnThrowBombTemplate", [this] { OnThrowBombTemplate(); });
  RegisterEvent("OnGunPickAction", [this] { OnGunPickAction(); });
  RegisterEvent("OnGunPutBack", [this] { OnGunPutBack(); });
  RegisterEvent("OnBulletSpawn", [this] { OnBulletSpawn(); });
  Show(hammer, false);
}

void ClownHandler::OnHammerEnable() {
  Show(hammer, true);
}

void ClownHandler::OnHammerDisable() {
  Show(hammer, false);
}

void ClownHandler::OnFloorHit() {
  // Everything in the blow is placed at this point, so without it the effects, the blast and the
  // clean-up routine are all skipped.
  engine::Object* point = Point(effectSP, "effectSP");
  if (point == nullptr) return;
  const engine::Vec3 at = point->GetTransform().Position();
  if (engine::Object* impact = Create(effect, "effect", at, engine::kIdentity)) {
    temp = impact;
    // This timed removal covers an impact whose handle a later blow overwrites before
    // OnWaitDestroy gets to it; normally the routine removes it earlier, after 2 s.
    GetWorld().Destroy(*impact, kImpactLifetime);
  }
  // The wave has a fixed orientation, 90 about X, while the blast below takes the spawn point's
  // rotation.
  if (engine::Object* wave =
          Create(waveEffect, "waveEffect", at, engine::FromEuler({90.0f, 0.0f, 0.0f}))) {
    waveTemp = wave;
  }
  if (engine::Object* blast =
          Create(explosionManager, "explosionManager", at, point->GetTransform().Rotation())) {
    if (auto* explosion = blast->GetComponent<BlastArea>()) {
      explosion->SetAttackRange(kHammerBlastRange);  // before its OnStart runs the blast
      explosion->SetBlastSound(SoundNameManager::Hammer);
    } else {
      engine::Log::Warning("ClownHandler on \"", GetObject().Name(), "\": template \"",
                           explosionManager, "\" has no ExplosionManager; the blow does no harm");
    }
  }
  // Started even when a template was missing, since the routine checks each handle before it
  // destroys anything.
  StartRoutine(OnWaitDestroy());
}

engine::Routine ClownHandler::OnWaitDestroy() {
  // Whatever the fields hold when each wait ends: a later blow's effects, if there was one.
  co_await engine::Wait(kImpactWait);
  if (engine::Object* impact = temp.Get()) GetWorld().Destroy(*impact);
  co_await engine::Wait(kWaveWait);
  if (engine::Object* wave = waveTemp.Get()) GetWorld().Destroy(*wave);
}

void ClownHandler::OnThrowBombTemplate() {
  for (BombSetting& bomb : bombThrowSetup) {
    engine::Object* point = Point(bomb.BombSP, "bombThrowSetup.BombSP");
    // A missing spawn point costs only its own bomb; the remaining entries are still thrown.
    if (point == nullptr) continue;
    Create(bomb.Template, "bombThrowSetup.Template", point->GetTransform().Position(),
           point->GetTransform().Rotation());
  }
}

// Swaps the two pistol models so that the gun seems to move from the leg to the hand; OnGunPutBack
// does the reverse.
void ClownHandler::OnGunPickAction() {
  Show(handPistol, true);
  Show(legPistol, false);
}

void ClownHandler::OnGunPutBack() {
  Show(legPistol, true);
  Show(handPistol, false);
}

void ClownHandler::OnBulletSpawn() {
  engine::Object* muzzle = Point(BulletSP, "BulletSP");
  if (muzzle == nullptr) return;
  Create(BulletTemplate, "BulletTemplate", muzzle->GetTransform().Position(),
         muzzle->GetTransform().Rotation());
  // The shot is heard even if the bullet template was not found, but not when the muzzle is
  // missing.
  PlaySceneSound(*this, SoundNameManager::PistolShot);
}

engine::Object* ClownHandler::Point(engine::ObjectRef& ref, const char* field) {
  engine::Object* object = ResolveObjectRef(*this, ref);
  if (object == nullptr) {
    engine::Log::Warning("ClownHandler on \"", GetObject().Name(), "\": ", field,
                         " names no object (\"", ref.path, "\")");
  }
  return object;
}

// Returns null after a warning when the template is unknown, so callers that use the result must
// check it. The `field` text only tells the reader of the log which setting to correct.
engine::Object* ClownHandler::Create(const std::string& name, const char* field,
                                     const engine::Vec3& position, const engine::Quat& rotation) {
  const engine::ObjectTemplate* t = GetWorld().Templates().Find(name);
  if (t == nullptr) {
    engine::Log::Warning("ClownHandler on \"", GetObject().Name(), "\": no template \"", name,
                         "\" for ", field);
    return nullptr;
  }
  return &GetWorld().Instantiate(*t, position, rotation);
}

// Unlike Point, this stays silent when the reference names no object, so a rig may lack any of
// these models without filling the log.
void ClownHandler::Show(engine::ObjectRef& ref, bool shown) {
  if (engine::Object* object = ResolveObjectRef(*this, ref)) object->SetActive(shown);
}

}  // namespace game
