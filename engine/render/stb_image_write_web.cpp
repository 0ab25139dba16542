// The desktop links Debian's prebuilt stb library; the browser build compiles the PNG writer's
// implementation here, from the same header.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
