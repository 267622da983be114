/*
 * Checks the fixed-layout LAN text messages: the six-character name field, the join request, the
 * seat assignment and third-player notice, moves with a trailing role digit, and chat lines ending
 * in a line feed. Each test encodes, compares the exact wire text where its layout is fixed, and
 * decodes back to the same values. It then feeds malformed variants that the decoder must refuse.
 */
#include "net/lan_messages.h"

#include <gtest/gtest.h>

#include "net/move_text.h"
#include "support/card_text.h"

namespace {

using namespace netproto;

// Three names already padded to six characters, as NameField returns them.
const NameFields Names = {"Host  ", "Ann   ", "PC    "};

TEST(LanMessages, NameFieldIsSixCharactersPadded) {
    EXPECT_EQ(NameField("Bob"), "Bob   ");
    // Longer names are cut to six characters, and a line feed becomes a space so a name cannot
    // break a line. Bytes above 127 are kept as they are.
    EXPECT_EQ(NameField("Alexander"), "Alexan");
    EXPECT_EQ(NameField(""), "      ");
    EXPECT_EQ(NameField("a\nb"), "a b   ");
    EXPECT_EQ(NameField("\xC8\xE2\xE0\xED"), "\xC8\xE2\xE0\xED  ");   // cp1251 letters stay
}

TEST(LanMessages, JoinRequestLayoutAndRoundTrip) {
    const std::string text = EncodeJoinRequest(61, "Bob");
    // The exact wire text for game 61 and Bob: fixed letters with the id's digits near the start,
    // and the padded name field last.
    EXPECT_EQ(text, "qul6125connect1Bob   ");
    ASSERT_EQ(text.size(), JoinRequestLength);
    const auto back = DecodeJoinRequest(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GameId, 61);
    EXPECT_EQ(back->Name, "Bob   ");
    // A wrong game id still decodes, and refusing it is left to the host, as the link test's join
    // of game 42 shows.
    EXPECT_EQ(DecodeJoinRequest("qul4225connect1Bob   ")->GameId, 42);   // read; the host judges
    // Refused: a short name field, changed fixed characters, a non-digit in the id, a control byte
    // in the name, and one character too many.
    for (const char* junk : {"qul6125connect1Bob", "qux6125connect1Bob   ", "qul6x25connect1Bob   ",
                             "qul6126connect1Bob   ", "qul6125connect2Bob   ", "qul6125connect1Bo\x01   ",
                             "qul6125connect1Bob    "}) {
        EXPECT_FALSE(DecodeJoinRequest(junk)) << junk;
    }
}

TEST(LanMessages, SeatAssignmentAndThirdPlayer) {
    const std::string seat = EncodeSeatAssignment(3, Names);
    // The role digit follows the '+', then come the three name fields.
    EXPECT_EQ(seat, "connect2+3Host  Ann   PC    ");
    ASSERT_EQ(seat.size(), SeatAssignmentLength);
    const auto back = DecodeSeatAssignment(seat);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Role, 3);
    EXPECT_EQ(back->Names, Names);

    const std::string third = EncodeThirdPlayer(Names);
    EXPECT_EQ(third, "connect3+Host  Ann   PC    ");
    ASSERT_EQ(third.size(), ThirdPlayerLength);
    EXPECT_EQ(DecodeThirdPlayer(third), Names);

    // Roles 1 and 4 are refused, since only 2 and 3 are ever assigned, as are a name area one
    // character short or long and a tab inside a name.
    for (const char* junk : {"connect2+1Host  Ann   PC    ", "connect2+4Host  Ann   PC    ",
                             "connect2+2Host  Ann   PC   ", "connect2+2Host  Ann   PC     ",
                             "connect2+2Ho\tt  Ann   PC    "}) {
        EXPECT_FALSE(DecodeSeatAssignment(junk)) << junk;
    }
    EXPECT_FALSE(DecodeThirdPlayer("connect3+Host  Ann   PC   "));
    // The third-player notice is refused when it is short or carries the seat assignment's header.
    EXPECT_FALSE(DecodeThirdPlayer("connect2+Host  Ann   PC    "));
}

TEST(LanMessages, MovesCarryTheRoleDigit) {
    using engine::Move;
    const Move moves[] = {Move::Begin(), Move::Take(engine::DrawSource::Pile),
                          Move::Discard(testsupport::C("Qd")),
                          Move::Lay(testsupport::Cards("7h 7d 7c"), engine::SelectionKind::Set, 4)};
    for (const Move& move : moves) {
        for (int role = 1; role <= 3; ++role) {
            const std::string text = EncodeLanMove(EncodeMoveText(move), role);
            ASSERT_EQ(text.size(), LanMoveLength);
            // The role is the last character, as a digit from 1 to 3.
            EXPECT_EQ(text.back(), '0' + role);
            const auto back = DecodeLanMove(text);
            ASSERT_TRUE(back) << text;
            EXPECT_EQ(back->Role, role);
            EXPECT_EQ(DecodeMoveText(back->MoveText)->Action, move);
        }
    }
    const std::string begin = EncodeMoveText(Move::Begin());
    // Refused: role digits 0 and 4, no digit at all, two digits, and a text ending in a digit
    // whose move part does not decode.
    for (const std::string& junk : {begin + "0", begin + "4", begin, begin + "22",
                                    std::string("htake3#### ######### ######### #####1")}) {
        EXPECT_FALSE(DecodeLanMove(junk)) << junk;
    }
}

TEST(LanMessages, ChatEndsWithALineFeed) {
    struct Case { int role; std::string text; std::string wire; };
    // Text past 15 characters is cut, and a line feed inside becomes a space so the final one is
    // the only line end. cp1251 bytes pass through unchanged.
    const Case cases[] = {
        {1, "hi", "s1hi\n"},
        {3, "123456789012345", "s3123456789012345\n"},
        {2, "1234567890123456789", "s2123456789012345\n"},   // cut to 15
        {2, "a\nb", "s2a b\n"},                               // no second boundary inside
        {1, "\xCF\xF0\xE8\xE2\xE5\xF2", "s1\xCF\xF0\xE8\xE2\xE5\xF2\n"},
    };
    for (const Case& c : cases) {
        const std::string wire = EncodeChat(c.role, c.text);
        EXPECT_EQ(wire, c.wire);
        const auto back = DecodeChat(wire);
        ASSERT_TRUE(back) << wire;
        EXPECT_EQ(back->Role, c.role);
        // The decoded text is the wire without its two-character head and its final line feed.
        EXPECT_EQ(back->Text + "\n", wire.substr(2));
    }
    EXPECT_EQ(EncodeChat(1, ""), "");
    // Refused: empty text, role 4, no line feed, 16 characters, a tab, and a wrong leading letter.
    for (const char* junk : {"s1\n", "s4hi\n", "s1hi", "s11234567890123456\n", "s1h\ti\n", "t1hi\n"}) {
        EXPECT_FALSE(DecodeChat(junk)) << junk;
    }
}

}  // namespace
