/*
 * Checks TurnUndo. After the local seat draws and lays, Undo must put the whole table back as it
 * was at the turn's start and make the pile memory forget the take. It must refuse at rated, LAN
 * and online tables, and offer nothing once the round is over or a computer seat has moved.
 */
#include <gtest/gtest.h>

#include "computer/seat_knowledge.h"
#include "play/turn_undo.h"
#include "round_table.h"

namespace {

using namespace engine;

// Plays on until the local seat is to draw with the round still running.
bool ToUserDraw(playtest::RoundTable& t) {
    t.RunToUser();
    // RunToUser also stops at phases 13 and 6, so false means the round is over or the local seat
    // is in the middle of a turn.
    return t.s.TurnPhase == 3;
}

TEST(TurnUndo, PutsTheWholeTableBackToTheTurnsStart) {
    int undone = 0;
    for (const std::uint64_t seed : {1u, 2u, 5u, 9u}) {
        playtest::RoundTable t(seed);
        play::TurnUndo undo(t.game);
        computer::PileMemory memory;
        memory.Watch(t.s);
        t.game.AddListener(&memory);
        t.Begin();
        for (int turn = 0; turn < 6 && ToUserDraw(t); ++turn) {
            EXPECT_FALSE(undo.Available()) << "nothing done yet this turn";
            // The full table is copied here and compared with operator== after Undo. The pile
            // memory's take count is kept alongside it.
            const TableState start = t.s;
            const std::size_t takes = memory.Takes().size();
            // The draw, and every lay the computer player would make, by the table's one entry.
            ASSERT_EQ(t.UserMove(), MoveCheck::Ok);
            // Phase 13 is where the local seat may lay after drawing. Lays go on until the policy
            // offers something else or a lay is refused, leaving the turn still open.
            while (t.s.TurnPhase == 13) {
                const Move next = computer::ComputerMove(t.s, LocalSeat);
                if (next.Kind != MoveKind::Lay || t.game.ApplyMove(LocalSeat, next) != MoveCheck::Ok) {
                    break;
                }
            }
            if (t.s.TurnPhase != 13) {
                break;   // the lays ended the round
            }
            ASSERT_TRUE(undo.Available());
            ASSERT_TRUE(undo.Undo());
            EXPECT_TRUE(t.s == start) << "seed " << seed << " turn " << turn;
            EXPECT_EQ(memory.Takes().size(), takes) << "an undone take from the pile is forgotten";
            ++undone;
            // Played again, the turn ends with a discard; once the computer
            // has moved the turn cannot be undone.
            ASSERT_EQ(t.UserMove(), MoveCheck::Ok);
            while (t.s.TurnPhase == 13) {
                ASSERT_EQ(t.UserMove(), MoveCheck::Ok);
            }
            // Phase 1 after the discard is taken as seat 1 being about to move. While it has not
            // moved, undo stays available, and one timer tick lets it move and must end that.
            if (t.s.TurnPhase == 1) {
                EXPECT_TRUE(undo.Available()) << "seat 1 has not moved yet";
                t.game.MainTimerTick();
                EXPECT_FALSE(undo.Available());
                EXPECT_FALSE(undo.Undo());
            }
        }
        t.game.RemoveListener(&memory);
    }
    // Across four seeds at least eight turns must really have been undone, so the test cannot pass
    // by breaking out early every time.
    EXPECT_GE(undone, 8);
}

TEST(TurnUndo, RefusedAtRatedLanAndOnlineTables) {
    struct Case {
        const char* what;
        void (*set)(TableState&);
    };
    const Case cases[] = {
        {"rated", [](TableState& s) { s.AccountState = 3; }},
        {"LAN", [](TableState& s) { s.NetMode = true; }},
        {"online", [](TableState& s) { s.OnlineMode = true; }},
    };
    for (const Case& c : cases) {
        playtest::RoundTable t(7);
        play::TurnUndo undo(t.game);
        t.Begin();
        ASSERT_TRUE(ToUserDraw(t));
        ASSERT_EQ(t.game.ApplyMove(LocalSeat, Move::Take(DrawSource::Stock)), MoveCheck::Ok);
        ASSERT_TRUE(undo.Available()) << "at a table of one's own it would undo";
        // The mode is changed after the take with no move in between. Available turning false
        // therefore shows the mode is read at call time, and the refused Undo must leave the table
        // untouched.
        c.set(t.s);
        ASSERT_NE(GameModeOf(t.s), GameMode::Local) << c.what;
        const TableState before = t.s;
        EXPECT_FALSE(undo.Available()) << c.what;
        EXPECT_FALSE(undo.Undo()) << c.what;
        EXPECT_TRUE(t.s == before) << c.what;
    }
}

TEST(TurnUndo, NothingToUndoAfterTheRoundEnds) {
    playtest::RoundTable t(11);
    play::TurnUndo undo(t.game);
    t.Begin();
    t.PlayToEnd();
    // After the round has ended, undo is unavailable, refuses, and leaves the round in phase 6.
    EXPECT_FALSE(undo.Available());
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(t.s.TurnPhase, 6);
}

}  // namespace
