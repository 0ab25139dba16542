// Script text of any bytes: parsing gives a script or a message naming the line, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = app::ParseScript(text, "fuzz.txt", error);
  if (!script && !error.starts_with("fuzz.txt:")) std::abort();
  return 0;
}
