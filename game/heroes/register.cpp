/*
 * Binds each hero component class to the string by which the type registry knows it. The string is
 * written separately from the class, so renaming a class in C++ leaves data valid as long as its
 * string stays the same, while changing a string cuts off data that still uses the old one. A new
 * hero component needs its header included above and its own entry in the function below.
 */
#include "game/heroes/register.h"

#include "engine/core/component_types.h"
#include "game/heroes/batman_manager.h"
#include "game/heroes/bullet_fire.h"
#include "game/heroes/camera_shake_manager.h"
#include "game/heroes/clown_handler.h"
#include "game/heroes/foot_manager.h"
#include "game/heroes/hand_manager.h"
#include "game/heroes/hero_controller.h"
#include "game/heroes/human_manager.h"
#include "game/heroes/monster_attack_manager.h"
#include "game/heroes/monster_manager.h"
#include "game/heroes/player_manager.h"
#include "game/heroes/punch_kick_manager.h"
#include "game/heroes/throw_force_manager.h"

namespace game {

void RegisterHeroTypes(engine::ComponentTypes& types) {
  types.Register<PlayerManager>("PlayerManager");
  types.Register<HumanManager>("HumanManager");
  types.Register<ClownHandler>("ClownHandler");
  types.Register<BulletFire>("BulletFire");
  types.Register<BatmanManager>("BatmanManager");
  types.Register<HandManager>("HandManager");
  types.Register<PunchKickManager>("PunchKickManager");
  types.Register<FootManager>("FootManager");
  types.Register<CameraShakeManager>("CameraShakeManager");
  types.Register<MonsterManager>("MonsterManager");
  types.Register<MonsterAttackManager>("MonsterAttackManager");
  types.Register<ThrowForceManager>("ThrowForceManager");
  types.Register<HeroController>("HeroController");
}

}  // namespace game
