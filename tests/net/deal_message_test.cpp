/*
 * Tests the deal message codec. A deck image is encoded in its online form or its LAN form,
 * checked for length and card positions, and decoded back. The last test hands the decoded deck to
 * the engine. ShuffledDeck builds each deck from a fresh table state and a generator seeded with
 * the test's number, so each test always sees the same deck.
 */
#include "net/deal_message.h"

#include <gtest/gtest.h>

#include "engine/rummy_game.h"
#include "engine/headless_events.h"

namespace {

engine::DeckImage ShuffledDeck(std::uint64_t seed) {
    engine::TableState state;
    std::mt19937_64 rng(seed);
    engine::ShuffleDeck(state, rng);
    return engine::DeckOf(state);
}

TEST(DealMessage, OnlineDealRoundTripsAndHasNoAceField) {
    const engine::DeckImage deck = ShuffledDeck(7);
    const std::string text = netproto::EncodeOnlineDeal(deck);
    ASSERT_EQ(text.size(), netproto::OnlineDealLength);
    // Card i's two-character text starts at offset 2*i-1: card 1 at offset 1 and card 52 at offset
    // 103, so offset 0 holds something other than a card.
    EXPECT_EQ(text.substr(1, 2), deck.Cards[1].Text());
    EXPECT_EQ(text.substr(103, 2), deck.Cards[52].Text());
    const auto back = netproto::DecodeDeal(text);
    ASSERT_TRUE(back);
    // The online form carries no ace value, and the decoder reports 1 for it.
    EXPECT_EQ(back->AcePoints, 1);
    for (int i = 1; i <= 52; ++i) {
        EXPECT_EQ(back->Deck.Cards[i], deck.Cards[i]);
        EXPECT_EQ(back->Deck.Rank[i], deck.Rank[i]);
        EXPECT_EQ(back->Deck.Points[i], deck.Points[i]);
    }
}

TEST(DealMessage, LanDealCarriesTheAceValue) {
    const engine::DeckImage deck = ShuffledDeck(8);
    const std::string text = netproto::EncodeLanDeal(deck, 11);
    ASSERT_EQ(text.size(), netproto::LanDealLength);
    // The ace value is the tail of the LAN form from offset 313 on, here the two characters of 11.
    EXPECT_EQ(text.substr(313), "11");
    EXPECT_EQ(netproto::DecodeDeal(text)->AcePoints, 11);
}

TEST(DealMessage, BrokenDealsAreRefused) {
    std::string text = netproto::EncodeOnlineDeal(ShuffledDeck(9));
    // Each break is tested on its own: a text cut to 312 characters, a letter at offset 106 past
    // the last card text, and a changed first character with everything else whole.
    EXPECT_FALSE(netproto::DecodeDeal(text.substr(0, 312)));
    std::string badRank = text;
    badRank[106] = 'x';
    EXPECT_FALSE(netproto::DecodeDeal(badRank));
    text[0] = 'h';
    EXPECT_FALSE(netproto::DecodeDeal(text));
}

TEST(DealMessage, TheEngineAcceptsTheDecodedDeck) {
    const auto deal = netproto::DecodeDeal(netproto::EncodeOnlineDeal(ShuffledDeck(10)));
    ASSERT_TRUE(deal);
    engine::HeadlessEvents events(false);
    engine::URummyInt table(events);
    // Online mode and seat 2 are set as on a joiner's table, and a hand of 7 at local seat 3 shows
    // the deck was dealt.
    table.State().OnlineMode = true;
    table.State().OnlineSeat = 2;
    EXPECT_TRUE(table.ReceiveDeal(deal->Deck, 1));
    EXPECT_EQ(table.State().HandCount[3], 7);
}

}  // namespace
