/*
 * Checks that text::Cp1251ToUtf8 and Utf8ToCp1251 undo each other for every byte from 1 to 255 and
 * for known pairs. It also checks that strict conversion returns no value when a character has no
 * byte in the code page, and that the lossy form writes '?' for such a character or for a cut-off
 * UTF-8 sequence.
 */
#include "text/cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const auto back = text::Utf8ToCp1251(text::Cp1251ToUtf8(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Cp1251, KnownCharacters) {
    struct Case { std::string bytes; std::string utf8; };
    const Case cases[] = {
        {"\xD2\xF7", "Тч"},            // ace of hearts
        {"\xC2\xE1", "Вб"},            // jack of diamonds
        {"\xA8\xB8", "Ёё"},
        {"\xB9 \x88", "№ €"},
        {"Rummy!", "Rummy!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::Cp1251ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(text::Utf8ToCp1251(c.utf8), c.bytes);
    }
}

TEST(Cp1251, CharactersOutsideTheCodePage) {
    EXPECT_FALSE(text::Utf8ToCp1251("新玩家").has_value());
    EXPECT_EQ(text::Utf8ToCp1251Lossy("a新b"), "a?b");
    EXPECT_EQ(text::Utf8ToCp1251Lossy("x\xC3"), "x?");   // cut-off sequence
}

}  // namespace
