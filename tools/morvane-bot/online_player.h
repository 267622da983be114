// A headless player of the online tournament, as morvane-bot runs it: logs
// in, takes the next free seat of a table as the lobby's seat rules allow,
// sits down on the table session the game uses, plays its own turns with
// the standard computer player and reports one line per game.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/headless_events.h"
#include "engine/rummy_game.h"
#include "online/service_account.h"
#include "tour/lobby.h"
#include "tour/tour_service.h"
#include "tour/tour_session.h"

namespace bot {

struct TOnlineOptions {
    std::string Service;      // the service base, "http://host:port/"
    std::string Nick;
    std::string Password;
    int Table = 0;            // 0: the first table with a free seat
    int Games = 1;
    int WaitSeconds = 60;     // to log in, to get a seat, and then a deal
    int TickMs = 50;          // between two own operations
    bool PadWithHashes = false;   // moves with "#" in the fillers
    std::string TraceFile;    // every action with its time, for the load benchmark
};

class TOnlinePlayer : public QObject {
    Q_OBJECT
public:
    explicit TOnlinePlayer(TOnlineOptions options, QObject* parent = nullptr);
    ~TOnlinePlayer() override;

    // Logs in and begins; `done` gets 0 when every game was played, 1 with
    // a reason on stderr when something broke.
    void Start(std::function<void(int)> done);

private:
    void Fail(const std::string& reason);
    void TakeSeat();
    void Tick();
    void GameOver(const std::string& how);
    void Trace(char kind, const std::string& record);

    TOnlineOptions options_;
    std::function<void(int)> done_;
    online::TAccount account_;
    std::unique_ptr<tour::TTourService> service_;
    engine::HeadlessEvents events_{false};
    engine::URummyInt game_{events_};
    tour::TTourState state_;
    std::unique_ptr<tour::TTourSession> session_;
    QTimer tick_;
    QTimer seatRetry_;
    QTimer dealWait_;
    std::chrono::steady_clock::time_point seatDeadline_;
    int played_ = 0;
    int actions_ = 0;     // actions of this game, own and received, in table order
    bool reported_ = false;
    std::FILE* trace_ = nullptr;
};

// "game=K table=T seat=S end=E scores=a,b,c tour=N": E is "out" (a seat
// went out or nobody could), "ended", "left", "timeout", "own-timeout",
// "lost" or "broken"; the scores of positions 1, 2, 3 as this table
// counted them; N the tournament score read after the game.
std::string GameLine(int game, int table, int seat, const std::string& end,
                     const std::array<long long, 3>& scores, long long tourScore);

}  // namespace bot
