// The run on the card chosen from the main menu, with the prepared program of
// the run_program scenario, inputs changed by the script.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "disk/program_files.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "test_rig.h"

namespace {

TEST(RunFromMenu, ProgramRunsOnTheCardWithTheScriptsInputs) {
    TestRig rig;
    rig.copyStartFiles();
    std::ifstream in(std::string(VARMOLT_SOURCE_DIR) + "/tests/scenarios/run_program.files/PROEF1.PRG", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    platform::FileError error;
    ASSERT_TRUE(parseStepProgram(bytes, "PROEF1.PRG", rig.w.program, error)) << error.detail;

    // Title box, then U (the run column) and U (its first row).
    rig.run("key Enter\ntype u\ntype u\nwait 4\ncard 7 0\nwait 1\ncard 3 0\nwait 1\ncard 3 200\nwait 1\n"
            "key Space\nwait 1\nexpect 25 30 Druk op de SPATIE-balk voor het hoofdmenu...\nkey Space\nwait 1\n",
            [](World& w) {
                startUp(w);
                mainLoop(w);
            });

    std::vector<std::string> outs;
    std::vector<double> times;
    for (const platform::TraceEvent& e : rig.traced("out")) {
        outs.push_back(platform::formatTraceEvent(e));
        times.push_back(e.time);
    }
    // Inputs 0, 1 and 2 (7) do not meet the pattern 3; 3 does. 128 + 10 = 138.
    ASSERT_EQ(outs, (std::vector<std::string>{"out 768 10", "out 769 128", "out 768 15", "out 769 138",
                                              "out 768 255", "out 768 0", "out 769 0"}));
    // Against the first write, 2.5 seconds into the run.
    const double start = times[0] - 2.5;
    const double expected[] = {2.5, 5, 6, 6, 7, 8, 8};
    for (size_t i = 0; i < outs.size(); ++i) {
        EXPECT_NEAR(times[i] - start, expected[i], 0.2) << outs[i];
    }
    EXPECT_EQ(rig.host.screen().mode, platform::Mode::Graphics);
}

}  // namespace
