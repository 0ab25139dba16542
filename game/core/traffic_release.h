// Taking a traffic car out of traffic for good, as a monster punch, an area attack, a pick-up or a
// blast does: its car component (a TrafficCar) stops driving and looking ahead (IsDrivable
// cleared), its navigation agent no longer moves it, and its body, kinematic while it drives,
// becomes a free body under gravity, so physics alone moves it from then on.
#pragma once

namespace engine {
class Object;
}

namespace game {

enum class BodyRelease : int { KeepConstraints, FreeConstraints };

// Does nothing and returns false unless `car` has both a navigation agent and a TrafficCar
// (CarFSM): a parked car or a prop has no agent, and an enemy caught in the blast has no car
// component and keeps walking. With FreeConstraints the car's body, if any, also loses every
// position and rotation constraint.
bool TakeOutOfTraffic(engine::Object& car, BodyRelease release);

}  // namespace game
