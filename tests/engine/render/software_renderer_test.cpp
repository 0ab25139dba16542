// The renderers that draw on the CPU are told apart by their GL_RENDERER string: the render system
// presents their frames a frame late so the next frame's update overlaps their rasterizing.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_system.h"

namespace {

TEST(SoftwareRenderer, NamedByTheRendererString) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
       "driver)",
       true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"ANGLE (Apple, ANGLE Metal Renderer: Apple M1, Unspecified Version)", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

}  // namespace
