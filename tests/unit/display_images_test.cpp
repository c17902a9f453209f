/*
 * Checks captured images on a graphics screen held in memory, from pixels through clipping to the
 * bytes of a GRP file and back. One small sample image, whose pixels are known by hand, is drawn,
 * stored and then damaged, so the expected values can be worked out on paper. The last test covers
 * pausing and tones on a virtual clock, which moves on with every wait, so a pause of seconds ends
 * at once.
 */
#include <gtest/gtest.h>

#include "display/image.h"
#include "display_host.h"
#include "platform/host/host.h"

using namespace display;

namespace {
Image sample() {
    Image image;
    image.width = 5;
    image.height = 3;
    // Rows follow each other from the top, five colours of 0 to 3 in each; the last row is all 2.
    image.pixels = {3, 1, 2, 0, 3, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2};
    return image;
}
}  // namespace

TEST(Images, XorPutTwiceRestoresAndReplaceOverwrites) {
    TestDisplay t(Mode::Graphics);
    // Lines in changing colours give an uneven background, so a wrong restore shows up.
    for (int i = 0; i < 40; ++i) line(t.d, i * 7 % 320, 0, 319 - i * 3, 199, i % 4);
    const std::vector<uint8_t> before = t.fb().pixels;
    const Image image = getImage(t.d, 20, 20, 80, 60);
    // Both corners belong to the image: 80 - 20 + 1 is 61.
    ASSERT_EQ(image.width, 61);
    ASSERT_EQ(image.height, 41);
    putImage(t.d, 100, 50, sample(), Put::Xor);
    EXPECT_NE(t.fb().pixels, before);
    EXPECT_EQ(t.fb().pixel(100, 50), before[50 * 320 + 100] ^ 3);
    putImage(t.d, 100, 50, sample(), Put::Xor);
    EXPECT_EQ(t.fb().pixels, before);

    putImage(t.d, 200, 100, image);
    EXPECT_EQ(getImage(t.d, 200, 100, 260, 140).pixels, image.pixels);
}

TEST(Images, CaptureAndPutAreClippedToTheScreen) {
    TestDisplay t(Mode::Graphics);
    fillBox(t.d, 0, 0, 319, 199, 1);
    // Corners may come in reverse order; cut at the screen's edge, columns and rows 0 to 2 remain.
    const Image corner = getImage(t.d, 2, 2, -5, -5);
    EXPECT_EQ(corner.width, 3);
    EXPECT_EQ(corner.height, 3);
    EXPECT_TRUE(getImage(t.d, 400, 0, 500, 10).empty());
    putImage(t.d, 318, 198, sample(), Put::Replace);
    EXPECT_EQ(t.fb().pixel(318, 198), 3);
    // The screen was filled with 1, so this 0 was written by the sample's second row.
    EXPECT_EQ(t.fb().pixel(319, 199), 0);
    putImage(t.d, -4, -2, sample(), Put::Replace);
    EXPECT_EQ(t.fb().pixel(0, 0), 2);  // column 4, row 2 of the sample
    putImage(t.d, 1e9, -1e9, sample(), Put::Xor);
}

TEST(Images, GrpFileHoldsTheStoredFormAndReadsBack) {
    const Image image = sample();
    const std::vector<uint8_t> bytes = grpFile(image);
    // 10 bits a row in two bytes, three rows, after the four bytes of the size.
    EXPECT_EQ(storedSize(image), 10u);
    // The length 10 and the width of 10 bits are stored low byte first. Pixels take two bits,
    // leftmost highest: 3 1 2 0 gives D8, and the fifth pixel starts a new byte, C0.
    const std::vector<uint8_t> head = {0xFD, 0, 0, 0, 0, 10, 0, 10, 0, 3, 0, 0xD8, 0xC0, 0x00, 0x40, 0xAA, 0x80};
    EXPECT_EQ(bytes, head);
    const Image back = readGrpFile(bytes, 10, "PIJL.GRP");
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, image.pixels);

    std::vector<uint8_t> longer = bytes;  // bytes after the image do not matter
    longer.push_back(0x1A);
    // The length now covers the extra byte, yet a capacity of 10 still suffices, as the image
    // itself needs no more.
    longer[5] = 11;
    EXPECT_EQ(readGrpFile(longer, 10, "PIJL.GRP").pixels, image.pixels);
}

TEST(Images, BrokenGrpFilesAreRejectedNamingTheFile) {
    const std::vector<uint8_t> good = grpFile(sample());
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    // Each case breaks one rule. A height of 4, for instance, needs 4 + 4 x 2 = 12 bytes where the
    // length gives 10.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t capacity;
    } cases[] = {
        {"short file", {0xFD, 0, 0}, 100},
        {"wrong first byte", with(0, 0xFE), 100},
        {"length beyond the file", with(5, 11), 100},
        {"image larger than the length", with(9, 4), 100},
        {"length too small for a size", {0xFD, 0, 0, 0, 0, 2, 0, 10, 0}, 100},
        {"larger than the slot", good, 9},
    };
    for (const auto& c : cases) {
        try {
            readGrpFile(c.bytes, c.capacity, "VOORW1.GRP");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const platform::FatalError& e) {
            EXPECT_NE(std::string(e.what()).find("VOORW1.GRP"), std::string::npos) << c.what;
        }
    }
}

TEST(Sound, PauseEndsAtAKeyAndTakesIt) {
    TestDisplay t;
    t.host.pushKey("a");
    pause(t.d, 5);
    EXPECT_EQ(t.host.keysWaiting(), 0u);
    EXPECT_LT(t.backend.time, 1);
    // The first pause used up the key, so this one runs its full time.
    pause(t.d, 5);
    EXPECT_GE(t.backend.time, 5);
    tone(t.d, 500, 1);
    EXPECT_NE(t.trace.back().find("tone 500 1"), std::string::npos);
    EXPECT_EQ(inkey(t.d), "");
}
