/*
 * Builds store page addresses, encoding the id but appending the path as given.
 */
#include "game/ui/menu_links.h"

#include "game/core/site_address.h"

namespace game::ui {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    // Plain char may be signed; a byte such as 0xC3 would then be negative and index outside kHex.
    // As unsigned it becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string StorePageUrl(std::string_view host, std::string_view path, std::string_view id) {
  std::string url = SiteAddress(host);
  // Returning early keeps the result empty; appending the path would hide the rejected host.
  if (url.empty()) return url;
  return url.append(path).append("?id=").append(PercentEncode(id));
}

}  // namespace game::ui
