/*
 * Moves RGBA pixels between memory and image files through the stb libraries. Writing turns the
 * rows over, while reading leaves them top row first, so a frame written and read back comes out
 * upside down against its source buffer.
 */
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/render/png_file_impl.h"

namespace engine {

bool WritePngBottomUp(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // A longer buffer is accepted and its tail ignored; a shorter one would be read past its end.
  if (rgba.size() < row * static_cast<std::size_t>(height)) return false;
  std::vector<uint8_t> flipped(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(flipped.data() + row * static_cast<std::size_t>(y),
                rgba.data() + row * static_cast<std::size_t>(height - 1 - y), row);
  }
  return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) != 0;
}

bool ReadPngRgba(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
  int channels = 0;
  // Asking for 4 channels makes stb expand other formats to RGBA; `channels` receives the file's
  // own count and is not used.
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) return false;
  rgba.assign(pixels,
              pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine
