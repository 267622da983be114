// The deal: "b", the 52 deck cards of two characters, their rank values and
// their points as two digits each. The LAN host appends the ace field ("01"
// or "11", 315 characters in all); the table server sends 313 characters and
// the aces count 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/table_state.h"

namespace netproto {

inline constexpr std::size_t OnlineDealLength = 313;
inline constexpr std::size_t LanDealLength = 315;

std::string EncodeOnlineDeal(const engine::DeckImage& deck);
std::string EncodeLanDeal(const engine::DeckImage& deck, int acePoints);

struct DealMessage {
    engine::DeckImage Deck;
    int AcePoints = 1;   // from the ace field when there is one
};

// Reads positions 2-313 (and 314-315 when present). nullopt when the text is
// shorter, does not start with "b", or a number field is not two digits.
// Whether the deck is a full, valid deck is the receiver's check.
std::optional<DealMessage> DecodeDeal(std::string_view text);

}  // namespace netproto
