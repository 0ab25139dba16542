// What TakeOutOfTraffic needs of a traffic car besides its navigation agent: that it stops
// driving for good. The car component (CarFSM) implements it.
#pragma once

namespace game {

class TrafficCar {
 public:
  virtual ~TrafficCar() = default;

  // Clears the car's drivable flag: its state machine ends and never starts again.
  virtual void LeaveTraffic() = 0;
};

}  // namespace game
