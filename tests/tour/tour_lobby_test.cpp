// The lobby's seat rules and refresh steps on tables built in memory.
#include <gtest/gtest.h>

#include "tour/lobby.h"

namespace {

using tour::SeatCaption;
using tour::TQulTable_3;
using tour::TSeatButton;
using tour::TTourState;

// Builds table contents for the tests: a nick starting with 'X' makes an empty seat with score 0,
// and any other nick gets 10 times its seat number, so 10, 20 or 30.
TQulTable_3 Table(const char* nick1, const char* nick2, const char* nick3) {
    TQulTable_3 t;
    const char* nicks[3] = {nick1, nick2, nick3};
    for (int k = 0; k < 3; ++k) {
        t.Seats[static_cast<std::size_t>(k)].Nick = nicks[k];
        t.Seats[static_cast<std::size_t>(k)].Score = nicks[k][0] == 'X' ? 0 : 10 * (k + 1);
    }
    return t;
}

// An occupied seat's button shows the nick and score and is never enabled.
TSeatButton Occupant(const char* nick, long long score) {
    return {SeatCaption::Occupant, false, nick, score};
}
// These are the button values the cases expect; Take and TakeDisabled differ only in whether the
// seat may be clicked.
const TSeatButton Take{SeatCaption::TakePlace, true, "", 0};
const TSeatButton TakeDisabled{SeatCaption::TakePlace, false, "", 0};
const TSeatButton Free{SeatCaption::Free, false, "", 0};
const TSeatButton LogOff{SeatCaption::LogOff, true, "", 0};

TEST(SeatRules, EachSeatButtonFollowsTheSeatsBeforeIt) {
    struct Case {
        const char* name;
        TQulTable_3 table;
        int waitTable, waitSeat;   // the player's waiting seat; the table shown is 4
        std::array<TSeatButton, 3> expected;
        int waitTableAfter;
    };
    // Among free seats, only the one right after the occupied ones offers Take, and later ones
    // show Free. While the player waits at a seat of the shown table, that seat offers LogOff
    // unless it is seat 3, and every Take is disabled. If a seat before the player's waiting seat
    // is freed, the wait is dropped and the free seats offer Take again. Waiting at another table
    // disables Take here but keeps the wait.
    const Case cases[] = {
        {"empty table", Table("X", "X", "X"), 0, 0, {Take, Free, Free}, 0},
        {"seat 1 taken", Table("ann", "X", "X"), 0, 0, {Occupant("ann", 10), Take, Free}, 0},
        {"two taken", Table("ann", "bob", "X"), 0, 0, {Occupant("ann", 10), Occupant("bob", 20), Take}, 0},
        {"full", Table("ann", "bob", "cid"), 0, 0,
         {Occupant("ann", 10), Occupant("bob", 20), Occupant("cid", 30)}, 0},
        {"waiting at seat 2 here", Table("ann", "me", "X"), 4, 2, {Occupant("ann", 10), LogOff, TakeDisabled}, 4},
        {"waiting at seat 1 here", Table("me", "X", "X"), 4, 1, {LogOff, TakeDisabled, Free}, 4},
        {"seat 3 is never left", Table("ann", "bob", "me"), 4, 3,
         {Occupant("ann", 10), Occupant("bob", 20), Occupant("me", 30)}, 4},
        {"waiting elsewhere", Table("ann", "X", "X"), 7, 1, {Occupant("ann", 10), TakeDisabled, Free}, 7},
        {"seat 1 given up under the player", Table("X", "me", "X"), 4, 2, {Take, Occupant("me", 20), Take}, 0},
    };
    for (const Case& c : cases) {
        TTourState state;
        state.WaitTable = c.waitTable;
        state.WaitSeat = c.waitSeat;
        // Table 4 is the one shown; ShowTableSeats may change WaitTable, which is checked
        // afterwards.
        const auto seats = tour::ShowTableSeats(state, c.table, 4);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(seats[static_cast<std::size_t>(k)], c.expected[static_cast<std::size_t>(k)])
                << c.name << ", seat " << k + 1;
        }
        EXPECT_EQ(state.WaitTable, c.waitTableAfter) << c.name;
    }
}

