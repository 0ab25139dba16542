#include "game/core/level_lock_unlock_manager.h"

#include <limits>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "game/core/object_refs.h"
#include "game/core/settings_keys.h"

namespace game {

void LevelLockUnlockManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("_levelLockInfo", _levelLockInfo);
}

void LevelLockUnlockManager::OnCreate() {
  const int unlocked = GetLevelUnlock();
  // Entry k belongs to level k + 2; written so that no stored count can overflow it.
  for (int k = 0; k < static_cast<int>(_levelLockInfo.size()) && k + 2 <= unlocked; ++k) {
    LockLevelInfo& info = _levelLockInfo[static_cast<std::size_t>(k)];
    if (engine::Object* overlay = ResolveObjectRef(*this, info.locked)) {
      overlay->SetActive(false);
    } else {
      engine::Log::Warning("LevelLockUnlockManager on \"", GetObject().Name(),
                           "\": _levelLockInfo/", k, " (", info.Name,
                           ") names no overlay object (\"", info.locked.path, "\")");
    }
  }
}

int LevelLockUnlockManager::GetLevelUnlock() {
  return GetLevelUnlock(GetWorld().Settings());
}

int LevelLockUnlockManager::GetLevelUnlock(engine::SettingsStore& store) {
  if (!store.HasKey(SettingsKeys::UnLocked)) store.SetInt(SettingsKeys::UnLocked, 1);
  return store.GetInt(SettingsKeys::UnLocked, 1);
}

void LevelLockUnlockManager::SetLevelUnlock(engine::SettingsStore& store) {
  int level = 0;
  switch (store.GetInt(SettingsKeys::MISSION, 0)) {
    case 1:
      level = store.GetInt(SettingsKeys::M1_LEVEL, 1);
      break;
    case 2:
      level = store.GetInt(SettingsKeys::M2_LEVEL, 6);
      break;
    default:
      return;
  }
  // The comparison reads an absent count as 0, so before any selection screen has created the
  // count no win raises it; the raise itself reads an absent count as 1.
  if (store.GetInt(SettingsKeys::UnLocked, 0) < level) return;
  // The count stops at the largest int instead of wrapping round and locking every level.
  const int unlocked = store.GetInt(SettingsKeys::UnLocked, 1);
  if (unlocked == std::numeric_limits<int>::max()) return;
  store.SetInt(SettingsKeys::UnLocked, unlocked + 1);
}

}  // namespace game
