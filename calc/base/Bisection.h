#pragma once

#include <algorithm>
#include <cmath>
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

// smallestFitting where each try also gives a measure that grows with the value about as a
// line does, reaching `target` where values begin to fit: the next try is where the line
// between the bracket's ends meets the target. Near the answer the measure moves in steps and
// the line can keep landing beside the same end: after two tries that moved the same end, and
// wherever the line lands next to an end, the bracket is halved instead. `tryAt(value)` gives
// {fits, measure}; the ends' measures are given.
template <typename Try>
std::int64_t smallestFittingByMeasure(std::int64_t failing, long double failingMeasure,
                                      std::int64_t fitting, long double fittingMeasure,
                                      long double target, Try tryAt)
{
    int sameEnd = 0;
    bool lastFitted = false;
    while (fitting - failing > 1) {
        const std::int64_t width = fitting - failing;
        std::int64_t next = failing + width / 2;
        if (sameEnd < 2 && fittingMeasure > failingMeasure) {
            const long double share = std::clamp<long double>(
                (target - failingMeasure) / (fittingMeasure - failingMeasure), 0, 1);
            const std::int64_t line =
                failing +
                static_cast<std::int64_t>(std::ceil(share * static_cast<long double>(width)));
            if (line > failing + 1 && line < fitting - 1)
                next = line;
        }
        const auto [fits, measure] = tryAt(next);
        sameEnd = fits == lastFitted ? sameEnd + 1 : 1;
        if (sameEnd > 2)
            sameEnd = 0; // the bracket was halved: the line again
        lastFitted = fits;
        if (fits)
            fitting = next, fittingMeasure = measure;
        else
            failing = next, failingMeasure = measure;
    }
    return fitting;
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
