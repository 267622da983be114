/*
 * Checks the engine's card helpers: the mapping between card numbers 1 to 52 and the game's
 * two-byte codes with their ranks and points, the picture names, and the ASCII notation in both
 * directions. It also checks that a shuffled deck holds each card exactly once and spreads cards
 * evenly over positions. Expected codes are written as byte strings exactly as the game stores
 * them.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/rummy_game.h"

namespace {

using namespace engine;

// The cases fit four consecutive numbers per rank, rank = (n + 3) / 4: 36 gives 9, 37 gives 10 and
// 52 gives 13.
TEST(Cards, CardFromNumber) {
    struct Case { int n; const char* code; int rank; int points; };
    const Case cases[] = {
        {1, "2\xF7", 1, 2},      // two of hearts
        {4, "2\xEF", 1, 2},      // two of spades
        {36, "1\xEF", 9, 10},    // ten of spades
        {37, "\xC2\xF7", 10, 10},
        {52, "\xD2\xEF", 13, 1}, // ace of spades, aces at 1 point
    };
    for (const auto& c : cases) {
        const CardSlot card = CardFromNumber(c.n);
        EXPECT_EQ(card.Code.Text(), c.code) << c.n;
        EXPECT_EQ(card.Rank, c.rank) << c.n;
        EXPECT_EQ(card.Points, c.points) << c.n;
        EXPECT_EQ(CardNumberOf(card.Code), c.n);
    }
    // The second argument sets the ace value: 49 falls in rank 13, and with 11 its points are 11
    // instead of 1.
    EXPECT_EQ(CardFromNumber(49, 11).Points, 11);
}

// Anything that is not a known code, including a single byte, maps to an empty name.
TEST(Cards, PictureNames) {
    struct Case { const char* code; const char* picture; };
    const Case cases[] = {
        {"2\xE1", "Bu02"}, {"1\xF7", "Ch10"}, {"\xC2\xEA", "Kr2J"}, {"\xD2\xEF", "Pi5A"},
        {"\xC4\xF7", "Ch3Q"}, {"\xCA\xE1", "Bu4K"},
        {"j1", "XJBl"}, {"j2", "XJRd"}, {"j3", "XJBk"},
        {"##", ""}, {"j4", ""}, {"Ah", ""}, {"2", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardPictureName(std::string_view(c.code)), c.picture) << c.code;
    }
}

// Each of the 52 codes survives a trip through ASCII and back, and the parser also accepts the two
// raw bytes. The bad list covers empty input, out-of-range ranks, unknown suits, a missing suit,
// trailing characters and codes that are not playing cards.
TEST(Cards, AsciiNotationBothWays) {
    for (int n = 1; n <= 52; ++n) {
        const CardCode code = CardFromNumber(n).Code;
        const auto back = CardFromText(CardToAscii(code));
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, code);
        EXPECT_EQ(CardFromText(code.Text()), code) << "the game's own two bytes";
    }
    EXPECT_EQ(CardToAscii(*CardFromText("10h")), "10h");
    EXPECT_EQ(CardFromText("As")->Text(), "\xD2\xEF");
    for (const char* bad : {"", "1h", "11h", "Ax", "Zs", "10", "##", "j1", "10hh"}) {
        EXPECT_FALSE(CardFromText(bad).has_value()) << bad;
    }
    // Runs of spaces between cards collapse to one on output, and one bad card fails the whole
    // list.
    EXPECT_EQ(CardsToAscii(*CardsFromText("Ah 2h  3h")), "Ah 2h 3h");
    EXPECT_FALSE(CardsFromText("Ah 2x").has_value());
}

// Runs for both ace values; the non-ace cards sum to 336, so the deck totals 340 with aces at 1
// and 380 with aces at 11.
TEST(Cards, ShuffledDeckHoldsEveryCardOnce) {
    for (int ace : {1, 11}) {
        TableState state;
        state.AcePoints = static_cast<std::uint8_t>(ace);
        std::mt19937_64 rng(ace);
        ShuffleDeck(state, rng);
        std::set<int> numbers;
        int points = 0;
        for (int p = 1; p <= 52; ++p) {
            numbers.insert(CardNumberOf(state.DeckCards[p]));
            EXPECT_EQ(state.DeckRank[p], RankValueOf(state.DeckCards[p].Rank));
            points += state.DeckPoints[p];
        }
        // 52 distinct numbers with the smallest equal to 1 rule out a repeated card or a number
        // below 1.
        EXPECT_EQ(numbers.size(), 52u);
        EXPECT_EQ(*numbers.begin(), 1);
        EXPECT_EQ(points, 336 + 4 * ace);
    }
}

TEST(Cards, ShuffleIsUniformEnoughOverPositions) {
    // Each card should land in position 1 about 1/52 of the time; a generator
    // bias (say a modulo fault) would show up as a wildly uneven count.
    std::mt19937_64 rng(7);
    std::array<int, 53> firstCount{};
    // 20800 runs give an expected 400 per card; the band from 300 to 500 allows normal spread
    // while catching a strong bias.
    const int runs = 52 * 400;
    for (int r = 0; r < runs; ++r) {
        // Positions are 1-based, so index 1 is the first card.
        ++firstCount[ShuffledNumbers(rng)[1]];
    }
    for (int n = 1; n <= 52; ++n) {
        EXPECT_GT(firstCount[n], 300) << n;
        EXPECT_LT(firstCount[n], 500) << n;
    }
}

// Two shuffles made without a given generator must differ; an identical 52-card order arising by
// chance is negligible.
TEST(Cards, ClockSeededShufflesDiffer) {
    TableState a, b;
    ShuffleDeck(a);
    ShuffleDeck(b);
    EXPECT_NE(a.DeckCards, b.DeckCards);
}

}  // namespace
