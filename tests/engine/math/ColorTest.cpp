// Colours: interpolation and the "#RRGGBB[AA]" text form used in scene files.
#include <gtest/gtest.h>

#include <optional>

#include "MathTestSupport.h"

namespace engine {
namespace {

TEST(ColorLerp, ClampsT) {
    const Color from(0, 0.2f, 1, 0);
    const Color to(1, 0.4f, 0, 1);
    EXPECT_EQ(Color::Lerp(from, to, -1), from);
    EXPECT_EQ(Color::Lerp(from, to, 2), to);
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), Color(0.5f, 0.3f, 0.5f, 0.5f));
    // Nothing limits the channels either: green is 0.2 + 2 x 0.2 = 0.6, blue 1 - 2 = -1.
    EXPECT_EQ(Color::LerpUnclamped(from, to, 2), Color(2, 0.6f, -1, 2));
    EXPECT_EQ(Color::white * Color(0.5f, 1, 0, 0.25f), Color(0.5f, 1, 0, 0.25f));
    EXPECT_EQ(Color(1, 2, 3).a, 1);
}

TEST(ColorHex, ParsesBothFormsAndRejectsEverythingElse) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Six digits mean alpha 1, eight put alpha last: 80 is 128, read as 128 / 255. Some rejected
    // rows have a valid length and fail on a single character, such as the space or the minus sign
    // that a lenient number parser would accept.
    const Case cases[] = {
        {"#FF0000", Color::red},
        {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
        {"#FFEB04", Color::yellow},
        {"#00000000", Color::clear},
        {"#7f7F7fFF", Color(127 / 255.0f, 127 / 255.0f, 127 / 255.0f)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"FF0000", std::nullopt},
        {"FF0000FF", std::nullopt},
        {"0FF0000", std::nullopt},
        {"xFF0000FF", std::nullopt},
        {"#FF000", std::nullopt},
        {"#FF00000", std::nullopt},
        {"#FF0000FF0", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FF00 0", std::nullopt},
        {"#-F0000", std::nullopt},
        {" #FF0000", std::nullopt},
        {"#FF0000\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\"");
        const std::optional<Color> parsed = Color::FromHex(c.text);
        // Stop on a mismatch, because the comparison below reads both optionals.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected);
        }
    }
}

TEST(ColorHex, WritesClampedRoundedBytes) {
    EXPECT_EQ(Color::yellow.ToHex(), "#FFEB04FF");
    EXPECT_EQ(Color::clear.ToHex(), "#00000000");
    EXPECT_EQ(Color(2, -1, 0.5f, 1).ToHex(), "#FF0080FF");  // 127.5 rounds to 128
    // Writing, parsing and writing again must give the same text, so saving a colour repeatedly
    // does not let it drift. The first write may still move a channel by up to half a step of 1 /
    // 255.
    const Color c = Color(0.1f, 0.6f, 0.9f, 0.3f);
    const std::optional<Color> back = Color::FromHex(c.ToHex());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ToHex(), c.ToHex());
    EXPECT_NEAR(back->g, c.g, 0.5f / 255.0f);
}

}  // namespace
}  // namespace engine
