// The one integer reader: whole text only, the type's range, no sign but a minus.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "common/parse.h"

// Feeds a table of texts to ParseInteger<int32_t>, where nullopt stands for a refused text, then
// tries a narrower and a wider type. Leading zeros and "-0" are read, while a plus, a blank or a
// stray character refuses the whole text.
TEST(CommonParse, WholeTextWithinTheTypesRange) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5x", std::nullopt},
        {"1-2", std::nullopt},
        {"--5", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, ParseInteger<int32_t>(c.text)) << c.text;
    // An unsigned type refuses "-1" instead of wrapping it to 255, and 256 is one past its top.
    EXPECT_EQ(std::nullopt, ParseInteger<uint8_t>("-1"));
    EXPECT_EQ(std::nullopt, ParseInteger<uint8_t>("256"));
    EXPECT_EQ(std::optional<int64_t>(int64_t{1} << 40), ParseInteger<int64_t>("1099511627776"));
}

// A text that is no number gives the same nullopt as one out of range.
TEST(CommonParse, RangeBoundsAreInclusive) {
    EXPECT_EQ(std::optional<int>(1), ParseIntegerIn("1", 1, 30));
    EXPECT_EQ(std::optional<int>(30), ParseIntegerIn("30", 1, 30));
    EXPECT_EQ(std::nullopt, ParseIntegerIn("0", 1, 30));
    EXPECT_EQ(std::nullopt, ParseIntegerIn("31", 1, 30));
    EXPECT_EQ(std::nullopt, ParseIntegerIn("x", 1, 30));
}
