// A LAN table of three programs with the bytes carried in memory: the host
// link, two joiner links, and a pump that moves what each writes to the
// others, a read at a time.
#include "net/lan_link.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>

#include "morvane-bot/bot_table.h"
#include "engine/invariants.h"
#include "net/deal_message.h"
#include "net/lan_messages.h"
#include "net/move_text.h"
#include "same_table.h"

namespace {

using namespace netproto;
using engine::Move;
using engine::TableState;
using lantest::SameTable;

// Host-side double: each write is queued per connection instead of being sent, and any write that
// is a move also records its role digit, so tests can check who was sent which role's moves.
struct Host : LanHostLink {
    bot::BotTable& table;
    std::map<int, std::string> out;   // per connection, not yet delivered
    std::map<int, bool> closed;       // connection -> closed with its bytes flushed
    std::vector<std::pair<int, std::string>> chats;
    std::vector<std::string> losses, logs;
    // Every waiting state the host reported, in order; tests read the last one.
    std::vector<LanWaiting> waiting;

    explicit Host(bot::BotTable& t) : LanHostLink(t.Game()), table(t) {}
    std::vector<std::pair<int, int>> movesSent;   // connection, role digit

    void WriteTo(int peer, const std::string& bytes) override {
        out[peer] += bytes;
        // Only writes that decode as one move are recorded, so seats, deals and chat lines are not
        // counted here.
        if (const auto move = DecodeLanMove(bytes)) movesSent.emplace_back(peer, move->Role);
    }
    // Pump takes any entry as a close, whatever the flush flag.
    void ClosePeer(int peer, bool flush) override { closed[peer] = flush; }
    void ChatReceived(int role, const std::string& text) override { chats.emplace_back(role, text); }
    void SessionLost(LanLoss, const std::string& reason) override { losses.push_back(reason); }
    void WaitingChanged(LanWaiting state) override { waiting.push_back(state); }
    void Log(const std::string& line) override { logs.push_back(line); }
};

// Joiner-side double: bytes for the host collect in one string, and a seat assignment makes its
// bot table sit down under the joiner's own name.
struct Joiner : LanJoinLink {
    bot::BotTable& table;
    std::string name;
    std::string out;
    bool closed = false;
    std::vector<std::pair<int, std::string>> chats;
    std::vector<std::pair<LanLoss, std::string>> losses;
    std::vector<std::string> logs;

    Joiner(bot::BotTable& t, std::string n) : LanJoinLink(t.Game()), table(t), name(std::move(n)) {}
    void WriteToHost(const std::string& bytes) override { out += bytes; }
    void CloseConnection() override { closed = true; }
    void Seated(int) override { table.SitDown(name); }
    void ChatReceived(int role, const std::string& text) override { chats.emplace_back(role, text); }
    void SessionLost(LanLoss loss, const std::string& reason) override { losses.emplace_back(loss, reason); }
    void Log(const std::string& line) override { logs.push_back(line); }
};

// Host and joiners; connection i of the host is joiner i.
struct LanTable {
    // The host's table is declared before host, because host takes that table's game in its
    // constructor and members are built in declaration order.
    bot::BotTable hostTable;
    Host host{hostTable};
    std::vector<std::unique_ptr<bot::BotTable>> tables;
    std::vector<std::unique_ptr<Joiner>> joiners;
    std::set<int> gone;   // connections whose joiner was killed
    // Moves played across all programs, used in failure messages and in the session test's
    // minimum.
    std::size_t moves = 0;

    explicit LanTable(int joinerCount) {
        // A fixed shuffle seed gives the same deals, and so the same sessions, on every run.
        hostTable.Game().SetShuffleSeed(17);
        host.StartWaiting("Hostess");
        for (int i = 0; i < joinerCount; ++i) {
            tables.push_back(std::make_unique<bot::BotTable>());
            // The first joiner is Ann and any later one is Bob; the tests make at most two.
            joiners.push_back(std::make_unique<Joiner>(*tables.back(), i == 0 ? "Ann" : "Bob"));
            joiners.back()->StartJoining(joiners.back()->name);
            // The host opens connection i before joiner i reports its connection, and the pump
            // finishes the handshake before the next joiner comes, so joiner 0 always gets role 2
            // and joiner 1 gets role 3.
            EXPECT_TRUE(host.PeerOpened(i));
            joiners.back()->Connected();
            Pump();
        }
    }

