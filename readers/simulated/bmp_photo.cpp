/*
 * Builds a bitmap in memory from computed pixels and writes byte vectors to disk. makePhotoBmp
 * appends the two headers, then the rows, to one vector, so the order of the put calls is the file
 * layout. The same sizes give the same bytes, and nothing is kept between calls.
 */
#include "readers/simulated/bmp_photo.h"

#include <fstream>

namespace simulated {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 24;

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low byte first, as BMP requires, whatever the host's byte order: 38862 (0x97CE) becomes CE 97 00
// 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// A pale blue background with a darker oval where a face would be.
void putPixel(std::vector<std::uint8_t>& out, int x, int y, int width, int height) {
    // Doubled coordinates keep the centre in whole numbers. The oval spans half the width and
    // three quarters of the height. Where long has 32 bits, width times height must stay within
    // 46340 or the products overflow; 102 by 126 gives 12852.
    const long dx = 2L * x - width;
    const long dy = 2L * y - height;  // y counts from the bottom row
    const bool face = dx * dx * height * height / 4 + dy * dy * width * width / 9 <
                      static_cast<long>(width) * width * height * height / 16;
    // Runs from 0 at the bottom row to 63 at the top, so the background darkens upwards: blue
    // falls from 240 to 209.
    const int shade = (y * 64) / (height > 0 ? height : 1);
    out.push_back(static_cast<std::uint8_t>(face ? 120 : 240 - shade / 2));  // blue
    out.push_back(static_cast<std::uint8_t>(face ? 150 : 200 - shade / 4));  // green
    out.push_back(static_cast<std::uint8_t>(face ? 200 : 160));              // red
}

}  // namespace

std::vector<std::uint8_t> makePhotoBmp(int width, int height) {
    // Rounds up to a multiple of 4: width 102 needs 306 bytes and gets 308. With 126 rows that is
    // 38808 bytes of pixels, and 38862 with the headers.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize;

    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + imageBytes);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + imageBytes);  // bfSize
    put16(out, 0);                         // bfReserved1
    put16(out, 0);                         // bfReserved2
    put32(out, pixelOffset);               // bfOffBits
    // BITMAPINFOHEADER
    put32(out, kInfoHeaderSize);                     // biSize
    put32(out, static_cast<std::uint32_t>(width));   // biWidth
    put32(out, static_cast<std::uint32_t>(height));  // biHeight: positive, bottom-up
    put16(out, 1);                                   // biPlanes
    put16(out, kBitsPerPixel);                       // biBitCount
    put32(out, 0);                                   // biCompression: BI_RGB
    put32(out, imageBytes);                          // biSizeImage
    put32(out, 3780);                                // biXPelsPerMeter: 96 dpi
    put32(out, 3780);                                // biYPelsPerMeter
    put32(out, 0);                                   // biClrUsed
    put32(out, 0);                                   // biClrImportant
    // Pixels, bottom row first.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) putPixel(out, x, y, width, height);
        for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < rowBytes; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a late write error shows in the stream state only
    // after this.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace simulated
