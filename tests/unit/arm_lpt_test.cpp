// The virtual arm as the printer port's device: the host wakes for every
// picture of a move and for its end, and idles as before once the arm is still.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fake_backend.h"
#include "platform/lpt/arm_model.h"
#include "platform/lpt/lpt_backends.h"

TEST(ArmLpt, TheHostWakesForEachPictureOfAMoveAndAtItsEnd) {
    FakeHost fake;  // each wait for input jumps the clock to the end of the wait
    auto arm = platform::openArmLpt((std::filesystem::temp_directory_path() / "varmolt-arm-unused.prn").string());
    platform::Lpt lpt(fake.host, *arm);
    std::vector<double> ends;
    arm->traceTo([&](platform::TraceEvent e) {
        if (e.kind == platform::TraceKind::Arm) ends.push_back(fake.backend.time);
    });
    lpt.write("S 2 \r\nM 100 , 0 , 0 , 0 , 0 ,0\r\n");  // 100 steps at 100 a second

    std::vector<double> pictures;  // when the arm's picture changed
    uint64_t version = arm->armState().version;
    int idlesWhileStill = 0;
    while (fake.backend.time < 2) {
        const int idles = fake.backend.idles;
        fake.host.readKey();
        if (arm->armState().version != version) {
            version = arm->armState().version;
            pictures.push_back(fake.backend.time);
        }
        if (fake.backend.time > 1) idlesWhileStill += fake.backend.idles - idles;
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], 1.0, 1e-9);  // traced at the moment the move ended
    ASSERT_GE(pictures.size(), 12u);
    for (size_t i = 1; i < pictures.size() && pictures[i] <= 1.0; ++i)
        EXPECT_LE(pictures[i] - pictures[i - 1], platform::arm::stepsPerPixel / 100 + 0.002) << i;
    // Still, the host waits a clock tick at a time (18.2 a second) as it always did.
    EXPECT_LE(idlesWhileStill, 20);
}

// The program waits for its tones and beeps; the arm does not: a move that
// ends while one sounds is traced when it ends, and its picture goes on.
TEST(ArmLpt, TheArmMovesOnWhileAToneSounds) {
    FakeHost fake;
    auto arm = platform::openArmLpt((std::filesystem::temp_directory_path() / "varmolt-arm-unused.prn").string());
    platform::Lpt lpt(fake.host, *arm);
    std::vector<double> ends;
    arm->traceTo([&](platform::TraceEvent e) {
        if (e.kind == platform::TraceKind::Arm) ends.push_back(fake.backend.time);
    });
    lpt.write("S 2 \r\nM 100 , 0 , 0 , 0 , 0 ,0\r\nO\r\n");  // a second's move, then half a second's gripper
    fake.host.readKey();
    const uint64_t before = arm->armState().version;
    fake.host.tone(2000, 10);                        // 0.55 s
    EXPECT_GT(arm->armState().version, before + 5);  // pictures on the way
    fake.host.beep();
    fake.host.beep();         // until 1.05 s
    fake.host.tone(500, 10);  // until 1.6 s
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0], 1.0, 0.002);
    EXPECT_NEAR(ends[1], 1.5, 0.002);
}

// A write the arm has no room for waits for the arm, which says when it
// next changes: the host wakes for its pictures and for the end of the move
// that makes room, not in short slices between; a device polled every
// millisecond is still polled so.
TEST(ArmLpt, AWriteWaitingForTheArmWakesOnlyWhenTheArmMovesOn) {
    FakeHost fake;
    auto arm = platform::openArmLpt((std::filesystem::temp_directory_path() / "varmolt-arm-unused.prn").string());
    platform::Lpt lpt(fake.host, *arm);
    lpt.write("S 2 \r\nM 100 , 0 , 0 , 0 , 0 ,0\r\nM 100 , 0 , 0 , 0 , 0 ,0\r\n");  // one second each
    const int idles = fake.backend.idles;
    lpt.write("M -100 , 0 , 0 , 0 , 0 ,0\r\n");  // room once the first move has ended
    EXPECT_NEAR(fake.backend.time, 1.0, 1e-9);
    EXPECT_LE(fake.backend.idles - idles, 15);  // a picture every 8 steps and the end

    std::vector<double> polls;
    fake.host.addPollHook([&](double now) { polls.push_back(now); }, 0.001);
    lpt.write("M 0 , 0 , 10 , 0 , 0 ,0\r\n");  // room at 2 s
    EXPECT_NEAR(fake.backend.time, 2.0, 1e-9);
    ASSERT_GE(polls.size(), 2u);
    for (size_t i = 1; i < polls.size(); ++i) EXPECT_LE(polls[i] - polls[i - 1], 0.001 + 1e-9) << i;
}
