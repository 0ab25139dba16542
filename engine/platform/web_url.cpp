/*
 * Screens URL text by character set, length and scheme before use. IsPlainWebUrl and IsHttpsUrl
 * both rest on WebSchemeLength, whose result doubles as the index where the host begins.
 */
#include "engine/platform/web_url.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace engine {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;

bool IsUrlCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  // strchr also matches the terminating null of its list, so '\0' has to be ruled out separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

}  // namespace

std::size_t WebSchemeLength(std::string_view url) {
  for (std::string_view prefix : {std::string_view("https://"), std::string_view("http://")}) {
    if (url.size() < prefix.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < prefix.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(url[i])) == prefix[i];
    }
    if (same) return prefix.size();
  }
  return 0;
}

bool IsHttpsUrl(std::string_view url) {
  return WebSchemeLength(url) == std::string_view("https://").size();
}

bool IsPlainWebUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  if (!std::all_of(url.begin(), url.end(), IsUrlCharacter)) return false;
  const std::size_t hostStart = WebSchemeLength(url);
  if (hostStart == 0 || hostStart >= url.size()) return false;
  const char first = url[hostStart];
  return first != '/' && first != '?' && first != '#';
}

}  // namespace engine
