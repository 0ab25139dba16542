// The desktop links Debian's prebuilt stb library; the browser build compiles the PNG reader's
// implementation here, from the same header.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
