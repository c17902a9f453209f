// A stop asked of a host (by a signal, or a benchmark's other thread) ends
// the run on that host alone, once.

#include <gtest/gtest.h>

#include "fake_backend.h"
#include "platform/host/host.h"

namespace {

TEST(HostStop, EndsTheRunOfItsOwnHostOnceAtItsNextPoll) {
    FakeBackend stoppedBackend, otherBackend;
    platform::Host stopped(stoppedBackend), other(otherBackend);
    stopped.requestStop(130);

    EXPECT_EQ(other.readKey(), "");
    try {
        stopped.mouseButtons();
        ADD_FAILURE() << "the poll went on";
    } catch (const platform::RunEnd& end) {
        EXPECT_EQ(end.status, 130);
    }
    // Taken by the poll that ended the run: the host can run again.
    stopped.pushKey("a");
    EXPECT_EQ(stopped.readKey(), "a");
}

}  // namespace
