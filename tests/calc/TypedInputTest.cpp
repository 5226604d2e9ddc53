/*
 * Checks that TypedInput::readDate accepts a complete date in several spellings and returns
 * nullopt for anything else.
 */
#include "TypedInput.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(TypedDateTest, ReadsWholeDatesOnly)
{
    using namespace std::chrono;
    // One separator used throughout, eight bare digits, full-width digits, outer spaces and a
    // missing final 日 are all accepted.
    for (const char *typed :
         {"2021-7-27", "2021-07-27", "2021/7/27", "2021.7.27", "20210727", "2021年7月27日",
          "2021年7月27", " 2021-7-27 ", "２０２１年７月２７日"})
        EXPECT_EQ(TypedInput::readDate(typed), 2021y / 7 / 27) << typed;
    // 2024 is a leap year; the same day in 2021 is refused below.
    EXPECT_EQ(TypedInput::readDate("2024/2/29"), 2024y / 2 / 29);
    EXPECT_EQ(TypedInput::readDate("9999-12-31"), 9999y / 12 / 31);
    // Nothing that is only part of a date, or another date, is guessed.
    for (const char *typed :
         {"", "2026120", "202612011", "2023 01 01", "2021-7", "2021-7-27-1", "2021/7-27", "21-7-27",
          "02021-7-27", "2021-13-1", "2021-2-29", "2021-0-10", "2021-1-0", "2021-7-127",
          "2021年7月", "2021年7月27日日", "27/7/2021", "2021-7-27 10:23", "2021-7-x"})
        EXPECT_EQ(TypedInput::readDate(typed), std::nullopt) << typed;
}

} // namespace
