#include "game/ui/menu_links.h"

#include <algorithm>

namespace game::ui {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

bool IsHostCharacter(char c) {
  const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  return alnum || c == '.' || c == '-' || c == ':';
}

}  // namespace

std::string PercentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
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
  std::string url(scheme);
  url.append(host).append(path).append("?id=").append(PercentEncode(id));
  return url;
}

}  // namespace game::ui
