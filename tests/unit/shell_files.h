#pragma once
// A start directory for the shell's tests: a settings file and blank
// pictures of sizes that fit their slots, in a temporary folder mapped as C:.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/image.h"
#include "shell_world.h"
#include "temp_folder.h"
#include "ui/image_slots.h"

struct StartDir {
    explicit StartDir(platform::Drives& drives) {
        drives.mapStart(root);
        drives.map('C', root);
        drives.selectDrive(2);
    }

    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    void settings(int driveChoice, int attention, int help) {
        auto n = [](int v) { return " " + std::to_string(v) + " \r\n"; };
        put("WUXBMODU.INI", "Lees en schrijf drive\r\n" + n(driveChoice) + "Attentiesignaal\r\n" + n(attention) +
                                "Andere drive\r\n" + n(1) + "Aansturen\r\n" + n(0) + "Poortnummer analoog\r\n" +
                                n(769) + "Poortnummer digitaal\r\n" + n(768) + "Hulp\r\n" + n(help) +
                                "Toegangscode\r\n\r\n");
    }
    // Every picture a blank image, 8 x 8 (the arrow 4 x 4 of colour 3).
    void pictures() {
        for (const PictureFile& f : pictureFiles) {
            const int side = f.slot == ImageSlot::Pijl ? 4 : 8;
            display::Image image{side, side,
                                 std::vector<uint8_t>(size_t(side * side), f.slot == ImageSlot::Pijl ? 3 : 0)};
            const auto bytes = display::grpFile(image);
            put(f.fileName, std::string(bytes.begin(), bytes.end()));
        }
    }
    void remove(const std::string& name) { std::filesystem::remove(root / name); }

    TempFolder temp;
    std::filesystem::path root = temp.path;
};
