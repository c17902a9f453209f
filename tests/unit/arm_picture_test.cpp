// The picture of the virtual arm: each joint turns the way its buttons say,
// stops where the counters' limits are, and the drawing shows every change
// and stays inside its place.

#include <gtest/gtest.h>

#include <set>

#include "platform/panel/arm_picture.h"

namespace arm = platform::arm;

namespace {

platform::RgbImage blank(int width, int height, uint32_t colour = 0x123456) {
    return {width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour)};
}

platform::RgbImage picture(const arm::ArmState& s) {
    platform::RgbImage image = blank(arm::pictureWidth, arm::pictureHeight);
    arm::drawArm(image, 0, 0, s);
    return image;
}

arm::ArmState at(arm::Steps motors, float gripper = 0) {
    arm::ArmState s;
    s.pose = {motors, gripper};
    return s;
}

}  // namespace

TEST(ArmPicture, EachJointTurnsTheWayItsButtonsSayAndStopsAtItsLimit) {
    const arm::Angles home = arm::anglesOf({});
    const struct {
        arm::Steps motors;
        double arm::Angles::*angle;
        int sign;  // +1 the angle grows, -1 it shrinks
    } cases[] = {
        {{10, 0, 0, 0, 0}, &arm::Angles::base, +1},      // BASIS R: to the right
        {{0, 10, 0, 0, 0}, &arm::Angles::shoulder, +1},  // SCHOUDER H: up
        {{0, 0, 10, 0, 0}, &arm::Angles::forearm, +1},   // ELLEBOOG H: up
        {{0, 0, -10, 0, 0}, &arm::Angles::forearm, -1},
        {{0, 0, 0, 10, -10}, &arm::Angles::hand, +1},      // POLS L: the hand up
        {{0, 0, 0, 10, 10}, &arm::Angles::wristTurn, +1},  // GEWRICHT R
        {{0, 0, 0, 10, 10}, &arm::Angles::hand, 0},        // turning does not bend
        {{0, 0, 0, 10, -10}, &arm::Angles::wristTurn, 0},  // bending does not turn
        {{0, 10, 0, 0, 0}, &arm::Angles::forearm, +1},     // the forearm rides on the shoulder
    };
    for (const auto& c : cases) {
        const double moved = arm::anglesOf({c.motors, 0}).*c.angle - home.*c.angle;
        if (c.sign == 0)
            EXPECT_NEAR(moved, 0, 1e-9);
        else
            EXPECT_GT(moved * c.sign, 0);
    }
    // A robot-program file may drive a motor past the limits the buttons
    // keep to: the drawn joint stands at its stop.
    const arm::Angles stop = arm::anglesOf({{1000, 600, -600, 1800, -1800}, 0});
    const arm::Angles past = arm::anglesOf({{5000, 900, -4000, 9000, -9000}, 0});
    EXPECT_EQ(past.base, stop.base);
    EXPECT_EQ(past.shoulder, stop.shoulder);
    EXPECT_EQ(past.forearm, stop.forearm);
    EXPECT_EQ(past.hand, stop.hand);
}

TEST(ArmPicture, EveryChangeOfTheStateShows) {
    const arm::ArmState home = at({0, 0, 0, 0, 0});
    EXPECT_EQ(picture(home).pixels, picture(home).pixels);
    arm::ArmState moving = home;
    moving.moving = true;
    arm::ArmState fast = home;
    fast.speed = 5;
    arm::ArmState unread = home;
    unread.unread = "M 10 ,0";
    unread.unreadReason = "geen zes getallen";
    unread.unreadCount = 1;
    const arm::ArmState changed[] = {
        at({-10, 0, 0, 0, 0}),
        at({0, 10, 0, 0, 0}),
        at({0, 0, 10, 0, 0}),
        at({0, 0, 0, 10, -10}),
        at({0, 0, 0, 10, 10}),
        at({0, 0, 0, 0, 0}, 1),
        moving,
        fast,
        unread,
    };
    std::set<std::vector<uint32_t>> pictures{picture(home).pixels};
    for (const arm::ArmState& s : changed) pictures.insert(picture(s).pixels);
    EXPECT_EQ(pictures.size(), std::size(changed) + 1);
}

TEST(ArmPicture, DrawsOnlyInsideItsPlaceAndTheImage) {
    platform::RgbImage wide = blank(arm::pictureWidth + 40, arm::pictureHeight + 30);
    arm::drawArm(wide, 20, 10, at({1000, 600, 600, 1800, 1800}, 1));
    for (int y = 0; y < wide.height; ++y) {
        for (int x = 0; x < wide.width; ++x) {
            const bool inside = x >= 20 && x < 20 + arm::pictureWidth && y >= 10 && y < 10 + arm::pictureHeight;
            if (!inside) {
                ASSERT_EQ(wide.pixels[size_t(y * wide.width + x)], 0x123456u) << x << "," << y;
            }
        }
    }
    // Wholly or partly off a small image: clipped to it.
    platform::RgbImage small = blank(50, 40);
    arm::drawArm(small, -300, -300, at({-1000, -600, -600, -1800, 1800}));
    EXPECT_EQ(small.pixels, blank(50, 40).pixels);
    arm::drawArm(small, 30, 20, at({0, 0, 0, 0, 0}));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            EXPECT_EQ(small.pixels[size_t(y * 50 + x)] == 0x123456u, x < 30 || y < 20) << x << "," << y;
}

// A robot-program file may move a motor far past what the buttons reach; its
// counter under the picture still tells the count, in the room it has.
TEST(ArmPicture, LargeCountsAreWrittenInFullOrAsAPowerOfTen) {
    const struct {
        float steps;
        const char* text;
    } cases[] = {
        {0, "   +0"},         {10, "  +10"},      {-1000, "-1000"},    {9999, "+9999"},  {12345, "+12345"},
        {-99999, "-99999"},   {113037, "+1.1E5"}, {-999999, "-1.0E6"}, {1e6f, "+1.0E6"}, {16777216, "+1.7E7"},
        {-9.96e7f, "-1.0E8"}, {9.96e9f, "+1E10"}, {3e38f, "+3E38"},
    };
    for (const auto& c : cases) EXPECT_EQ(arm::counterText(c.steps), c.text) << c.steps;
    EXPECT_TRUE(picture(at({99998, 0, 0, 0, 0})).pixels != picture(at({99999, 0, 0, 0, 0})).pixels);
    EXPECT_TRUE(picture(at({0, 0, 0, 0, -12345})).pixels != picture(at({0, 0, 0, 0, -12346})).pixels);
}
