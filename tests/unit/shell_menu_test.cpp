#include <gtest/gtest.h>

#include <algorithm>

#include "shell/main_menu.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_layout.h"
#include "shell_world.h"

TEST(MenuLayout, ColumnsByXAndRowsByY) {
    const std::pair<float, int> columns[] = {{1, 1},   {83, 1},  {84, 2},  {140, 2},
                                             {141, 3}, {240, 3}, {241, 4}, {294, 4}};
    for (auto [x, col] : columns) EXPECT_EQ(columnAt(x), col) << x;
    const std::pair<float, int> rows[] = {{15, 1}, {34, 1}, {35, 2}, {52, 2}, {53, 3},
                                          {70, 3}, {71, 4}, {82, 4}, {83, 3}, {85, 3}};
    for (auto [y, row] : rows) EXPECT_EQ(rowAt(y, 3), row) << y;
    EXPECT_EQ(rowBarY(1), 19);
    EXPECT_EQ(rowBarY(4), 73);
}

namespace {
// A menu over blank drop-downs: what shows is the row bar and the strip.
struct MenuWorld : ShellWorld {
    MenuWorld() {
        w.images[ImageSlot::RowBar] = display::Image{151, 13, std::vector<uint8_t>(151 * 13, 3)};
        w.pointer.hotkeys = "IDUR";
    }
    void choose(std::initializer_list<std::string> ks) {
        keys(ks);
        chooseFromMenu(w);
    }
};
}  // namespace

TEST(MainMenu, ColumnHotkeyOpensItsColumnFromAnywhere) {
    MenuWorld t;
    t.w.pointer.x = t.w.pointer.prevX = 250;
    t.w.pointer.y = t.w.pointer.prevY = 160;
    t.choose({"d", "\r"});  // Enter before any move chooses row 1
    EXPECT_EQ(t.w.menuColumn, 2);
    EXPECT_EQ(t.w.menuRow, 1);
    EXPECT_EQ(t.w.pointer.x, 230);
    EXPECT_EQ(t.w.pointer.y, 20);
    // The row bar of row 1 stays on screen after a choice.
    EXPECT_EQ(t.pixel(88, 19), 3);
    EXPECT_EQ(t.pixel(238, 31), 3);
    EXPECT_EQ(t.pixel(87, 19), 0);
    EXPECT_EQ(t.pixel(88, 32), 0);
}

TEST(MainMenu, RowHotkeysAndPgUp) {
    struct Case {
        std::vector<std::string> keys;
        int column, row;
    };
    const Case cases[] = {
        {{"u", "s"}, 3, 2},
        {{"R", "t"}, 4, 4},
        {{keyPgUp, "i"}, 1, 4},
        {{"d", "o"}, 2, 3},
        {{"i", keyDown, keyDown, keyDown, "\r"}, 1, 2},  // y 35 is row 2
    };
    for (const Case& c : cases) {
        MenuWorld t;
        for (const std::string& k : c.keys) t.host.pushKey(k);
        chooseFromMenu(t.w);
        EXPECT_EQ(t.w.menuColumn, c.column) << c.keys[0] << c.keys[1];
        EXPECT_EQ(t.w.menuRow, c.row) << c.keys[0] << c.keys[1];
    }
}

TEST(MainMenu, TheKeyThatOpensAColumnIsForgottenThere) {
    // The first poll of the open column finds the mouse moving down to row 2,
    // so it reads no key; a click follows. "u" opens column 3, whose row 1 is
    // "U" too, and an Esc in the title bar opens the column under the pointer:
    // neither key is taken again in the column.
    struct Case {
        std::string key;
        float x, y;  // the pointer at the top level
        int column;
    };
    const Case cases[] = {{"u", 250, 160, 3}, {"\x1b", 100, 5, 2}};
    for (const Case& c : cases) {
        MenuWorld t;
        t.w.pointer.x = t.w.pointer.prevX = c.x;
        t.w.pointer.y = t.w.pointer.prevY = c.y;
        t.backend.motions = {{0, 0}, {0, 18}};  // the motion reads of the top level, then of the column
        t.backend.buttons = {0, 0, 0, 1, 0};    // ... and a click after the move
        t.choose({c.key});
        EXPECT_EQ(t.w.menuColumn, c.column);
        EXPECT_EQ(t.w.menuRow, 2) << c.column;  // chosen by the click, not by the old key
        EXPECT_EQ(t.w.pointer.y, 38);
    }
}

