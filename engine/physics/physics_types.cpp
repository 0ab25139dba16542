/*
 * Makes the physics components known to the component registry under fixed text names; data refers
 * to these names, so renaming one breaks the data that uses it.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/component_types.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/particle_emitter.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsTypes(ComponentTypes& types) {
  types.Register<Body>("Body");
  types.Register<BoxCollider>("BoxCollider");
  types.Register<SphereCollider>("SphereCollider");
  types.Register<CapsuleCollider>("CapsuleCollider");
  types.Register<ParticleEmitter>("ParticleEmitter");
}

}  // namespace engine
