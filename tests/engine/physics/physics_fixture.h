// A small physics scene: a World with the PhysicsWorld system, frames of 0.02 s (one physics step
// each), builders for boxes and spheres, and a component that records every contact callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "support/recorder.h"
#include "support/world_fixture.h"

namespace test {

// Writes "<label>.<callback>:<other object>" for each contact callback into a journal, and checks
// the contract on the way: a callback only reaches an enabled component of an active object, and
// a collision always carries the other side's collider and, but for End, a contact point.
class ContactRecorder : public engine::Component {
 public:
  ContactRecorder(Journal* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  void OnTriggerBegin(engine::Collider& other) override { Trigger("TriggerBegin", other); }
  void OnTriggerPersist(engine::Collider& other) override { Trigger("TriggerPersist", other); }
  void OnTriggerEnd(engine::Collider& other) override { Trigger("TriggerEnd", other); }
  void OnCollisionBegin(const engine::Collision& c) override { Solid("CollisionBegin", c, true); }
  void OnCollisionPersist(const engine::Collision& c) override {
    Solid("CollisionPersist", c, true);
  }
  void OnCollisionEnd(const engine::Collision& c) override { Solid("CollisionEnd", c, false); }
  void OnParticleHit(engine::Object& other) override { Note("ParticleHit", other.Name()); }

  // Runs after the named callback has been recorded (to destroy or deactivate from inside one).
  std::function<void(const std::string& callback)> after;
  // The last collision's data, as this recipient saw it.
  std::vector<engine::ContactPoint> lastContacts;
  engine::Vec3 lastRelativeVelocity{0.0f};
  engine::Object* lastOtherObject = nullptr;
  engine::Body* lastOtherBody = nullptr;

 private:
  void Trigger(const std::string& what, engine::Collider& other) {
    Note(what, other.GetObject().Name());
  }
  void Solid(const std::string& what, const engine::Collision& c, bool needsPoint) {
    if (needsPoint) {
      EXPECT_FALSE(c.contacts.empty()) << label_ << " " << what;
    }
    lastContacts.assign(c.contacts.begin(), c.contacts.end());
    lastRelativeVelocity = c.relativeVelocity;
    lastOtherObject = &c.object;
    lastOtherBody = c.body;
    Note(what, c.collider.GetObject().Name());
  }
  void Note(const std::string& what, const std::string& other) {
    EXPECT_TRUE(IsActiveAndEnabled()) << label_ << " got " << what << " while not live";
    journal_->push_back(label_ + "." + what + ":" + other);
    if (after) after(what);
  }

  Journal* journal_;
  std::string label_;
};

// How many journal lines equal `line`.
inline int Count(const Journal& journal, const std::string& line) {
  int n = 0;
  for (const auto& l : journal)
    n += l == line ? 1 : 0;
  return n;
}

// Recorders write into WorldTest's journal, which outlives the world: tearing the world down ends
// the pairs still touching, and their end callbacks write there.
class PhysicsTest : public WorldTest {
 protected:
  PhysicsTest() : physics(world.AddSystem<engine::PhysicsWorld>(world)) {}

  engine::Object& StaticBox(const std::string& name, const engine::Vec3& position,
                            const engine::Vec3& size) {
    engine::Object& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    return o;
  }
  // The usual floor: a 40 x 1 x 40 box whose top is at y = 0.
  engine::Object& Floor() { return StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

  engine::Object& DynamicBox(const std::string& name, const engine::Vec3& position,
                             float mass = 1.0f) {
    engine::Object& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<engine::BoxCollider>();
    o.AddComponent<engine::Body>().SetMass(mass);
    return o;
  }
  engine::Object& Ball(const std::string& name, const engine::Vec3& position, float radius = 0.5f) {
    engine::Object& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<engine::SphereCollider>().SetRadius(radius);
    o.AddComponent<engine::Body>();
    return o;
  }
  ContactRecorder& Record(engine::Object& o, const std::string& label) {
    return o.AddComponent<ContactRecorder>(&journal, label);
  }

  engine::PhysicsWorld& physics;
};

}  // namespace test