TEST(MainMenu, EscOpensTheColumnUnderThePointerOnlyInTheTitleBar) {
    MenuWorld t;
    t.w.pointer.x = t.w.pointer.prevX = 100;
    t.w.pointer.y = t.w.pointer.prevY = 5;
    t.choose({"\x1b", "\x1b"});  // opens column 2, then closes it
    EXPECT_EQ(t.w.menuColumn, 2);
    EXPECT_EQ(t.w.menuRow, 0);
    // Closed: the drop-down area is the empty main screen again.
    EXPECT_EQ(t.pixel(88, 19), 1);
    EXPECT_EQ(t.pixel(319, 90), 1);
    EXPECT_EQ(t.pixel(0, 91), 0);

    MenuWorld below;
    below.typeSlowly({"\x1b", "x", "r", "w"});  // pointer at (250,160): Esc does nothing
    chooseFromMenu(below.w);
    EXPECT_EQ(below.w.menuColumn, 4);
    EXPECT_EQ(below.w.menuRow, 2);
}

TEST(MainMenu, LeavingTheColumnClosesIt) {
    MenuWorld t;
    std::vector<std::string> ks{"d"};
    for (int i = 0; i < 9; ++i) ks.push_back(keyDown);  // y 65: still inside
    for (const std::string& k : ks) t.host.pushKey(k);
    t.host.pushKey(keyDown);  // y 70: below the column
    chooseFromMenu(t.w);
    EXPECT_EQ(t.w.menuColumn, 2);
    EXPECT_EQ(t.w.menuRow, 0);
    EXPECT_EQ(t.w.pointer.y, 70);
}

TEST(MainMenu, ClickBelowTheTitleBarDoesNothing) {
    MenuWorld t;
    t.backend.buttons = {1, 0};  // one click at (250,160)
    t.typeSlowly({"i", "\r"}, 3);
    chooseFromMenu(t.w);
    EXPECT_EQ(t.host.keysWaiting(), 0u);
    EXPECT_EQ(t.w.menuColumn, 1);
    EXPECT_EQ(t.w.menuRow, 1);
    EXPECT_GE(t.host.buttonReads(), 2u);
}

TEST(MainMenu, BottomLineAndTitleBar) {
    MenuWorld t;
    t.w.images[ImageSlot::HotkeyMark] = display::Image{9, 11, std::vector<uint8_t>(99, 0)};
    for (int x = 0; x < 9; ++x) t.w.images[ImageSlot::HotkeyMark].pixels[size_t(x)] = 1;
    drawMainScreen(t.w);
    EXPECT_EQ(t.pixel(6, 2), 1);  // the mark's top row over the empty bar
    EXPECT_EQ(t.pixel(279, 2), 1);
    EXPECT_EQ(t.pixel(6, 3), 0);
    EXPECT_EQ(t.pixel(0, 16), 1);
}

namespace {
struct DispatchCase {
    int column, row, helpRequest;
    bool helpPage;    // the text mode was set
    bool notice;      // the notice frame is on screen
    size_t keysRead;  // a row without an entry takes no key
};
}  // namespace

TEST(MenuDispatch, HelpPageInsteadOfTheScreenOnlyWhereTheRowHasOne) {
    const DispatchCase cases[] = {
        {3, 2, 1, true, false, 1},   // simulation: its help page
        {3, 2, 0, false, false, 2},  // the simulation itself: a key between steps, the closing Enter
        {2, 3, 1, false, true, 1},   // no page: the not-ready notice
        {1, 4, 1, true, false, 2},   // the two settings pages
        {4, 1, 0, true, false, 1},   // the general page is a row of its own
        {2, 4, 1, false, false, 0},  // no entry: nothing happens
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row) + " help " + std::to_string(c.helpRequest));
        MenuWorld t;
        t.w.settings.driveChoice = 2;
        t.w.menuColumn = c.column;
        t.w.menuRow = c.row;
        t.w.pointer.helpRequest = c.helpRequest;
        t.typeSlowly({"\r", "\r"});
        dispatchMenuChoice(t.w);
        EXPECT_EQ(std::count(t.trace.begin(), t.trace.end(), "mode text") > 0, c.helpPage);
        EXPECT_EQ(t.pixel(52, 80) == 2, c.notice);
        EXPECT_EQ(t.backend.typed - t.host.keysWaiting(), c.keysRead);
    }
}
