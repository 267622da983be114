/*
 * Converts cards between a pair of rank and suit characters, a number 1..52, a picture name and
 * short ASCII text such as "10h", and builds a shuffled order of the 52 numbers. Number n maps to
 * rank (n-1)/4+1 and suit (n-1)%4+1, so the four suits of each rank are adjacent. CardNumberOf
 * inverts that mapping, and points depend on the rank plus an ace value the caller passes.
 */
#include "cards.h"

#include <array>

namespace engine {

namespace {

constexpr const char* PicturePrefix[5] = {"", "Ch", "Bu", "Kr", "Pi"};
constexpr const char* PictureRank[14] = {"",   "02", "03", "04", "05", "06", "07",
                                         "08", "09", "10", "2J", "3Q", "4K", "5A"};
constexpr const char* AsciiRank[14] = {"",  "2",  "3", "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K", "A"};
constexpr char AsciiSuit[5] = {0, 'h', 'd', 'c', 's'};

}  // namespace

int RankValueOf(char rankChar) {
    for (int v = 1; v <= 13; ++v) {
        if (RankChars[v] == rankChar) {
            return v;
        }
    }
    return 0;
}

int SuitPositionOf(char suitChar) {
    for (int s = 1; s <= 4; ++s) {
        if (SuitChars[s] == suitChar) {
            return s;
        }
    }
    return 0;
}

// Rank value 1 (the two) scores 2 and rank 8 (the nine) scores 9. Ranks 9 and up score 10, except
// the ace, which scores acePoints.
std::uint8_t PointsOf(int rankValue, int acePoints) {
    if (rankValue == AceValue) {
        return static_cast<std::uint8_t>(acePoints);
    }
    return static_cast<std::uint8_t>(rankValue <= 8 ? rankValue + 1 : 10);
}

bool IsCard(CardCode code) {
    return RankValueOf(code.Rank) != 0 && SuitPositionOf(code.Suit) != 0;
}

// n must be 1..52. For example, n=6 gives rank 5/4+1=2 and suit 5%4+1=2.
CardSlot CardFromNumber(int n, int acePoints) {
    const int rank = (n - 1) / 4 + 1;
    const int suit = (n - 1) % 4 + 1;
    return CardSlot{CardCode{RankChars[rank], SuitChars[suit]}, static_cast<std::uint8_t>(rank),
                    PointsOf(rank, acePoints)};
}

// Gives 0 when either character is unknown. Otherwise rank 2 with suit 2 gives 4*1+2=6, undoing
// CardFromNumber.
int CardNumberOf(CardCode code) {
    const int rank = RankValueOf(code.Rank);
    const int suit = SuitPositionOf(code.Suit);
    return rank && suit ? 4 * (rank - 1) + suit : 0;
}

CardSlot MakeCardSlot(CardCode code, int acePoints) {
    const int n = CardNumberOf(code);
    return n ? CardFromNumber(n, acePoints) : CardSlot{};
}

std::string CardPictureName(CardCode code) {
    // Jokers, rank 'j' with suit '1'..'3', get a picture even though IsCard rejects them.
    if (code.Rank == 'j' && code.Suit >= '1' && code.Suit <= '3') {
        static constexpr const char* Jokers[3] = {"XJBl", "XJRd", "XJBk"};
        return Jokers[code.Suit - '1'];
    }
    if (!IsCard(code)) {
        return {};
    }
    return std::string(PicturePrefix[SuitPositionOf(code.Suit)]) +
           PictureRank[RankValueOf(code.Rank)];
}

std::string CardPictureName(std::string_view code) {
    if (code.size() != 2) {
        return {};
    }
    return CardPictureName(CardCode{code[0], code[1]});
}

std::string CardToAscii(CardCode code) {
    if (!IsCard(code)) {
        // An empty code prints "-" and any other non-card prints "?".
        return code.IsEmpty() ? "-" : "?";
    }
    return std::string(AsciiRank[RankValueOf(code.Rank)]) + AsciiSuit[SuitPositionOf(code.Suit)];
}

std::optional<CardCode> CardFromText(std::string_view text) {
    // The raw two-character code is tried first, so it wins over the ASCII reading.
    if (text.size() == 2) {
        const CardCode raw{text[0], text[1]};
        if (IsCard(raw)) {
            return raw;
        }
    }
    if (text.size() < 2 || text.size() > 3) {
        return std::nullopt;
    }
    const std::string_view rankPart = text.substr(0, text.size() - 1);
    const char suitChar = text.back();
    int suit = 0;
    for (int s = 1; s <= 4; ++s) {
        if (AsciiSuit[s] == suitChar) {
            suit = s;
        }
    }
    // When the last character is not an ASCII suit, suit stays 0 and this loop never runs. "10" is
    // the only three-character rank part that matches.
    for (int rank = 1; rank <= 13 && suit; ++rank) {
        if (rankPart == AsciiRank[rank]) {
            return CardCode{RankChars[rank], SuitChars[suit]};
        }
    }
    return std::nullopt;
}

// Spaces and commas separate tokens, and runs of them are skipped. Empty text yields an empty
// list, and one bad token fails the whole list.
std::optional<std::vector<CardCode>> CardsFromText(std::string_view text) {
    std::vector<CardCode> cards;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == ',') {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != ',') {
            ++end;
        }
        const auto card = CardFromText(text.substr(pos, end - pos));
        if (!card) {
            return std::nullopt;
        }
        cards.push_back(*card);
        pos = end;
    }
    return cards;
}

std::string CardsToAscii(const std::vector<CardCode>& cards) {
    std::string out;
    for (const CardCode& c : cards) {
        if (!out.empty()) {
            out += ' ';
        }
        out += CardToAscii(c);
    }
    return out;
}

// Rejection sampling redraws until it finds a number not yet placed. order[1..52] ends as a
// permutation of 1..52 and order[0] stays 0.
std::vector<int> ShuffledNumbers(std::mt19937_64& rng) {
    std::vector<int> order(53, 0);
    std::array<bool, 53> placed{};
    std::uniform_int_distribution<int> draw(0, 51);
    for (int p = 1; p <= 52; ++p) {
        int k;
        do {
            k = draw(rng) + 1;
        } while (placed[k]);
        placed[k] = true;
        order[p] = k;
    }
    return order;
}

}  // namespace engine