TEST(SeatRules, SameAddressIsRefusedExceptOnALoopbackServer) {
    TTourState state;
    state.OwnClient.IP = "203.0.113.7";
    tour::TQulClient first;
    first.IP = "203.0.113.7";
    tour::TQulClient other;
    other.IP = "198.51.100.1";
    state.TableServerAddress = "192.0.2.10";
    // A refusal happens when any listed client shares the own client's address; an empty list, or
    // one with only other addresses, is not refused.
    EXPECT_TRUE(tour::SameAddressRefused(state, {other, first}));
    EXPECT_FALSE(tour::SameAddressRefused(state, {other}));
    EXPECT_FALSE(tour::SameAddressRefused(state, {}));
    // With the table server at the loopback address, a shared address is allowed.
    state.TableServerAddress = "127.0.0.1";
    EXPECT_FALSE(tour::SameAddressRefused(state, {first}));
}

TEST(LobbyRefresh, AnOpenTournamentShowsTablesFromTheEndOfTheList) {
    TTourState state;
    tour::TLobby lobby(state);
    tour::TLobbyRead read;
    read.Tables = std::array<TQulTable_3, 10>{};
    (*read.Tables)[0] = Table("X", "X", "X");
    (*read.Tables)[0].IP = "127.0.0.1";
    (*read.Tables)[0].Port = 25671;
    (*read.Tables)[3] = Table("ann", "X", "X");
    // Info 'Y' marks the tournament as open, and underscores in the message are shown as spaces.
    read.Info = tour::ServerInfo{'Y', "Welcome_to_the_tables"};
    std::optional<tour::TSeatClear> clear;
    lobby.ApplyRead(read, &clear);
    EXPECT_TRUE(lobby.TournamentOpen());
    // clear stays empty because no seat was waiting.
    EXPECT_FALSE(clear);
    EXPECT_EQ(state.ServerMessage, "Welcome to the tables");
    // The address comes from table 1's IP, and the base port is its port minus one, so 25671 gives
    // 25670; TablePort(4) adds the table number to give 25674.
    EXPECT_EQ(state.TableServerAddress, "127.0.0.1");
    EXPECT_EQ(state.TableBasePort, 25670);
    EXPECT_EQ(lobby.TablePort(4), 25674);
    // Buttons is indexed from 0, so [3] is table 4.
    EXPECT_EQ(lobby.Buttons()[3][0], Occupant("ann", 10));
    EXPECT_EQ(lobby.Buttons()[3][1], Take);
    EXPECT_TRUE(lobby.LobbyButtonsEnabled());
    EXPECT_TRUE(lobby.MayClose());

    // Waiting at a seat: nothing else may be clicked, the window stays.
    lobby.SeatTaken(4, 2);
    // SeatTaken marks the player as waiting at table 4, seat 2, with OnlineState 1.
    EXPECT_EQ(state.OnlineState, 1);
    EXPECT_EQ(state.OnlineTable, 4);
    (*read.Tables)[3] = Table("ann", "me", "X");
    lobby.ApplyRead(read, &clear);
    // The next refresh shows the seat with LogOff and disables Take at other tables, and while
    // waiting the lobby buttons and window close are locked.
    EXPECT_EQ(lobby.Buttons()[3][1], LogOff);
    EXPECT_EQ(lobby.Buttons()[0][0], TakeDisabled);
    EXPECT_FALSE(lobby.LobbyButtonsEnabled());
    EXPECT_FALSE(lobby.MayClose());
}

