// The store pages the menu opens: the application's details page and the developer's page, on
// the store host configured for the build.
#pragma once

#include <string>
#include <string_view>

namespace game::ui {

inline constexpr std::string_view kStoreDetailsPath = "/store/apps/details";
inline constexpr std::string_view kStoreDeveloperPath = "/store/apps/developer";

// RFC 3986 percent-encoding of a query value: unreserved characters (letters, digits, -._~)
// stay, every other byte becomes %XX with upper-case hex digits (so a space is %20).
std::string PercentEncode(std::string_view value);

// "https://" + host + path + "?id=" + the encoded id. `host` is a bare host name with an optional
// port ("store.example:8080"), or starts with "http://" or "https://" to choose the scheme. An
// empty host, any other scheme, or a host with characters beyond letters, digits, '.', '-' and
// ':' gives an empty string (the caller opens nothing).
std::string StorePageUrl(std::string_view host, std::string_view path, std::string_view id);

}  // namespace game::ui
