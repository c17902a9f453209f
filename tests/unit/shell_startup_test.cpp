#include <gtest/gtest.h>

#include "shell/startup.h"
#include "shell_files.h"
#include "ui/key_effects.h"

namespace {
// The world must be declared before the folder, whose constructor maps drives in it.
struct StartupTest : testing::Test {
    ShellWorld t;
    StartDir dir{t.drives};
    platform::Framebuffer shown;  // the screen when start-up stopped

    // Runs start-up expecting it to stop; returns the report.
    std::string failure() {
        try {
            startUp(t.w);
        } catch (const platform::FatalError& e) {
            // Copied at the moment of the stop, so the tests can check which picture was being
            // loaded.
            shown = t.host.screen();
            return upperCased(e.what());  // the drives show names upper-cased
        }
        // Reached only when startUp returns; the empty report then fails the searches for a text
        // in it too.
        ADD_FAILURE() << "start-up did not stop";
        return "";
    }
};
}  // namespace

TEST_F(StartupTest, LoadingScreenAndControlMode) {
    struct Case {
        std::string arg;
        int mouseMode;
        std::string text;
    };
    const Case cases[] = {
        {"/c", 0, "Cursortoetsbesturing.      "}, {"   /C", 0, "Cursortoetsbesturing.      "},
        {"c", 0, "Cursortoetsbesturing.      "},  {"/C ", 1, "Muis- Cursortoetsbesturing."},
        {"/X", 1, "Muis- Cursortoetsbesturing."}, {"", 1, "Muis- Cursortoetsbesturing."},
    };
    dir.settings(2, 0, 1);  // no pictures: start-up stops at the first
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        t.w.commandLine = c.arg;
        const std::string report = failure();
        EXPECT_NE(report.find("FILE NOT FOUND"), std::string::npos) << report;
        EXPECT_NE(report.find("ANALOGIN.GRP"), std::string::npos) << report;
        EXPECT_EQ(t.w.pointer.mouseMode, c.mouseMode);
        EXPECT_EQ(textAt(shown, 20, 40, 27), c.text);
    }
    EXPECT_EQ(shown.mode, platform::Mode::Text);
    EXPECT_EQ(textAt(shown, 5, 10, 28), "BESTURING INTERFACE VARMOLT.");
    EXPECT_EQ(textAt(shown, 7, 10, 35), "LADEN PROGRAMMA. EVEN GEDULD A.U.B.");
    EXPECT_EQ(textAt(shown, 10, 10, 20), "LADEN : ANALOGIN.GRP");
    EXPECT_EQ(shown.cell(19, 39).fg, 15);
    EXPECT_EQ(shown.cell(4, 9).fg, 11);
    EXPECT_EQ(shown.cell(9, 9).fg, 11);
    EXPECT_EQ(shown.cell(9, 17).fg, 14);
    EXPECT_EQ(t.w.settings.rightButtonHelp, 1);  // the settings were read first
}

TEST_F(StartupTest, MissingOrBrokenPictureNamesTheFileRead) {
    struct Case {
        const char* file;
        // The name on the loading screen, which differs from the name of the file read; the report
        // has to give the real one.
        const char* shownName;
        bool broken;
    };
    const Case cases[] = {
        {"ANALOOG.GRP", "VOORW2  .GRP", false},
        {"WUXBLTO1.GRP", "WUXELTO1.GRP", false},
        {"INTFACE.GRP", "INNTFACE.GRP", false},
        {"PIJL.GRP", "PIJL    .GRP", true},
    };
    dir.settings(2, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Writes every picture again, which repairs the one the previous case removed or damaged.
        dir.pictures();
        if (c.broken)
            dir.put(c.file, "\xFD\0\0");
        else
            dir.remove(c.file);
        const std::string report = failure();
        EXPECT_NE(report.find(c.file), std::string::npos) << report;
        EXPECT_NE(report.find(upperCased((dir.root / c.file).string())), std::string::npos) << report;
        // The two sides must agree: a missing file is reported as not found, and a broken one must
        // not be.
        EXPECT_EQ(report.find("FILE NOT FOUND") != std::string::npos, !c.broken) << report;
        EXPECT_EQ(textAt(shown, 10, 18, 12), c.shownName);
    }
}

