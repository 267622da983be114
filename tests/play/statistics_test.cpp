/*
 * Checks the text form of round records: each valid record must round-trip, and damaged lines must
 * be rejected and skipped when a whole file is parsed. Also checks the statistics computed for one
 * player from the session history and the round records.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "play/statistics.h"

namespace {

using play::RoundRecord;

TEST(RoundFile, LinesRoundTripAndDamageIsSkipped) {
    // The damaged lines below show the line layout. Each breaks one part of a line that starts
    // with R and holds three 0/1 flags, two non-negative numbers, a kind letter and the name. In
    // order: empty, name missing, flag 2, negative number, kind X, leading X, and a number with
    // trailing text.
    const RoundRecord records[] = {
        {true, true, false, 0, 2, 'L', "Ann"},
        {false, false, false, 34, 0, 'L', "Ann Lee"},   // names may hold spaces
        {false, false, true, 0, 0, 'N', "a/b/c"},
    };
    std::string text;
    for (const RoundRecord& r : records) {
        const auto back = play::DecodeRoundRecord(play::EncodeRoundRecord(r));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, r);
        text += play::EncodeRoundRecord(r) + "\n";
    }
    const char* damaged[] = {"", "R 1 1 0 0 2 L", "R 2 0 0 0 0 L Ann", "R 0 0 0 -5 0 L Ann", "R 0 0 0 5 0 X Ann",
                             "X 0 0 0 5 0 L Ann", "R 0 0 0 5x 0 L Ann"};
    for (const char* line : damaged) {
        EXPECT_FALSE(play::DecodeRoundRecord(line).has_value()) << line;
        text += std::string(line) + "\r\n";
    }
    // A 500-character run of R is rejected too. With both \n and \r\n endings in the text, parsing
    // still keeps exactly the three good records.
    text += std::string(500, 'R') + "\n";
    EXPECT_EQ(play::ParseRoundRecords(text).size(), 3u);
}

records::THistoryRecord Session(const char* player, const char* games, const char* result) {
    records::THistoryRecord r;
    // Pads the name with spaces to 51 characters, so matching the player and listing names must
    // both see past the padding.
    r.Player = std::string(player) + std::string(51 - std::strlen(player), ' ');
    r.Games = games;
    r.Result = result;
    return r;
}

TEST(Statistics, FromTheHistoryAndTheRoundFile) {
    const std::vector<records::THistoryRecord> history = {
        Session("Ann", "  2", "        15"), Session("Bob", "  5", "       -40"),
        Session("Ann", "  3", "       -22"), Session("Ann", "  1", "         7"),
        Session("Ann", " x1", "         7"),   // not a number: skipped
    };
    const std::vector<RoundRecord> rounds = {
        {true, true, false, 0, 1, 'L', "Ann"},   {true, false, false, 0, 0, 'L', "Ann"},
        {false, false, false, 10, 3, 'L', "Ann"}, {false, false, false, 31, 0, 'L', "Ann"},
        {false, false, true, 0, 0, 'L', "Ann"},  {true, true, false, 0, 0, 'L', "Bob"},
    };
    // Worked through: the player has three valid sessions, since the " x1" one is skipped, with
    // 2+3+1 = 6 rounds, five of them in the round file. There are two wins, one rummy and one dead
    // heat. Penalties 10 and 31 average 20.5, and hints 1+3 give 4. The best session is 15 and the
    // worst -22, and the last argument 2 keeps the final two scores.
    const play::PlayerStatistics st = play::ComputeStatistics(history, rounds, "Ann", 2);
    EXPECT_EQ(st.Sessions, 3);
    EXPECT_EQ(st.Rounds, 6);
    EXPECT_EQ(st.RecordedRounds, 5);
    EXPECT_EQ(st.Wins, 2);
    EXPECT_EQ(st.Rummies, 1);
    EXPECT_EQ(st.DeadHeats, 1);
    EXPECT_DOUBLE_EQ(st.AveragePenalty, 20.5);
    EXPECT_EQ(st.Hints, 4);
    EXPECT_EQ(st.BestSession, 15);
    EXPECT_EQ(st.WorstSession, -22);
    EXPECT_EQ(st.LastScores, (std::vector<int>{-22, 7}));
    EXPECT_EQ(play::HistoryPlayers(history), (std::vector<std::string>{"Ann", "Bob"}));

    // A player found in neither list gets zero counts, no best session and an average of exactly
    // 0.
    const play::PlayerStatistics none = play::ComputeStatistics(history, rounds, "Eve");
    EXPECT_EQ(none.Sessions, 0);
    EXPECT_FALSE(none.BestSession.has_value());
    EXPECT_DOUBLE_EQ(none.AveragePenalty, 0.0);
}

}  // namespace
