// The start of a web address built from a host that comes from settings or scene data:
// "https://host" (or "http://host" when the host is written with that scheme). Only letters,
// digits, '.', '-' and ':' (a port) may follow the scheme, so a stored value can never add a path,
// a query or another scheme to the address it starts.
#pragma once

#include <string>
#include <string_view>

namespace game {

// Empty when `host` is empty or holds any other character.
std::string SiteAddress(std::string_view host);

}  // namespace game
