// The dispatcher's small parsers and formatters, and the move line.
#include <gtest/gtest.h>

#include <optional>

#include "common/parse.h"
#include "host/channel.h"
#include "host/dispatch.h"
#include "position/board.h"

TEST(HostDispatch, FirstNumberAndItsValue) {
    struct Case {
        const char* text;
        const char* token;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"sd 12", "12", 12},
        {"st=5x", "5", 5},
        {"FUT_1 150", "150", 150},  // the 1 after the underscore starts no token
        {"sd -3", "-3", -3},
        {"sd 1-2", "1-2", std::nullopt},
        {"sd -", "-", std::nullopt},
        {"sd", "", std::nullopt},
        {"sd x", "", std::nullopt},
        {"7 and 8", "7", 7},
        {"st 2147483647", "2147483647", 2147483647},
        {"st -2147483648", "-2147483648", INT32_MIN},
        {"st 2147483648", "2147483648", std::nullopt},
        {"sd 99999999999999999999999", "99999999999999999999999", std::nullopt},
        {"st 0005", "0005", 5},
    };
    for (const Case& c : cases) {
        const std::string token = FirstNumber(c.text);
        EXPECT_EQ(c.token, token) << c.text;
        EXPECT_EQ(c.value, ParseInteger<int32_t>(token)) << c.text;
    }
}

TEST(HostDispatch, FormatMinutesSeconds) {
    EXPECT_EQ("00:00", FormatMinutesSeconds(0));
    EXPECT_EQ("00:59", FormatMinutesSeconds(59));
    EXPECT_EQ("01:00", FormatMinutesSeconds(60));
    EXPECT_EQ("01:15", FormatMinutesSeconds(75));
    EXPECT_EQ("100:00", FormatMinutesSeconds(6000));
}

TEST(HostDispatch, MoveLineCarriesTheLetterOfAnUnderPromotionOnly) {
    TMoveEntry move{};
    move.From = 100;  // e7
    move.To = 116;    // e8
    move.Kind = MovePromotion;
    const std::pair<int, const char*> cases[] = {
        {Queen, "move e7e8"}, {Knight, "move e7e8n"}, {Rook, "move e7e8r"}, {Bishop, "move e7e8b"}};
    for (auto [kind, line] : cases) {
        move.Promotion = static_cast<uint8_t>(kind);
        EXPECT_EQ(line, MoveLine(move));
    }
    move.Kind = MoveCapturePromotion;
    move.To = 117;
    move.Promotion = Knight;
    EXPECT_EQ("move e7f8n", MoveLine(move));
    move.Kind = MoveNormal;  // the promotion byte means nothing here
    EXPECT_EQ("move e7f8", MoveLine(move));
}
