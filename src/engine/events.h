// How the engine reaches the world: notifications to whoever shows the table,
// the decisions of the seats the program runs itself, and the record keepers
// called when a session is left.
#pragma once

#include <string>
#include <string_view>

#include "cards.h"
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
    virtual void ControlsChanged() = 0;  // game buttons or the main timer
    virtual void FlyCard(const FlightPath& path, const CardCode& code) = 0;
    virtual void PlayEffect(std::string_view name, bool wait) = 0;
    // A move made here for the other programs of the table: the 36-character
    // action text, or the online-only "o" scores and "TOut" records.
    virtual void SendMove(std::string_view text) = 0;
    // The LAN host has shuffled and dealt: the deck goes to the joined players.
    virtual void SendDeal() = 0;
    virtual void Pause(int milliseconds) = 0;   // the short waits at a networked round end
    virtual void RoundEnded(RoundEnd how) = 0;
    virtual void ShowMenuScreen() = 0;   // leaving the table brings the menu back
};

// A seat played by this program (the computer player). `kind` 1 asks for the
// draw: 1 the discard pile, 2 the stock. `kind` 2 asks for the play: the seat
// writes its selection into the state and answers 0 (discard the one selected
// card) or the table slot at which to lay the selection.
class SeatController {
public:
    virtual ~SeatController() = default;
    virtual int Decide(TableState& state, int seat, int kind) = 0;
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
