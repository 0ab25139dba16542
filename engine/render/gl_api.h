// The GL API of the build (module-internal): desktop OpenGL through the epoxy loader, or OpenGL
// ES 3.0 in the browser (WebGL2), where the toolchain provides the functions and no other context
// kind exists. The renderer's shaders and calls are the common subset of both.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kGlesOnly = true;
#else
inline constexpr bool kGlesOnly = false;
#endif

}  // namespace engine::gl
