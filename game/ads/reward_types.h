// The rewarded video's bookkeeping values. Stored as 32-bit ints; the numbers are fixed.
#pragma once

namespace game {

enum class RewardType : int { Cash = 0, Gold = 1, Coins = 2, Grenades = 3 };

enum class RewardVideoResults : int { Completed = 0, Skipped = 1, Failed = 2 };

}  // namespace game
