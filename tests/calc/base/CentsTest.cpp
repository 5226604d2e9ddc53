/*
 * Checks that CentsText writes whole cents exactly, across the full range of the type and with
 * different separators.
 */
#include "base/Cents.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CentsTest, TextIsExactWithTheSeparatorGiven)
{
    struct Case
    {
        Cents cents;
        const char *separator, *text;
    };
    // The minimum matters because its magnitude is one more than the maximum, so it cannot simply
    // be negated within Cents.
    const Case cases[] = {
        {499285, ".", "4992.85"},
        {-1, ".", "-0.01"},
        {0, ".", "0.00"},
        {5, ",", "0,05"},
        {-123456, ",", "-1234,56"},
        {99'999'999'999, ".", "999999999.99"},
        {std::numeric_limits<Cents>::min(), ".", "-92233720368547758.08"},
        {std::numeric_limits<Cents>::max(), "٫", "92233720368547758٫07"},
        {150, "", "1.50"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CentsText(c.cents, c.separator), c.text) << c.cents;
}

} // namespace
