#include "game/npc/car_fsm.h"

namespace game {

void CarFSM::CarSetting::Fields(engine::FieldVisitor& fields) {
  fields.Field("stopSpeed", stopSpeed);
  fields.Field("patrolSpeed", patrolSpeed);
  fields.Field("patrolTurnSpeed", patrolTurnSpeed);
  fields.Field("alertSpeed", alertSpeed);
  fields.Field("alertTrunSpeed", alertTrunSpeed);
  fields.Field("destroySpeed", destroySpeed);
  fields.Field("wayPointParent", wayPointParent);
  fields.Field("IsUseWayPoint", IsUseWayPoint);
  fields.Field("wayPoints", wayPoints);
  fields.Field("wayPointIndx", wayPointIndx);
  fields.Field("isReverseOrder", isReverseOrder);
  fields.Field("currentState", currentState);
  fields.Field("IsEnemyCar", IsEnemyCar);
  fields.Field("leftFW", leftFW);
  fields.Field("rightFW", rightFW);
  fields.Field("leftRW", leftRW);
  fields.Field("rightRW", rightRW);
  fields.Field("sound", sound);
}

void CarFSM::Fields(engine::FieldVisitor& fields) {
  fields.Field("carSettings", carSettings);
  fields.Field("StartingWait", StartingWait);
}

}  // namespace game
