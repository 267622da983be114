/*
 * Runs an engine table without a window, with the computer player at seat 2 and this object as the
 * engine's listener, so moves made here are counted and each scored round becomes a queued text
 * line. Tick is the per-timer step; TakeRoundLine hands queued lines out oldest first.
 */
#include "bot_table.h"

namespace bot {

using engine::Move;
using engine::MoveCheck;
using engine::TableState;

BotTable::BotTable() {
    // Registering as listener is what makes MovePlayed and RoundScored run.
    game_.SetSeatController(2, &computer_);
    game_.AddListener(this);
}

BotTable::~BotTable() {
    game_.RemoveListener(this);
}

// Only moves made by this program count, so Tick can tell whether the engine's own tick played
// one.
void BotTable::MovePlayed(int /*seat*/, const engine::Move& /*move*/, engine::MoveOrigin origin) {
    if (origin == engine::MoveOrigin::Here) {
        ++played_;
    }
}

void BotTable::FlyCards(std::function<void()> wait) {
    events_.FlightWait = std::move(wait);
    game_.State().FlyCards = true;
}

void BotTable::SitDown(const std::string& name) {
    engine::SessionStart start;
    start.PlayerSlot = engine::NewPlayerSlot;
    start.PlayerName = name;
    start.Networked = true;   // the bot always sits at a table its link has set up
    game_.StartSession(start);
}

// The start check comes before the phase check; the last branch reports true only if the engine
// tick played a move here.
bool BotTable::Tick() {
    const TableState& s = game_.State();
    if (game_.MayBegin()) {
        return game_.ApplyMove(engine::LocalSeat, Move::Begin()) == MoveCheck::Ok;
    }
    if (s.GameActive && s.DealState == engine::RoundRunning &&
        (s.TurnPhase == engine::DrawPhase(engine::LocalSeat) ||
         s.TurnPhase == engine::PlayPhase(engine::LocalSeat))) {
        return PlayBottomSeat();
    }
    const long before = played_;
    game_.MainTimerTick();
    return played_ != before;
}

// If the chosen move is refused, a take retries from the other source and anything else discards
// the card at index 1 of the seat's hand; false only when that retry is refused too.
bool BotTable::PlayBottomSeat() {
    const TableState& s = game_.State();
    const int seat = engine::LocalSeat;
    const Move move = computer::ComputerMove(s, seat);
    if (game_.ApplyMove(seat, move) == MoveCheck::Ok) {
        return true;
    }
    // As the engine does for its own computer seats: the table never stalls.
    if (move.Kind == engine::MoveKind::Take) {
        const auto other = move.Source == engine::DrawSource::Pile ? engine::DrawSource::Stock
                                                                    : engine::DrawSource::Pile;
        return game_.ApplyMove(seat, Move::Take(other)) == MoveCheck::Ok;
    }
    return game_.ApplyMove(seat, Move::Discard(s.HandCards[seat][1])) == MoveCheck::Ok;
}

// Taken when the round is scored: on a joiner the host's next deal may
// follow before the next tick.
void BotTable::RoundScored(const std::array<std::int32_t, 4>& seatScores, engine::RoundEnd /*how*/) {
    const TableState& s = game_.State();
    const int own = engine::OwnRole(s);
    // Stays 0 when no role's hand is empty; roles map to local seats through the own role, so the
    // line is in role order whatever seat this program has. With role scores 5, 0 and 17 the text
    // is scores=5,0,17.
    int winner = 0;
    std::string scores;
    for (int role = 1; role <= 3; ++role) {
        const int seat = engine::LocalSeatOf(role, own);
        if (s.HandCount[seat] == 0) {
            winner = role;
        }
        scores += (role > 1 ? "," : "") + std::to_string(seatScores[seat]);
    }
    lines_.push_back("round=" + std::to_string(s.SessionGameNo) + " seat=" + std::to_string(winner) +
                     " scores=" + scores);
    ++reported_;
}

std::optional<std::string> BotTable::TakeRoundLine() {
    if (lines_.empty()) {
        return std::nullopt;
    }
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

bool BotTable::SessionOver() const {
    const TableState& s = game_.State();
    return s.GameActive && s.RoundOver && s.TurnPhase == engine::PhaseOver;
}

}  // namespace bot
