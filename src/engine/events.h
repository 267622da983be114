// How the engine reaches the world: notifications to whoever shows the table,
// the decisions of the seats the program runs itself, and the record keepers
// called when a session is left.
#pragma once

#include <string>
#include <string_view>

#include <array>
#include <cstdint>

#include "cards.h"
#include "move.h"
#include "table_state.h"

namespace engine {

// One end of a card flight, in table terms; the presentation turns it into
// pixels.
enum class Spot { PileTop, StockTop, HandCentre, HandCard, TableSlot };

struct FlightEnd {
    Spot Where = Spot::PileTop;
    int Seat = 0;   // HandCentre, HandCard
    int Slot = 0;   // HandCard, TableSlot
};

struct FlightPath {
    FlightEnd From;
    FlightEnd To;
    bool FaceUp = true;
};

// What a name plate shows.
enum class PlateText {
    Clear,
    Name,       // SeatName, yellow
    Rummy,      // "Rummy!", red
    Penalty,    // "$: " + value, blue
    DeadHeat,   // "Dead heat...", blue
};

// How a round ended: a seat went out, nobody could (dead heat), the local
// move clock ran out, or the table stopped (a player left, the server ended it).
enum class RoundEnd { Won, DeadHeat, TimedOut, Stopped };

// What the table tells whoever shows it. Every call is a notification; the
// engine never waits for an answer except the blocking effects of a move.
class TableEvents {
public:
    virtual ~TableEvents() = default;
    virtual void ShowGameScreen() = 0;   // a deal lays out the table and hides the menu
    virtual void HideGameScreen() = 0;   // leaving the table, before the record keepers run
    virtual void RepaintHand(int seat, bool faceUp) = 0;
    virtual void RepaintDeckArea() = 0;
    virtual void RepaintTable() = 0;
    virtual void RepaintPlates() = 0;    // score plates, seat panels, the turn hand, clocks
    virtual void RepaintCounter() = 0;   // the round counter plate
    virtual void ShowPlate(int seat, PlateText text, int value) = 0;
    virtual void ControlsChanged() = 0;  // what the game buttons or the main timer may do
    virtual void FlyCard(const FlightPath& path, const CardCode& code) = 0;
    virtual void PlayEffect(std::string_view name, bool wait) = 0;
    virtual void Pause(int milliseconds) = 0;   // the short waits at a networked round end
    virtual void RoundEnded(RoundEnd how) = 0;
    virtual void ShowMenuScreen() = 0;   // leaving the table brings the menu back
};

// What happened at the table, for whoever follows it besides the window: the
// link to the other programs of a networked table above all. Every call is a
// notification made on the table's own thread.
class GameListener {
public:
    virtual ~GameListener() = default;
    // A move was accepted for `seat` and is about to play (so a link sends it
    // before its flights). Moves that arrived from elsewhere carry Remote.
    virtual void MovePlayed(int /*seat*/, const Move& /*move*/, MoveOrigin /*origin*/) {}
    // A move that waited for the one in progress was refused when its turn came.
    virtual void MoveRefused(int /*seat*/, const Move& /*move*/, MoveOrigin /*origin*/,
                             MoveCheck /*why*/) {}
    // A round was dealt: from a deck shuffled here, or from one received.
    virtual void RoundDealt(const DeckImage& /*deck*/, bool /*dealtHere*/) {}
    // A round ended with these session scores of seats 1..3 (index 0 unused).
    virtual void RoundScored(const std::array<std::int32_t, 4>& /*seatScores*/, RoundEnd /*how*/) {}
    // The local seat's move clock ran out.
    virtual void MoveClockExpired() {}
    // The local seat's turn was undone: the table is as it was before its draw.
    virtual void TurnRestored() {}
    // A move and the moves that waited for it have all been played: the
    // table takes what else arrived meanwhile (a window's flights turn the
    // event loop in the middle of a move).
    virtual void TableIdle() {}
};

// A seat played by this program (the computer player): the move it makes
// now, in its draw or its play phase. It sees the table as it is and never
// changes it; the engine checks and plays the move.
class SeatController {
public:
    virtual ~SeatController() = default;
    virtual Move Decide(const TableState& state, int seat) = 0;
};

// Who sits down at the bottom seat when a session starts from the menu.
struct SessionStart {
    std::uint8_t PlayerSlot = NewPlayerSlot;   // 1..5 a club member, or a PlayerSlotValue
    std::string PlayerName;                    // code page 1251
    std::int32_t GameNo = 0;                   // rounds played before this session
    std::int32_t StartScore = 0;               // total score before this session
    // At a LAN or online table whose link has set up the network state;
    // otherwise the session is at a table of one's own.
    bool Networked = false;
};

// The values a left session hands to the record keepers.
struct SessionSummary {
    GameMode Mode = GameMode::Local;
    std::string PlayerName;       // code page 1251; "a/b/c" for networked tables
    int SessionGames = 0;
    int SessionScore = 0;
    int GameNo = 0;
    int TotalScore = 0;
    double Rating = 0;
    bool CycleEnded = false;      // GameNo mod 20 = 0
};

// The record keepers that leaving the table calls, in this order. Each step
// is called only in the modes where it applies.
class SessionRecorder {
public:
    virtual ~SessionRecorder() = default;
    // Rating play: Kon and KonL of the account grow by the session length and
    // the rating is recomputed; answers whether the rating cycle closed.
    virtual bool UpdateAccountGame(const TableState& state) = 0;
    // The player's new rating: the local rating of a club or LAN player, or
    // the account's rating in rating play.
    virtual double NewRating(const TableState& state) = 0;
    virtual void WriteHistory(const SessionSummary& summary) = 0;
    virtual void ReportStatistics(const TableState& state, const SessionSummary& summary) = 0;
    // Club or LAN player file: the player's line with name, rating, GameNo
    // and TotalScore.
    virtual void StoreClubLine(const TableState& state, const SessionSummary& summary) = 0;
    virtual void CloseLanSockets() = 0;
    // End of a 20-round cycle in local or LAN play: the end-of-game dialog,
    // then, against the computer, the offer to the world top ten.
    virtual void ShowEndOfCycle(const TableState& state, const SessionSummary& summary) = 0;
    // Rating play with a closed rating cycle: the world records and the
    // end-of-game dialog.
    virtual void SubmitRatingCycle(const TableState& state, const SessionSummary& summary) = 0;
    virtual void ShowTournamentLobby() = 0;
};

}  // namespace engine