TEST(LobbyRefresh, AClosedOrUnreadTournamentFreesTheWaitingSeat) {
    struct Case {
        const char* name;
        bool tablesRead;
        bool infoRead;
        char on;
    };
    // A closed tournament ('N'), an unread tables list and an unread info record all count as the
    // tournament being off.
    for (const Case c : {Case{"closed", true, true, 'N'}, Case{"tables unread", false, true, 'Y'},
                         Case{"info unread", true, false, 'Y'}}) {
        TTourState state;
        tour::TLobby lobby(state);
        lobby.SeatTaken(2, 3);
        tour::TLobbyRead read;
        if (c.tablesRead) {
            read.Tables = std::array<TQulTable_3, 10>{};
        }
        if (c.infoRead) {
            read.Info = tour::ServerInfo{c.on, ""};
        }
        std::optional<tour::TSeatClear> clear;
        lobby.ApplyRead(read, &clear);
        EXPECT_FALSE(lobby.TournamentOpen()) << c.name;
        // The waiting seat, table 2 seat 3, is reported for freeing, and the player's wait and
        // OnlineState are reset.
        ASSERT_TRUE(clear) << c.name;
        EXPECT_EQ(clear->Table, 2);
        EXPECT_EQ(clear->Seat, 3);
        EXPECT_EQ(state.WaitTable, 0);
        EXPECT_EQ(state.OnlineState, 0);
        for (const auto& table : lobby.Buttons()) {
            for (const TSeatButton& b : table) {
                // Every seat of every table shows ServerOff and is disabled, while the lobby's own
                // buttons stay enabled.
                EXPECT_EQ(b.Caption, SeatCaption::ServerOff) << c.name;
                EXPECT_FALSE(b.Enabled);
            }
        }
        EXPECT_TRUE(lobby.LobbyButtonsEnabled()) << c.name;
    }
}

TEST(LobbyRefresh, ASingleRecordFillsTableTenAndLeavesTableOneDefault) {
    TTourState state;
    tour::TLobby lobby(state);
    tour::TLobbyRead read;
    read.Tables = std::array<TQulTable_3, 10>{};
    read.Info = tour::ServerInfo{'Y', ""};
    // A null clear pointer is passed here with no seat waiting.
    lobby.ApplyRead(read, nullptr);
    EXPECT_EQ(state.TableServerAddress, "0.0.0.0");
    EXPECT_EQ(state.TableBasePort, -1);
}

TEST(LobbyOpen, AnUnreadRecordLeavesTheScoreAtMinusOneAndANegativeScoreIsKept) {
    TTourState state;
    state.WaitTable = 3;
    state.OnlineState = 10;
    servicecodec::TQulUser user;
    user.Nick = "ann";
    user.City = "Lyon";
    user.Country1 = "France";
    user.Sex = 'F';
    tour::TQulClient record;
    record.Kon = 9;
    record.Rating = 4;
    tour::TLobby lobby(state);
    // Without a record the score is -1 and Kon 0, and an empty IP is stored as "X"; Open also
    // drops any wait and resets OnlineState to 0.
    lobby.Open(user, "", std::nullopt);
    EXPECT_EQ(state.OwnClient.Score, -1);
    EXPECT_EQ(state.OwnClient.Kon, 0);
    EXPECT_EQ(state.OwnClient.IP, "X");
    EXPECT_EQ(state.WaitTable, 0);
    EXPECT_EQ(state.OnlineState, 0);
    record.Score = -110;   // a lost game: a score below zero is read like any other
    // With a record, its score, Kon and Rating are taken as read, and the user's city and sex go
    // into TableClients[3].
    lobby.Open(user, "203.0.113.7", record);
    EXPECT_EQ(state.OwnClient.Score, -110);
    EXPECT_EQ(state.OwnClient.Kon, 9);
    EXPECT_EQ(state.OwnClient.Rating, 4);
    EXPECT_EQ(state.TableClients[3].City, "Lyon");
    EXPECT_EQ(state.TableClients[3].Sex, 'F');
}

TEST(LobbyOpen, AConnectionErrorFreesOnlyThePlayersOwnSeat) {
    TTourState state;
    tour::TLobby lobby(state);
    lobby.SeatTaken(5, 1);
    // Only the player's own waiting seat, table 5 seat 1, is listed, with Sex 'M' since no user
    // was opened; the wait is cleared, so a second call lists nothing.
    const auto clears = lobby.ConnectionErrorClears();
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].Seat, 1);
    EXPECT_EQ(clears[0].Table, 5);
    EXPECT_EQ(clears[0].Sex, 'M');
    EXPECT_EQ(state.WaitTable, 0);
    EXPECT_TRUE(lobby.ConnectionErrorClears().empty());
}

}  // namespace
