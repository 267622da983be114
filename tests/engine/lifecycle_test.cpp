/*
 * Tests the round and session lifecycle of URummyInt: the deal and start click, the opener's
 * rotation, whole rounds checked against the invariants, the recorder calls on leaving, a LAN host
 * and client kept in step, refused remote moves and decks, and the online move clock. LocalTable
 * wires one game to scripted SimpleSeat controllers at seats 1 and 2 and to a RecordingRecorder.
 * UserMove plays seat 3 through the same selection and aiming functions a click would use.
 * PlayRound alternates UserMove, in phases 3 and 13, with MainTimerTick until phase 6, so every
 * test using it depends on that phase numbering.
 */
#include <map>

#include "fixture.h"
#include "simple_seat.h"
#include "net/deal_message.h"
#include "net/move_text.h"

namespace {

using namespace enginetest;

// Notes every record keeper call, in order.
class RecordingRecorder : public SessionRecorder {
public:
    // Name of each override as it is invoked; tests compare the whole sequence, so both order and
    // count matter.
    std::vector<std::string> Calls;
    SessionSummary History;
    // Value returned by UpdateAccountGame; only the rating test sets it to true.
    bool RatingCycleCloses = false;

    bool UpdateAccountGame(const TableState&) override {
        Calls.push_back("UpdateAccountGame");
        return RatingCycleCloses;
    }
    double NewRating(const TableState&) override {
        Calls.push_back("NewRating");
        // A fixed rating, so History.Rating can be checked against exactly 1.5.
        return 1.5;
    }
    void WriteHistory(const SessionSummary& summary) override {
        Calls.push_back("WriteHistory");
        // Keeps a copy of the last summary written, for the assertions made after LeaveTable.
        History = summary;
    }
    void ReportStatistics(const TableState&, const SessionSummary&) override {
        Calls.push_back("ReportStatistics");
    }
    void StoreClubLine(const TableState&, const SessionSummary&) override {
        Calls.push_back("StoreClubLine");
    }
    void CloseLanSockets() override { Calls.push_back("CloseLanSockets"); }
    void ShowEndOfCycle(const TableState&, const SessionSummary&) override {
        Calls.push_back("ShowEndOfCycle");
    }
    void SubmitRatingCycle(const TableState&, const SessionSummary&) override {
        Calls.push_back("SubmitRatingCycle");
    }
    void ShowTournamentLobby() override { Calls.push_back("ShowTournamentLobby"); }
};

// The user at seat 3, clicking like a person: cards one by one under the
// selection rules, then the table where TableTargetAt aims, or the pile.
void UserMove(URummyInt& game) {
    // A reference, so after ApplyMove or a click it shows the updated state rather than a
    // snapshot.
    const TableState& s = game.State();
    // Phase 3 is seat 3's draw phase: the only move there is a take, from whichever source
    // ChooseDraw picks.
    if (s.TurnPhase == 3) {
        game.ApplyMove(3, Move::Take(static_cast<DrawSource>(ChooseDraw(s, 3))));
        return;
    }
    // ChoosePlay gives the cards to play and a table slot; slot 0 means the first card is
    // discarded.
    const SimplePlay play = ChoosePlay(game, 3);
    Selection sel;
    for (const CardCode& card : play.Cards) {
        // Every card must be accepted as an Add; a refusal ends UserMove through the fatal assert,
        // and PlayRound then stops on HasFatalFailure.
        ASSERT_EQ(ClickSelection(s, sel, 3, HandSlotOf(s, 3, card)), SelectionClick::Add)
            << CardToAscii(card);
    }
    // Read back through the selection, so the cards come in the order the selection holds them,
    // not the plan's order.
    const std::vector<CardCode> cards = SelectedCards(s, sel, 3);
    if (play.Slot == 0) {
        ASSERT_EQ(game.ApplyMove(3, Move::Discard(cards.at(0))), MoveCheck::Ok);
        return;
    }
    // The aimed slot must match the slot planned, otherwise the lay would go elsewhere than
    // ChoosePlay meant.
    const int aimed = TableTargetAt(s, sel, 3, play.Slot);
    ASSERT_EQ(aimed, play.Slot);
    ASSERT_EQ(game.ApplyMove(3, Move::Lay(cards, static_cast<SelectionKind>(sel.SelKind), aimed)),
              MoveCheck::Ok);
}

// Members are built in declaration order, so events must come before game, and game before the
// seats that take it.
struct LocalTable {
    HeadlessEvents events;
    URummyInt game{events};
    SimpleSeat seat1{game}, seat2{game};
    RecordingRecorder recorder;

