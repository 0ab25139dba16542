// Reading a small input file whole, with a size cap, refusing anything that is not a regular file
// (a folder, a device such as /dev/zero, a pipe), before a byte of it is parsed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileRead {
  enum Outcome { Missing, Read, Refused };
  Outcome outcome = Missing;
  std::string bytes;    // Read: the whole file
  std::string problem;  // Refused: why ("it is a directory", "it is larger than 1024 KB", ...)
};

FileRead ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace engine
