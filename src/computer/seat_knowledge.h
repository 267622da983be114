// What one seat may know of the table: its own hand, the pile, the melds on
// the table, how many cards each seat holds and how far the stock is drawn,
// and the cards it saw the other seats take from the pile. Never the stock
// order nor the other hands.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/events.h"
#include "engine/move.h"
#include "engine/table_state.h"

namespace computer {

// Remembers which cards the seats took from the pile this round, as anyone at
// the table sees them go. Listens to the game's moves; the pile top is read
// when a take from the pile is announced, before it is played.
class PileMemory : public engine::GameListener {
public:
    void Watch(const engine::TableState& state) { state_ = &state; }
    void MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin origin) override;
    void RoundDealt(const engine::DeckImage& deck, bool dealtHere) override;
    void TurnRestored() override;

    void NoteTake(int seat, engine::CardCode card) { takes_.emplace_back(seat, card); }
    void Forget() {
        takes_.clear();
        localTurnTakes_ = 0;
    }
    // Every take of the round in order: (seat, card).
    const std::vector<std::pair<int, engine::CardCode>>& Takes() const { return takes_; }

private:
    const engine::TableState* state_ = nullptr;
    std::vector<std::pair<int, engine::CardCode>> takes_;
    std::size_t localTurnTakes_ = 0;   // takes noted before the local seat's last draw
};

struct SeatKnowledge {
    int Seat = 0;
    std::uint8_t TurnPhase = 0;
    std::uint8_t AcePoints = 1;
    std::uint8_t SortOrder = 2;
    std::uint8_t StockNext = 0;    // StockNext + StockCount == 53
    std::uint8_t StockCount = 0;
    std::array<std::uint8_t, 4> HandCount{};
    std::array<std::uint8_t, 4> HasLaid{};
    std::vector<engine::CardSlot> Hand;   // the seat's own cards in hand order
    std::vector<engine::CardSlot> Pile;   // bottom first, the top last
    std::array<engine::CardSlot, engine::TableSlots + 1> Table{};   // slots 1..30
    // Cards each other seat took from the pile and has not played since: they
    // are in its hand. The last seat to take a card holds it.
    std::array<std::vector<engine::CardCode>, 4> Held;
};

// The seat's view of `state`, with the takes `memory` saw (none without it).
SeatKnowledge KnowledgeOf(const engine::TableState& state, int seat, const PileMemory* memory);

// A running table that agrees with everything the seat knows: its hand, the
// pile, the melds and the known held cards where they are, the cards it has
// not seen dealt at random to the rest of the other hands and to the stock.
// With handChoices above 1 each other hand is the best (by EvaluateHand) of
// that many draws of its missing cards. The draw depends only on the
// knowledge and the generator.
engine::TableState DealWorld(const SeatKnowledge& knowledge, std::mt19937_64& rng, int handChoices = 1);

}  // namespace computer
