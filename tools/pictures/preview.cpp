// Writes PNGs for looking at the pictures: each one on the screen it was
// drawn on, and put in place on mock-ups of the screens that show them.
// Usage: varmolt_pictures_preview FOLDER

#include <cstdio>
#include <string>

#include "canvas.h"
#include "pictures.h"
#include "platform/screen/render.h"
#include "ui/image_slots.h"

namespace {

// Set once by main from the command line, before the first snapshot. snapshot adds the slash
// itself.
std::string folder;

// A failed write is reported on stderr and the run goes on with the next picture, so the exit
// status does not show it.
void snapshot(display::Display& d, const std::string& name) {
    std::string error;
    const std::string path = folder + "/" + name + ".png";
    if (!platform::writePng(platform::render(d.fb()), path.c_str(), &error))
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    folder = argv[1];
    using namespace pictures;
    const std::vector<Picture> all = drawPictures();
    ImageStore store;
    // The mock-ups below look pictures up by slot, so the store has to be filled before the first
    // of them.
    for (const Picture& p : all) store[p.slot] = p.image;

    // All screens are drawn on this one display, so each new scene has to start by clearing it.
    Canvas canvas;
    display::Display& d = canvas.d;
    // Each picture alone, on the screen it was drawn on.
    for (const Picture& p : all) {
        freshScreen(d);
        display::putImage(d, 0, 0, p.image);
        snapshot(d, std::string("alone_") + p.fileName);
    }

    // The main menu with each column open, its title inverted and row 2 lit.
    display::Image mark, strip, bar;
    freshScreen(d);
    // The screen serves as scratch space here. The bar is solid colour 3, so putting it with Xor
    // turns each colour c into 3 - c.
    display::fillBox(d, 0, 180, 150, 192, 3);
    bar = display::getImage(d, 0, 180, 150, 192);
    display::fillBox(d, 0, 180, 150, 192, 1);
    // This leaves colour 1 only in the top and bottom rows of the mark. Xor with 0 changes
    // nothing, so each mark shows as two short lines, at y 2 and 12.
    display::fillBox(d, 0, 181, 8, 189, 0);
    mark = display::getImage(d, 0, 180, 8, 190);
    const int dropX[] = {0, 85, 140, 160}, titleW[] = {80, 50, 96, 74}, titleX[] = {3, 88, 143, 243},
              barX[] = {2, 88, 143, 162};
    for (int c = 0; c < 4; ++c) {
        freshScreen(d);
        display::fillBox(d, 0, 0, 319, 199, 1);
        display::putImage(d, 0, 0, store[ImageSlot::Wuxhoofm]);
        for (int x : {6, 95, 151, 279}) display::putImage(d, x, 2, mark, display::Put::Xor);
        // The slots of the four columns must be consecutive, in the order of the tables above.
        display::putImage(d, dropX[c], 16, store[ImageSlot::Wuxblto1 + c]);
        // Read from the screen as it stands, so only after the fill and the pictures. For column 0
        // it is 80 pixels wide and lands on x 3 to 82.
        strip = display::getImage(d, 1, 120, titleW[c], 130);
        display::putImage(d, titleX[c], 2, strip, display::Put::Xor);
        display::putImage(d, barX[c], 37, bar, display::Put::Xor);
        display::putImage(d, 120, 60, store[ImageSlot::Pijl], display::Put::Xor);
        display::locate(d, 25, 1);
        display::print(d, "Programmanaam : Geen programma geladen.", display::End::Stay);
        snapshot(d, "menu_column" + std::to_string(c + 1));
    }

    // The editor frame with a condition panel and an action panel in place.
    auto editor = [&](int condition, int action) {
        // Each call wipes the screen, so the details of a scene have to be added between this call
        // and its snapshot.
        freshScreen(d);
        display::locate(d, 3, 2);
        display::print(d, "STAP  1");
        const char* right[][2] = {{"4", "TIJD"},     {"6", "DIG ALOOG"},  {"8", "TOETS"},      {"10", "VERGELIJK "},
                                  {"15", "GA NAAR"}, {"17", "DIG ALOOG"}, {"19", "VERHOOG.."}, {"21", "ROBOTARM"}};
        for (auto& r : right) {
            // Text rows are 8 pixels high: row 6 covers y 40 to 47, between the lines at 36 and
            // 52.
            display::locate(d, std::stoi(r[0]), 31);
            display::print(d, r[1]);
        }
        display::box(d, 100, 20, 319, 84, 1);
        display::line(d, 235, 20, 235, 84, 1);
        for (int y : {36, 52, 68}) display::line(d, 235, y, 319, y, 1);
        display::fillBox(d, 100, 0, 319, 20, 1);
        display::fillBox(d, 112, 4, 278, 18, 0);
        display::fillBox(d, 100, 172, 319, 192, 2);
        display::fillBox(d, 112, 174, 230, 185, 0);
        // The lower panel repeats the upper one 88 pixels down, which is 11 text rows: 20 becomes
        // 108, and row 4 becomes row 15.
        display::box(d, 100, 108, 319, 172, 2);
        display::line(d, 235, 108, 235, 172, 2);
        for (int y : {124, 140, 156}) display::line(d, 235, y, 319, y, 2);
        display::box(d, 102, 22, 233, 82, 2);
        display::box(d, 102, 110, 233, 169, 1);
        display::locate(d, 2, 16);
        display::print(d, "V O O R W A A R D E");
        display::locate(d, 23, 16);
        display::print(d, "U I T V O E R");
        display::putImage(d, 103, 23, store[condition]);
        display::putImage(d, 103, 111, store[action]);
    };
    auto text = [&](int row, int col, const char* s) {
        display::locate(d, row, col);
        display::print(d, s, display::End::Stay);
    };
    editor(ImageSlot::Voorw1, ImageSlot::Uitvoer1);
    text(5, 24, " 2.5 ");
    text(17, 25, "12 ");
    snapshot(d, "editor_tijd_ganaar");
    editor(ImageSlot::Uitvoer2, ImageSlot::Uitvoer2);
    // One picture serves both panels. This clears the part of the lower copy that matches y 62 to
    // 80 above, where two of the marks go.
    display::fillBox(d, 105, 150, 230, 168, 0);
    for (int k : {0, 2}) display::fillBox(d, 110 + 16 * k, 28, 116 + 16 * k, 36, 3);
    display::fillBox(d, 109, 64, 115, 68, 3);
    display::fillBox(d, 189, 73, 195, 77, 3);
    // The same grid as the two marks at the top, with k = 1 and 88 pixels lower: 110 + 16 = 126
    // and 28 + 88 = 116.
    display::fillBox(d, 126, 116, 132, 124, 3);
    snapshot(d, "editor_digit_digitaal");
    editor(ImageSlot::Analoog, ImageSlot::Analoog);
    text(4, 15, "Wachten");
    text(4, 27, "<=");
    text(6, 25, "128");
    text(15, 15, "Analoog uit..");
    text(17, 25, " 75");
    snapshot(d, "editor_analoog_analoog");
    editor(ImageSlot::Voorw3, ImageSlot::Uitvoer3);
    display::box(d, 142, 121, 186, 122, 3);
    text(17, 15, "+1");
    text(17, 20, "-10");
    text(17, 26, "+ 5");
    snapshot(d, "editor_toets_verhoog");
    editor(ImageSlot::Voorw4, ImageSlot::Uitvoer1);
    text(7, 18, " 5 ");
    text(7, 26, " 12");
    snapshot(d, "editor_vergelijk");

    // The simulation screen with a switch on, an output byte and both bars.
    freshScreen(d);
    display::putImage(d, 0, 0, store[ImageSlot::Intface]);
    display::putImage(d, 248, 0, store[ImageSlot::Anameter]);
    display::fillBox(d, 248, 60, 318, 105, 3);
    display::fillBox(d, 250, 62, 316, 103, 0);
    text(23, 2, "DIGITAAL  IN    0    ANALOOG   IN    0");
    text(24, 2, "         UIT    0             UIT    0");
    display::box(d, 4, 142, 241, 153, 2);
    display::box(d, 4, 158, 241, 169, 1);
    display::box(d, 4, 173, 316, 196, 2);
    display::line(d, 160, 173, 160, 196, 1);
    display::line(d, 76, 173, 76, 196, 2);
    display::line(d, 241, 173, 241, 196, 2);
    display::box(d, 0, 140, 319, 199, 3);
    // The wire runs from 220,102 to 236,102, up to y 51 and right to x 266, the edge of the circle
    // around 270,51. The blind moves then reach that centre for the pointer and the diagonal
    // stroke.
    display::draw(d, "C2BM220,102R16U51R30BR4BU2C3NU6BL4BU2M+8,+8");
    display::circle(d, 270, 51, 3, 3);
    display::draw(d, "C2BM100,97D18R166BR4BU2C3NU10BL4BU2M+8,+8");
    display::circle(d, 270, 115, 3, 3);
    display::draw(d, "C1BM70,98D23R226U3BU5C3NU10BL4BU2M+8,+8");
    display::circle(d, 296, 115, 3, 3);
    display::draw(d, "BM243,120C1U3BU4U56R53U4BU4C3NU6BL4BU2M+8,+8 ");
    display::circle(d, 296, 51, 3, 3);
    // Bridges the gap left in the wire at x 243, from y 113 to 117, where the wire at y 115
    // crosses it.
    display::arc(d, 242, 115, 2, 1, 1.5, 4.7);
    display::draw(d, "C2BM190,103D12");
    text(17, 24, "<Esc> = stoppen.");
    // Has to follow the fills above: over colour 0 the picture shows unchanged, over the colour 3
    // frame it is inverted.
    display::putImage(d, 248, 60, store[ImageSlot::Anameter], display::Put::Xor);
    display::fillBox(d, 126, 32, 138, 36, 0);  // switch 2 on
    display::fillBox(d, 132, 32, 137, 36, 1);
    for (int n = 0; n < 8; ++n) {
        // Bit 0 is leftmost, at x 12, and bit 7 is at x 89. 0xA5 has bits 0, 2, 5 and 7 set, so
        // the lamps at 12, 34, 67 and 89 get colour 2.
        const int colour = (0xA5 >> n) & 1 ? 2 : 0, x = 89 - 11 * (7 - n);
        display::circle(d, x, 160, 3, colour);
        display::paint(d, x, 160, colour, colour);
    }
    // Five units to a pixel: 200 gives a bar from x 258 to 298.
    display::fillBox(d, 258, 23, 258 + 200 / 5, 26, 3);
    // The second bar, 60 pixels lower, is built from one upright line for each value up to 127.
    for (int v = 0; v < 128; ++v) display::line(d, 258 + v / 5.0, 83, 258 + v / 5.0, 86, 3);
    snapshot(d, "simulation");

    // The direct-control screen with both needles.
    freshScreen(d);
    display::putImage(d, 0, 0, store[ImageSlot::AnalogIn]);
    display::putImage(d, 0, 105, store[ImageSlot::AnalogUit]);
    display::fillBox(d, 162, 178, 320, 199, 2);
    for (int y = 0; y <= 140; y += 20) display::box(d, 190, y, 220, y + 12, 1);
    for (int y = 6; y <= 146; y += 20) display::circle(d, 290, y, 7, 1);
    auto needles = [&](int a, int v, const std::string& name) {
        char in[128], out[128];
        // TA turns the strokes that follow, in degrees. An input of 0 gives 52.5, 126 points
        // straight up and 255 gives -53.75. The closing TA0 keeps the turn from carrying over into
        // the next draw.
        std::snprintf(in, sizeof in, "bm65,75TA%gc1bu15u35C3M-3,+15R6M-3,-15TA0", (126 - a) / 2.4);
        // One degree per unit here: 0 gives 125 and 250 gives -125.
        std::snprintf(out, sizeof out, "TA%gC3bm65,150ND3u18Nm-3,+5NM+3,+5TA0", 125.0 - v);
        // There is no fresh screen between calls. Putting both pictures again covers the old
        // needles, while the boxes and circles on the right stay from the single drawing above.
        display::putImage(d, 0, 0, store[ImageSlot::AnalogIn]);
        display::putImage(d, 0, 105, store[ImageSlot::AnalogUit]);
        display::draw(d, in);
        display::draw(d, out);
        snapshot(d, name);
    };
    needles(0, 0, "direct_0V_0V");
    needles(100, 100, "direct_1V_1V");
    needles(255, 250, "direct_255_250");
    needles(150, 200, "direct_1.5V_2V");
    return 0;
}
