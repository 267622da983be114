/*
 * Checks that LanStreamSplitter, fed a LAN byte stream in any chunking, gives back each message
 * with its kind and text and counts skipped bytes as Dropped. EveryKind builds one message of each
 * kind, Joined glues their texts into one stream, and ExpectSame compares the results pair by
 * pair. The tests feed the stream in one piece, split at every cut and byte by byte. They also
 * feed junk prefixes, an overlong unbounded line and random bytes. Throughout, the splitter's
 * Pending buffer is expected never to exceed LanDealLength, and an overlong line marks the stream
 * Broken for good.
 */
#include "net/lan_stream.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/rummy_game.h"
#include "net/deal_message.h"
#include "net/lan_messages.h"
#include "net/move_text.h"
#include "support/card_text.h"

namespace {

using namespace netproto;

// A fixed seed of 3 makes the shuffle, and so the deal bytes, the same on every run.
std::string Deal() {
    engine::TableState state;
    std::mt19937_64 rng(3);
    engine::ShuffleDeck(state, rng);
    return EncodeLanDeal(engine::DeckOf(state), 11);
}

// One message of every kind, back to back, as a host and a joiner might
// send them over a session.
std::vector<LanMessage> EveryKind() {
    // Each name is padded with spaces to six characters.
    const NameFields names = {"Host  ", "Ann   ", "Bob   "};
    return {
        {LanMessageKind::JoinRequest, EncodeJoinRequest(61, "Bob")},
        {LanMessageKind::SeatAssignment, EncodeSeatAssignment(2, names)},
        {LanMessageKind::ThirdPlayer, EncodeThirdPlayer(names)},
        {LanMessageKind::Chat, EncodeChat(1, "hello")},
        {LanMessageKind::Deal, Deal()},
        {LanMessageKind::Move, EncodeLanMove(EncodeMoveText(engine::Move::Begin()), 2)},
        {LanMessageKind::Chat, EncodeChat(3, "hbegin sconnect")},   // looks like heads inside
        {LanMessageKind::Move, EncodeLanMove(EncodeMoveText(engine::Move::Discard(testsupport::C("As"))), 3)},
        {LanMessageKind::Abort, std::string(AbortText)},
    };
}

// Only the texts go into the stream, so the splitter must recover each kind from the bytes alone.
std::string Joined(const std::vector<LanMessage>& messages) {
    std::string all;
    for (const auto& m : messages) all += m.Text;
    return all;
}

// The size assertion stops the test before the loop could index past the shorter vector; each
// expectation streams the index so a failure names the message.
void ExpectSame(const std::vector<LanMessage>& got, const std::vector<LanMessage>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].Kind, want[i].Kind) << i;
        EXPECT_EQ(got[i].Text, want[i].Text) << i;
    }
}

TEST(LanStream, SeparatesMessagesThatArriveTogether) {
    LanStreamSplitter splitter;
    const auto want = EveryKind();
    // With Dropped and Pending both zero, every byte of the stream belonged to some message and
    // nothing is left buffered.
    const auto read = splitter.Feed(Joined(want));
    ExpectSame(read.Messages, want);
    EXPECT_EQ(read.Dropped, 0u);
    EXPECT_EQ(splitter.Pending(), 0u);
}

TEST(LanStream, ReassemblesASplitAtEveryBytePosition) {
    const auto want = EveryKind();
    const std::string all = Joined(want);
    // The cut runs up to and including the size, so both an empty first feed and an empty second
    // feed are tried, each on a fresh splitter.
    for (std::size_t cut = 0; cut <= all.size(); ++cut) {
        LanStreamSplitter splitter;
        auto first = splitter.Feed(std::string_view(all).substr(0, cut));
        const auto second = splitter.Feed(std::string_view(all).substr(cut));
        first.Messages.insert(first.Messages.end(), second.Messages.begin(), second.Messages.end());
        ExpectSame(first.Messages, want);
        EXPECT_EQ(first.Dropped + second.Dropped, 0u) << cut;
        // Stops at the first failing cut so one fault does not repeat for hundreds of positions.
        if (HasFailure()) return;
    }
}

TEST(LanStream, ByteByByte) {
    const auto want = EveryKind();
    LanStreamSplitter splitter;
    std::vector<LanMessage> got;
    for (char c : Joined(want)) {
        const auto read = splitter.Feed(std::string_view(&c, 1));
        got.insert(got.end(), read.Messages.begin(), read.Messages.end());
        // Checked after every single byte, so the buffer may at most hold one deal-sized message
        // while waiting for its end.
        EXPECT_LE(splitter.Pending(), LanDealLength);
    }
    ExpectSame(got, want);
}

TEST(LanStream, JunkIsDroppedAndTheNextMessageFound) {
    const std::string move = EncodeLanMove(EncodeMoveText(engine::Move::Take(engine::DrawSource::Stock)), 2);
    struct Case { std::string junk; std::size_t dropped; };
    const Case cases[] = {
        {"x", 1},
        {std::string(3, '\0'), 3},
        {"h", 1},                               // a head without its message
        {"htake9#### ######### ######### #####2", 37},
        {move.substr(0, 36) + "7", 37},         // a move with no role
        {"s9hi\n", 5},
        {"s1" + std::string(20, 'a'), 22},      // chat without its boundary
        {"s1h\ti\n", 6},
        {"abotr", 5},
        {"connect4+", 9},
        {"qul6125connect1Bo\x01   ", 21},
    };
    // In every case the expected Dropped equals the junk's full length (for example "s1" plus 20
    // letters gives 22), so no junk byte may be taken as the start of the move that follows.
    for (const Case& c : cases) {
        LanStreamSplitter splitter;
        const auto read = splitter.Feed(c.junk + move);
        ASSERT_EQ(read.Messages.size(), 1u) << c.junk;
        EXPECT_EQ(read.Messages[0].Text, move) << c.junk;
        EXPECT_EQ(read.Dropped, c.dropped) << c.junk;
        EXPECT_FALSE(splitter.Broken());
    }
}

// 64 KiB with no boundary: the splitter discards the buffer and gives up, and even a valid chat
// fed afterwards yields nothing.
TEST(LanStream, ALongLineWithoutABoundaryBreaksTheStream) {
    LanStreamSplitter splitter;
    const std::string line(64 * 1024, 'z');
    const auto read = splitter.Feed(line);
    EXPECT_TRUE(read.Messages.empty());
    EXPECT_TRUE(splitter.Broken());
    EXPECT_EQ(splitter.Pending(), 0u);
    const auto after = splitter.Feed(EncodeChat(1, "late"));
    EXPECT_TRUE(after.Messages.empty()) << "a broken stream is given up";
}

// Fifty runs of up to forty 100-byte random chunks with seed 5; a run ends early once the splitter
// is Broken.
TEST(LanStream, RandomBytesNeverGrowTheBuffer) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int run = 0; run < 50; ++run) {
        LanStreamSplitter splitter;
        for (int chunk = 0; chunk < 40 && !splitter.Broken(); ++chunk) {
            std::string bytes(100, '\0');
            for (char& c : bytes) c = static_cast<char>(byte(rng));
            const auto read = splitter.Feed(bytes);
            for (const auto& m : read.Messages) {
                // Whatever random bytes happen to hold must be a well-formed message.
                EXPECT_TRUE(m.Kind == LanMessageKind::Abort ? m.Text == AbortText : !m.Text.empty());
            }
            // Random input must never make the buffer grow past one deal's length.
            EXPECT_LE(splitter.Pending(), LanDealLength);
        }
    }
}

}  // namespace