    // A fixed seed makes the shuffle, and so each deal and round, repeat from run to run.
    explicit LocalTable(std::uint64_t seed) {
        game.SetShuffleSeed(seed);
        game.SetSeatController(1, &seat1);
        game.SetSeatController(2, &seat2);
        game.SetRecorder(&recorder);
    }

    // Recomputed from the game on every call, so it always reflects the current state.
    table::TableControls Controls() const { return table::ControlsOf(game); }

    // Plays the dealt round to its end, checking the invariants after every
    // operation. Returns the number of operations.
    int PlayRound() {
        TableState& s = game.State();
        EXPECT_EQ(s.DealState, 1);
        EXPECT_TRUE(CheckInvariants(s).empty());
        events.Clear();
        // The start click; DealSetsUpTheRound shows it moves DealState from 1 to 2 and starts the
        // timer.
        game.ApplyMove(LocalSeat, Move::Begin());
        int ops = 0;
        // The 2000 cap ends a round that never reaches phase 6 instead of hanging the test.
        while (s.TurnPhase != 6 && ops < 2000) {
            if (s.TurnPhase == 3 || s.TurnPhase == 13) {
                UserMove(game);
            } else {
                game.MainTimerTick();
            }
            ++ops;
            const auto broken = CheckInvariants(s);
            // The message is streamed only when the expectation fails, so front() runs only on a
            // non-empty list.
            EXPECT_TRUE(broken.empty()) << "after operation " << ops << ": " << broken.front();
            // Stops at the first broken state or fatal failure, since later operations on a broken
            // table add only noise.
            if (!broken.empty() || ::testing::Test::HasFatalFailure()) break;
        }
        EXPECT_EQ(s.TurnPhase, 6);
        return ops;
    }
};

TEST(Lifecycle, DealSetsUpTheRound) {
    LocalTable t(1);
    TableState& s = t.game.State();
    s.PlayerSlot = 6;
    s.PlayerName = "Ann";
    s.GameNo = 57;   // a new player starts from zero whatever was there
    t.game.DealRound(false);
    // Seat 0 is unused and seats 1 to 3 get 7 cards each; 21 dealt plus 1 turned card uses deck
    // cards 1 to 22, so the pile holds card 22, the stock starts at 23 and keeps 52 - 22 = 30
    // cards.
    EXPECT_EQ(s.HandCount, (std::array<std::uint8_t, 4>{0, 7, 7, 7}));
    EXPECT_EQ(s.PileCount, 1);
    EXPECT_EQ(s.PileCards[1], s.DeckCards[22]);
    EXPECT_EQ(s.StockCount, 30);
    EXPECT_EQ(s.StockNext, 23);
    EXPECT_EQ(s.GameNo, 1);
    EXPECT_EQ(s.SessionGameNo, 1);
    EXPECT_EQ(s.TurnPhase, 1);
    EXPECT_EQ(s.StartPhase, 1);
    EXPECT_EQ(s.DealState, 1);
    EXPECT_TRUE(s.GameActive);
    EXPECT_EQ(s.SeatName[1], "PC");
    EXPECT_EQ(s.SeatName[3], "Ann");
    EXPECT_EQ(t.Controls().Button7, table::GameButton::ToBegin);
    EXPECT_TRUE(t.Controls().Button7Enabled);
    EXPECT_FALSE(t.Controls().Button8Enabled);
    EXPECT_FALSE(t.Controls().Timer1On) << "the timer waits for the start click";
    EXPECT_TRUE(CheckInvariants(s).empty());

    // Nothing moves before the start click.
    t.game.MainTimerTick();
    // Before the start click a timer tick changes nothing.
    EXPECT_EQ(s.TurnPhase, 1);
    t.game.ApplyMove(LocalSeat, Move::Begin());
    EXPECT_EQ(s.DealState, 2);
    EXPECT_TRUE(t.Controls().Timer1On);
    // After the click the main timer runs at 200.
    EXPECT_EQ(t.Controls().Timer1Interval, 200);
    EXPECT_EQ(t.Controls().Button7, table::GameButton::Sort);
}

TEST(Lifecycle, OpenerRotatesWithTheGameNumber) {
    LocalTable t(2);
    TableState& s = t.game.State();
    s.PlayerSlot = 6;
    t.game.DealRound(false);
    // Right after a deal TurnPhase is the opening seat's draw phase, so it names the opener: 1, 2,
    // 3, then 1 again in game 4.
    std::vector<int> openers = {s.TurnPhase};
    for (int round = 2; round <= 4; ++round) {
        t.PlayRound();
        ASSERT_TRUE(t.Controls().Button7Enabled);
        // Deals the next round; the loop asserts first that button 7 is enabled.
        t.game.NextGame();
        openers.push_back(s.TurnPhase);
        EXPECT_EQ(t.Controls().Button7, table::GameButton::ToBeginOfRound);
    }
    EXPECT_EQ(openers, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(s.SessionGameNo, 4);
}

TEST(Lifecycle, WholeRoundsKeepEveryInvariant) {
    int won = 0, deadHeats = 0;
    // 60 seeds of 5 rounds each give 300 rounds; odd seeds play aces as 1, even seeds as 11.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        LocalTable t(seed);
        TableState& s = t.game.State();
        s.AcePoints = seed % 2 ? 1 : 11;
        s.PlayerSlot = 6;
        t.game.DealRound(false);
        for (int round = 0; round < 5; ++round) {
            t.PlayRound();
            // Leaves the whole test at the first failure rather than running the remaining seeds.
            if (HasFailure()) return;
            // A round counts as won when some seat's hand is empty, and as a dead heat otherwise.
            const bool someoneOut = s.HandCount[1] == 0 || s.HandCount[2] == 0 || s.HandCount[3] == 0;
            won += someoneOut;
            deadHeats += !someoneOut;
            t.game.NextGame();
        }
    }
    // The scripted players are plain but real: most rounds are won.
    EXPECT_GT(won, 150);
    // Every round is counted once, as won or as dead heat.
    EXPECT_EQ(won + deadHeats, 300);
}

TEST(Lifecycle, CycleEndsAfterRound20) {
    LocalTable t(3);
    TableState& s = t.game.State();
    s.PlayerSlot = 1;
    s.PlayerName = "Bob";
    // With slot 1 the stored game number carries on, so this deal is round 19 and NextGame makes
    // it 20.
    s.GameNo = 18;
    s.StartScore = 40;
    t.game.DealRound(false);
    t.PlayRound();
    EXPECT_TRUE(t.Controls().Button7Enabled) << "round 19";
    t.game.NextGame();
    t.PlayRound();
    EXPECT_EQ(s.GameNo, 20);
    EXPECT_FALSE(t.Controls().Button7Enabled) << "the cycle is complete";
    EXPECT_TRUE(t.Controls().Button8Enabled);
    // After round 20 NextGame deals nothing more.
    t.game.NextGame();
    EXPECT_EQ(s.GameNo, 20) << "no round 21 in this session";

    // Leaving after a complete cycle adds ShowEndOfCycle to the calls made when leaving mid-cycle.
    t.game.LeaveTable();
    EXPECT_EQ(t.recorder.Calls, (std::vector<std::string>{"NewRating", "WriteHistory",
                                                         "ReportStatistics", "StoreClubLine",
                                                         "ShowEndOfCycle"}));
    EXPECT_EQ(t.recorder.History.PlayerName, "Bob");
    // Two rounds, 19 and 20, were played in this session.
    EXPECT_EQ(t.recorder.History.SessionGames, 2);
    EXPECT_EQ(t.recorder.History.SessionScore, s.SeatScore[3]);
    // The total is the starting score, 40, plus the session's score for seat 3.
    EXPECT_EQ(t.recorder.History.TotalScore, 40 + s.SeatScore[3]);
    EXPECT_EQ(t.recorder.History.Mode, GameMode::Local);
    EXPECT_DOUBLE_EQ(t.recorder.History.Rating, 1.5);
    EXPECT_FALSE(s.GameActive);
    EXPECT_TRUE(t.Controls().Timer1On);
    // After leaving, timer 1 runs on at an interval of 20.
    EXPECT_EQ(t.Controls().Timer1Interval, 20);
}

TEST(Lifecycle, LeavingMidCycleSoundsTheSessionResult) {
    LocalTable t(4);
    TableState& s = t.game.State();
    s.PlayerSlot = 6;
    t.game.DealRound(false);
    t.PlayRound();
    t.game.LeaveTable();
    // The same calls as after a complete cycle, but without ShowEndOfCycle.
    EXPECT_EQ(t.recorder.Calls, (std::vector<std::string>{"NewRating", "WriteHistory",
                                                         "ReportStatistics", "StoreClubLine"}));
}

TEST(Lifecycle, LeavingIsOnlyPossibleAfterTheRound) {
    LocalTable t(5);
    t.game.State().PlayerSlot = 6;
    t.game.DealRound(false);
    t.game.ApplyMove(LocalSeat, Move::Begin());
    // Called while the round runs, LeaveTable records nothing and the game stays active.
    t.game.LeaveTable();
    EXPECT_TRUE(t.recorder.Calls.empty());
    EXPECT_TRUE(t.game.State().GameActive);
}

TEST(Lifecycle, RatingPlayIsTwoRounds) {
    LocalTable t(6);
    TableState& s = t.game.State();
    s.AccountState = 3;
    s.PlayerSlot = 7;
    // Account play with game number 38: this session's two rounds are 39 and 40.
    s.GameNo = 38;
    t.recorder.RatingCycleCloses = true;
    t.game.DealRound(false);
    t.PlayRound();
    EXPECT_TRUE(t.Controls().Button7Enabled);
    EXPECT_FALSE(t.Controls().Button8Enabled);
    // After the first of the two rounds, leaving records nothing.
    t.game.LeaveTable();
    EXPECT_TRUE(t.recorder.Calls.empty()) << "the session is not over";
    t.game.NextGame();
    t.PlayRound();
    EXPECT_FALSE(t.Controls().Button7Enabled);
    EXPECT_TRUE(t.Controls().Button8Enabled);
    t.game.LeaveTable();
    // Account play starts with UpdateAccountGame and ends with SubmitRatingCycle, with no
    // StoreClubLine or ShowEndOfCycle calls.
    EXPECT_EQ(t.recorder.Calls,
              (std::vector<std::string>{"UpdateAccountGame", "NewRating", "WriteHistory",
                                        "ReportStatistics", "SubmitRatingCycle"}));
    EXPECT_EQ(t.recorder.History.Mode, GameMode::Account);
    // Leaving after the closing round moves AccountState from 3 to 2.
    EXPECT_EQ(s.AccountState, 2);
}

// Two programs on a LAN: the host (role 1) with one joined player (role 2);
// role 3 is the computer player that the host runs at its seat 2. Everything
// one program sends the other receives, as the socket would deliver it.
TEST(Lifecycle, LanHostAndClientKeepTheSameTable) {
    HeadlessEvents hostEvents, clientEvents;
    URummyInt host(hostEvents), client(clientEvents);
    // Each link collects what its game sends: deal texts in Deals and move texts in Sent.
    netproto::OutboxLink hostLink(host), clientLink(client);
    SimpleSeat computer(host);
    host.SetSeatController(2, &computer);
    host.SetShuffleSeed(11);
    for (URummyInt* g : {&host, &client}) {
        g->State().NetMode = true;
        g->State().NetClientTop = 0;
    }
    host.State().NetRole = 1;
    client.State().NetRole = 2;
    // The client has joined but has no deck until the host deals.
    client.State().AwaitingFirstDeal = true;

    // Indices of the next undelivered text in each Sent list, so no move text is delivered twice.
    std::size_t hostSent = 0, clientSent = 0;
    // Loops until a full pass delivers nothing, because what one side receives can make it send
    // more.
    const auto deliver = [&] {
        bool moved = true;
        while (moved) {
            moved = false;
            for (const std::string& text : hostLink.Deals) {
                const auto deal = netproto::DecodeDeal(text);
                ASSERT_TRUE(deal.has_value());
                ASSERT_TRUE(client.ReceiveDeal(deal->Deck, deal->AcePoints));
                moved = true;
            }
            // Deal texts are cleared once handed over; move texts stay and are skipped by the
            // indices.
            hostLink.Deals.clear();
            while (hostSent < hostLink.Sent.size()) {
                ASSERT_EQ(clientLink.ReceiveMoveText(hostLink.Sent[hostSent++]), MoveCheck::Ok);
                moved = true;
            }
            while (clientSent < clientLink.Sent.size()) {
                ASSERT_EQ(hostLink.ReceiveMoveText(clientLink.Sent[clientSent++]), MoveCheck::Ok);
                moved = true;
            }
        }
    };
    // Each program's seat of a role: the host sees roles 2, 3, 1 at seats
    // 1, 2, 3; the client sees roles 3, 1, 2.
    const auto sameTable = [&] {
        for (int role = 1; role <= 3; ++role) {
            // The same role sits at different local seats on each program, so seats are mapped
            // through the role before comparing.
            const int hs = LocalSeatOf(role, 1), cs = LocalSeatOf(role, 2);
            EXPECT_EQ(HandOf(host.State(), hs), HandOf(client.State(), cs)) << "role " << role;
            EXPECT_EQ(host.State().PenaltyTotal[hs], client.State().PenaltyTotal[cs]);
        }
        EXPECT_EQ(host.State().TableCards, client.State().TableCards);
        EXPECT_EQ(host.State().PileCards, client.State().PileCards);
        EXPECT_EQ(host.State().StockNext, client.State().StockNext);
    };

    // Dealing on the client only joins: its game number is set but its start button stays
    // disabled.
    client.DealRound(false);   // joins and waits for the host's deck
    EXPECT_EQ(client.State().GameNo, 1);
    EXPECT_FALSE(table::ControlsOf(client).Button7Enabled);
    host.DealRound(false);
    deliver();
    // The host's first deck is taken as round 1 rather than counted as a second round.
    EXPECT_EQ(client.State().GameNo, 1) << "the first deck is not counted again";
    EXPECT_TRUE(CheckInvariants(client.State()).empty());
    sameTable();

    for (int round = 1; round <= 2; ++round) {
        // Role 2 opens round 1, role 3 round 2: only the program whose own
        // seat or computer player opens may press the start button.
        URummyInt& starter = table::ControlsOf(client).Button7Enabled ? client : host;
        ASSERT_TRUE(table::ControlsOf(starter).Button7Enabled) << "round " << round;
        EXPECT_FALSE(table::ControlsOf(host).Button7Enabled && table::ControlsOf(client).Button7Enabled);
        starter.ApplyMove(LocalSeat, Move::Begin());
        deliver();
        int ops = 0;
        // The loop follows the host's phase; ops++ caps it at 2000 operations.
        while (host.State().TurnPhase != 6 && ops++ < 2000) {
            if (host.State().TurnPhase == 3 || host.State().TurnPhase == 13) {
                UserMove(host);
            } else if (client.State().TurnPhase == 3 || client.State().TurnPhase == 13) {
                UserMove(client);
            } else {
                // Only the host's timer is ticked; the client's table changes only through the
                // texts deliver hands it.
                host.MainTimerTick();
            }
            deliver();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(CheckInvariants(host.State()).empty());
            ASSERT_TRUE(CheckInvariants(client.State()).empty());
        }
        EXPECT_EQ(client.State().TurnPhase, 6);
        sameTable();
        if (round == 1) {
            EXPECT_TRUE(table::ControlsOf(host).Button7Enabled) << "only the host deals round 2";
            EXPECT_FALSE(table::ControlsOf(client).Button7Enabled);
            // After round 1 neither side marks the session over; after round 2 both do.
            EXPECT_FALSE(host.State().RoundOver || client.State().RoundOver);
            host.NextGame();
            deliver();
            EXPECT_EQ(client.State().GameNo, 2);
            EXPECT_EQ(client.State().SessionGameNo, 2);
        }
    }
    EXPECT_TRUE(host.State().RoundOver);
    EXPECT_TRUE(client.State().RoundOver);
    EXPECT_FALSE(table::ControlsOf(host).Button7Enabled);
    EXPECT_TRUE(table::ControlsOf(client).Button8Enabled);
    // The host pauses 3000 after each of the two rounds.
    EXPECT_EQ(hostEvents.PausedMs, 2 * 3000);
    EXPECT_EQ(clientEvents.PausedMs, 3000) << "a client waits after even rounds only";
}

TEST(RemoteMoves, RefusedUntouched) {
    TestTable t;
    t.s.NetMode = true;
    t.Meld(1, "4d 5d 6d");
    t.Hand(1, "7d 9s 9h 9c Kh");
    t.Hand(2, "2c");
    t.Hand(3, "2s");
    t.Stock();
    // A move text as another program would send it; `count` is the card
    // count the text announces.
    const auto text = [](MoveKind kind, int count, int kind2, int slot, const char* cards) {
        // A kind of 0 is sent as 1.
        const Move move{kind, DrawSource::Stock, static_cast<SelectionKind>(kind2 == 0 ? 1 : kind2), slot,
                        Cards(cards)};
        std::string encoded = netproto::EncodeMoveText(move);
        if (kind == MoveKind::Lay) {
            // Overwrites the two characters at offset 9 with count as two decimal digits, so a Lay
            // text can announce a count other than the cards it carries.
            encoded.replace(9, 2, std::string{static_cast<char>('0' + count / 10), static_cast<char>('0' + count % 10)});
        }
        return encoded;
    };
    struct Case { int phase; std::string move; MoveCheck expected; };
    const Case cases[] = {
        {11, text(MoveKind::Discard, 0, 0, 0, "Qs"), MoveCheck::CardNotHeld},
        {11, text(MoveKind::Lay, 3, 2, 6, "9s 9h 9d"), MoveCheck::CardNotHeld},
        {11, text(MoveKind::Lay, 3, 2, 6, "9s 9h 9s"), MoveCheck::CardNotHeld},
        {11, text(MoveKind::Lay, 3, 3, 6, "9s 9h 9c"), MoveCheck::IllegalMeld},   // wrong kind
        {11, text(MoveKind::Lay, 3, 2, 9, "9s 9h 9c"), MoveCheck::IllegalMeld},   // wrong slot
        {11, text(MoveKind::Lay, 2, 2, 6, "9s 9h"), MoveCheck::BadSelection},
        {11, text(MoveKind::Lay, 4, 2, 6, "9s 9h 9c"), MoveCheck::BadSelection},
        {11, text(MoveKind::Lay, 1, 1, 6, "9s"), MoveCheck::IllegalLayOff},
        {11, text(MoveKind::Lay, 1, 1, 1, "7d"), MoveCheck::IllegalLayOff},   // wrong end
        {11, text(MoveKind::Take, 0, 0, 0, ""), MoveCheck::WrongPhase},
        {1, text(MoveKind::Discard, 0, 0, 0, "Kh"), MoveCheck::WrongPhase},
        {13, text(MoveKind::Discard, 0, 0, 0, "2s"), MoveCheck::NoMover},
        {3, text(MoveKind::Take, 0, 0, 0, ""), MoveCheck::NoMover},
        {11, "hputskucha", MoveCheck::Malformed},
        {11, std::string(36, '\0'), MoveCheck::Malformed},
        {11, text(MoveKind::Begin, 0, 0, 0, ""), MoveCheck::WrongPhase},
    };
    // All cases run on the same table; each must be refused without logging events or changing
    // hands, table or phase.
    for (const auto& c : cases) {
        t.s.TurnPhase = static_cast<std::uint8_t>(c.phase);
        // A copy taken before the move, to compare against afterwards.
        const TableState before = t.s;
        t.events.Clear();
        EXPECT_EQ(t.link.ReceiveMoveText(c.move), c.expected) << c.move;
        EXPECT_TRUE(t.events.Log.empty()) << c.move;
        EXPECT_EQ(t.s.HandCards, before.HandCards) << c.move;
        EXPECT_EQ(t.s.TableCards, before.TableCards) << c.move;
        EXPECT_EQ(t.s.TurnPhase, before.TurnPhase) << c.move;
    }

    // The same moves, made legal, are applied.
    t.s.TurnPhase = 11;
    EXPECT_EQ(t.link.ReceiveMoveText(text(MoveKind::Lay, 3, 2, 6, "9c 9s 9h")), MoveCheck::Ok);
    EXPECT_EQ(t.link.ReceiveMoveText(text(MoveKind::Lay, 1, 1, 4, "7d")), MoveCheck::Ok);
    // The set was laid at 6 to 8; the lay-off of 7d at slot 4 then shifted it one slot right, to 7
    // to 9.
    EXPECT_EQ(t.TableText(), "1:4d 2:5d 3:6d 4:7d 7:9c 8:9s 9:9h");
    EXPECT_TRUE(t.link.Sent.empty()) << "a replayed move is not sent again";
    EXPECT_TRUE(CheckInvariants(t.s).empty());
}

TEST(RemoteMoves, ADeckThatIsNotTheDeckIsRefused) {
    HeadlessEvents events;
    URummyInt game(events);
    game.State().NetMode = true;
    game.State().NetRole = 2;
    DeckImage deck;
    // Deck slots run from 1 to 52; each holds the code, rank and points of card number i.
    for (int i = 1; i <= 52; ++i) {
        const CardSlot card = CardFromNumber(i);
        deck.Cards[i] = card.Code;
        deck.Rank[i] = card.Rank;
        deck.Points[i] = card.Points;
    }
    DeckImage twice = deck;
    // The last card repeats the first, so one card appears twice.
    twice.Cards[52] = deck.Cards[1];
    DeckImage wrongPoints = deck;
    wrongPoints.Points[5] = 9;
    EXPECT_FALSE(game.ReceiveDeal(twice, 1));
    EXPECT_FALSE(game.ReceiveDeal(wrongPoints, 1));
    EXPECT_FALSE(game.ReceiveDeal(deck, 11)) << "aces worth 1 in the deck, 11 announced";
    // 5 is neither 1 nor 11.
    EXPECT_FALSE(game.ReceiveDeal(deck, 5));
    // None of the refused decks produced an event.
    EXPECT_TRUE(events.Log.empty());
    ASSERT_TRUE(game.ReceiveDeal(deck, 1));
    // Role 2 holds cards 1..7, role 3 (seat 1) 8..14, the host (seat 2) 15..21.
    EXPECT_EQ(game.State().HandCards[3][1], deck.Cards[1]);
    // Seat 1 gets the 7 cards numbered 8 to 14.
    EXPECT_EQ(HandOf(game.State(), 1).size(), 7u);
    for (const CardCode& card : HandOf(game.State(), 2)) {
        EXPECT_GE(CardNumberOf(card), 15);
        EXPECT_LE(CardNumberOf(card), 21);
    }
}

TEST(OnlineClock, TicksWarnAndRunOut) {
    TestTable t;
    t.s.OnlineMode = true;
    t.s.OnlineSeat = 2;
    t.Hand(1, "2c");
    t.Hand(2, "2h");
    t.Hand(3, "2s 3s");
    t.Stock();
    t.s.DealState = 1;
    t.s.TurnPhase = 3;
    t.game.ApplyMove(LocalSeat, Move::Begin());
    // The Begin move starts seat 3's clock at 26 seconds and sends a text beginning with hbegin.
    EXPECT_EQ(t.s.MoveClockSeat, 3);
    EXPECT_EQ(t.s.MoveClockSecs, 26);
    ASSERT_EQ(t.link.Sent.size(), 1u);
    EXPECT_EQ(t.link.Sent[0].substr(0, 6), "hbegin");

    std::map<int, std::string> heard;
    // 26 ticks count the clock from 26 down to 0; the map records, for each second left after a
    // tick, the first effect played.
    for (int tick = 0; tick < 26; ++tick) {
        t.events.Effects.clear();
        t.game.MoveClockTick();
        heard[t.s.MoveClockSecs] = t.events.Effects.empty() ? "" : t.events.Effects[0].Name;
    }
    EXPECT_EQ(heard[8], "STimerA");
    EXPECT_EQ(heard[7], "STimerB");
    EXPECT_EQ(heard[1], "STimerB");
    EXPECT_EQ(heard[0], "WWrongs");
    EXPECT_EQ(t.link.Sent.back(), "TOut");
    // Running out ends the round with phase 4 and a TimedOut round end, after sending TOut.
    EXPECT_EQ(t.s.TurnPhase, 4);
    EXPECT_TRUE(t.s.RoundOver);
    EXPECT_TRUE(t.Controls().Button8Enabled);
    EXPECT_EQ(t.events.RoundEnds.back(), RoundEnd::TimedOut);
    t.game.MoveClockTick();
    // Once the clock has run out, a further tick sends nothing.
    EXPECT_EQ(t.link.Sent.size(), 2u) << "the clock has stopped";
}

TEST(OnlineClock, MovesRestartIt) {
    TestTable t;
    t.s.OnlineMode = true;
    t.Hand(1, "2c 5c");
    t.Hand(2, "2h");
    t.Hand(3, "2s");
    t.Stock();
    t.s.TurnPhase = 1;
    // Starting from 3 seconds shows that the take resets the clock to the full 26.
    t.s.MoveClockSecs = 3;
    t.Take(1, 2);
    EXPECT_EQ(t.s.MoveClockSeat, 1);
    EXPECT_EQ(t.s.MoveClockSecs, 26);
    t.Select(1, "5c");
    t.Play(1, 2, 0);
    EXPECT_EQ(t.s.MoveClockSeat, 2) << "after a discard the next seat's clock runs";
}

TEST(Lifecycle, ASessionAtATableOfOnesOwnLeavesTheNetworkBehind) {
    for (const bool networked : {false, true}) {
        LocalTable t(3);
        t.game.State().NetMode = true;   // as a LAN link leaves it
        // StartSession sets NetMode to the flag it is given, clearing what a LAN link left behind.
        t.game.StartSession(SessionStart{NewPlayerSlot, "Ann", 0, 0, networked});
        EXPECT_EQ(t.game.State().NetMode, networked) << networked;
        EXPECT_EQ(t.game.State().PlayerName, "Ann");
        EXPECT_EQ(t.game.State().DealState, DealtWaiting);
    }
}

}  // namespace
