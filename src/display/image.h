#pragma once
// Images captured from and put on the graphics screen, their stored form, and
// the .GRP image files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace display {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // colour numbers, row by row
    bool empty() const { return width == 0 || height == 0; }
};

// The 320 x 200 stored form: width in bits (pixels x 2) and height as 16-bit
// little-endian words, then each row packed four pixels a byte, the most
// significant bit pair first, padded to a whole byte.
std::vector<uint8_t> storedForm(const Image& image);
size_t storedSize(const Image& image);

// A .GRP file: byte 0xFD, segment, offset, length (16-bit words), then
// `length` bytes holding one stored image; extra bytes after it are allowed.
std::vector<uint8_t> grpFile(const Image& image);
// Reads a .GRP file into an image that must fit `capacity` bytes. A short
// file, a wrong header, a broken image or one larger than the slot throws
// platform::FatalError naming `fileName`.
Image readGrpFile(const std::vector<uint8_t>& bytes, size_t capacity, std::string_view fileName);

}  // namespace display
