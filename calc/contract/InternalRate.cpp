#include "contract/InternalRate.h"

#include <algorithm>
#include <cmath>

namespace Solve {

namespace {

// The flows' present value less what was received, and its slope, at a
// growth x = ln(1 + r): searched in x, every flow's discount is e^(−t·x),
// defined for any r > −1 and falling as x grows.
struct Value
{
    long double excess = 0, slope = 0;
};

Value valueAt(Cents received, const std::vector<Flow> &flows, long double x)
{
    Value value{-static_cast<long double>(received), 0};
    for (const Flow &flow : flows) {
        const long double discounted =
            static_cast<long double>(flow.amount) * std::exp(-flow.months * x);
        value.excess += discounted;
        value.slope -= flow.months * discounted;
    }
    return value;
}

} // namespace

std::optional<long double> monthlyInternalRate(Cents received, const std::vector<Flow> &flows)
{
    if (received <= 0)
        return std::nullopt;
    // What is paid the day the money is received is not discounted at any
    // rate: the rate exists only if that alone is less than what was received.
    Cents paidAtOnce = 0;
    bool paidLater = false;
    for (const Flow &flow : flows) {
        if (flow.amount < 0 || flow.months < 0)
            return std::nullopt;
        if (flow.months == 0)
            paidAtOnce += flow.amount;
        else if (flow.amount > 0)
            paidLater = true;
    }
    if (!paidLater || paidAtOnce >= received)
        return std::nullopt;

    // Bracket the root: the excess is positive at `low`, negative at `high`.
    long double low = 0, high = 0;
    if (valueAt(received, flows, 0).excess > 0) {
        high = 0.01L;
        for (int i = 0; i < 200 && valueAt(received, flows, high).excess > 0; ++i)
            low = high, high *= 2;
    } else {
        low = -0.01L;
        for (int i = 0; i < 200 && valueAt(received, flows, low).excess < 0; ++i)
            high = low, low *= 2;
    }
    // Newton's steps, kept inside the bracket, which every step narrows;
    // a step that would leave it halves the bracket instead.
    long double x = (low + high) / 2;
    for (int i = 0; i < 400; ++i) {
        const Value value = valueAt(received, flows, x);
        if (value.excess == 0)
            break;
        if (value.excess > 0)
            low = x;
        else
            high = x;
        long double next = x - value.excess / value.slope;
        if (!std::isfinite(next) || next <= low || next >= high)
            next = low + (high - low) / 2;
        if (next == x || next == low || next == high)
            break;
        const bool converged = std::fabs(next - x) <= 1e-17L * std::max(1.0L, std::fabs(x));
        x = next;
        if (converged)
            break;
    }
    return std::expm1(x);
}

AnnualRate annualOf(long double monthly)
{
    return {1200 * monthly, 100 * std::expm1(12 * std::log1p(monthly))};
}

} // namespace Solve
