/*
 * Checks that the hint for the local seat is exactly the computer player's move for that seat,
 * over several seeded rounds. No hint may be given at rated, LAN or online tables. Round summaries
 * must carry each round's penalties, winner and hint count. RoundTable runs the computer seats by
 * timer ticks and plays the local seat with the same computer policy, so each hinted move is also
 * the move applied.
 */
#include <gtest/gtest.h>

#include "play/hint.h"
#include "play/round_summary.h"
#include "round_table.h"

namespace {

using namespace engine;

TEST(Hint, IsTheComputerPlayersMoveForTheLocalSeat) {
    int draws = 0, lays = 0, discards = 0;
    for (const std::uint64_t seed : {2u, 4u, 8u}) {
        playtest::RoundTable t(seed);
        t.Begin();
        EXPECT_FALSE(play::HintFor(t.s).has_value()) << "not the local seat's turn yet";
        // The 300-step cap ends the loop even if the round never reaches phase 6, which RoundTable
        // treats as the round being over.
        for (int step = 0; step < 300 && t.s.TurnPhase != 6; ++step) {
            t.RunToUser();
            if (t.s.TurnPhase == 6) {
                break;
            }
            const auto hint = play::HintFor(t.s);
            ASSERT_TRUE(hint.has_value());
            EXPECT_EQ(hint->Advice, computer::ComputerMove(t.s, LocalSeat));
            // The marked hand cards are the cards of the move, in its order.
            ASSERT_EQ(hint->HandSlots.size(), hint->Advice.Cards.size());
            // Each slot index must point at the matching card in the local hand, so the UI can
            // mark those cards in the move's order.
            for (std::size_t k = 0; k < hint->HandSlots.size(); ++k) {
                EXPECT_EQ(t.s.HandCards[LocalSeat][hint->HandSlots[k]], hint->Advice.Cards[k]);
            }
            // The tallies run across all seeds, so the final checks prove each move kind was
            // hinted at least once somewhere.
            draws += hint->Advice.Kind == MoveKind::Take;
            lays += hint->Advice.Kind == MoveKind::Lay;
            discards += hint->Advice.Kind == MoveKind::Discard;
            EXPECT_FALSE(play::HintText(t.s, *hint, 0).empty());
            ASSERT_EQ(t.UserMove(), MoveCheck::Ok);
        }
    }
    EXPECT_GT(draws, 0);
    EXPECT_GT(discards, 0);
    EXPECT_GT(lays, 0);
}

TEST(Hint, OnlyAtATableOfOnesOwn) {
    playtest::RoundTable t(2);
    t.Begin();
    t.RunToUser();
    ASSERT_TRUE(play::HintFor(t.s).has_value());
    // The unary plus turns each captureless lambda into a function pointer so the three share one
    // list type. Each lambda changes a copy of the table, leaving t.s usable.
    for (auto set : {+[](TableState& s) { s.AccountState = 3; }, +[](TableState& s) { s.NetMode = true; },
                     +[](TableState& s) { s.OnlineMode = true; }}) {
        TableState s = t.s;
        set(s);
        EXPECT_FALSE(play::HintFor(s).has_value());
    }
}

TEST(RoundSummary, PenaltiesWinnerAndHintsOfEachRound) {
    playtest::RoundTable t(6);
    play::HintCounter hints;
    // The keeper reads the hint counter it is given when a round ends. Both are locals, so they
    // are removed as listeners before they go out of scope.
    play::RoundSummaryKeeper keeper(t.s, &hints);
    std::vector<play::RoundSummary> seen;
    keeper.OnRound = [&](const play::RoundSummary& r) { seen.push_back(r); };
    t.game.AddListener(&hints);
    t.game.AddListener(&keeper);
    std::array<std::int32_t, 4> penalties{};
    for (int round = 1; round <= 3; ++round) {
        if (round > 1) {
            t.game.NextGame();
        }
        t.Begin();
        // One hint is counted in rounds 1 and 3 and two in round 2, so the expected Hints of 1, 2,
        // 1 shows the count restarts with each round.
        hints.Count();
        if (round == 2) {
            hints.Count();
        }
        t.PlayToEnd();
        // An ASSERT inside PlayToEnd only returns from that helper, so the test checks for a fatal
        // failure itself and stops.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(round));
        const play::RoundSummary& r = seen.back();
        EXPECT_EQ(r.Hints, round == 2 ? 2 : 1);
        EXPECT_EQ(r.SessionGameNo, round);
        // The three seats' scores are expected to sum to zero every round.
        EXPECT_EQ(r.SeatScore[1] + r.SeatScore[2] + r.SeatScore[3], 0);
        for (int seat = 1; seat <= 3; ++seat) {
            penalties[seat] += r.Penalty[seat];
            EXPECT_EQ(r.SeatScore[seat], t.s.SeatScore[seat]);
        }
        // A won round must name a winner with an empty hand and no penalty. Any other ending has
        // no winner and no rummy.
        if (r.How == RoundEnd::Won) {
            ASSERT_GE(r.Winner, 1);
            EXPECT_EQ(r.Penalty[r.Winner], 0);
            EXPECT_EQ(t.s.HandCount[r.Winner], 0);
        } else {
            EXPECT_EQ(r.Winner, 0);
            EXPECT_FALSE(r.Rummy);
        }
    }
    // The per-round penalties summed over three rounds must equal the table's running totals.
    EXPECT_EQ(penalties[1], t.s.PenaltyTotal[1]);
    EXPECT_EQ(penalties[2], t.s.PenaltyTotal[2]);
    EXPECT_EQ(penalties[3], t.s.PenaltyTotal[3]);
    t.game.RemoveListener(&keeper);
    t.game.RemoveListener(&hints);
}

}  // namespace
