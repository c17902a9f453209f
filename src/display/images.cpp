/*
 * Copies pixel rectangles between the screen and Image values, and converts images to and from the
 * packed bytes of a .GRP file. In memory a pixel is one byte holding its colour number; storedForm
 * packs four to a byte and readGrpFile unpacks them. storedSize is the measure both directions
 * share: the writer reserves by it, the reader checks the header's length and the slot against it.
 * A file that fails a check ends in reject, which throws.
 */
#include <string>

#include "display/display.h"
#include "display/image.h"
#include "display/plotting.h"

namespace display {

Image getImage(Display& d, double x1, double y1, double x2, double y2) {
    const platform::Framebuffer& fb = d.fb();
    Image image;
    if (fb.mode == Mode::Text) return image;
    const PixelBox b = screenBox(d, x1, y1, x2, y2);
    if (b.empty()) return image;
    // Both corners belong to the box: x from 10 to 13 is 4 pixels wide.
    image.width = b.x2 - b.x1 + 1;
    image.height = b.y2 - b.y1 + 1;
    image.pixels.reserve(size_t(image.width) * size_t(image.height));
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x) image.pixels.push_back(fb.pixel(x, y));
    return image;
}

void putImage(Display& d, double x, double y, const Image& image, Put mode) {
    platform::Framebuffer& fb = d.fb();
    if (fb.mode == Mode::Text || image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height))
        return;
    const int x0 = nearest(pixelX(d, x)), y0 = nearest(pixelY(d, y));
    for (int iy = 0; iy < image.height; ++iy) {
        const int sy = y0 + iy;
        // Parts off the screen are skipped without shifting the rest: with y0 = -2 the image's
        // third row lands on screen row 0.
        if (sy < 0 || sy >= fb.height) continue;
        for (int ix = 0; ix < image.width; ++ix) {
            const int sx = x0 + ix;
            if (sx < 0 || sx >= fb.width) continue;
            const uint8_t p = image.pixels[size_t(iy) * size_t(image.width) + size_t(ix)];
            // Xor with the same pixel twice gives the first value back: 2 ^ 3 = 1, then 1 ^ 3 = 2.
            fb.setPixel(sx, sy, modeColour(fb.mode, mode == Put::Xor ? fb.pixel(sx, sy) ^ p : p));
        }
    }
}

namespace {

// Rounds up to whole bytes: 5 pixels are 10 bits, and (10 + 7) / 8 = 2.
size_t rowBytes(int width) { return (size_t(width) * 2 + 7) / 8; }

uint16_t word(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

void putWord(std::vector<uint8_t>& b, size_t value) {
    b.push_back(uint8_t(value & 0xFF));
    b.push_back(uint8_t((value >> 8) & 0xFF));
}

[[noreturn]] void reject(std::string_view fileName, const std::string& why) {
    throw platform::FatalError("Bad image file " + std::string(fileName) + ": " + why);
}

}  // namespace

size_t storedSize(const Image& image) { return 4 + size_t(image.height) * rowBytes(image.width); }

std::vector<uint8_t> storedForm(const Image& image) {
    std::vector<uint8_t> out;
    out.reserve(storedSize(image));
    putWord(out, size_t(image.width) * 2);
    putWord(out, size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        std::vector<uint8_t> row(rowBytes(image.width), 0);
        for (int x = 0; x < image.width; ++x) {
            // The mask keeps a larger colour number from spilling into its neighbours' bits. For x
            // = 5 the pixel goes into byte 1, shifted by 6 - 2 * 1 = 4.
            const uint8_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 3;
            row[size_t(x) / 4] |= uint8_t(p << (6 - 2 * (x % 4)));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> grpFile(const Image& image) {
    const std::vector<uint8_t> stored = storedForm(image);
    std::vector<uint8_t> out{0xFD};
    // Segment and offset are written as 0; readGrpFile does not look at them.
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, stored.size());
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

Image readGrpFile(const std::vector<uint8_t>& bytes, size_t capacity, std::string_view fileName) {
    constexpr size_t header = 7;
    if (bytes.size() < header) reject(fileName, "the file is too short");
    if (bytes[0] != 0xFD) reject(fileName, "it does not start with the image file mark");
    const size_t length = word(bytes, 5);
    if (header + length > bytes.size())
        reject(fileName, "the header gives " + std::to_string(length) + " bytes, the file holds " +
                             std::to_string(bytes.size() - header));
    // The image's own width and height words take four bytes; with fewer, reading them could run
    // past the end of the file.
    if (length < 4) reject(fileName, "the image does not match the length in the header");
    const int bits = word(bytes, header), height = word(bytes, header + 2);
    Image image;
    image.width = bits / 2;
    image.height = height;
    // At two bits a pixel an odd width is impossible. A size below the length is accepted, as
    // extra bytes may follow. Once the size fits the length, and the length fits the file, the
    // unpacking loop below stays inside bytes.
    if (bits % 2 != 0 || storedSize(image) > length)
        reject(fileName, "the image does not match the length in the header");
    if (storedSize(image) > capacity)
        reject(fileName, "the image (" + std::to_string(storedSize(image)) + " bytes) is larger than its slot (" +
                             std::to_string(capacity) + " bytes)");
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    const size_t stride = rowBytes(image.width);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t b = bytes[header + 4 + size_t(y) * stride + size_t(x) / 4];
            image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = (b >> (6 - 2 * (x % 4))) & 3;
        }
    return image;
}

}  // namespace display
