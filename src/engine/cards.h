// Cards and the deck. A card is named by two bytes of code page 1251: the rank
// character ("2".."9", "1" for the ten, "В" "Д" "К" "Т" for jack, queen, king,
// ace) followed by the suit character ("ч" "б" "к" "п"). "##" marks an empty
// slot and is never a card.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char EmptyChar = '#';
inline constexpr std::uint8_t EmptyValue = 99;   // rank value and points of an empty slot

// Index = rank value 1..13 (two .. ace); index 0 unused.
inline constexpr char RankChars[14] = {0,   '2', '3', '4', '5', '6', '7', '8',
                                       '9', '1', '\xC2', '\xC4', '\xCA', '\xD2'};
// Index = suit position 1..4 in card numbering: hearts, diamonds, clubs, spades.
inline constexpr char SuitChars[5] = {0, '\xF7', '\xE1', '\xEA', '\xEF'};

inline constexpr char AceChar = '\xD2';
inline constexpr char KingChar = '\xCA';
inline constexpr char TwoChar = '2';
inline constexpr std::uint8_t AceValue = 13;

struct CardCode {
    char Rank = EmptyChar;
    char Suit = EmptyChar;

    bool IsEmpty() const { return Rank == EmptyChar && Suit == EmptyChar; }
    std::string Text() const { return std::string{Rank, Suit}; }
    friend bool operator==(const CardCode&, const CardCode&) = default;
};

inline constexpr CardCode EmptyCard{};

// A card with the two bytes that travel beside it in every container.
struct CardSlot {
    CardCode Code;
    std::uint8_t Rank = EmptyValue;
    std::uint8_t Points = EmptyValue;
};

// 1..13 for a rank character, 0 for anything else.
int RankValueOf(char rankChar);
// 1..4 (hearts, diamonds, clubs, spades) for a suit character, 0 otherwise.
int SuitPositionOf(char suitChar);
// Points of a rank value; the ace counts acePoints (1 or 11).
std::uint8_t PointsOf(int rankValue, int acePoints);
bool IsCard(CardCode code);

// Card number n = 4 x (rank value - 1) + suit position, 1..52.
CardSlot CardFromNumber(int n, int acePoints = 1);
int CardNumberOf(CardCode code);   // 0 when not a card
CardSlot MakeCardSlot(CardCode code, int acePoints);

// "Bu02" for the two of diamonds, "Ch10" for the ten of hearts, "XJBl".."XJBk"
// for the jokers "j1".."j3"; empty for anything else.
std::string CardPictureName(CardCode code);
std::string CardPictureName(std::string_view code);

// The ASCII notation of tools and tests: 2-9, 10, J, Q, K, A followed by
// h, d, c or s ("10h", "As"). Parsing also accepts the game's own two bytes.
std::string CardToAscii(CardCode code);
std::optional<CardCode> CardFromText(std::string_view text);
// Space-separated cards; nullopt if any of them is not a card.
std::optional<std::vector<CardCode>> CardsFromText(std::string_view text);
std::string CardsToAscii(const std::vector<CardCode>& cards);

// A random order of the card numbers 1..52 in positions 1..52 (index 0 unused),
// drawn by rejection: each position takes a uniform draw that no earlier
// position holds.
std::vector<int> ShuffledNumbers(std::mt19937_64& rng);

}  // namespace engine