    // Carries everything written until nothing moves.
    void Pump() {
        // A pass over all joiners repeats until one moves nothing, so replies set off by delivered
        // bytes are carried too.
        for (bool moved = true; moved;) {
            moved = false;
            for (int i = 0; i < static_cast<int>(joiners.size()); ++i) {
                Joiner& j = *joiners[i];
                // A killed joiner neither reads nor writes again, and its queues are left as they
                // are.
                if (gone.count(i)) continue;
                if (!host.out[i].empty()) {
                    // The queue is emptied before delivery, so anything written in response lands
                    // in a fresh queue for a later pass.
                    const std::string bytes = std::exchange(host.out[i], {});
                    j.Bytes(bytes);
                    moved = true;
                }
                // A close reaches the joiner after the bytes queued ahead of it, and only once.
                if (host.closed.count(i) && !j.closed) {
                    j.Closed("the host closed the connection");
                    j.closed = true;
                    moved = true;
                }
                // Once the host has closed a connection, that joiner's bytes are no longer
                // carried; they stay in its queue.
                if (!j.out.empty() && !host.closed.count(i)) {
                    host.PeerBytes(i, std::exchange(j.out, {}));
                    moved = true;
                }
            }
        }
    }

    // The joiner is marked gone before the host hears of the close, so the messages the host then
    // sends to the others are carried, but none go to the dead joiner.
    void Kill(int i) {
        gone.insert(i);
        host.PeerClosed(i);
        Pump();
    }

    // The host's table first, then the joiners' in connection order; Round ticks them in this
    // order.
    std::vector<bot::BotTable*> All() {
        std::vector<bot::BotTable*> all{&hostTable};
        for (auto& t : tables) all.push_back(t.get());
        return all;
    }

    ::testing::AssertionResult Agree() {
        // Returns the first joiner table that differs from the host's, with SameTable's message,
        // or success if all match.
        for (auto& t : tables) {
            const auto same = SameTable(hostTable.State(), t->State());
            if (!same) return same;
        }
        return ::testing::AssertionSuccess();
    }

    // One tick of every program in turn, the bytes carried after each move.
    // False when the session is over or nothing can happen any more.
    bool Round(const std::function<void()>& afterMove) {
        bool acted = false;
        for (bot::BotTable* t : All()) {
            // Tick reports whether the bot moved; each move is carried to every program before
            // afterMove runs, so agreement is checked after every single move and not just at the
            // end.
            if (t->Tick()) {
                acted = true;
                ++moves;
                Pump();
                afterMove();
            }
            t->TakeRoundLine();
        }
        // Only the host deals the next round, and its deck reaches the joiners through the pump;
        // the deal counts as action so the session loop does not stop between rounds.
        if (hostTable.Game().MayDealNext()) {
            hostTable.Game().NextGame();
            Pump();
            acted = true;
        }
        return acted;
    }

