/*
 * Tests the computer's strength settings and the seats built on them. Snapshots plays self-play
 * rounds and records each decision point together with the pile takes seen so far. Several tests
 * rebuild seat knowledge from those takes before asking the expert seat for moves. Judge checks
 * chosen moves against the engine, and Rehidden reshuffles what a seat cannot see, to show that
 * its choice does not depend on those cards. Hand-built Position tables pin the laying, discarding
 * and pile-taking choices of the easy, standard and expert seats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "computer/easy_policy.h"
#include "computer/expert_policy.h"
#include "computer/seat_knowledge.h"
#include "computer/self_play.h"
#include "computer/strength.h"
#include "engine/invariants.h"
#include "engine/rules.h"
#include "position.h"

namespace computertest {
namespace {

using computer::ExpertOptions;
using computer::SeatKnowledge;
using computer::Strength;

// Moves are compared as text so that a mismatch prints readably; "?" comes back for a kind the
// switch does not name.
std::string MoveText(const Move& m) {
    switch (m.Kind) {
        case MoveKind::Begin: return "begin";
        case MoveKind::Take: return m.Source == DrawSource::Pile ? "take pile" : "take stock";
        case MoveKind::Discard: return "discard " + CardsToAscii(m.Cards);
        case MoveKind::Lay: return "lay " + CardsToAscii(m.Cards) + " at " + std::to_string(m.Slot);
    }
    return "?";
}

// A decision point reached in self-play: the table as it stood when `Seat`
// had to move, and the pile takes seen so far in the round.
struct Snapshot {
    TableState State;
    int Seat = 0;
    // (seat, card) pairs in the order the takes happened.
    std::vector<std::pair<int, CardCode>> Takes;
};

// Every decision point of seats 1..3 in `rounds` rounds of the given seats.
std::vector<Snapshot> Snapshots(std::uint64_t seed, const computer::SelfPlay::Strengths& seats,
                                int rounds, int every = 1) {
    // PileMemory watches the state and listens to the game, so its Takes are current at each
    // callback.
    computer::SelfPlay table(seed, 1, seats);
    computer::PileMemory memory;
    memory.Watch(table.Game().State());
    table.Game().AddListener(&memory);
    std::vector<Snapshot> out;
    int count = 0;
    for (int r = 0; r < rounds; ++r) {
        table.PlayRound([&](const char*) {
            const TableState& s = table.Game().State();
            const int seat = SeatOfPhase(s.TurnPhase);
            // count is incremented only when the earlier conditions hold, so `every` samples among
            // real decision points: every=7 keeps the 1st, 8th, 15th and so on.
            if (s.DealState == RoundRunning && seat >= 1 && seat <= 3 &&
                (IsDrawPhase(s.TurnPhase) || IsPlayPhase(s.TurnPhase)) && count++ % every == 0) {
                out.push_back(Snapshot{s, seat, memory.Takes()});
            }
        });
    }
    // memory is destroyed before table, so the listener is removed first.
    table.Game().RemoveListener(&memory);
    return out;
}

// A game whose table is the snapshot's, to ask the engine about moves.
struct Judge {
    HeadlessEvents events{false};
    URummyInt game{events};
    // The game's state is overwritten on each call, so one Judge serves every snapshot.
    MoveCheck Check(const Snapshot& snap, const Move& move) {
        game.State() = snap.State;
        return game.CheckMove(snap.Seat, move);
    }
};

// Only local tables keep the chosen strength; account, net and tourney tables get Standard
// whatever was chosen.
TEST(StrengthSetting, RatedLanAndOnlineTablesAlwaysPlayStandard) {
    struct Case { GameMode mode; Strength chosen; Strength expected; };
    const Case cases[] = {
        {GameMode::Local, Strength::Easy, Strength::Easy},
        {GameMode::Local, Strength::Expert, Strength::Expert},
        {GameMode::Local, Strength::Standard, Strength::Standard},
        {GameMode::Account, Strength::Expert, Strength::Standard},
        {GameMode::Account, Strength::Easy, Strength::Standard},
        {GameMode::Net, Strength::Expert, Strength::Standard},
        {GameMode::Net, Strength::Easy, Strength::Standard},
        {GameMode::Tourney, Strength::Expert, Strength::Standard},
        {GameMode::Tourney, Strength::Easy, Strength::Standard},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(computer::StrengthFor(c.mode, c.chosen), c.expected)
            << static_cast<int>(c.mode) << " " << computer::StrengthName(c.chosen);
    }
}

TEST(StrengthSetting, NamesReadBackAndJunkIsRefused) {
    for (Strength s : {Strength::Easy, Strength::Standard, Strength::Expert}) {
        EXPECT_EQ(computer::StrengthFromName(computer::StrengthName(s)), s);
    }
    EXPECT_EQ(computer::StrengthName(Strength::Expert), "expert");
    // Names are matched exactly: the empty string, a different case, unknown words and a trailing
    // space or carriage return are all refused.
    for (const char* junk : {"", "Expert", "hard", "expert ", "standard\r"}) {
        EXPECT_FALSE(computer::StrengthFromName(junk).has_value()) << junk;
    }
}

// Seat 1's view of seats 2 and 3. A card taken from the pile counts as held by its last taker
// until it reaches the table. The seat's own hand never appears in Held.
TEST(SeatKnowledge, CardsTakenFromThePileAreHeldUntilPlayed) {
    struct Case {
        const char* hand2;        // what seat 2 really holds
        const char* table;        // melds from slot 1
        std::vector<std::pair<int, const char*>> takes;
        const char* held2;        // what seat 1 knows seat 2 holds
        const char* held3;
    };
    const Case cases[] = {
        {"9c 2d 3d 4h 5s 6s 8d", "", {{2, "9c"}}, "9c", ""},
        // Laid on the table since: nobody holds it.
        {"2d 3d 4h 5s 6s 8d Kc", "9c 9d 9h", {{2, "9c"}}, "", ""},
        // Taken by seat 3, given back, taken by seat 2: the last taker holds it.
        {"9c 2d 3d 4h 5s 6s 8d", "", {{3, "9c"}, {2, "9c"}}, "9c", ""},
        {"Ks 2d 3d 4h 5s 6s 8d", "", {{2, "Ks"}, {3, "Qh"}}, "Ks", "Qh"},
    };
    for (const Case& c : cases) {
        Position p;
        p.Hand(1, "2c 3c 4c 7h 8h Jd Jh");
        p.Hand(2, c.hand2);
        // Seat 3 is given a hand only in the case where it took the queen.
        if (std::string(c.held3) == "Qh") p.Hand(3, "Qh 2h 3h 4d 5d 6d 7d");
        if (*c.table) p.Meld(1, c.table);
        p.Pile("10s");
        p.s.TurnPhase = 1;
        computer::PileMemory memory;
        for (const auto& [seat, card] : c.takes) memory.NoteTake(seat, C(card));
        const SeatKnowledge k = computer::KnowledgeOf(p.s, 1, &memory);
        EXPECT_EQ(CardsToAscii(k.Held[2]), c.held2) << c.hand2;
        EXPECT_EQ(CardsToAscii(k.Held[3]), c.held3) << c.hand2;
        EXPECT_TRUE(k.Held[1].empty());
    }
}

TEST(SeatKnowledge, DealtWorldsAgreeWithWhatTheSeatKnows) {
    const std::vector<Snapshot> snaps =
        Snapshots(5, {Strength::Standard, Strength::Standard, Strength::Standard}, 20, 7);
    ASSERT_GT(snaps.size(), 40u);
    std::mt19937_64 rng(9);
    int handChoices = 0;
    for (const Snapshot& snap : snaps) {
        handChoices = handChoices == 1 ? 4 : 1;   // random hands, then the best of four
        computer::PileMemory memory;
        for (const auto& [seat, card] : snap.Takes) memory.NoteTake(seat, card);
        const SeatKnowledge k = computer::KnowledgeOf(snap.State, snap.Seat, &memory);
        // Each dealt world must keep everything the seat can see: its own hand, the pile, the
        // table, the hand counts and the start of the stock.
        const TableState w = computer::DealWorld(k, rng, handChoices);
        EXPECT_EQ(CheckInvariants(w), std::vector<std::string>{});
        EXPECT_EQ(w.HandCards[snap.Seat], snap.State.HandCards[snap.Seat]);
        EXPECT_EQ(w.PileCards, snap.State.PileCards);
        EXPECT_EQ(w.TableCards, snap.State.TableCards);
        EXPECT_EQ(w.HandCount, snap.State.HandCount);
        EXPECT_EQ(w.StockNext, snap.State.StockNext);
        for (int other = 1; other <= 3; ++other) {
            for (CardCode held : k.Held[other]) {
                const auto& hand = w.HandCards[other];
                // A known card must land in the holder's hand in the dealt world and must also be
                // in the real hand, so knowledge never invents a holding. The search covers slots
                // 1 to 8.
                EXPECT_NE(std::find(hand.begin() + 1, hand.begin() + 9, held), hand.begin() + 9)
                    << CardToAscii(held) << " must stay with seat " << other;
                // What the seat was told is true.
                const auto& real = snap.State.HandCards[other];
                EXPECT_NE(std::find(real.begin() + 1, real.begin() + 9, held), real.begin() + 9);
            }
        }
    }
}

// The same table with the cards the seat cannot see dealt again: the other
// hands (less the cards seen taken from the pile) and the stock.
TableState Rehidden(const Snapshot& snap, const SeatKnowledge& k, std::mt19937_64& rng) {
    TableState s = snap.State;
    std::vector<CardSlot> hidden;
    // hidden and places are index-aligned before the shuffle. Afterwards each place receives a
    // random hidden card, so the hand counts and the stock size stay the same.
    std::vector<std::pair<int, int>> places;   // (seat, slot) or (0, deck index)
    for (int other = 1; other <= 3; ++other) {
        if (other == snap.Seat) continue;
        for (int i = 1; i <= s.HandCount[other]; ++i) {
            const CardCode c = s.HandCards[other][i];
            // Cards the seat saw taken stay where they are.
            if (std::find(k.Held[other].begin(), k.Held[other].end(), c) != k.Held[other].end()) continue;
            hidden.push_back(HandSlot(s, other, i));
            places.emplace_back(other, i);
        }
    }
    // The stock from StockNext to 52 is unseen by any seat.
    for (int d = s.StockNext; d <= 52; ++d) {
        hidden.push_back(DeckSlot(s, d));
        places.emplace_back(0, d);
    }
    std::shuffle(hidden.begin(), hidden.end(), rng);
    for (std::size_t j = 0; j < places.size(); ++j) {
        const auto [seat, at] = places[j];
        if (seat == 0) {
            s.DeckCards[at] = hidden[j].Code;
            s.DeckRank[at] = hidden[j].Rank;
            s.DeckPoints[at] = hidden[j].Points;
        } else {
            SetHandSlot(s, seat, at, hidden[j]);
        }
    }
    // Other hands are re-sorted because the game keeps hands sorted.
    for (int other = 1; other <= 3; ++other) {
        if (other != snap.Seat) SortHand(s, other);
    }
    return s;
}

// Two expert seats with the same seed, options and pile memory decide on the real table and on a
// reshuffled one. Equal moves show that the decision reads only what the seat can know.
// hiddenChanged checks that most pairs really differed.
TEST(ExpertSeat, NeverReadsHiddenCards) {
    const std::vector<Snapshot> snaps =
        Snapshots(21, {Strength::Standard, Strength::Easy, Strength::Standard}, 6, 5);
    ASSERT_GT(snaps.size(), 20u);
    std::mt19937_64 rng(77);
    int hiddenChanged = 0;
    for (const Snapshot& snap : snaps) {
        computer::PileMemory memory;
        for (const auto& [seat, card] : snap.Takes) memory.NoteTake(seat, card);
        const SeatKnowledge k = computer::KnowledgeOf(snap.State, snap.Seat, &memory);
        const TableState other = Rehidden(snap, k, rng);
        bool differs = other.DeckCards != snap.State.DeckCards;
        for (int seat = 1; seat <= 3; ++seat) differs = differs || other.HandCards[seat] != snap.State.HandCards[seat];
        hiddenChanged += differs ? 1 : 0;

        ExpertOptions options;
        options.Samples = 3;
        computer::ExpertSeat a(1234, options);
        computer::ExpertSeat b(1234, options);
        for (const auto& [seat, card] : snap.Takes) {
            a.Memory().NoteTake(seat, card);
            b.Memory().NoteTake(seat, card);
        }
        EXPECT_EQ(MoveText(a.Decide(snap.State, snap.Seat)), MoveText(b.Decide(other, snap.Seat)))
            << "seat " << snap.Seat << " phase " << int(snap.State.TurnPhase);
    }
    // The pairs of tables really differed in what the seat cannot see.
    EXPECT_GT(hiddenChanged, static_cast<int>(snaps.size()) / 2);
}

// Every expert move on more than 3000 positions from mixed-strength tables must pass the engine's
// CheckMove. More than one move in fifty must differ from the standard computer's.
TEST(ExpertSeat, EveryChoiceIsAcceptedByTheEngine) {
    // Positions from tables of all three strengths: thousands of decisions.
    const std::vector<Snapshot> snaps =
        Snapshots(3, {Strength::Easy, Strength::Standard, Strength::Easy}, 150);
    ASSERT_GT(snaps.size(), 3000u);
    Judge judge;
    ExpertOptions options;
    options.Samples = 2;
    std::mt19937_64 rng(5);
    int differs = 0;
    for (const Snapshot& snap : snaps) {
        computer::PileMemory memory;
        for (const auto& [seat, card] : snap.Takes) memory.NoteTake(seat, card);
        const SeatKnowledge k = computer::KnowledgeOf(snap.State, snap.Seat, &memory);
        const Move chosen = computer::ExpertMove(k, options, rng);
        EXPECT_EQ(judge.Check(snap, chosen), MoveCheck::Ok) << MoveText(chosen);
        differs += chosen != computer::ComputerMove(snap.State, snap.Seat) ? 1 : 0;
    }
    // It is not the standard computer under another name.
    EXPECT_GT(differs, static_cast<int>(snaps.size()) / 50);
}

// Hand() has already rewritten the stock, so setting StockNext afterwards only changes how far the
// round looks advanced, with StockCount kept at 53 minus StockNext. Seat 2's count is set without
// cards. The standard computer lays the sevens once the stock reaches 35 or the next seat is down
// to two cards. HoldingMove and ExpertMove lay only when all of the hand but one card goes out.
TEST(ExpertSeat, KeepsMeldsInHandUntilTheWholeHandCanGo) {
    struct Case { const char* hand; int stockNext; int otherCount; bool standardLays; bool expertLays; };
    const Case cases[] = {
        // The end looks near to the standard computer, which lays the sevens.
        {"7h 7d 7c 2s 4d Qc", 35, 5, true, false},
        {"7h 7d 7c 2s 4d Qc", 30, 2, true, false},
        {"7h 7d 7c 2s 4d Qc", 30, 5, false, false},
        // The whole hand but one card goes out: both lay it down.
        {"7h 7d 7c 2s 3s 4s Qc", 30, 5, true, true},
        {"7h 7d 7c 2s 3s 4s", 30, 5, true, true},
    };
    for (const Case& c : cases) {
        Position p;
        p.Hand(1, c.hand);
        p.s.HandCount[2] = static_cast<std::uint8_t>(c.otherCount);
        p.s.HandCount[3] = 6;
        p.s.StockNext = static_cast<std::uint8_t>(c.stockNext);
        p.s.StockCount = static_cast<std::uint8_t>(53 - c.stockNext);
        p.s.TurnPhase = PlayPhase(1);
        EXPECT_EQ(computer::ComputerMove(p.s, 1).Kind == MoveKind::Lay, c.standardLays) << c.hand;
        EXPECT_EQ(computer::HoldingMove(p.s, 1).Kind == MoveKind::Lay, c.expertLays) << c.hand;
        std::mt19937_64 rng(3);
        // Null memory and default options: the expert sees no pile takes.
        const Move expert = computer::ExpertMove(computer::KnowledgeOf(p.s, 1, nullptr), {}, rng);
        EXPECT_EQ(expert.Kind == MoveKind::Lay, c.expertLays) << c.hand;
    }
}

// After kings were taken, the king of clubs would feed seat 2, so the expert gives back the queen;
// after queens were taken, it gives back the king.
TEST(ExpertSeat, GivesBackTheCardTheNextSeatCannotUse) {
    // The expert's two lone court cards weigh the same; the standard computer
    // gives back the one in the lower slot, the king of clubs. The next seat
    // was seen taking two kings (or two queens) from the pile.
    struct Case { const char* taken; const char* nextHand; const char* expected; };
    const Case cases[] = {
        {"Kh Ks", "Kh Ks 2d 5c 9d 10c 6d", "Qd"},
        {"Qh Qs", "Qh Qs 2d 5c 9d 10c 6d", "Kc"},
    };
    for (const Case& c : cases) {
        Position p;
        p.Hand(1, "Kc Qd 2h 3h 4h 7s 8s 9s");
        p.Hand(2, c.nextHand);
        p.Hand(3, "3d 4d 5s 6s 8c 8d Jc");
        p.Pile("Jd");
        p.s.TurnPhase = PlayPhase(1);
        ASSERT_EQ(MoveText(computer::ComputerMove(p.s, 1)), "discard Kc");
        computer::PileMemory memory;
        for (const CardCode& card : Cards(c.taken)) memory.NoteTake(2, card);
        const SeatKnowledge k = computer::KnowledgeOf(p.s, 1, &memory);
        std::mt19937_64 rng(11);
        EXPECT_EQ(MoveText(computer::ExpertMove(k, {}, rng)), std::string("discard ") + c.expected)
            << c.taken;
        // The same knowledge, whatever the worlds dealt: the next seat takes
        // the card that makes its set every time.
        std::vector<TableState> worlds;
        for (int i = 0; i < 8; ++i) worlds.push_back(computer::DealWorld(k, rng));
        // The card that feeds seat 2 is the king of clubs when kings were taken, else the queen of
        // diamonds. A FeedShare of 1.0 means all eight worlds let seat 2 use it.
        const CardCode feeds = Cards(c.taken).front().Rank == C("Kc").Rank ? C("Kc") : C("Qd");
        EXPECT_EQ(computer::FeedShare(worlds, 1, MakeCardSlot(feeds, 1)), 1.0) << c.taken;
    }
}

// Each round must end without stalling or refused plays, keep the state invariants after every
// step and settle scores that sum to zero with a non-negative winner. More than half the rounds
// must end in a win.
TEST(SelfPlayStrengths, EasyAndExpertSeatsPlayWholeRoundsCleanly) {
    struct Case { computer::SelfPlay::Strengths seats; int rounds; };
    const Case cases[] = {
        {{Strength::Easy, Strength::Easy, Strength::Easy}, 1500},
        {{Strength::Expert, Strength::Easy, Strength::Standard}, 6},
        {{Strength::Standard, Strength::Standard, Strength::Expert}, 6},
    };
    for (const Case& c : cases) {
        computer::SelfPlay table(8, 1, c.seats);
        std::vector<std::string> broken;
        int won = 0;
        for (int r = 0; r < c.rounds; ++r) {
            const computer::RoundOutcome outcome = table.PlayRound([&](const char* what) {
                for (const std::string& b : CheckInvariants(table.Game().State())) {
                    broken.push_back(b + " after " + what);
                }
            });
            ASSERT_FALSE(outcome.Stalled);
            EXPECT_EQ(outcome.RefusedPlays, 0);
            EXPECT_EQ(outcome.Score[1] + outcome.Score[2] + outcome.Score[3], 0);
            if (outcome.End == RoundEnd::Won) {
                ++won;
                EXPECT_GE(outcome.Score[outcome.Winner], 0);
            }
        }
        EXPECT_EQ(broken, std::vector<std::string>{});
        EXPECT_GT(won, c.rounds / 2);
    }
}

// The easy seat holds the sevens until the stock reaches 45 or the next seat has two cards; the
// standard computer lays from 35 on.
TEST(EasySeat, KeepsMeldsLongerThanTheStandardComputer) {
    struct Case { int stockNext; int otherCount; bool easyLays; bool standardLays; };
    const Case cases[] = {
        {30, 5, false, false},
        {35, 5, false, true},    // the standard computer lays from here on
        {44, 3, false, true},
        {45, 5, true, true},
        {30, 2, true, true},
    };
    for (const Case& c : cases) {
        Position p;
        p.Hand(1, "7h 7d 7c 2s 4d Qc");
        p.s.HandCount[2] = static_cast<std::uint8_t>(c.otherCount);
        p.s.HandCount[3] = 6;
        p.s.StockNext = static_cast<std::uint8_t>(c.stockNext);
        p.s.StockCount = static_cast<std::uint8_t>(53 - c.stockNext);
        p.s.TurnPhase = PlayPhase(1);
        std::mt19937_64 rng(1);
        EXPECT_EQ(computer::EasyMove(p.s, 1, rng).Kind == MoveKind::Lay, c.easyLays) << c.stockNext;
        EXPECT_EQ(computer::ComputerMove(p.s, 1).Kind == MoveKind::Lay, c.standardLays) << c.stockNext;
    }
}

// With aces worth 11, the easy seat takes the pile only when its top card completes a set or run
// with two hand cards, with the ace low or high.
TEST(EasySeat, TakesThePileOnlyForAMeldItSees) {
    struct Case { const char* hand; const char* table; const char* top; bool pile; };
    const Case cases[] = {
        {"7h 7d 2s 5c 9d Jc Ks", "", "7c", true},       // a set of three
        {"5h 6h 2s 9c Jd Qd Ks", "", "7h", true},        // a run above
        {"2h 3h 9s 9c Jd Qd 5s", "", "Ah", true},        // the ace low
        {"Qs Ks 2h 9c Jd 5d 4c", "", "As", true},        // the ace high
        {"5h 7h 2s 9c Jd Qd Ks", "", "9h", false},       // a gap is not a meld
        // With 11-point aces the standard computer takes this ten for an
        // out and fewer points; a beginner does not see it.
        {"2h 6h Jh 5d Ad 3s 9s", "6c 7c 8c", "10c", false},
    };
    for (const Case& c : cases) {
        Position p(11);
        p.Hand(1, c.hand);
        if (*c.table) p.Meld(1, c.table);
        // 3d lies below, so the case's card is the top of the pile.
        p.Pile(std::string("3d ") + c.top);
        p.s.TurnPhase = DrawPhase(1);
        std::mt19937_64 rng(1);
        const Move m = computer::EasyMove(p.s, 1, rng);
        ASSERT_EQ(m.Kind, MoveKind::Take);
        EXPECT_EQ(m.Source == DrawSource::Pile, c.pile) << c.hand << " + " << c.top;
    }
}

}  // namespace
}  // namespace computertest
