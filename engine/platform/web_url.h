// The URL rules the platform's web requests and link opening share.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The length of a leading "http://" or "https://" (any letter case), or 0 for any other URL:
// the only two schemes the platform fetches or opens.
std::size_t WebSchemeLength(std::string_view url);
// Whether the URL starts with "https://" (any letter case).
bool IsHttpsUrl(std::string_view url);

// A plain web address: http or https, a host after "//", at most 2048 characters, printable
// ASCII from the URL character set (letters, digits and -._~:/?#[]@!$&'()*+,;=%), so no spaces,
// control characters, quotes or backslashes.
bool IsPlainWebUrl(std::string_view url);

}  // namespace engine
