/*
 * Turns a car into a charred wreck once: it blends the shapes towards the char colour, sinks and
 * tilts the body's parts and, when a smoke template is set, starts a plume. Wreck makes the
 * lasting changes and the first placement; OnLateFrame then keeps the plume above the body.
 * WreckCar and IsWrecked serve callers that hold only the car object.
 */
#include "game/core/car_wreck.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/shape_renderer.h"
#include "game/core/tag_manager.h"

namespace game {
namespace {

// A repeatable number in [-1, 1] for a seed and a channel.
float Signed(uint64_t seed, uint64_t channel) {
  uint64_t h = seed ^ (channel + 1u) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  // The remainder runs from 0 to 20000, so 0 gives -1, 10000 gives 0 and 20000 gives 1.
  return static_cast<float>(h % 20001u) / 10000.0f - 1.0f;
}

}  // namespace

void CarWreck::Fields(engine::FieldVisitor& fields) {
  fields.Field("charColor", charColor);
  fields.Field("charAmount", charAmount);
  fields.Field("tiltDegrees", tiltDegrees);
  fields.Field("dent", dent);
  fields.Field("smokeEffect", smokeEffect);
  fields.Field("smokeOffset", smokeOffset);
  fields.Field("smokeSeconds", smokeSeconds);
}

void CarWreck::Wreck() {
  // The changes build on the current colours and poses, so a second run would add to the first.
  if (wrecked_) return;
  wrecked_ = true;
  const float amount = std::clamp(charAmount, 0.0f, 1.0f);
  // The whole car chars, wheels too; the car is the body's parent when that is tagged one.
  engine::Object* car = GetObject().Parent();
  if (car == nullptr || !car->CompareTag(TagManager::Car)) car = &GetObject();
  for (engine::ShapeRenderer* shape : car->GetComponentsInChildren<engine::ShapeRenderer>(true)) {
    shape->color =
        engine::Vec4(engine::Lerp(engine::Vec3(shape->color), charColor, amount), shape->color.a);
  }
  // Seeding from the name makes equally named cars with the same parts crumple alike within one
  // run of the program.
  uint64_t seed = std::hash<std::string>{}(car->Name());
  for (engine::ShapeRenderer* shape :
       GetObject().GetComponentsInChildren<engine::ShapeRenderer>(true)) {
    // The body's own object keeps its place; its parts are knocked about on it.
    engine::Object& part = shape->GetObject();
    if (&part == &GetObject()) continue;
    // Steps the seed on so that each part gets its own dent and tilt.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    engine::Transform& t = part.GetTransform();
    // For a positive dent the drop lies between 0 and dent: with dent 0.2 and a Signed value of
    // 0.5 it is 0.2 * 0.5 * 1.5 = 0.15.
    t.SetLocalPosition(t.LocalPosition() -
                       engine::Vec3(0.0f, dent * 0.5f * (1.0f + Signed(seed, 0)), 0.0f));
    t.SetLocalRotation(t.LocalRotation() *
                       engine::FromEuler(engine::Vec3(tiltDegrees * Signed(seed, 1), 0.0f,
                                                      tiltDegrees * Signed(seed, 2))));
  }
  if (smokeEffect.empty()) return;
  const engine::ObjectTemplate* smoke = GetWorld().Templates().Find(smokeEffect);
  if (smoke == nullptr) {
    engine::Log::Warning("CarWreck on \"", GetObject().Name(), "\": no template \"", smokeEffect,
                         "\" for the smoke");
    return;
  }
  // Created after both loops, so shapes in the smoke template are neither charred nor displaced.
  engine::Object& plume = GetWorld().Instantiate(*smoke, &GetObject());
  plumeRotation_ = plume.GetTransform().LocalRotation();
  plume_ = &plume;
  // Places the plume now instead of leaving it where it was created until the next late frame.
  OnLateFrame();
  if (smokeSeconds > 0.0f) GetWorld().Destroy(plume, smokeSeconds);
}

void CarWreck::OnLateFrame() {
  engine::Object* plume = plume_.Get();
  if (plume == nullptr) return;
  // Above the body as it would be upright: the offset's height straight up, its run along the
  // car's heading, whatever way up the car now lies.
  const engine::Transform& body = GetTransform();
  engine::Vec3 heading = body.Forward();
  heading.y = 0.0f;
  const float run = engine::Length(heading);
  // A car pointing straight up or down has almost no horizontal run, so a fixed heading replaces a
  // division by nearly zero.
  heading = run > 1e-4f ? heading / run : engine::Vec3(0.0f, 0.0f, 1.0f);
  const engine::Vec3 side(heading.z, 0.0f, -heading.x);
  const engine::Vec3 at = body.Position() + engine::Vec3(0.0f, smokeOffset.y, 0.0f) +
                          heading * smokeOffset.z + side * smokeOffset.x;
  plume->GetTransform().SetPositionAndRotation(at, plumeRotation_);
}

// True means this very call did the wrecking; a car without the component, or one already wrecked,
// gives false.
bool WreckCar(engine::Object& car) {
  auto* wreck = car.GetComponentInChildren<CarWreck>(true);
  if (wreck == nullptr || wreck->Wrecked()) return false;
  wreck->Wreck();
  return true;
}

bool IsWrecked(const engine::Object& car) {
  const auto* wreck = car.GetComponentInChildren<CarWreck>(true);
  return wreck != nullptr && wreck->Wrecked();
}

}  // namespace game
