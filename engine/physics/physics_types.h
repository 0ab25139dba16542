// Names under which data (object templates, scenes) may use the physics components:
// "Body", "BoxCollider", "SphereCollider", "CapsuleCollider", "ParticleEmitter".
#pragma once

namespace engine {

class ComponentTypes;

// Registers the physics component types. Call once at start-up, before any data is loaded.
void RegisterPhysicsTypes(ComponentTypes& types);

}  // namespace engine
