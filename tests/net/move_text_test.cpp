/*
 * Checks the fixed-length move text codec. EncodeMoveText is compared against literal texts of
 * MoveTextLength characters, and DecodeMoveText must read each back, with a trailing role digit,
 * and refuse malformed texts. Filler positions must not be read, and MoveOfText must report
 * through its MoveCheck out-parameter why a text carries no move.
 */
#include <gtest/gtest.h>

#include "net/move_text.h"
#include "support/card_text.h"

namespace {

using engine::DrawSource;
using engine::Move;
using engine::MoveCheck;
using engine::SelectionKind;
using netproto::DecodeMoveText;
using netproto::EncodeMoveText;
using testsupport::Cards;

TEST(MoveText, RoundTrip) {
    const Move moves[] = {
        Move::Begin(),
        Move::Take(DrawSource::Stock),
        Move::Discard(Cards("10s")[0]),
        Move::Lay(Cards("Ac 2c 3c"), SelectionKind::Run, 11),
        Move::Lay(Cards("Jd"), SelectionKind::Single, 4),
    };
    // Each text matches the move at the same index.
    const char* texts[] = {
        "hbegin ### ######### ######### #####",
        "htake2#### ######### ######### #####",
        "hputskucha1\xEF######## ######### #####",
        "hputsstol03311\xD2\xEA" "2\xEA" "3\xEA################",
        "hputsstol01104\xC2\xE1####################",
    };
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        const std::string text = EncodeMoveText(moves[i]);
        EXPECT_EQ(text.size(), netproto::MoveTextLength);
        EXPECT_EQ(text, texts[i]);
        const auto back = DecodeMoveText(text + "2");   // the LAN's role digit follows
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->Action, moves[i]) << text;
        // For a Lay the decoded selection count must equal the number of cards laid.
        if (moves[i].Kind == engine::MoveKind::Lay) {
            EXPECT_EQ(back->SelCount, static_cast<int>(moves[i].Cards.size()));
        }
    }
    // The second junk text differs from the valid stock draw only in the digit after "take", so
    // that digit is checked; the empty string and a bare "hbegin" check that short input is
    // refused.
    for (const char* junk : {"", "htake3#### ######### ######### #####",
                             "hputskuchaXX######## ######### #####",
                             "hputsstol0x311Ac##################",
                             "hputsstol02304##\xD2\xEA################",
                             "hputsstol03011\xD2\xEA" "2\xEA" "3\xEA################",   // kind 0
                             "hbegin"}) {
        EXPECT_FALSE(DecodeMoveText(junk).has_value()) << junk;
    }
}

// A program that pads every filler with "#" (no spaces) sends the same moves.
TEST(MoveText, FillersAreNotRead) {
    const std::vector<Move> moves{Move::Begin(), Move::Take(DrawSource::Stock),
                                  Move::Discard(Cards("Kd")[0])};
    for (const Move& move : moves) {
        std::string text = EncodeMoveText(move);
        for (char& c : text) {
            // Every space becomes '#'; decoding must still give the same move.
            c = c == ' ' ? '#' : c;
        }
        const auto back = DecodeMoveText(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->Action, move) << text;
    }
}

TEST(MoveText, AReceivedMoveSaysWhyItCarriesNone) {
    MoveCheck why = MoveCheck::Ok;
    // A text cut short gives no move and sets why to Malformed.
    EXPECT_FALSE(netproto::MoveOfText("hputskucha", why).has_value());
    EXPECT_EQ(why, MoveCheck::Malformed);
    // Four cards announced, three sent.
    EXPECT_FALSE(netproto::MoveOfText(EncodeMoveText(Move::Lay(Cards("9s 9h 9c"), SelectionKind::Set, 6))
                                          .replace(9, 2, "04"),
                                      why)
                     .has_value());
    EXPECT_EQ(why, MoveCheck::BadSelection);
    const auto take = netproto::MoveOfText(EncodeMoveText(Move::Take(DrawSource::Pile)), why);
    ASSERT_TRUE(take.has_value());
    // After an earlier BadSelection, a good text resets why to Ok, so the out-parameter always
    // holds the latest outcome.
    EXPECT_EQ(why, MoveCheck::Ok);
    EXPECT_EQ(*take, Move::Take(DrawSource::Pile));
}

}  // namespace
