#include "base/OleDate.h"

#include <gtest/gtest.h>

#include <chrono>

#include <string>

namespace {

struct DecodeCase
{
    const char *name;
    TDateTime value;
    int year;
    unsigned month;
    unsigned day;
};

class DecodeDateTest : public testing::TestWithParam<DecodeCase>
{};

TEST_P(DecodeDateTest, SplitsIntoCivilDate)
{
    const DecodeCase &c = GetParam();
    const CivilDate date = DecodeDate(c.value);
    EXPECT_EQ(date.Year, c.year);
    EXPECT_EQ(date.Month, c.month);
    EXPECT_EQ(date.Day, c.day);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DecodeDateTest,
    testing::Values(DecodeCase{"DayZero", 0.0, 1899, 12, 30},
                    DecodeCase{"DayZeroAfternoon", 0.75, 1899, 12, 30},
                    // Before day 0 the fraction counts forward from the whole day.
                    DecodeCase{"BeforeDayZeroWithTime", -1.25, 1899, 12, 29},
                    DecodeCase{"HalfDayBeforeZero", -0.5, 1899, 12, 30},
                    DecodeCase{"TwoDaysBefore", -2.0, 1899, 12, 28},
                    DecodeCase{"NoLeapDayIn1900", 61.0, 1900, 3, 1},
                    DecodeCase{"Modern", 45658.999, 2025, 1, 1},
                    DecodeCase{"FirstPickerDay", -109205.0, 1601, 1, 1},
                    DecodeCase{"LastPickerDay", 2958465.5, 9999, 12, 31}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OleDateTest, EncodesPastTheYear9999)
{
    const TDateTime day = EncodeDate(10000, 1, 20);
    EXPECT_EQ(day, 2958465.0 + 20);
    EXPECT_EQ(DateText(day), "10000年1月20日");
}

TEST(OleDateTest, RoundTripsEveryTwentiethOfThePickersRange)
{
    for (int year = 1601; year <= 9999; ++year) {
        for (unsigned month = 1; month <= 12; ++month) {
            const CivilDate date = DecodeDate(EncodeDate(year, month, 20));
            ASSERT_EQ(date.Year, year);
            ASSERT_EQ(date.Month, month);
            ASSERT_EQ(date.Day, 20U);
        }
    }
}

TEST(OleDateTest, DateTextHasNoLeadingZerosOrSpaces)
{
    EXPECT_EQ(DateText(EncodeDate(2026, 3, 5)), "2026年3月5日");
    EXPECT_EQ(DateText(EncodeDate(2026, 12, 20)), "2026年12月20日");
    // Before day 0 a time of day makes the number more negative.
    EXPECT_EQ(DateText(EncodeDate(1601, 1, 1) - 0.99), "1601年1月1日");
}

// A day reads the same whether it is held as a day number or as a civil
// date, and a civil date's day number is the one EncodeDate gives.
TEST(OleDateTest, CivilDateAndDayNumberReadAlike)
{
    using namespace std::chrono;
    for (sys_days day = sys_days{1899y / December / 1}; day <= sys_days{2200y / January / 31};
         day += days{13}) {
        const year_month_day civil{day};
        const TDateTime number = DayNumber(civil);
        ASSERT_EQ(number,
                  EncodeDate(int(civil.year()), unsigned(civil.month()), unsigned(civil.day())));
        ASSERT_EQ(DateText(civil), DateText(number)) << DateText(civil);
    }
    // A civil date that is no real day is written as it stands, where its
    // day number would move it on.
    EXPECT_EQ(DateText(2023y / February / 30), "2023年2月30日");
}

} // namespace
