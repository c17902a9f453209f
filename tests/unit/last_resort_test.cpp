// Every way out that passes by main's own end still switches the card off,
// once. Each case runs in a child process (a death test), since it ends it.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "fake_backend.h"
#include "platform/host/last_resort.h"

namespace {

void switchOff() { std::fputs("[switched off]\n", stderr); }

[[noreturn]] void exitFromALibrary() { std::exit(1); }
[[noreturn]] void throwUnforeseen() { throw std::runtime_error("unforeseen"); }
[[noreturn]] void failAllocation() { throw std::bad_alloc(); }
// Called where no exception may pass: std::terminate.
void (*volatile thrower)() = nullptr;
void whereNoneMayBe() noexcept { thrower(); }
void throwWhereNoneMayBe() {
    thrower = throwUnforeseen;
    whereNoneMayBe();
}
void failAllocationWhereNoneMayBe() {
    thrower = failAllocation;
    whereNoneMayBe();
}

// While a LastResort lives, each of these ends the process with the card
// switched off; the message says how it ended.
TEST(LastResortDeathTest, EveryWayOutSwitchesOffFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeHost fake;
    auto guarded = [&fake](void (*end)()) {
        platform::LastResort lastResort(fake.host, switchOff);
        end();
    };
    EXPECT_EXIT(guarded(exitFromALibrary), testing::ExitedWithCode(1),
                "\\[switched off\\]\nvarmolt: the run was ended from inside a library");
    EXPECT_DEATH(guarded(throwWhereNoneMayBe), "\\[switched off\\]\nvarmolt: internal error");
    EXPECT_DEATH(guarded(failAllocationWhereNoneMayBe), "\\[switched off\\]\nvarmolt: internal error");
    EXPECT_EXIT(guarded([] { std::raise(SIGSEGV); }), testing::KilledBySignal(SIGSEGV),
                "\\[switched off\\]\nvarmolt: the run failed");
    EXPECT_EXIT(guarded([] { std::abort(); }), testing::KilledBySignal(SIGABRT), "\\[switched off\\]");
    // Signals no one handles, whose default ends the process: a limit of CPU
    // time or file size reached, a timer, a signal sent by hand.
    for (int sig : {SIGXCPU, SIGXFSZ, SIGALRM, SIGVTALRM, SIGUSR1, SIGUSR2, SIGPWR, SIGSYS})
        EXPECT_EXIT(
            {
                platform::LastResort lastResort(fake.host, switchOff);
                std::raise(sig);
            },
            testing::KilledBySignal(sig), "\\[switched off\\]")
            << sig;
}

// A stop signal asks the host to end the run at its next poll; a second one
// before that switches off and ends at once, for a run that no longer polls.
TEST(LastResortDeathTest, ASecondStopSignalEndsARunThatDoesNotPoll) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeHost fake;
    EXPECT_EXIT(
        {
            platform::LastResort lastResort(fake.host, switchOff);
            std::raise(SIGHUP);
            try {
                fake.host.readKey();
            } catch (const platform::RunEnd& end) {
                std::fprintf(stderr, "[run ends %d]\n", end.status);
            }
            std::raise(SIGQUIT);
        },
        testing::ExitedWithCode(128 + SIGQUIT), "\\[run ends 129\\]\n\\[switched off\\]\nvarmolt: stopped again");
}

// The run's own end switches off once; nothing is left for a later exit.
TEST(LastResortDeathTest, TheRunsOwnEndSwitchesOffOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeHost fake;
    EXPECT_EXIT(
        {
            {
                platform::LastResort lastResort(fake.host, switchOff);
                lastResort.switchOff();
                lastResort.switchOff();
            }
            std::fputs("[after the run]\n", stderr);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^\\[switched off\\]\n\\[after the run\\]\n$");
}

// A hang-up that was ignored when the run began (nohup) stays ignored, also
// after the run; the other stop signals stop the run even then: a shell
// starts a background job with SIGINT ignored, and Ctrl+C or kill -INT must
// still end it.
TEST(LastResort, AHangUpIgnoredAtTheStartStaysIgnored) {
    const struct {
        int sig;
        int stopStatus;  // -1: the run goes on
    } cases[] = {{SIGHUP, -1}, {SIGINT, 128 + SIGINT}, {SIGTERM, 128 + SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        const auto before = std::signal(c.sig, SIG_IGN);
        FakeHost fake;
        {
            platform::LastResort lastResort(fake.host, [] {});
            std::raise(c.sig);
            int status = -1;
            try {
                fake.host.readKey();
            } catch (const platform::RunEnd& end) {
                status = end.status;
            }
            EXPECT_EQ(status, c.stopStatus);
        }
        EXPECT_EQ(std::signal(c.sig, before), c.sig == SIGHUP ? SIG_IGN : SIG_DFL);
    }
}

}  // namespace
