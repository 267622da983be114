// One program's table as morvane-bot plays it: the engine without a window,
// the computer player at the bottom seat, and on the host the computer
// player of the third role when only one person joined. No sockets and no
// Qt, so tests drive whole LAN sessions with it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "computer/move_policy.h"
#include "engine/headless_events.h"
#include "engine/rummy_game.h"

namespace bot {

class BotTable : private engine::GameListener {
public:
    BotTable();
    ~BotTable() override;
    BotTable(const BotTable&) = delete;
    BotTable& operator=(const BotTable&) = delete;

    engine::URummyInt& Game() { return game_; }
    const engine::TableState& State() const { return game_.State(); }

    // A new player sits down at the bottom seat; on the host this deals the
    // first round, on a joiner it lays out the table that waits for the deck.
    void SitDown(const std::string& name);

    // What this program does at one tick of its main timer: the start click
    // when its seat (or its computer seat) opens the round, the bottom
    // seat's move in its phase, or the engine's own tick. True when a move
    // was handed to the table.
    bool Tick();

    // Once per ended round: "round=K seat=S scores=a,b,c", S the role that
    // went out (0 when nobody could) and the session scores of roles 1, 2, 3,
    // so the three programs of a table print the same lines.
    std::optional<std::string> TakeRoundLine();
    // The session's last round is over.
    bool SessionOver() const;
    int RoundsPlayed() const { return reported_; }

    // Cards fly as in a window: `wait` runs during every flight, in the
    // middle of the move (a window's flight turns its event loop there).
    void FlyCards(std::function<void()> wait);

private:
    bool PlayBottomSeat();
    void MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin origin) override;
    void RoundScored(const std::array<std::int32_t, 4>& seatScores, engine::RoundEnd how) override;

    // The bot shows nothing; a flight only runs the wait it was given.
    struct Events : engine::HeadlessEvents {
        using HeadlessEvents::HeadlessEvents;
        std::function<void()> FlightWait;
        void FlyCard(const engine::FlightPath& path, const engine::CardCode& code) override {
            HeadlessEvents::FlyCard(path, code);
            if (FlightWait) FlightWait();
        }
    };

    Events events_{false};
    engine::URummyInt game_{events_};
    computer::ComputerSeat computer_;
    std::deque<std::string> lines_;
    int reported_ = 0;
    long played_ = 0;   // moves this program made

};

}  // namespace bot
