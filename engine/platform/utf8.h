// Text that reaches a log line, a report or a stored setting must be UTF-8: bytes from scripts,
// paths and files may not be.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// The text with every ill-formed sequence replaced by U+FFFD; well-formed text comes back as is.
std::string ToValidUtf8(std::string_view text);

}  // namespace engine
