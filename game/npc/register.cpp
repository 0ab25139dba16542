#include "game/npc/register.h"

#include "engine/core/component_types.h"
#include "game/npc/bat_manager.h"
#include "game/npc/car_fsm.h"
#include "game/npc/enemy_fsm.h"
#include "game/npc/enemy_punch_manager.h"

namespace game {

void RegisterNpcTypes(engine::ComponentTypes& types) {
  types.Register<EnemyFSM>("EnemyFSM");
  types.Register<EnemyPunchManager>("EnemyPunchManager");
  types.Register<BatManager>("BatManager");
  types.Register<CarFSM>("CarFSM");
}

}  // namespace game
