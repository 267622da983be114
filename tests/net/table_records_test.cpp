/*
 * Checks 50-byte table records. PadTableRecord fills a text with '#' and puts the position digit
 * at index 49, and ParseClientRecord classifies a padded record by its leading text. The server
 * record builders are also covered, together with the two splitters that keep partial bytes
 * between Append and Take calls.
 */
#include "net/table_records.h"

#include <gtest/gtest.h>

namespace {

// "connect2" is 8 characters, then 41 '#' make 49, and the position digit makes 50.
TEST(TableRecords, PaddedToFiftyWithPositionLast) {
    const std::string r = netproto::PadTableRecord("connect2", 2);
    ASSERT_EQ(r.size(), 50u);
    EXPECT_EQ(r.substr(0, 8), "connect2");
    EXPECT_EQ(r.substr(8, 41), std::string(41, '#'));
    EXPECT_EQ(r[49], '2');
    // A text longer than 49 characters never pushes the position out.
    EXPECT_EQ(netproto::PadTableRecord(std::string(60, 'x'), 3)[49], '3');
}

TEST(TableRecords, ClientRecordsReadBack) {
    using netproto::RecordKind;
    struct Case {
        std::string text;
        int position;
        RecordKind kind;
    };
    const Case cases[] = {
        {"connect3", 3, RecordKind::SitDown},
        {"disA", 1, RecordKind::Leave},
        {"TOut", 2, RecordKind::TimeOut},
        {"hbegin ### ######### ######### #####", 1, RecordKind::Action},
        {"shello", 2, RecordKind::Chat},
        {"o   12  -12    0", 1, RecordKind::RoundResult},
        {"xyz", 1, RecordKind::Unknown},
        {"o  abc", 1, RecordKind::Unknown},
    };
    // Each case is padded to its position, then parsed; an 'o' record whose rest is not numbers,
    // like "o  abc", is Unknown and not refused.
    for (const Case& c : cases) {
        const auto r = netproto::ParseClientRecord(netproto::PadTableRecord(c.text, c.position));
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->Kind, c.kind) << c.text;
        EXPECT_EQ(r->Position, c.position) << c.text;
    }
    const auto sit = netproto::ParseClientRecord(netproto::PadTableRecord("connect3", 3));
    EXPECT_EQ(sit->SeatDigit, 3);
    const auto chat = netproto::ParseClientRecord(netproto::PadTableRecord("shi there", 2));
    EXPECT_EQ(chat->ChatText, "hi there");
    const auto result = netproto::ParseClientRecord(
        netproto::PadTableRecord(netproto::RoundResultText(12, -12, 0), 1));
    EXPECT_EQ(result->Scores[0], 12);
    EXPECT_EQ(result->Scores[1], -12);
    EXPECT_EQ(result->Scores[2], 0);
    // Each score is right-aligned in five characters after the 'o': "    0", "  -12", "   12", 16
    // characters in all.
    EXPECT_EQ(netproto::RoundResultText(0, -12, 12), "o    0  -12   12");
}

// Only exactly 50 bytes parse; 8 and 51 are refused. An out-of-range position digit such as 7
// still parses, with Position 0.
TEST(TableRecords, WrongLengthOrPositionIsRefused) {
    EXPECT_FALSE(netproto::ParseClientRecord("connect1"));
    EXPECT_FALSE(netproto::ParseClientRecord(std::string(51, '#')));
    const auto r = netproto::ParseClientRecord(netproto::PadTableRecord("disA", 7));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Position, 0);
}

TEST(TableRecords, ServerRecordsHaveTheFieldsTheProgramReads) {
    const std::string chat = netproto::ServerChatRecord("hello", 3);
    EXPECT_EQ(chat.size(), 50u);
    EXPECT_EQ(chat.substr(0, chat.find('#')), "shello");
    EXPECT_EQ(chat[49], '3');
    // The left record carries its position at index 5, not at index 49 like the others.
    const std::string left = netproto::ServerLeftRecord(2);
    EXPECT_EQ(left[0], 'a');
    EXPECT_EQ(left[5], '2');
    const std::string timeOut = netproto::ServerTimeOutRecord(1);
    EXPECT_EQ(timeOut[0], 'T');
    EXPECT_EQ(timeOut[49], '1');
    EXPECT_EQ(netproto::ServerEndRecord()[0], 'e');
    EXPECT_EQ(netproto::ServerEndRecord().size(), 50u);
}

// One whole record plus 20 bytes of the next: one record comes out and 20 bytes stay pending until
// the rest arrives.
TEST(TableRecords, SplitterKeepsPartialRecordsForTheNextRead) {
    netproto::RecordSplitter splitter;
    const std::string a = netproto::PadTableRecord("disA", 1);
    const std::string b = netproto::PadTableRecord("TOut", 2);
    splitter.Append(a + b.substr(0, 20));
    auto records = splitter.TakeRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], a);
    EXPECT_EQ(splitter.Pending(), 20u);
    splitter.Append(b.substr(20));
    records = splitter.TakeRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], b);
}

// The deal is 'b' plus 312 digits, 313 bytes and not a 50-byte record. The first Append holds the
// chat and 100 deal bytes, so only the chat comes out. The remaining 213 bytes and another chat
// then complete both.
TEST(TableRecords, ServerStreamSplitterKnowsTheDealLength) {
    netproto::ServerStreamSplitter splitter;
    const std::string deal = "b" + std::string(312, '0');
    const std::string chat = netproto::ServerChatRecord("x", 1);
    splitter.Append(chat + deal.substr(0, 100));
    auto messages = splitter.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    splitter.Append(deal.substr(100) + chat);
    messages = splitter.TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], deal);
    EXPECT_EQ(messages[1], chat);
}

}  // namespace
