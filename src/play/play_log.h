// The play log: one line for each move played at the table, in the current
// language's card names ("PC 1 took 3♠ from the pile", "Rosa laid 5♥ 6♥ 7♥").
// A card another seat drew from the stock stays hidden, as it is at the table.
#pragma once

#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/move.h"
#include "engine/table_state.h"

namespace play {

// A card in short form: the rank in the language ("10", "Q", "Д") and the
// suit symbol, UTF-8.
std::string ShortCardName(engine::CardCode card, int langId);
std::string ShortCardNames(const std::vector<engine::CardCode>& cards, int langId);

// The name a seat goes by in the log: its seat name without trailing spaces,
// with the seat number when both computer seats share one name.
std::string SeatLogName(const engine::TableState& state, int seat);

// The line for a move of `seat`, read from the table just before the move
// plays (the pile top of a take is still on the pile).
std::string FormatMoveLine(const engine::TableState& before, int seat, const engine::Move& move, int langId);

struct LogLine {
    int Seat = 0;
    std::string Text;   // UTF-8
};

// Follows a game and keeps the lines of the round in progress; a deal starts
// them anew and an undone turn takes its lines back.
class PlayLog : public engine::GameListener {
public:
    explicit PlayLog(const engine::TableState& state) : state_(state) {}

    // The language of the lines; the current one when -1.
    int LangId = -1;
    const std::vector<LogLine>& Lines() const { return lines_; }

    void MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin origin) override;
    void RoundDealt(const engine::DeckImage& deck, bool dealtHere) override;
    void TurnRestored() override;

private:
    const engine::TableState& state_;
    std::vector<LogLine> lines_;
    std::size_t localTurnStart_ = 0;   // lines before the local seat's last draw
};

}  // namespace play
