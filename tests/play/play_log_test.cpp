/*
 * Checks the one-line text the play log writes for each move. Fixed cases in four languages run on
 * a hand-built table, and seat naming is checked separately. Whole seeded rounds are also played,
 * with a listener rebuilding each expected English line from the move and the table. The log and
 * that tape listen to the same game, so their lines must match one for one, and NextGame must
 * empty the log.
 */
#include <gtest/gtest.h>

#include "play/play_log.h"
#include "round_table.h"
#include "support/card_text.h"
#include "words/play_words.h"

namespace {

using namespace engine;
using testsupport::C;
using testsupport::Cards;

// The pile holds 9h under 3s with PileCount 2, so the card at index PileCount, 3s, is the one a
// pile take gets. The next stock card is at index 40. The third seat's name carries trailing
// spaces the log is expected to trim.
TableState Position() {
    TableState s;
    s.SeatName = {"", "PC", "PC", "Rosa      "};
    SetPileSlot(s, 1, MakeCardSlot(C("9h"), 1));
    SetPileSlot(s, 2, MakeCardSlot(C("3s"), 1));
    s.PileCount = 2;
    s.DeckCards[40] = C("Qd");
    s.StockNext = 40;
    s.StockCount = 13;
    return s;
}

TEST(PlayLog, OneLinePerMoveInTheLanguage) {
    struct Case {
        int seat;
        Move move;
        int lang;
        const char* line;
    };
    // Both computer seats share a name, so each gets its seat number. A computer seat's stock draw
    // hides the card, while the local seat's own draw names it. A one-card lay reads as laying
    // off. Language ids 1 to 3 give the Russian, German and French lines.
    const Case cases[] = {
        {1, Move::Take(DrawSource::Pile), 0, "PC 1 took 3\u2660 from the pile"},
        {2, Move::Take(DrawSource::Stock), 0, "PC 2 drew from the stock"},   // the card stays hidden
        {3, Move::Take(DrawSource::Stock), 0, "Rosa drew Q\u2666 from the stock"},   // one's own card is seen
        {3, Move::Lay(Cards("5h 6h 7h"), SelectionKind::Run, 4), 0, "Rosa laid 5\u2665 6\u2665 7\u2665"},
        {1, Move::Lay(Cards("Kc Kd Ks"), SelectionKind::Set, 9), 0, "PC 1 laid K\u2663 K\u2666 K\u2660"},
        {2, Move::Lay(Cards("10c"), SelectionKind::Single, 7), 0, "PC 2 laid off 10\u2663"},
        {3, Move::Discard(C("Kd")), 0, "Rosa discarded K\u2666"},
        {3, Move::Begin(), 0, "Rosa started the round"},
        {1, Move::Discard(C("Ad")), 1, "PC 1 сбросил Т\u2666"},
        {3, Move::Discard(C("Jh")), 2, "Rosa warf B\u2665 ab"},
        {1, Move::Take(DrawSource::Pile), 3, "PC 1 a pris 3\u2660 de la défausse"},
        {2, Move::Take(DrawSource::Stock), 1, "PC 2 взял карту из колоды"},
    };
    const TableState s = Position();
    for (const Case& c : cases) {
        EXPECT_EQ(play::FormatMoveLine(s, c.seat, c.move, c.lang), c.line) << c.line;
    }
}

TEST(PlayLog, SeatNamesAreNumberedOnlyWhenTheComputerSeatsShareOne) {
    TableState s = Position();
    // Once the computer seats have different names no number is added. The second name, stored as
    // single-byte text, must come back as UTF-8.
    s.SeatName[1] = "Ivan";
    s.SeatName[2] = "\xCF\xE5\xF2\xFF";   // "Петя" in code page 1251
    EXPECT_EQ(play::SeatLogName(s, 1), "Ivan");
    EXPECT_EQ(play::SeatLogName(s, 2), "\u041F\u0435\u0442\u044F");
    EXPECT_EQ(play::SeatLogName(s, 3), "Rosa");
}

// The English line a move must give, built from the move alone.
std::string Expected(const TableState& before, int seat, const Move& move) {
    // Seat 3 is the local seat under RoundTable's default player name. The computer seats are
    // numbered because RoundTable names both of them alike.
    const std::string who = seat == 3 ? "Ann" : "PC " + std::to_string(seat);
    const auto names = [](const std::vector<CardCode>& cards) { return play::ShortCardNames(cards, 0); };
    switch (move.Kind) {
        case MoveKind::Begin: return who + " started the round";
        case MoveKind::Take:
            if (move.Source == DrawSource::Pile) {
                // PileCards[PileCount] is the card a pile take picks up and DeckCards[StockNext]
                // the card a stock draw gets. This only holds if MovePlayed is announced before
                // the table changes.
                return who + " took " + names({before.PileCards[before.PileCount]}) + " from the pile";
            }
            return seat == 3 ? who + " drew " + names({before.DeckCards[before.StockNext]}) + " from the stock"
                             : who + " drew from the stock";
        case MoveKind::Discard: return who + " discarded " + names(move.Cards);
        case MoveKind::Lay:
            return who + (move.Cards.size() == 1 ? " laid off " : " laid ") + names(move.Cards);
    }
    // Reached only for a Kind value outside the cases above.
    return {};
}

// Records every move as it is announced, with the table it was made on.
struct MoveTape : GameListener {
    explicit MoveTape(const TableState& s) : state(s) {}
    // The table is held by reference, so each line is built from the table as it stands at the
    // announcement.
    void MovePlayed(int seat, const Move& move, MoveOrigin) override { lines.push_back(Expected(state, seat, move)); }
    const TableState& state;
    std::vector<std::string> lines;
};

TEST(PlayLog, AScriptedRoundLogsExactlyTheMovesMade) {
    for (const std::uint64_t seed : {3u, 17u, 40u}) {
        playtest::RoundTable t(seed);
        play::PlayLog log(t.s);
        log.LangId = 0;
        MoveTape tape(t.s);
        t.game.AddListener(&log);
        t.game.AddListener(&tape);
        t.Begin();
        t.PlayToEnd();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(log.Lines().size(), tape.lines.size()) << seed;
        int hidden = 0;
        for (std::size_t i = 0; i < tape.lines.size(); ++i) {
            EXPECT_EQ(log.Lines()[i].Text, tape.lines[i]) << seed << " line " << i;
            // Counts the computer seats' stock draws, whose lines leave the card out.
            hidden += log.Lines()[i].Text.ends_with(" drew from the stock") ? 1 : 0;
        }
        EXPECT_GT(tape.lines.size(), 4u);
        EXPECT_GT(hidden, 0) << "the computer seats draw from the stock face down";

        // A new deal starts the log anew.
        t.game.NextGame();
        EXPECT_TRUE(log.Lines().empty());
        t.game.RemoveListener(&log);
        t.game.RemoveListener(&tape);
    }
}

}  // namespace