TEST_F(StartupTest, AnInvalidDriveChoiceNamesTheSettingsFileAndItsHostPath) {
    dir.settings(4, 0, 0);
    dir.pictures();
    const std::string report = failure();
    EXPECT_NE(
        report.find("INVALID SETTINGS FILE WUXBMODU.INI (" + upperCased((dir.root / "WUXBMODU.INI").string()) + ")"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("THE DRIVE CHOICE IS 4"), std::string::npos) << report;
}

TEST_F(StartupTest, WorkingImagesTitleBoxAndMainScreen) {
    dir.settings(2, 0, 0);
    dir.pictures();
    t.keys({"\r"});  // closes the title box
    startUp(t.w);
    const ImageStore& im = t.w.images;
    auto solid = [](const display::Image& i, int w, int h, int colour) {
        if (i.width != w || i.height != h) return false;
        for (uint8_t p : i.pixels)
            if (p != colour) return false;
        return true;
    };
    EXPECT_TRUE(solid(im[ImageSlot::RowBar], 151, 13, 3));
    EXPECT_TRUE(solid(im[ImageSlot::Block81], 81, 13, 3));
    EXPECT_TRUE(solid(im[ImageSlot::Block29], 29, 13, 3));
    EXPECT_TRUE(solid(im[ImageSlot::Block49], 49, 13, 3));
    EXPECT_TRUE(solid(im[ImageSlot::Block132], 132, 13, 2));
    EXPECT_TRUE(solid(im[ImageSlot::TitleStrip], 151, 11, 0));
    ASSERT_EQ(im[ImageSlot::Block21].width, 21);
    ASSERT_EQ(im[ImageSlot::Block21].height, 15);
    EXPECT_EQ(im[ImageSlot::Block21].pixels[12 * 21 + 20], 3);
    EXPECT_EQ(im[ImageSlot::Block21].pixels[13 * 21], 0);
    ASSERT_EQ(im[ImageSlot::HotkeyMark].width, 9);
    ASSERT_EQ(im[ImageSlot::HotkeyMark].height, 11);
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(im[ImageSlot::HotkeyMark].pixels[size_t(x)], 1);
        EXPECT_EQ(im[ImageSlot::HotkeyMark].pixels[size_t(10 * 9 + x)], 1);
        EXPECT_EQ(im[ImageSlot::HotkeyMark].pixels[size_t(5 * 9 + x)], 0);
    }
    EXPECT_TRUE(im[ImageSlot::ScreenSave].empty());
    EXPECT_EQ(t.host.screen().mode, platform::Mode::Graphics);
    // The main screen: marks over the (here blank) title bar, colour 1 below.
    EXPECT_EQ(t.pixel(3, 3), 0);   // the blank title picture, 8 x 8
    EXPECT_EQ(t.pixel(95, 2), 0);  // the mark's top row over the fill
    EXPECT_EQ(t.pixel(95, 3), 1);
    EXPECT_EQ(t.pixel(160, 100), 1);
    EXPECT_EQ(t.pixel(319, 199), 1);
    EXPECT_EQ(t.w.pointer.x, 250);
    EXPECT_EQ(t.w.pointer.y, 160);
    EXPECT_EQ(t.drives.currentDrive(), 2);
}

TEST(TitleBox, WipePaintsTheWholeBoxAndNothingElse) {
    ShellWorld t;
    // Colour 3 is neither the box's 1 nor its frame's 2, so painting outside the box shows up.
    display::fillBox(t.w.display, 0, 0, 319, 199, 3);
    // Keeps the 2 x 2 arrow in the corner, outside the area scanned below.
    t.w.pointer.x = t.w.pointer.prevX = 0;
    t.w.pointer.y = t.w.pointer.prevY = 0;
    int frame = -1, divider = -1;
    t.backend.onService = [&](platform::Host& h) {
        // Sampled during the wait, because the frame and divider are gone on return and the whole
        // box is colour 1.
        frame = h.screen().pixel(52, 80);
        divider = h.screen().pixel(160, 100);
    };
    t.keys({" "});
    showTitleBox(t.w);
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(divider, 2);
    for (int y = 55; y < 125; ++y)
        for (int x = 45; x < 275; ++x) {
            // The box includes its edges, 50 to 270 by 60 to 120; the scan goes a few pixels
            // further on each side.
            const bool inside = x >= 50 && x <= 270 && y >= 60 && y <= 120;
            ASSERT_EQ(t.pixel(x, y), inside ? 1 : 3) << x << "," << y;
        }
}
