// The photo's decoding and encoding, with stb_image and stb_image_write:
// only their bitmap reader and PNG writer are compiled, from memory only,
// and kept inside this file.
// stb's few C library calls are the standard ones, which MSVC would flag.
#define _CRT_SECURE_NO_WARNINGS
#include <climits>

#include "tools/vorn_host/card_page/card_page.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace vorn_host::card_page {

namespace {

constexpr int kChannels = 3;

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::optional<Photo> photoFromBitmap(const std::string& bmp) {
    if (bmp.empty() || bmp.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bmp.data()),
                              static_cast<int>(bmp.size()), &width, &height, &channels, kChannels);
    if (pixels == nullptr) return std::nullopt;
    Photo photo;
    photo.width = width;
    photo.height = height;
    const int written = stbi_write_png_to_func(appendBytes, &photo.png, width, height, kChannels,
                                               pixels, width * kChannels);
    stbi_image_free(pixels);
    if (written == 0) return std::nullopt;
    return photo;
}

}  // namespace vorn_host::card_page
