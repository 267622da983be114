// The chat, news and statistics routines: the text cleaning, the news key,
// the two small files and the statistics figures on their own, then the
// chat board, the news page and the counters against a morvane-service the
// test starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "online/chat_news.h"
#include "online/service_stats.h"
#include "paths/atomic_file.h"
#include "service_harness.h"

namespace {

namespace fs = std::filesystem;

// Builds a string from listed byte values, so single-byte code-page text above 0x7F can be spelled
// out byte by byte.
std::string Cp1251(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each case pairs typed text with what CleanChatText sends and what ShownChatText makes of that.
// Any character outside the allowed set, space included, becomes an underscore, and every
// underscore, typed or substituted, shows as a space. For example, in "50% & a=b+c" the characters
// '%', ' ', '&', ' ', '=' and '+' each become '_', giving "50____a_b_c", which shows as "50    a b
// c".
TEST(ChatText, OnlyTheAllowedCharactersTravelAndUnderscoresShowAsSpaces) {
    struct Case {
        std::string Typed, Sent, Shown;
    };
    // "Привет Ёж" in code page 1251.
    const std::string cyr = Cp1251({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, 0x20, 0xA8, 0xE6});
    // The sent form differs from the typed one only where the space stood; the code-page letters
    // pass through unchanged.
    const std::string cyrSent = Cp1251({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, '_', 0xA8, 0xE6});
    const std::string cyrShown = Cp1251({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, ' ', 0xA8, 0xE6});
    // Cleaning maps one character to one character, so Sent and Shown keep the length of Typed. In
    // "tab\there\r\n" the tab, CR and LF each become a single underscore (10 characters in, 10
    // out).
    const Case cases[] = {
        {"Hello, world?", "Hello,_world_", "Hello, world "},
        {"(a)@b.c-d!_", "(a)@b.c-d!_", "(a)@b.c-d! "},
        {"50% & a=b+c", "50____a_b_c", "50    a b c"},
        {"tab\there\r\n", "tab_here__", "tab here  "},
        {"$10 *off* ~x#", "_10__off___x_", " 10  off   x "},
        {cyr, cyrSent, cyrShown},
        {Cp1251({0xB9, 0xAB, 0xBB}), "___", "   "},   // "№«»" are not letters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(online::CleanChatText(c.Typed), c.Sent) << c.Typed;
        // Shown is checked on the cleaned text, the form a message has after it has been sent.
        EXPECT_EQ(online::ShownChatText(online::CleanChatText(c.Typed)), c.Shown) << c.Typed;
    }
    // ChatStamp joins its parts with underscores, and spaces inside a part ("A b") become
    // underscores too. With two arguments, a fixed third part is appended.
    EXPECT_EQ(online::ChatStamp("14:05", "13.12.2026"), "14:05_13.12.2026_Morvane");
    EXPECT_EQ(online::ChatStamp("1", "2", "A b"), "1_2_A_b");
}

// NewsNumberOf reads exactly five digits right after the key. Fewer than five, a non-digit among
// them, a sign before them, or a page without the key all give 0. For example, "QulNews00012"
// reads 00012 as 12.
TEST(NewsPage, TheFiveCharactersAfterTheKeyAreTheNumber) {
    EXPECT_EQ(online::NewsNumberOf("<p>x</p><!-- QulNews00012 -->"), 12);
    EXPECT_EQ(online::NewsNumberOf("QulNews99999"), 99999);
    EXPECT_EQ(online::NewsNumberOf("no key here"), 0);
    EXPECT_EQ(online::NewsNumberOf("QulNews12ab5"), 0);
    EXPECT_EQ(online::NewsNumberOf("QulNews123"), 0);
    EXPECT_EQ(online::NewsNumberOf("QulNews-0001"), 0);
    // The first key counts.
    EXPECT_EQ(online::NewsNumberOf("QulNews00003 QulNews00009"), 3);
}

// Each test gets a fresh temporary directory, removed in TearDown, so both small files start out
// missing.
class SeenFiles : public ::testing::Test {
protected:
    void SetUp() override { dir_ = harness::MakeTempDir("morvane-seen"); }
    void TearDown() override { harness::RemoveTree(dir_); }
    // Joins a file name onto this test's directory.
    fs::path In(const char* name) const { return fs::path(dir_) / name; }
    std::string dir_;
};

// Reading a missing chat file returns the defaults and also writes them: a count of 1 and both
// options off, as three CRLF-ended lines.
TEST_F(SeenFiles, AMissingChatFileIsCreatedWithOneAndTwoOptionsOff) {
    const fs::path file = In("QulChatQul.ini");
    const online::TChatFile chat = online::ReadChatFile(file);
    EXPECT_EQ(chat.Seen, 1);
    EXPECT_FALSE(chat.NewestLast);
    EXPECT_FALSE(chat.AutoOpen);
    EXPECT_EQ(paths::ReadWholeFile(file).value_or(""), "1\r\n0\r\n0\r\n");
}

// Each case writes raw bytes and reads them back. A count that is not a whole number gives 0
// ("abc"), and so does one too large for long long, while the later lines are still read. Spaces
// around the count are accepted (" 5 " gives 5). "\n" and "\r\n" line ends both work, "2" reads as
// off, and an empty file gives all zeros.
TEST_F(SeenFiles, BadLinesCountAsZeroAndAWrittenFileReadsBack) {
    const fs::path chat = In("QulChatQul.ini");
    const fs::path news = In("QulNewsQul.ini");
    const struct {
        std::string Bytes;
        long long Seen;
        bool NewestLast, AutoOpen;
    } cases[] = {
        {"17\n1\n1\n", 17, true, true},
        {"abc\r\n1\r\nx\r\n", 0, true, false},
        {"99999999999999999999\n0\n1", 0, false, true},
        {"", 0, false, false},
        {" 5 \n2\n1\n", 5, false, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(paths::WriteFileAtomic(chat, c.Bytes));
        const online::TChatFile read = online::ReadChatFile(chat);
        EXPECT_EQ(read.Seen, c.Seen) << c.Bytes;
        EXPECT_EQ(read.NewestLast, c.NewestLast) << c.Bytes;
        EXPECT_EQ(read.AutoOpen, c.AutoOpen) << c.Bytes;
    }
    // Whatever WriteChatFile stores must read back as the same three values.
    ASSERT_TRUE(online::WriteChatFile(chat, {42, true, false}));
    const online::TChatFile back = online::ReadChatFile(chat);
    EXPECT_EQ(back.Seen, 42);
    EXPECT_TRUE(back.NewestLast);
    EXPECT_FALSE(back.AutoOpen);

    // The news file holds one number: a missing file or a non-numeric line reads as 0.
    EXPECT_EQ(online::ReadNewsSeen(news), 0);   // missing
    ASSERT_TRUE(paths::WriteFileAtomic(news, "twelve\n"));
    EXPECT_EQ(online::ReadNewsSeen(news), 0);
    ASSERT_TRUE(online::WriteNewsSeen(news, 12));
    EXPECT_EQ(online::ReadNewsSeen(news), 12);
}

// DynamicIq is Lost as a percentage of Won+Lost, with halves rounded to even. 1 and 7 give 700/8 =
// 87.5, which rounds to 88. 3 and 5 give 62.5, which rounds to 62. 7 and 1 give 12.5, which rounds
// to 12. Zero in both gives 0.
TEST(StatFigures, TheIqRoundsHalvesToEvenAndCountsShorten) {
    const struct {
        long long Won, Lost, Iq;
    } iq[] = {{30, 70, 70}, {0, 0, 0}, {1, 7, 88}, {3, 5, 62}, {1, 1, 50}, {0, 9, 100}, {9, 0, 0},
              {1, 199, 100}, {199, 1, 0}, {7, 1, 12}, {1000000000000LL, 1000000000000LL, 50}};
    for (const auto& c : iq) {
        servicecodec::TQulStat stat;
        stat.StatX[3] = c.Won;
        stat.StatX[4] = c.Lost;
        EXPECT_EQ(online::DynamicIq(stat), c.Iq) << c.Won << " " << c.Lost;
    }
    const struct {
        long long N;
        const char* Shown;
    } counts[] = {{0, "0"},          {999, "999"},       {1000, "1K"},      {999999, "999K"},
                  {1234567, "1M"},   {999999999, "999M"}, {1000000000, "1G"}, {123456789012LL, "123G"}};
    // ShortCount keeps at most three leading digits and truncates rather than rounds: 999999 is
    // "999K" and 1234567 is "1M".
    for (const auto& c : counts) {
        EXPECT_EQ(online::ShortCount(c.N), c.Shown) << c.N;
    }
}

// SessionReport turns a session's figures into 13 counter increments chosen by kind. For Computer
// play, slot 1 gets the rounds, slot 3 a positive result, slot 4 the size of a negative one, and
// slot 2 gets 1 when the session closes a cycle. LanHost touches only slot 5 and OnlineSeat1 only
// slot 6. Other reports nothing.
TEST(StatFigures, ASessionReportsByItsKindOfPlay) {
    using online::TSessionKind;
    const struct {
        online::TSessionFigures F;
        std::array<long long, 13> R;
    } cases[] = {
        // Three rounds against the computer, -40.
        {{TSessionKind::Computer, 3, -40, 7, 2}, {0, 3, 0, 0, 40}},
        // A cycle closed with +25.
        {{TSessionKind::Computer, 2, 25, 40, 2}, {0, 2, 1, 25, 0}},
        {{TSessionKind::LanHost, 4, 30, 9, 2}, {0, 0, 0, 0, 0, 2}},
        {{TSessionKind::OnlineSeat1, 1, 10, 3, 2}, {0, 0, 0, 0, 0, 0, 1}},
        {{TSessionKind::Other, 1, 10, 20, 2}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(online::SessionReport(c.F), c.R);
    }
}

// Starts a service whose news number is 12. SetUp stops the test if the process is not running,
// and builds every address from its HTTP port.
class ChatService : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_.Running()) << service_.Error();
        addresses_ = online::AddressesFor("http://127.0.0.1:" + std::to_string(service_.HttpPort()));
    }
    harness::ServiceProcess service_{{}, {"--news", "12"}};
    online::TServiceAddresses addresses_;
};

// Each sent message gets the next number, which comes back as the record's Score. The board lists
// newest first, with the "#" entry after the last message. R07 carries the author's last field,
// R09 the stamp, and R10 the cleaned text exactly as sent.
TEST_F(ChatService, AMessageWithASpaceAndAQuestionMarkComesBackAsSent) {
    const online::TChatAuthor author{"Zoe", "Paris", "2-010", "W"};
    auto board = online::ReadChatBoard(addresses_.WorldRecords);
    ASSERT_TRUE(board);
    EXPECT_EQ((*board)[0].Nick, "#");
    const std::string text = online::CleanChatText("Hello, world?");
    const std::string stamp = online::ChatStamp("14:05", "13.12.2026");
    const online::TChatSent first = online::SendChatMessage(addresses_.WorldRecords, author, stamp, text);
    ASSERT_TRUE(first.Ok);
    EXPECT_EQ(first.Number, 1);
    const online::TChatSent second =
        online::SendChatMessage(addresses_.WorldRecords, {"Ivan", "Omsk", "4-001", "M"}, stamp, "Second");
    ASSERT_TRUE(second.Ok);
    EXPECT_EQ(second.Number, 2);

    board = online::ReadChatBoard(addresses_.WorldRecords);
    ASSERT_TRUE(board);
    // Newest first.
    EXPECT_EQ((*board)[0].Score, 2);
    EXPECT_EQ((*board)[0].Nick, "Ivan");
    const online::TQulRecord& hello = (*board)[1];
    EXPECT_EQ(hello.Score, 1);
    EXPECT_EQ(hello.Nick, "Zoe");
    EXPECT_EQ(hello.City, "Paris");
    EXPECT_EQ(hello.Country, "2-010");
    EXPECT_EQ(hello.R07, "W");
    EXPECT_EQ(hello.R08, "5.7f");
    EXPECT_EQ(hello.R09, "14:05_13.12.2026_Morvane");
    EXPECT_EQ(hello.R10, "Hello,_world_");
    EXPECT_EQ(online::ShownChatText(hello.R10), "Hello, world ");
    EXPECT_EQ((*board)[2].Nick, "#");
}

TEST_F(ChatService, TheNewsNumberIsReadFromThePage) {
    // ReadNewsNumber gives an empty result, not 0, for a page the service does not have.
    EXPECT_EQ(online::ReadNewsNumber(addresses_.News), 12);
    EXPECT_FALSE(online::ReadNewsNumber(addresses_.Base + "no-such-page.html"));
}

// Two starts and one like give Stat1 2, Stat2 1, Stat3 1, and Stat4 the liked nick. The session
// reports add up: slot 1 gets 3+2 rounds, slot 2 one closed cycle, slot 3 the +20, slot 4 the 40
// lost, and slot 5 the LAN session's 2. DynamicIq is then 100·40/60 = 66.67, which rounds to 67.
TEST_F(ChatService, ReportsAddUpInTheCounters) {
    auto stat = online::ReadStats(addresses_.Stats);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->Stat1, 0);
    ASSERT_TRUE(online::ReportStart(addresses_.Stats, true));
    ASSERT_TRUE(online::ReportStart(addresses_.Stats, false));
    ASSERT_TRUE(online::ReportLike(addresses_.Stats, "Zoe"));
    ASSERT_TRUE(online::ReportSession(addresses_.Stats, online::SessionReport({online::TSessionKind::Computer, 3, -40, 3, 2})));
    ASSERT_TRUE(online::ReportSession(addresses_.Stats, online::SessionReport({online::TSessionKind::Computer, 2, 20, 20, 2})));
    ASSERT_TRUE(online::ReportSession(addresses_.Stats, online::SessionReport({online::TSessionKind::LanHost, 0, 0, 0, 2})));
    // A like without a nick is refused and counts nothing.
    EXPECT_FALSE(online::ReportLike(addresses_.Stats, ""));
    stat = online::ReadStats(addresses_.Stats);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->Stat1, 2);
    EXPECT_EQ(stat->Stat2, 1);
    EXPECT_EQ(stat->Stat3, 1);
    EXPECT_EQ(stat->Stat4, "Zoe");
    EXPECT_EQ(stat->StatX[1], 5);
    EXPECT_EQ(stat->StatX[2], 1);
    EXPECT_EQ(stat->StatX[3], 20);
    EXPECT_EQ(stat->StatX[4], 40);
    EXPECT_EQ(stat->StatX[5], 2);
    EXPECT_EQ(stat->StatX[6], 0);
    EXPECT_EQ(online::DynamicIq(*stat), 67);
}

TEST(ChatOffline, NothingIsSentOrCountedWithoutAService) {
    // A port nobody listens on: every routine gives its failure at once.
    const online::TServiceAddresses a = online::AddressesFor("http://127.0.0.1:9/");
    EXPECT_FALSE(online::ReadChatBoard(a.WorldRecords));
    // SendChatMessage reports its failure through Ok rather than through an empty result.
    EXPECT_FALSE(online::SendChatMessage(a.WorldRecords, {"Zoe", "Paris", "2-010", "W"}, "s", "t").Ok);
    EXPECT_FALSE(online::ReadNewsNumber(a.News));
    EXPECT_FALSE(online::ReadStats(a.Stats));
    EXPECT_FALSE(online::ReportStart(a.Stats, true));
}

}  // namespace
