// Draws the seventeen start-up pictures and writes them as .GRP files into
// the folder given as the only argument.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "display/image.h"
#include "pictures.h"

// Returns 2 for a wrong argument count and 1 when drawing or writing fails. The first failure ends
// the run, and files already written stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        for (const pictures::Picture& p : pictures::drawPictures()) {
            const std::string path = std::string(argv[1]) + "/" + p.fileName;
            const auto bytes = display::grpFile(p.image);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // The stream does not throw by default, so a failed open, such as for a missing
            // folder, or a failed write shows only in this check.
            if (!out.flush()) {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
