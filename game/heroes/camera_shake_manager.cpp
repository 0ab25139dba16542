/*
 * Shakes a transform by placing it at a fresh random offset from a stored rest position on each
 * frame. OnEnable records that rest position, SetShakeDuration loads the strength and the counter,
 * and OnFrame consumes the counter. A separate Wait routine, timed by the requested duration
 * alone, switches the component off.
 */
#include "game/heroes/camera_shake_manager.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/player_settings.h"

namespace game {

namespace {

// A uniformly random point inside the unit sphere (rejection sampling keeps it uniform).
engine::Vec3 InsideUnitSphere(engine::Random& random) {
  // Draws from the enclosing cube and retries outside the sphere. The sphere fills about 52% of
  // the cube, so two draws are enough on average.
  for (;;) {
    const engine::Vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                         random.Range(-1.0f, 1.0f)};
    if (engine::SqrLength(p) <= 1.0f) return p;
  }
}

}  // namespace

void CameraShakeManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("shakeDuration", shakeDuration);
  fields.Field("shakeAmount", shakeAmount);
  fields.Field("decreaseFactor", decreaseFactor);
}

void CameraShakeManager::OnCreate() {
  camTransform = &GetTransform();
}

void CameraShakeManager::OnEnable() {
  orignalPos = camTransform->LocalPosition();
}

void CameraShakeManager::OnFrame() {
  // A player who turned camera shake off sees the camera hold still; the shake's time still runs.
  const bool shakes = PlayerSettings::Of(GetWorld()).cameraShake;
  if (shakeDuration > 0.0f && !shakes) {
    // The counter runs on scaled time: with a decreaseFactor of 2, a counter of 1 is used up after
    // 0.5 s.
    shakeDuration -= GetWorld().GetTime().DeltaTime() * decreaseFactor;
    camTransform->SetLocalPosition(orignalPos);
  } else if (shakeDuration > 0.0f) {
    // The offset is added to the rest position, not to the current one, so successive offsets
    // cannot add up and carry the camera away.
    camTransform->SetLocalPosition(orignalPos +
                                   InsideUnitSphere(GetWorld().GetRandom()) * shakeAmount);
    shakeDuration -= GetWorld().GetTime().DeltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0.0f;
    camTransform->SetLocalPosition(orignalPos);
  }
}

void CameraShakeManager::SetShakeDuration(float _shakeDuration, float _shakeAmount,
                                          float _decreaseFactor) {
  StartRoutine(Wait(_shakeDuration));
  shakeDuration = _shakeDuration;
  shakeAmount = _shakeAmount;
  decreaseFactor = _decreaseFactor;
}

engine::Routine CameraShakeManager::Wait(float _waitTime) {
  co_await engine::Wait(_waitTime);
  SetEnabled(false);
}

}  // namespace game
