/*
 * Turns a deck image into the fixed-width deal text and back. Both directions use the same
 * zero-based offsets: cards at 1..104, ranks at 105..208, points at 209..312 and the ace field at
 * 313..314.
 */
#include "deal_message.h"

namespace netproto {

namespace {

// Writes the tens and units digits only: 7 gives "07" and 42 gives "42".
void AppendTwoDigits(std::string& text, int n) {
    text += static_cast<char>('0' + n / 10 % 10);
    text += static_cast<char>('0' + n % 10);
}

// Reads text[at] and text[at + 1] unchecked; DecodeDeal's length test keeps them in range (the
// last read is 312).
std::optional<int> TwoDigits(std::string_view text, std::size_t at) {
    const char a = text[at];
    const char b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') {
        return std::nullopt;
    }
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

std::string EncodeOnlineDeal(const engine::DeckImage& deck) {
    std::string text = "b";
    text.reserve(LanDealLength);
    for (int i = 1; i <= 52; ++i) {
        text += deck.Cards[i].Text();
    }
    for (int i = 1; i <= 52; ++i) {
        AppendTwoDigits(text, deck.Rank[i]);
    }
    for (int i = 1; i <= 52; ++i) {
        AppendTwoDigits(text, deck.Points[i]);
    }
    return text;
}

std::string EncodeLanDeal(const engine::DeckImage& deck, int acePoints) {
    // Any acePoints other than 1 goes out as "11".
    return EncodeOnlineDeal(deck) + (acePoints == 1 ? "01" : "11");
}

std::optional<DealMessage> DecodeDeal(std::string_view text) {
    if (text.size() < OnlineDealLength || text[0] != 'b') {
        return std::nullopt;
    }
    DealMessage deal;
    for (int i = 1; i <= 52; ++i) {
        const std::size_t card = 1 + 2 * (i - 1);
        // Card codes are copied as they stand; only the number fields are checked here.
        deal.Deck.Cards[i] = engine::CardCode{text[card], text[card + 1]};
        const auto rank = TwoDigits(text, 105 + 2 * (i - 1));
        const auto points = TwoDigits(text, 209 + 2 * (i - 1));
        if (!rank || !points) {
            return std::nullopt;
        }
        deal.Deck.Rank[i] = static_cast<std::uint8_t>(*rank);
        deal.Deck.Points[i] = static_cast<std::uint8_t>(*points);
    }
    // A 315-character text's ace field counts only when it reads 1 or 11; otherwise AcePoints
    // stays 1, as for the table server's 313 characters.
    if (text.size() >= LanDealLength) {
        const auto ace = TwoDigits(text, 313);
        if (ace && (*ace == 1 || *ace == 11)) {
            deal.AcePoints = *ace;
        }
    }
    return deal;
}

}  // namespace netproto
