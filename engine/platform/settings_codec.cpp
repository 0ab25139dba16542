/*
 * Turns settings text into checked int and string values and back, without touching files or
 * writing to the log: what was dropped or changed comes back as text in DecodedSettings for the
 * caller to report. DecodeSettings parses with a callback that throws away nested containers, then
 * passes the remaining top-level values through ReadValue, each with its rule from FindRule.
 * FindRule and KeepInRange also serve the store when a value is set at run time.
 */
#include "engine/platform/settings_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The key as a JSON string literal, so that odd characters stay readable in a log line.
std::string Quoted(std::string_view key) {
  // The replace handler writes U+FFFD for invalid UTF-8, where the default one would throw.
  return Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The parse error without the library's "[json.exception.parse_error.N] " tag.
std::string ParseErrorText(const Json::exception& error) {
  const std::string_view text = error.what();
  const std::size_t tagEnd = text.find("] ");
  return std::string(tagEnd == std::string_view::npos ? text : text.substr(tagEnd + 2));
}

// A value as JSON text for a log line, cut short when long.
std::string Shown(const Json& value) {
  constexpr std::size_t kShownLength = 40;
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kShownLength) text = Log::Join(text.substr(0, kShownLength), "...");
  return text;
}

// Both bounds are compared before the cast, since casting a floating-point number that int cannot
// hold is undefined.
int Clamp(long double number, int min, int max) {
  if (number <= static_cast<long double>(min)) return min;
  if (number >= static_cast<long double>(max)) return max;
  return static_cast<int>(number);
}

const char* TypeName(SettingsKeyRule::Type type) {
  return type == SettingsKeyRule::Type::Int ? "an integer" : "a string";
}

// One top-level value, or nullopt when it is dropped; `problem` says what was done.
std::optional<SettingsValue> ReadValue(const std::string& key, const Json& value,
                                       const SettingsKeyRule* rule, std::string& problem) {
  const int min = rule != nullptr ? rule->min : INT_MIN;
  const int max = rule != nullptr ? rule->max : INT_MAX;
  std::optional<SettingsValue> read;
  if (value.is_string()) {
    read = value.get<std::string>();
  } else if (value.is_number()) {
    long double number = 0;
    // Unsigned is asked first because is_number_integer is true for unsigned values too, and the
    // largest of them do not fit std::int64_t.
    if (value.is_number_unsigned()) {
      number = static_cast<long double>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
      number = static_cast<long double>(value.get<std::int64_t>());
    } else {
      number = std::trunc(static_cast<long double>(value.get<double>()));
    }
    const int kept = Clamp(number, min, max);
    // With a rule of 0 to 100, 150 becomes 100 and 79.9 is cut to 79, each with a problem line. 80
    // passes silently, but 80.0 is reported because the parser holds it as a floating-point
    // number.
    if (!value.is_number_integer() || static_cast<long double>(kept) != number) {
      problem = Log::Join("the value of ", Quoted(key), " (", Shown(value), ") is kept as ", kept,
                          ", the nearest integer it can hold");
    }
    read = kept;
  }
  if (!read) {
    problem = Log::Join("the value of ", Quoted(key), " is a JSON ", value.type_name(),
                        ", which cannot be stored; the key is dropped");
    return std::nullopt;
  }
  // Index 0 is the int alternative. A number under a String rule may already have set `problem`;
  // the drop message replaces it, so the key still gets one line.
  if (rule != nullptr && (rule->type == SettingsKeyRule::Type::Int) != (read->index() == 0)) {
    problem = Log::Join("the value of ", Quoted(key), " (", Shown(value), ") is not ",
                        TypeName(rule->type), "; the key is dropped");
    return std::nullopt;
  }
  return read;
}

}  // namespace

// The first match wins when a key has two rules. The result points into `rules` and is good only
// until that vector changes.
const SettingsKeyRule* FindRule(const SettingsKeyRules& rules, std::string_view key) {
  const auto found = std::find_if(rules.begin(), rules.end(),
                                  [key](const SettingsKeyRule& rule) { return rule.key == key; });
  return found != rules.end() ? &*found : nullptr;
}

SettingsValue KeepInRange(const SettingsKeyRule* rule, SettingsValue value) {
  if (const int* number = std::get_if<int>(&value); number != nullptr && rule != nullptr) {
    // std::clamp needs a lower bound that is not above the upper one; the max ensures it, so a
    // rule with min 10 and max 5 yields 10.
    return std::clamp(*number, rule->min, std::max(rule->min, rule->max));
  }
  return value;
}

DecodedSettings DecodeSettings(std::string_view bytes, const SettingsKeyRules& rules) {
  DecodedSettings decoded;
  // Containers below the top-level values are discarded as they are read, so deep nesting costs
  // no memory; the keys that held them are noted (the parser leaves some of them null).
  std::vector<std::string> nested;
  std::string lastKey;
  const Json::parser_callback_t flat = [&](int depth, Json::parse_event_t event, Json& parsed) {
    // Depth 1 means a key of the top-level object, so keys deeper down cannot replace the name
    // noted for a nested value.
    if (event == Json::parse_event_t::key && depth == 1) lastKey = parsed.get<std::string>();
    if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
      if (depth == 1) nested.push_back(lastKey);
      // False discards the container. For {"a": [[1]]} the outer array notes "a" at depth 1, and
      // the inner one, at depth 2, notes nothing.
      return depth == 0;
    }
    return true;
  };
  Json document;
  try {
    document = Json::parse(bytes.begin(), bytes.end(), flat);
  } catch (const Json::exception& error) {
    // A syntax error, or a number beyond any double ("1e400").
    decoded.unusable = Log::Join("it is not JSON (", ParseErrorText(error), ")");
    return decoded;
  }
  if (!document.is_object()) {
    decoded.unusable =
        Log::Join("its top level is a JSON ", document.type_name(), ", not an object");
    return decoded;
  }
  // Sorted for the binary_search below, and made unique so that a key given twice as an array gets
  // one line.
  std::sort(nested.begin(), nested.end());
  nested.erase(std::unique(nested.begin(), nested.end()), nested.end());
  for (const std::string& key : nested) {
    decoded.problems.push_back(Log::Join("the value of ", Quoted(key),
                                         " is a JSON array or object, which cannot be stored; "
                                         "the key is dropped"));
  }
  for (const auto& [key, value] : document.items()) {
    // Such a key stays dropped even when a duplicate of it holds a storable value, as in {"a":
    // [1], "a": 5}.
    if (std::binary_search(nested.begin(), nested.end(), key)) continue;
    std::string problem;
    std::optional<SettingsValue> read = ReadValue(key, value, FindRule(rules, key), problem);
    if (!problem.empty()) decoded.problems.push_back(std::move(problem));
    if (read) decoded.values.insert_or_assign(key, std::move(*read));
  }
  return decoded;
}

std::string EncodeSettings(const SettingsValues& values) {
  // Starting from an object makes an empty map print as {}, which DecodeSettings accepts; a
  // default Json would print null.
  Json document = Json::object();
  for (const auto& entry : values) {
    std::visit([&document, &entry](const auto& held) { document[entry.first] = held; },
               entry.second);
  }
  // dump throws on strings that are not UTF-8, which is why SettingsStore::Set refuses them
  // beforehand.
  return document.dump(2) + "\n";
}

}  // namespace engine
