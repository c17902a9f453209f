// The screen as a PNG file without libpng, which the web build does not
// have: the image data in stored (uncompressed) deflate blocks. Bigger
// than the desktop's files, the same pixels.

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen/render.h"

namespace platform {

namespace {

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The inversions here and at the end cancel when an earlier result is passed as `crc`, so a
    // sum can be continued over several pieces.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // Highest byte first, as PNG and the Adler-32 sum need: 640 gives 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    // The length counts only the data, while the CRC covers the type too. An index stays valid
    // when the vector grows; a pointer might not.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(&out[start], out.size() - start));
}

// The zlib stream of `raw` in stored blocks, with its Adler-32 sum.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    // Runs once even for empty data, since the stream needs a final block.
    do {
        // A stored block's length has 16 bits. A 640 x 480 image is 480 * 1921 = 922080 raw bytes:
        // 14 full blocks and a last one of 4590.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        out.push_back(at + n == raw.size() ? 1 : 0);
        // The length and then its complement, lowest byte first, unlike the numbers put32 writes.
        out.push_back(uint8_t(n));
        out.push_back(uint8_t(n >> 8));
        out.push_back(uint8_t(~n));
        out.push_back(uint8_t(~n >> 8));
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        // `a` starts at 1 and sums the bytes, `b` sums the successive values of `a`: a single byte
        // 1 gives a = 2, b = 2.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, b << 16 | a);
    return out;
}

}  // namespace

std::vector<uint8_t> encodePng(const RgbImage& image) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(image.height) * (size_t(image.width) * 3 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        const uint32_t* in = &image.pixels[size_t(y) * image.width];
        for (int x = 0; x < image.width; ++x) {
            raw.push_back(uint8_t(in[x] >> 16));
            raw.push_back(uint8_t(in[x] >> 8));
            raw.push_back(uint8_t(in[x]));
        }
    }
    std::vector<uint8_t> header;
    put32(header, uint32_t(image.width));
    put32(header, uint32_t(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", storedZlib(raw));
    chunk(png, "IEND", {});
    return png;
}

bool writePng(const RgbImage& image, const char* path, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    const std::vector<uint8_t> png = encodePng(image);
    // The file is closed on each way out; the deleter is not called for a null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), &std::fclose);
    if (!file) return fail(std::string("cannot write ") + path + ": " + std::strerror(errno));
    // The flush brings out write errors still held back by buffering, while they can be reported.
    if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() || std::fflush(file.get()) != 0)
        return fail(std::string("cannot write ") + path + ": " + std::strerror(errno));
    return true;
}

}  // namespace platform
