// The stock firmware image, fetched (once per build tree) before the first
// test of this binary runs. Each test process fetches for itself rather than
// behind a set-up test, so that ctest starts the board tests at once beside
// the others instead of after every test without a set-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class Firmware final : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string command = "bash '" VARMOLT_FETCH_FIRMWARE "' '" VARMOLT_FIRMWARE_DIR "' >&2";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the firmware image could not be fetched";
    }
};

[[maybe_unused]] ::testing::Environment* const firmware = ::testing::AddGlobalTestEnvironment(new Firmware);

}  // namespace
