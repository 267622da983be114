// The state of the one card table of the program. Only the move operations,
// the round lifecycle and the hand sort change the card containers; every
// other part of the program reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cards.h"
#include "identity/identity.h"

namespace engine {

inline constexpr int LocalSeat = 3;       // the local user: bottom, face up, played by the mouse
inline constexpr int HandSortSlots = 8;   // a hand never holds more than 8 cards
inline constexpr int RankCount = 13;
inline constexpr int TableSlots = 30;     // slots of the meld row that are painted and used
inline constexpr int CycleLength = identity::CycleLength;

// Card containers are indexed from 1; index 0 is unused everywhere. An
// empty slot holds "##" with rank value and points 99.
using CardArray = std::array<CardCode, 65>;
using ByteArray = std::array<std::uint8_t, 65>;

enum class GameMode { Local = 0, Account = 1, Tourney = 2, Net = 3 };

// The values of TurnPhase: seat n draws in phase n and plays in phase n + 10.
enum TurnPhaseValue : std::uint8_t {
    PhaseBeforeDeal = 0,
    PhaseStopped = 4,   // the move clock ran out or the table stopped
    PhaseOver = 6,      // a seat went out or nobody could
};
constexpr std::uint8_t DrawPhase(int seat) { return static_cast<std::uint8_t>(seat); }
constexpr std::uint8_t PlayPhase(int seat) { return static_cast<std::uint8_t>(seat + 10); }
constexpr bool IsDrawPhase(int phase) { return phase >= 1 && phase <= 3; }
constexpr bool IsPlayPhase(int phase) { return phase >= 11 && phase <= 13; }

// The values of DealState.
enum DealStateValue : std::uint8_t {
    NotDealt = 0,
    DealtWaiting = 1,   // dealt, waiting for the start click or the starter's begin
    RoundRunning = 2,
};

// Who plays at the bottom seat: PlayerSlot 1..5 is a club member's place.
enum PlayerSlotValue : std::uint8_t {
    NewPlayerSlot = 6,
    AccountSlot = 7,
    OnlineSlot = 8,
};
constexpr bool IsClubMemberSlot(int slot) { return slot >= 1 && slot <= 5; }

// Hand cards a seat has chosen to play, in the order chosen. The mouse builds
// one in the table input, the computer player its own; the engine's play
// steps take one made from a move.
struct Selection {
    std::uint8_t SelCount = 0;
    std::array<std::uint8_t, 12> SelIndex{};   // hand slots, from 1
    std::uint8_t SelKind = 1;                  // SelectionKind: 1 none or one card, 2 a set, 3 a run
};

// The deck as a deal carries it from the dealing program to the others.
struct DeckImage {
    std::array<CardCode, 53> Cards{};
    std::array<std::uint8_t, 53> Rank{};
    std::array<std::uint8_t, 53> Points{};
};

struct TableState {
    // Deck in dealing order: 1..21 dealt, 22 starts the pile, 23..52 the stock.
    // Never changed after the deal.
    std::array<CardCode, 53> DeckCards{};
    std::array<std::uint8_t, 53> DeckRank{};
    std::array<std::uint8_t, 53> DeckPoints{};
    std::uint8_t StockNext = 0;    // StockNext + StockCount == 53 once dealt
    std::uint8_t StockCount = 0;

    // Discard pile: slots 1..PileCount, the top at PileCount.
    CardArray PileCards;
    ByteArray PileRank;
    ByteArray PilePoints;
    std::uint8_t PileCount = 0;

    // Hands of seats 1..3: slots 1..HandCount in sort order, the rest empty.
    std::array<CardArray, 4> HandCards;
    std::array<ByteArray, 4> HandRank;
    std::array<ByteArray, 4> HandPoints;
    std::array<std::uint8_t, 4> HandCount{};

    // The meld row: melds are maximal runs of occupied slots, two empty slots
    // between neighbours; only slots 1..30 are ever used.
    CardArray TableCards;
    ByteArray TableRank;
    ByteArray TablePoints;

    std::uint8_t TurnPhase = 0;    // 1..3 draw, 11..13 play, 6 over, 4 stopped, 0 before a deal
    std::uint8_t StartPhase = 0;
    std::uint8_t DealState = 0;    // 1 dealt and waiting for the start, 2 running
    bool GameActive = false;
    bool RoundOver = false;
    std::array<std::uint8_t, 4> HasLaid{};   // 0 nothing laid, 1 laid this turn, 2 laid earlier
    std::uint8_t SortOrder = 2;              // 1 by rank, 2 by suit; anything else sorts as 2

    std::array<std::int32_t, 4> PenaltyTotal{};
    std::array<std::int32_t, 4> SeatScore{};   // always sums to 0
    std::int32_t GameNo = 0;
    std::uint8_t SessionGameNo = 0;
    std::int32_t StartScore = 0;
    std::int32_t SessionScore = 0;
    std::int32_t TotalScore = 0;
    std::array<std::string, 4> SeatName{};   // code page 1251
    std::string PlayerName;                  // the local player, code page 1251
    std::uint8_t PlayerSlot = 0;             // PlayerSlotValue, or 1..5 a club member

    bool NetMode = false;
    std::uint8_t NetRole = 1;
    std::uint8_t NetState = 0;
    std::int32_t NetClientTop = -1;
    bool AwaitingFirstDeal = false;
    bool OnlineMode = false;
    std::int32_t OnlineSeat = 1;
    std::uint8_t AccountState = 1;   // 1 logged out, 2 logged in, 3 playing for the world rating
    std::uint8_t SessionLength = 2;
    std::uint8_t MoveClockSeat = 0;
    std::int32_t MoveClockSecs = 0;
    bool ShowAllCards = false;

    // Options the engine reads.
    std::uint8_t AcePoints = 1;
    bool FlyCards = true;

    // Every card container empty ("##", 99, 99); everything else as at start.
    TableState();
    bool operator==(const TableState&) const = default;
};

// Card slot access for the three parallel arrays of a container.
CardSlot HandSlot(const TableState& state, int seat, int i);
void SetHandSlot(TableState& state, int seat, int i, const CardSlot& card);
CardSlot PileSlot(const TableState& state, int i);
void SetPileSlot(TableState& state, int i, const CardSlot& card);
CardSlot TableSlot(const TableState& state, int i);
void SetTableSlot(TableState& state, int i, const CardSlot& card);
CardSlot DeckSlot(const TableState& state, int i);

GameMode GameModeOf(const TableState& state);
// Local and Account games: the computer runs seats 1 and 2.
bool IsLocalPlay(const TableState& state);

// Reorders slots 1..8 of a seat's hand by SortOrder and compacts it.
void SortHand(TableState& state, int seat);

// Local seat of a LAN role or an online position, seen from ownRole:
// (role - ownRole) mod 3, where 0 is seat 3.
int LocalSeatOf(int role, int ownRole);
// The role of this machine: NetRole on a LAN, OnlineSeat at an online table.
int OwnRole(const TableState& state);
int SeatOfPhase(int turnPhase);

// Empties the selection: SelCount 0, SelIndex all 0, SelKind 1.
void ResetSelection(Selection& selection);
// The deck of the current round.
DeckImage DeckOf(const TableState& state);

}  // namespace engine
