// The screen as a PNG file, written with libpng.

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/screen/render.h"

namespace platform {

std::vector<uint8_t> encodePng(const RgbImage& image) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, because info is also null when png could not be made; the
    // destroy call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    // Row and out are built before setjmp, so a jump back from libpng skips no constructor or
    // destructor, and the throw below still frees them.
    std::vector<png_byte> row(std::size_t(image.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        // Only memory can fail here: the bytes go to `out`.
        png_destroy_write_struct(&png, &info);
        throw std::bad_alloc();
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    // Eight bits in three channels without alpha: this has to agree with the three bytes per pixel
    // that row holds.
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* in = &image.pixels[std::size_t(y) * image.width];
        for (int x = 0; x < image.width; ++x) {
            // The shifts pick red, green and blue in file order whatever the byte order of the
            // machine: 0x00AA5500 gives AA, 55, 00.
            row[x * 3] = png_byte(in[x] >> 16);
            row[x * 3 + 1] = png_byte(in[x] >> 8);
            row[x * 3 + 2] = png_byte(in[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool writePng(const RgbImage& image, const char* path, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    // Encoding comes before the file is opened, since opening with "wb" empties an existing file:
    // if encoding throws, the old file is still whole.
    const std::vector<uint8_t> bytes = encodePng(image);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), &std::fclose);
    if (!file) return fail(std::string("cannot write ") + path + ": " + std::strerror(errno));
    // The flush brings a late write error, such as a full disk, to light here; the result of the
    // fclose in the unique_ptr is dropped.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fflush(file.get()) != 0)
        return fail(std::string("cannot write ") + path + ": " + std::strerror(errno));
    return true;
}

}  // namespace platform
