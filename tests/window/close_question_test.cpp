#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/window/close_question.h"

namespace {

struct StillBackend : platform::Backend {
    double now() override { return 0; }
    double startOfDay() override { return 0; }
    void service(platform::Host&) override {}
    void present(const platform::Framebuffer&) override {}
    void idle(platform::Host&, double) override {}
    void startTone(double, double) override {}
    void elapse(platform::Host&, double) override {}
};

struct FakeHost {
    StillBackend backend;
    platform::Host host{backend};
};

// Nothing unsaved: close at once. Unsaved: the question; "Terug" goes back
// and the next close asks again; a close while it asks closes; "Afsluiten"
// ends the run at the next poll.
TEST(CloseQuestion, AsksOnlyWhenWorkWouldBeLost) {
    FakeHost h;
    platform::CloseQuestion close;
    EXPECT_TRUE(close.request(h.host));
    EXPECT_FALSE(h.host.overlay().shown());

    h.host.setUnsavedWork([] { return std::vector<std::string>{"het robotprogramma"}; });
    EXPECT_FALSE(close.request(h.host));
    EXPECT_EQ(h.host.overlay(), platform::closeQuestion({"het robotprogramma"}));
    EXPECT_EQ(h.host.overlay().lines[1], "  het robotprogramma");
    EXPECT_TRUE(close.request(h.host));

    h.host.answerOverlay(1);
    EXPECT_FALSE(h.host.overlay().shown());
    EXPECT_NO_THROW(h.host.poll(false));
    EXPECT_FALSE(close.request(h.host));
    h.host.answerOverlay(0);
    try {
        h.host.poll(false);
        ADD_FAILURE() << "the run went on";
    } catch (const platform::RunEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
}

}  // namespace
