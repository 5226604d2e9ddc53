#pragma once

#include <algorithm>
#include <cstdint>

// The searches every 求解 question is: over whole fen or whole periods,
// keeping one end that fits and one that does not until they are adjacent.
// A guess only narrows the ends; what fits is decided by `fits` alone.
namespace Solve {

// The largest value that fits between `fitting` (known to fit) and `failing` (known not to,
// and greater).
template <typename Fits>
std::int64_t largestFitting(std::int64_t fitting, std::int64_t failing, Fits fits)
{
    while (failing - fitting > 1) {
        const std::int64_t middle = fitting + (failing - fitting) / 2;
        (fits(middle) ? fitting : failing) = middle;
    }
    return fitting;
}

// The smallest value that fits between `failing` (known not to fit) and `fitting` (known to,
// and greater).
template <typename Fits>
std::int64_t smallestFitting(std::int64_t failing, std::int64_t fitting, Fits fits)
{
    while (fitting - failing > 1) {
        const std::int64_t middle = failing + (fitting - failing) / 2;
        (fits(middle) ? fitting : failing) = middle;
    }
    return fitting;
}

// smallestFitting, first narrowed around `guess` by steps from `step` that double: a good
// guess leaves a bracket of about `step`, a poor one costs a few more tries.
template <typename Fits>
std::int64_t smallestFittingNear(std::int64_t failing, std::int64_t fitting, std::int64_t guess,
                                 std::int64_t step, Fits fits)
{
    step = std::max<std::int64_t>(step, 1);
    if (guess > failing && guess < fitting) {
        if (fits(guess)) {
            fitting = guess;
            for (std::int64_t s = step; fitting - s > failing; s *= 2) {
                if (!fits(fitting - s)) {
                    failing = fitting - s;
                    break;
                }
                fitting -= s;
            }
        } else {
            failing = guess;
            for (std::int64_t s = step; failing + s < fitting; s *= 2) {
                if (fits(failing + s)) {
                    fitting = failing + s;
                    break;
                }
                failing += s;
            }
        }
    }
    return smallestFitting(failing, fitting, fits);
}

// largestFitting narrowed around `guess` likewise.
template <typename Fits>
std::int64_t largestFittingNear(std::int64_t fitting, std::int64_t failing, std::int64_t guess,
                                std::int64_t step, Fits fits)
{
    // The largest that fits is one below the smallest that does not.
    return smallestFittingNear(fitting, failing, guess, step,
                               [&fits](std::int64_t value) { return !fits(value); }) -
           1;
}

} // namespace Solve
