#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

// Lets the window go on painting until `done` holds or `giveUpAt` passes,
// while dropping the user's clicks, keys and close requests, so that nothing
// can start a second job meanwhile. Returns whether `done` held.
bool WaitWhilePainting(const std::function<bool()> &done,
                       std::chrono::steady_clock::time_point giveUpAt);

// Runs `work` on a thread of its own and waits for it as above; returns what
// it returns or rethrows what it throws. If it has not finished by
// `giveUpAt`, throws `timeoutMessage` and leaves the thread to end on its
// own: `work` must own everything it uses.
template <typename Work>
auto RunWhilePainting(Work work, std::chrono::steady_clock::time_point giveUpAt,
                      const char *timeoutMessage) -> decltype(work())
{
    using Result = decltype(work());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    const bool finished = WaitWhilePainting(
        [&result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        giveUpAt);
    if (!finished)
        throw std::runtime_error(timeoutMessage);
    return result.get();
}
