// GL shader programs of the renderer (module-internal: includes the GL loader). One source serves
// desktop OpenGL 3.3 core and OpenGL ES 3.0: only the #version prefix (and ES precision lines)
// differ, so both paths draw the same pixels.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/gl_api.h"

namespace engine::gl {

// The first lines every shader gets for the context in use.
std::string_view ShaderPrefix(bool gles);

// Compiles and links a program; returns 0 and fills `error` (with the stage and the driver's log)
// on failure. `defines` (whole lines) go after the version prefix of both stages.
GLuint BuildProgram(bool gles, std::string_view vertexSource, std::string_view fragmentSource,
                    std::string& error, std::string_view defines = {});

// The embedded sources.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::gl