    void PlaySession(const std::function<void()>& afterMove) {
        // The 5000-round guard ends a session that never finishes, and a round where nothing
        // happened ends it too; callers then check SessionOver themselves.
        for (int guard = 0; guard < 5000 && !hostTable.SessionOver(); ++guard) {
            if (!Round(afterMove)) break;
            // An ASSERT inside afterMove only returns from that lambda, so a fatal failure is
            // checked here to stop playing.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
};

TEST(LanLink, HandshakeGivesRolesNamesAndSeats) {
    LanTable t(2);
    const TableState& h = t.hostTable.State();
    const TableState& a = t.tables[0]->State();
    const TableState& b = t.tables[1]->State();
    // After two joins the host's NetClientTop is 1, and the joiners hold roles 2 and 3 in the
    // order they connected.
    EXPECT_EQ(h.NetClientTop, 1);
    EXPECT_EQ(a.NetRole, 2);
    EXPECT_EQ(b.NetRole, 3);
    EXPECT_EQ(a.NetClientTop, 1) << "role 2 heard of the third player";
    EXPECT_EQ(b.NetClientTop, 1);
    EXPECT_EQ(a.NetState, 2);
    // Each program sees itself at seat 3 and the others by LocalSeatOf.
    EXPECT_EQ(h.SeatName[3], "Hostes");
    // On the host, role 2 (Ann) sits at seat 1 and role 3 (Bob) at seat 2; each joiner sees the
    // same ring turned so that it is at seat 3.
    EXPECT_EQ(h.SeatName[1], "Ann   ");
    EXPECT_EQ(h.SeatName[2], "Bob   ");
    EXPECT_EQ(a.SeatName[3], "Ann   ");
    EXPECT_EQ(a.SeatName[2], "Hostes");
    EXPECT_EQ(a.SeatName[1], "Bob   ");
    EXPECT_EQ(b.SeatName[3], "Bob   ");
    EXPECT_EQ(b.SeatName[1], "Hostes");
    EXPECT_EQ(b.SeatName[2], "Ann   ");
    EXPECT_EQ(t.host.waiting.back(), LanWaiting::ThirdConnected);
    EXPECT_TRUE(t.host.MayStart());

    EXPECT_FALSE(t.host.PeerOpened(7)) << "a fourth program gets no seat";
    // The host sitting down starts the session, and after the pump the host's NetState is 3.
    t.hostTable.SitDown("Hostess");
    t.Pump();
    EXPECT_EQ(h.NetState, 3);
    EXPECT_FALSE(t.host.PeerOpened(8)) << "nor does anyone once the session started";
    EXPECT_TRUE(t.Agree());
}

TEST(LanLink, AJoinOfAnotherGameGetsNoAnswer) {
    bot::BotTable table;
    Host host(table);
    host.StartWaiting("Hostess");
    const TableState before = table.State();
    ASSERT_TRUE(host.PeerOpened(0));
    // A join naming game 42 gets no answer and changes no seat, leaving NetClientTop at -1. The
    // same connection can still join afterwards with the right id.
    host.PeerBytes(0, EncodeJoinRequest(42, "Eve"));
    EXPECT_TRUE(host.out[0].empty());
    EXPECT_EQ(table.State().NetClientTop, -1);
    EXPECT_EQ(table.State().SeatName, before.SeatName);
    host.PeerBytes(0, EncodeJoinRequest(identity::GameId, "Eve"));
    // Eve is given role 2, and the third seat is filled with "PC" while no second joiner is there.
    EXPECT_EQ(host.out[0], EncodeSeatAssignment(2, {"Hostes", "Eve   ", "PC    "}));
}

TEST(LanLink, TwoPlayersPlayASessionAndEveryTableAgreesAfterEveryMove) {
    LanTable t(2);
    t.hostTable.SitDown("Hostess");
    t.Pump();
    ASSERT_TRUE(t.Agree());
    t.PlaySession([&] { ASSERT_TRUE(t.Agree()) << "after move " << t.moves; });
    ASSERT_TRUE(t.hostTable.SessionOver());
    for (auto* table : t.All()) {
        EXPECT_TRUE(table->SessionOver());
        // SessionGameNo ends at 2 on every table: a session is two rounds.
        EXPECT_EQ(table->State().SessionGameNo, 2);
        EXPECT_TRUE(engine::CheckInvariants(table->State()).empty());
    }
    EXPECT_GT(t.moves, 10u);
    EXPECT_TRUE(t.host.losses.empty());
    for (auto& j : t.joiners) {
        EXPECT_TRUE(j->losses.empty());
        EXPECT_EQ(j->logs.size(), 1u) << "only the seat was logged, nothing refused";
    }
    EXPECT_EQ(t.host.logs.size(), 2u) << "only the two joins were logged";
}

TEST(LanLink, WithOneJoinerTheHostPlaysTheThirdRole) {
    LanTable t(1);
    t.hostTable.SitDown("Hostess");
    t.Pump();
    // With one joiner NetClientTop is 0, and the joiner sees the missing third player as "PC" at
    // its seat 1, where role 3 sits.
    EXPECT_EQ(t.hostTable.State().NetClientTop, 0);
    EXPECT_EQ(t.tables[0]->State().SeatName[1], "PC    ");
    t.PlaySession([&] { ASSERT_TRUE(t.Agree()) << "after move " << t.moves; });
    ASSERT_TRUE(t.hostTable.SessionOver());
    EXPECT_TRUE(t.tables[0]->SessionOver());
    EXPECT_EQ(t.joiners[0]->logs.size(), 1u) << "only the seat was logged, nothing refused";
    int computerMoves = 0;
    // Every move the host sends goes to connection 0: role 1 moves are the host's own, and role 3
    // moves are the host's computer player.
    for (const auto& [peer, role] : t.host.movesSent) {
        EXPECT_EQ(peer, 0);
        EXPECT_NE(role, 2) << "the joiner's own moves are not sent back";
        computerMoves += role == 3;
    }
    EXPECT_GT(computerMoves, 4) << "the host's computer player plays role 3";
}

// Each player brings his own count of games from his LAN player file; the
// session is two rounds on every program whatever the counts' parities.
TEST(LanLink, ASessionIsTwoRoundsWhateverEachPlayersGameCount) {
    // Both parities on each side, four combinations in all.
    for (const int joinerGames : {7, 8}) {
        for (const int hostGames : {4, 5}) {
            SCOPED_TRACE("joiner " + std::to_string(joinerGames) + ", host " + std::to_string(hostGames));
            LanTable t(1);
            t.tables[0]->Game().State().GameNo = joinerGames;
            t.hostTable.SitDown("Hostess");
            t.hostTable.Game().State().GameNo = hostGames;
            t.Pump();
            t.PlaySession([&] { ASSERT_TRUE(t.Agree()) << "after move " << t.moves; });
            for (auto* table : t.All()) {
                EXPECT_TRUE(table->SessionOver());
                EXPECT_EQ(table->State().SessionGameNo, 2);
            }
            EXPECT_EQ(t.joiners[0]->logs.size(), 1u) << "only the seat was logged, nothing refused";
            // The joiner's count ends exactly one above its start, 8 from 7 or 9 from 8, whatever
            // the host's count was.
            EXPECT_EQ(t.tables[0]->State().GameNo, joinerGames + 1);
        }
    }
}

// Plays until the first joiner (role 2) is to draw in a running round.
void UntilRole2Draws(LanTable& t) {
    t.hostTable.SitDown("Hostess");
    t.Pump();
    for (int guard = 0; guard < 500; ++guard) {
        const TableState& a = t.tables[0]->State();
        // TurnPhase 3 on Ann's table, in a running round, is the point this helper waits for; it
        // gives up after 500 rounds.
        if (a.DealState == engine::RoundRunning && a.TurnPhase == 3) return;
        // A round in which nobody can act fails here rather than using up the guard.
        ASSERT_TRUE(t.Round([] {}));
    }
    FAIL() << "role 2 never came to draw";
}

TEST(LanLink, TwoMovesInOneReadAreAppliedAndRelayedOnceEach) {
    LanTable t(2);
    UntilRole2Draws(t);
    Joiner& ann = *t.joiners[0];
    ASSERT_TRUE(ann.table.Tick());   // the draw
    ASSERT_TRUE(ann.table.Tick());   // a lay or the discard
    // Both moves wait unsent in Ann's queue, each LanMoveLength long, so the host can be handed
    // them as one read.
    ASSERT_EQ(ann.out.size(), 2 * LanMoveLength);
    const std::string both = std::exchange(ann.out, {});
    ASSERT_TRUE(t.host.out[1].empty());
    t.host.PeerBytes(0, both);
    // Bob's connection gets the two moves exactly as received, in the same order and with nothing
    // added.
    EXPECT_EQ(t.host.out[1], both) << "each relayed once, alone, in order";
    EXPECT_TRUE(t.host.out[0].empty()) << "nothing goes back to the sender";
    // The host applied both moves before any pump, so it already matches Ann.
    EXPECT_TRUE(SameTable(t.hostTable.State(), ann.table.State()));
    t.Pump();
    EXPECT_TRUE(t.Agree());
}

TEST(LanLink, AMoveSplitAtEveryBytePositionIsAppliedOnce) {
    LanTable t(2);
    UntilRole2Draws(t);
    Joiner& ann = *t.joiners[0];
    ASSERT_TRUE(ann.table.Tick());
    const std::string draw = std::exchange(ann.out, {});
    ASSERT_EQ(draw.size(), LanMoveLength);
    engine::URummyInt& host = t.hostTable.Game();
    const TableState saved = host.State();
    // The cut runs from 0 to the full length, so an empty first piece and an empty last piece are
    // both tried.
    for (std::size_t cut = 0; cut <= draw.size(); ++cut) {
        // The host's state is restored and Bob's queue cleared on each pass, so every cut replays
        // the same draw from the same table.
        host.State() = saved;
        t.host.out[1].clear();
        t.host.PeerBytes(0, draw.substr(0, cut));
        if (cut < draw.size()) {
            EXPECT_TRUE(SameTable(host.State(), saved)) << "applied before it was whole, cut " << cut;
        }
        t.host.PeerBytes(0, draw.substr(cut));
        // After the second piece the draw has been applied once: play phase 1, and role 2's seat 1
        // on the host holds one more card.
        EXPECT_EQ(host.State().TurnPhase, engine::PlayPhase(1)) << cut;
        EXPECT_EQ(host.State().HandCount[1], saved.HandCount[1] + 1) << cut;
        // Bob is sent the draw once and whole, whatever the cut.
        EXPECT_EQ(t.host.out[1], draw) << cut;
    }
    t.Pump();
    EXPECT_TRUE(t.Agree());
}

TEST(LanLink, JunkNeverChangesTheTable) {
    LanTable t(2);
    UntilRole2Draws(t);
    const TableState saved = t.hostTable.State();
    // Seeded, so the random bytes are the same on every run.
    std::mt19937 rng(9);
    std::string random(1000, '\0');
    for (char& c : random) c = static_cast<char>(rng());
    // Both draws are sent from Bob's connection 1 while role 2 is to draw: one under role 3, which
    // is Bob's own role but out of turn, and one under role 2, which is Ann's.
    const std::string role3Draw = EncodeLanMove(EncodeMoveText(Move::Take(engine::DrawSource::Stock)), 3);
    const std::string role2Draw = EncodeLanMove(EncodeMoveText(Move::Take(engine::DrawSource::Stock)), 2);
    struct Case { int peer; std::string bytes; const char* what; };
    const Case cases[] = {
        {0, random, "random bytes"},
        {1, role3Draw, "a move of a role not in turn"},
        {1, role2Draw, "a move in another joiner's name"},
        {0, EncodeJoinRequest(42, "Eve"), "a join naming another game"},
        {0, EncodeJoinRequest(identity::GameId, "Eve"), "a second join"},
        {0, EncodeLanDeal(engine::DeckOf(saved), 1), "a deal from a joiner"},
        {0, EncodeSeatAssignment(2, {"a", "b", "c"}), "a seat assignment from a joiner"},
        {0, std::string(AbortText), "abort from a joiner"},
        {0, EncodeChat(3, "spoof"), "chat in another's name"},
    };
    // Each case is fed to the host alone, and the table, both send queues, the chat list and the
    // connections must all stay as saved.
    for (const Case& c : cases) {
        t.host.PeerBytes(c.peer, c.bytes);
        EXPECT_TRUE(SameTable(t.hostTable.State(), saved)) << c.what;
        EXPECT_TRUE(t.host.out[0].empty() && t.host.out[1].empty()) << c.what << ": nothing relayed";
        EXPECT_TRUE(t.host.chats.empty()) << c.what;
        EXPECT_TRUE(t.host.closed.empty()) << c.what;
    }
    // At least one log line per case.
    EXPECT_GE(t.host.logs.size(), std::size(cases)) << "each was logged";

    // A 64 KiB line is more than any program of ours would send: the peer
    // is dropped, which breaks the session, but no card moves.
    t.host.PeerBytes(1, std::string(64 * 1024, 'x'));
    // The oversized line closes connection 1 and counts as one lost session, yet the hand, pile
    // and table cards are unchanged.
    EXPECT_EQ(t.host.closed.count(1), 1u);
    const TableState& now = t.hostTable.State();
    EXPECT_EQ(now.HandCards, saved.HandCards);
    EXPECT_EQ(now.PileCards, saved.PileCards);
    EXPECT_EQ(now.TableCards, saved.TableCards);
    EXPECT_EQ(t.host.losses.size(), 1u);
}

// A joiner that has its seat but not yet the host's deck holds an empty
// table: a begin, a draw or a lay from anyone posing as the host must not
// start a round with no cards in it.
TEST(LanLink, AJoinerWaitingForTheDeckRefusesEveryMove) {
    bot::BotTable table;
    Joiner joiner(table, "Ann");
    joiner.StartJoining("Ann");
    joiner.Connected();
    // The seat is given as role 2 without the deal that would follow it.
    joiner.Bytes(EncodeSeatAssignment(2, {"Hostes", "Ann   ", "PC    "}));
    const TableState waiting = table.State();
    // Empty means no stock and no pile, as on a table with no deal yet.
    const auto empty = [&] { return table.State().StockCount == 0 && table.State().PileCount == 0; };
    ASSERT_EQ(waiting.DealState, engine::DealtWaiting);
    ASSERT_TRUE(empty());
    // Begins and draws under roles 1 and 3, the roles a joiner hears from the host's connection;
    // each one is fed in turn.
    const std::string moves[] = {
        EncodeLanMove(EncodeMoveText(Move::Begin()), 1),
        EncodeLanMove(EncodeMoveText(Move::Begin()), 3),
        EncodeLanMove(EncodeMoveText(Move::Take(engine::DrawSource::Stock)), 1),
        EncodeLanMove(EncodeMoveText(Move::Take(engine::DrawSource::Pile)), 3),
    };
    for (const std::string& bytes : moves) {
        joiner.Bytes(bytes);
        EXPECT_EQ(table.State().DealState, waiting.DealState) << bytes;
        EXPECT_EQ(table.State().TurnPhase, waiting.TurnPhase) << bytes;
        EXPECT_TRUE(empty()) << bytes;
        EXPECT_FALSE(table.Tick()) << "the joiner's own seat has nothing to play: " << bytes;
    }
    // One log line for the seat, then one per refused move: five in all here.
    EXPECT_EQ(joiner.logs.size(), 1u + std::size(moves)) << "the seat, then each refusal";
}

TEST(LanLink, ChatReachesTheOthersOnce) {
    LanTable t(2);
    t.hostTable.SitDown("Hostess");
    t.Pump();
    Joiner& ann = *t.joiners[0];
    Joiner& bob = *t.joiners[1];
    ASSERT_TRUE(ann.SendChat("hello"));
    t.Pump();
    using Lines = std::vector<std::pair<int, std::string>>;
    // Ann's line reaches the host and Bob marked with her role 2, and is not echoed back to her.
    EXPECT_EQ(t.host.chats, (Lines{{2, "hello"}}));
    EXPECT_EQ(bob.chats, (Lines{{2, "hello"}}));
    EXPECT_TRUE(ann.chats.empty());
    ASSERT_TRUE(t.host.SendChat("hi both"));
    ASSERT_TRUE(bob.SendChat("yo"));
    t.Pump();
    // Ann hears the host as role 1 and Bob as role 3, in the order they were sent.
    EXPECT_EQ(ann.chats, (Lines{{1, "hi both"}, {3, "yo"}}));
    EXPECT_EQ(bob.chats, (Lines{{2, "hello"}, {1, "hi both"}}));
    // An empty line is not sent, since EncodeChat gives no bytes for it.
    EXPECT_FALSE(ann.SendChat(""));

    // A flood is cut to the burst ("hello" took one line of it, unless a
    // second has passed); the rest is dropped, not relayed.
    for (int i = 0; i < 3 * ChatBurst; ++i) ann.SendChat("spam");
    // Bob's list is cleared so only lines from the flood are counted. Ann's earlier "hello" may
    // have used one line of the burst, which is why the count may be ChatBurst-1 or ChatBurst.
    bob.chats.clear();
    t.Pump();
    EXPECT_GE(bob.chats.size(), static_cast<std::size_t>(ChatBurst - 1));
    EXPECT_LE(bob.chats.size(), static_cast<std::size_t>(ChatBurst));
}

TEST(LanLink, AKilledJoinerGivesTheHostTheLossAndTheOtherAbort) {
    LanTable t(2);
    UntilRole2Draws(t);
    // Bob, on connection 1 with role 3, is killed in the middle of a round.
    t.Kill(1);
    ASSERT_EQ(t.host.losses.size(), 1u);
    // The host's loss reason names the role that left.
    EXPECT_NE(t.host.losses[0].find("role 3"), std::string::npos) << t.host.losses[0];
    const TableState& h = t.hostTable.State();
    EXPECT_FALSE(h.GameActive);
    EXPECT_EQ(h.TurnPhase, engine::PhaseStopped);
    // The host closes Ann's connection with its bytes flushed, so the abort reaches her before the
    // close.
    EXPECT_EQ(t.host.closed.at(0), true) << "the other joiner's connection closes after the abort";
    Joiner& ann = *t.joiners[0];
    ASSERT_EQ(ann.losses.size(), 1u);
    EXPECT_EQ(ann.losses[0].first, LanLoss::Aborted);
    EXPECT_FALSE(ann.table.State().GameActive);
    EXPECT_FALSE(ann.table.Tick()) << "nothing plays on a stopped table";
}

TEST(LanLink, TheHostLeavingMidRoundIsALossForTheJoiner) {
    LanTable t(1);
    UntilRole2Draws(t);
    Joiner& ann = *t.joiners[0];
    // The host's close reaches Ann during a running round; she reports it as HostLeft and her
    // table stops.
    ann.Closed("the connection closed");
    ASSERT_EQ(ann.losses.size(), 1u);
    EXPECT_EQ(ann.losses[0].first, LanLoss::HostLeft);
    EXPECT_EQ(ann.table.State().TurnPhase, engine::PhaseStopped);
}

TEST(LanLink, AJoinerLostWhileWaitingFreesTheSeats) {
    LanTable t(2);
    // Ann is killed before the host sat down, so no round was being played.
    t.Kill(0);
    // NetClientTop is back to -1 and the host is expecting players again.
    EXPECT_EQ(t.hostTable.State().NetClientTop, -1);
    EXPECT_EQ(t.host.waiting.back(), LanWaiting::ExpectingPlayers);
    EXPECT_FALSE(t.host.MayStart());
    ASSERT_EQ(t.joiners[1]->losses.size(), 1u) << "the other joiner was told of the first";
    EXPECT_EQ(t.joiners[1]->losses[0].first, LanLoss::Aborted);
    EXPECT_TRUE(t.host.losses.empty()) << "no session was running";
    EXPECT_TRUE(t.host.PeerOpened(5)) << "the seats are free again";
}

}  // namespace
