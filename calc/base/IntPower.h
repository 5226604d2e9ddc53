#pragma once

#include "base/Extended.h"

#include <cstdint>

// Base raised to a non-negative integer power by repeated squaring, every
// product in extended precision.
inline Extended IntPower(Extended base, std::uint32_t exponent)
{
    Extended result = 1;
    while (exponent > 0) {
        while ((exponent & 1U) == 0) {
            exponent >>= 1;
            base *= base;
        }
        --exponent;
        result *= base;
    }
    return result;
}
