#include "engine/platform/utf8.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  if (IsAscii(text)) return true;
  try {
    (void)Json(std::string(text)).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

std::string ToValidUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  // The JSON writer's replacing mode does the decoding; reading its output back undoes the
  // quoting and escapes.
  const std::string quoted =
      Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
  return Json::parse(quoted).get<std::string>();
}

}  // namespace engine
