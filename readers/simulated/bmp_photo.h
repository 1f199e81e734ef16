// The photo that the simulated reader writes at each identity read: a valid
// 24-bit Windows bitmap of the size of an identity card photo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simulated {

constexpr int kPhotoWidth = 102;
constexpr int kPhotoHeight = 126;

// A complete BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up rows of
// blue-green-red pixels, each row padded to a multiple of 4 bytes.
std::vector<std::uint8_t> makePhotoBmp(int width = kPhotoWidth, int height = kPhotoHeight);

// Writes bytes to path, replacing the file. False when it cannot.
bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace simulated
