/*
 * Runs small pieces of work through runIsolated and checks what the caller gets: the returned
 * string on success, or nullopt when the work crashes, overruns its time or exceeds its memory.
 * The crash, hang and memory tests are not built on Windows.
 */
#include "IsolatedRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(IsolatedRunTest, HandsBackWhatTheWorkReturns)
{
    std::string large(1 << 20, 'x');
    // The length 4 is needed: without it the literal would end at its leading null byte and add
    // nothing.
    large += std::string("\0end", 4);
    EXPECT_EQ(runIsolated([&] { return large; }, 10s), large);
    // An empty result is still a result, distinct from nullopt.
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
    // Far below the 60 s sleep, so passing shows the caller did not wait for the work to end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// Work that makes room for far more than it was allowed fails in its child;
// within the allowance it runs.
TEST(IsolatedRunTest, HoldsTheChildToItsMemory)
{
    const auto take = [](std::size_t bytes) {
        return [bytes] {
            const std::vector<char> block(bytes, 'x');
            return std::string(block.begin(), block.begin() + 1);
        };
    };
    constexpr std::size_t MB = 1024 * 1024;
    EXPECT_EQ(runIsolated(take(16 * MB), 10s, 256 * MB), "x");
    EXPECT_EQ(runIsolated(take(300 * MB), 10s, 256 * MB), std::nullopt);
    // The same 300 MB succeeds without the third argument, so the refusal above comes from the
    // limit.
    EXPECT_EQ(runIsolated(take(300 * MB), 10s), "x");
}
#endif

} // namespace
