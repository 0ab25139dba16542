/*
 * Builds the start of a web address by splitting off a known scheme and checking what remains.
 */
#include "game/core/site_address.h"

#include <algorithm>

namespace game {
namespace {

bool IsHostCharacter(char c) {
  const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  return alnum || c == '.' || c == '-' || c == ':';
}

}  // namespace

std::string SiteAddress(std::string_view host) {
  std::string_view scheme = "https://";
  for (const std::string_view prefix :
       {std::string_view("http://"), std::string_view("https://")}) {
    if (host.substr(0, prefix.size()) == prefix) {
      scheme = prefix;
      host.remove_prefix(prefix.size());
      break;
    }
  }
  if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter)) return {};
  std::string address(scheme);
  address.append(host);
  return address;
}

}  // namespace game
