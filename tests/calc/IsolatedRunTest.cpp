/*
 * Checks that runIsolated hands back the string its callable returns, and that a callable which
 * crashes, aborts or outlasts its time limit gives std::nullopt while the test process carries on.
 */
#include "IsolatedRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace std::chrono_literals;

namespace {

TEST(IsolatedRunTest, HandsBackWhatTheWorkReturns)
{
    std::string large(1 << 20, 'x');
    // The explicit length keeps the leading NUL, so a hand-over that stopped at a NUL would lose
    // these four bytes.
    large += std::string("\0end", 4);
    EXPECT_EQ(runIsolated([&] { return large; }, 10s), large);
    EXPECT_EQ(runIsolated([] { return std::string(); }, 10s), "");
}

#if !defined(_WIN32)
TEST(IsolatedRunTest, OutlivesWorkThatCrashesOrHangs)
{
    EXPECT_EQ(runIsolated(
                  []() -> std::string {
                      std::raise(SIGSEGV);
                      return "never";
                  },
                  10s),
              std::nullopt);
    EXPECT_EQ(runIsolated([]() -> std::string { std::abort(); }, 10s), std::nullopt);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runIsolated(
                  [] {
                      std::this_thread::sleep_for(60s);
                      return std::string("late");
                  },
                  200ms),
              std::nullopt);
    // The work sleeps for 60 s, so returning within 5 s shows that the limit ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}
#endif

} // namespace
