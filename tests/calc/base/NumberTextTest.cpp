/*
 * Checks how typed text becomes an Extended and how an Extended becomes text again. A table of
 * ParseCase rows drives one parameterised test that pins which spellings TextToExtended takes and
 * which it refuses. Plain tests then cover very long input, TrimBlanks, and the round trip, in
 * which a value goes through ExtendedToText and back through TextToExtended and must come out
 * equal. The decimal separator travels as an argument in both directions, so each case names its
 * own.
 */
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct ParseCase
{
    const char *name;
    std::string text;
    const char *separator;
    // Empty means that the text must be refused. A number here is compared for exact equality, so
    // a parse that is off in the last bit fails.
    std::optional<Extended> value;
};

class TextToExtendedTest : public testing::TestWithParam<ParseCase>
{};

TEST_P(TextToExtendedTest, FollowsTheGrammar)
{
    const ParseCase &c = GetParam();
    const std::optional<Extended> parsed = TextToExtended(c.text, c.separator);
    // ASSERT ends the test when one side has a number and the other has none, so the dereference
    // below runs only when both hold a value.
    ASSERT_EQ(parsed.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (c.value) {
        EXPECT_EQ(*parsed, *c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, TextToExtendedTest,
    testing::Values(ParseCase{"Integer", "250", ".", 250.0L},
                    ParseCase{"SpacesAround", "  250   ", ".", 250.0L},
                    ParseCase{"Exponent", "2.5e2", ".", 250.0L},
                    ParseCase{"UpperExponentWithSign", "25E+1", ".", 250.0L},
                    ParseCase{"NegativeExponent", "2500e-1", ".", 250.0L},
                    ParseCase{"LeadingSeparator", ".5", ".", 0.5L},
                    ParseCase{"TrailingSeparator", "5.", ".", 5.0L},
                    ParseCase{"PlusSign", "+7", ".", 7.0L},
                    ParseCase{"MinusSign", "-5", ".", -5.0L},
                    ParseCase{"CommaLocale", "12,5", ",", 12.5L},
                    // Correctly rounded into the extended type, not via double.
                    ParseCase{"ExtendedPrecision", "0.1", ".", 0.1L},
                    ParseCase{"LargestPrincipal", "999999999", ".", 999999999.0L}),
    [](const auto &info) { return std::string(info.param.name); });

// Out-of-range input is refused just like malformed input: 1e5000 must not come back as infinity,
// nor 1e-5000 as zero. Spaces may surround a number but not split it, and a tab is refused even at
// the ends.
INSTANTIATE_TEST_SUITE_P(
    Refused, TextToExtendedTest,
    testing::Values(ParseCase{"Empty", "", ".", std::nullopt},
                    ParseCase{"OnlySpaces", "   ", ".", std::nullopt},
                    ParseCase{"Letters", "abc", ".", std::nullopt},
                    ParseCase{"ThousandsSeparator", "1,000", ".", std::nullopt},
                    ParseCase{"PointInCommaLocale", "12.5", ",", std::nullopt},
                    ParseCase{"LoneSeparator", ".", ".", std::nullopt},
                    ParseCase{"TwoSeparators", "1.2.3", ".", std::nullopt},
                    ParseCase{"Hex", "0x10", ".", std::nullopt},
                    ParseCase{"Infinity", "inf", ".", std::nullopt},
                    ParseCase{"NotANumber", "nan", ".", std::nullopt},
                    ParseCase{"PerCent", "5%", ".", std::nullopt},
                    ParseCase{"Currency", "¥5", ".", std::nullopt},
                    ParseCase{"Tab", "\t5", ".", std::nullopt},
                    ParseCase{"TrailingTab", "5\t", ".", std::nullopt},
                    ParseCase{"FullWidthDigit", "５", ".", std::nullopt},
                    ParseCase{"ExponentWithoutDigits", "5e", ".", std::nullopt},
                    ParseCase{"ExponentSignOnly", "5e+", ".", std::nullopt},
                    ParseCase{"SignOnly", "-", ".", std::nullopt},
                    ParseCase{"TwoSigns", "+-5", ".", std::nullopt},
                    ParseCase{"SpaceAfterSign", "- 5", ".", std::nullopt},
                    ParseCase{"InnerSpace", "2 50", ".", std::nullopt},
                    ParseCase{"TooLarge", "1e5000", ".", std::nullopt},
                    ParseCase{"TooSmall", "1e-5000", ".", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// Both inputs run to over a million characters (1 << 20 is 1,048,576). No time limit is asserted,
// so a parser whose cost grows steeply with length shows up as a stalled run, not as a failed
// check.
TEST(TextToExtendedTest, HugePasteAnswersAtOnce)
{
    const std::string digits(1 << 20, '9');
    EXPECT_FALSE(TextToExtended(digits, ".").has_value());
    const std::string fraction = "0." + std::string(1 << 20, '0') + "1";
    const auto tiny = TextToExtended(fraction, ".");
    // Either answer is accepted, a refusal or a value below 0.01. The short circuit keeps an empty
    // result from being dereferenced.
    EXPECT_TRUE(!tiny || *tiny < 0.01L);
}

TEST(TrimBlanksTest, StripsControlCharactersAndSpacesOnly)
{
    EXPECT_EQ(TrimBlanks(" \t\r\n 2.5e2 \x01"), "2.5e2");
    EXPECT_EQ(TrimBlanks("\t"), "");
    EXPECT_EQ(TrimBlanks("　5　"), "　5　"); // full-width spaces are text
}

// The planner is handed the main window's values: the text it shows must read
// back as the very same value, and as the clerk would write it.
TEST(ExtendedToTextTest, ReadsBackAsTheSameValue)
{
    const struct
    {
        const char *typed;
        const char *separator;
        // The plain spelling wanted back: no exponent and no padding zeros, so 2.5e2 is shown as
        // 250.
        const char *shown;
    } cases[] = {
        {"300000", ".", "300000"},
        {"4.9", ".", "4.9"},
        {"0.01", ".", "0.01"},
        {"999999999", ".", "999999999"},
        {"2.5e2", ".", "250"},
        {"4,85", ",", "4,85"},
        {"000000000000000000000004.9", ".", "4.9"},
        {"1234567.891", ".", "1234567.891"},
    };
    for (const auto &c : cases) {
        const Extended value = *TextToExtended(c.typed, c.separator);
        const std::string shown = ExtendedToText(value, c.separator);
        EXPECT_EQ(shown, c.shown) << c.typed;
        // This compares an optional with a value, so shown text that no longer parses fails here
        // without being dereferenced.
        EXPECT_EQ(TextToExtended(shown, c.separator), value) << c.typed;
    }
    // Digits past what 20 decimals hold still come back exactly.
    const Extended fine = *TextToExtended("0.1000000000000000000000000001", ".");
    EXPECT_EQ(TextToExtended(ExtendedToText(fine, "."), "."), fine);
}

} // namespace
