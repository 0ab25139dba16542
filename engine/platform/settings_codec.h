// The text form of the settings store: one JSON object of int and string values, e.g.
// { "musicVolume": 80, "playerName": "Ada" }, and how a file that is not quite that is read.
//
// Recovery goes key by key: a value that cannot be stored (true, null, an array, an object) or
// that has the wrong type for its key's rule is dropped, a number that is not an int (a fraction,
// or beyond the int range) is brought to the nearest int in range, and every other key is kept.
// Each such key gets one problem line naming it. Only bytes that are not a JSON object at all make
// the whole file unusable.
#pragma once

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using SettingsValue = std::variant<int, std::string>;
using SettingsValues = std::map<std::string, SettingsValue, std::less<>>;

// What one key must hold. Keys without a rule may hold either type, with any int.
struct SettingsKeyRule {
  enum class Type { Int, String };
  std::string key;
  Type type = Type::Int;
  int min = INT_MIN;  // ints only: the range stored values are kept in
  int max = INT_MAX;
};
using SettingsKeyRules = std::vector<SettingsKeyRule>;

struct DecodedSettings {
  // Empty when the bytes form a JSON object; otherwise what is wrong, and `values` is empty.
  std::string unusable;
  SettingsValues values;
  // One line per key that was dropped or changed ("the value of \"UnLocked\" is ...").
  std::vector<std::string> problems;
};

// Reads settings text. Any bytes are safe to pass; nesting below the top-level values is never
// built in memory.
DecodedSettings DecodeSettings(std::string_view bytes, const SettingsKeyRules& rules = {});

// The text DecodeSettings reads back as exactly `values` (keys and strings must be UTF-8).
std::string EncodeSettings(const SettingsValues& values);

// The rule for `key`, or null.
const SettingsKeyRule* FindRule(const SettingsKeyRules& rules, std::string_view key);

// `value` kept in the rule's range (unchanged without a rule or for a string).
SettingsValue KeepInRange(const SettingsKeyRule* rule, SettingsValue value);

}  // namespace engine
