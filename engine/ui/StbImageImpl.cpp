// The one definition of stb_image's functions in the engine (textures and terrain height maps
// use them). Keep it the only file that defines STB_IMAGE_IMPLEMENTATION.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
