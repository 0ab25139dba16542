// PNG output of read-back frames (module-internal).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes `width` x `height` RGBA pixels given bottom row first (as glReadPixels returns them) as a
// PNG with the top row first. Returns false when the file cannot be written.
bool WritePngBottomUp(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba);

// Reads a PNG file as RGBA pixels, top row first. Returns false when the file cannot be read or
// decoded.
bool ReadPngRgba(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace engine
