/*
 * Runs one bot player in the online tournament on Qt timers. Start logs in, retrying each second
 * until WaitSeconds passes, then builds the tour service and a session and calls TakeSeat.
 * TakeSeat reads the lobby and claims a free seat, or retries after 200 ms. Once the bot is
 * seated, dealWait_ gives the seat up if no deal comes in time, and the TableDealt signal starts
 * tick_, whose Tick plays the computer's move for the local seat. TableEnded leads to GameOver,
 * which prints one GameLine and then looks for the next seat or calls done_. Fail stops every
 * timer, closes the session and hands 1 to done_; done_ runs at most once across Fail and
 * GameOver.
 */
#include "morvane-bot/online_player.h"

#include <QThread>

#include <ctime>

#include "computer/move_policy.h"
#include "net/table_records.h"

namespace bot {

namespace {

// The TurnPhase values at which Tick acts: the draw turn and the play turn.
constexpr int DrawPhase = 3;
constexpr int PlayPhase = 13;
// The pause between lobby reads while no seat is free, and before looking for the next game's
// seat.
constexpr int SeatRetryMs = 200;

// A session that can write its moves with "#" where the layouts have spaces.
class TPlayerSession : public tour::TTourSession {
public:
    // seen is called with 'R' for each record received and with 'S' for each outgoing write that
    // begins with 'h'; the owner routes both into Trace.
    TPlayerSession(engine::URummyInt& game, tour::TTourState& state, bool hashes,
                   std::function<void(char, const std::string&)> seen)
        : TTourSession(game, state), hashes_(hashes), seen_(std::move(seen)) {}

protected:
    void ActionReceived(const std::string& record) override { seen_('R', record); }
    // Only writes beginning with 'h' are traced. When hashes_ is set, the spaces in their first 36
    // bytes become '#', so "h 12 x" is sent as "h#12#x". The trace gets the text before that
    // replacement, and every other write passes through unchanged.
    void Write(const std::string& bytes) override {
        std::string out = bytes;
        if (!out.empty() && out[0] == 'h') {
            seen_('S', out);
            if (hashes_) {
                for (std::size_t i = 0; i < 36 && i < out.size(); ++i) {
                    out[i] = out[i] == ' ' ? '#' : out[i];
                }
            }
        }
        TTourSession::Write(out);
    }

private:
    bool hashes_;
    std::function<void(char, const std::string&)> seen_;
};

// Monotonic nanoseconds from an unspecified start, used as trace timestamps; only differences
// between lines carry meaning.
long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

}  // namespace

// scores holds positions 1, 2 and 3 in that order. tourScore is -1 when GameOver could not read a
// rating.
std::string GameLine(int game, int table, int seat, const std::string& end,
                     const std::array<long long, 3>& scores, long long tourScore) {
    return "game=" + std::to_string(game) + " table=" + std::to_string(table) + " seat=" + std::to_string(seat) +
           " end=" + end + " scores=" + std::to_string(scores[0]) + "," + std::to_string(scores[1]) + "," +
           std::to_string(scores[2]) + " tour=" + std::to_string(tourScore);
}

// Wires the three timers. tick_ repeats every TickMs to play, seatRetry_ fires once to call
// TakeSeat again, and dealWait_ fires once to give up a seat that got no deal. The trace file is
// opened for writing and truncated; if the open fails, trace_ stays null and tracing is off.
TOnlinePlayer::TOnlinePlayer(TOnlineOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    tick_.setInterval(options_.TickMs);
    connect(&tick_, &QTimer::timeout, this, &TOnlinePlayer::Tick);
    seatRetry_.setSingleShot(true);
    connect(&seatRetry_, &QTimer::timeout, this, &TOnlinePlayer::TakeSeat);
    // Nobody else came: the seat is given up, as "Log off" would.
    dealWait_.setSingleShot(true);
    // Leaves the table and clears this seat's entry on the service, then reports through Fail,
    // which closes the session again and hands 1 to done_.
    connect(&dealWait_, &QTimer::timeout, this, [this] {
        session_->SendLeave();
        session_->Close();
        service_->SetClient(state_.OnlineSeat, state_.OnlineTable, tour::CanLeave, servicecodec::ClearedClient());
        Fail("no game at table " + std::to_string(state_.OnlineTable) + " within " +
             std::to_string(options_.WaitSeconds) + " s");
    });
    engine::TableState& s = game_.State();
    s.FlyCards = false;
    if (!options_.TraceFile.empty()) {
        trace_ = std::fopen(options_.TraceFile.c_str(), "w");
    }
}

// The session is destroyed before the trace file is closed, because its callback writes into
// trace_ through Trace.
TOnlinePlayer::~TOnlinePlayer() {
    session_.reset();
    if (trace_) {
        std::fclose(trace_);
    }
}

// The login loop blocks the thread with 1 s sleeps, so the Qt event loop does not run until login
// succeeds or the deadline passes. Every handler below captures this, and the player owns the
// session that emits them.
void TOnlinePlayer::Start(std::function<void(int)> done) {
    done_ = std::move(done);
    const online::TServiceAddresses addresses = online::AddressesFor(options_.Service);
    account_.Address = addresses.Account;
    // A busy service may not answer a login in time: tried again until the wait is over.
    const auto loginDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(options_.WaitSeconds);
    while (!account_.Login(options_.Nick, options_.Password)) {
        if (std::chrono::steady_clock::now() > loginDeadline) {
            Fail("cannot log in as " + options_.Nick);
            return;
        }
        QThread::msleep(1000);
    }
    service_ = std::make_unique<tour::TTourService>(addresses.Tour);
    session_ = std::make_unique<TPlayerSession>(game_, state_, options_.PadWithHashes,
                                                [this](char kind, const std::string& r) { Trace(kind, r); });
    // Each new deal stops the deal wait, resets the per-game action count and the reported flag,
    // and starts ticking.
    connect(session_.get(), &tour::TTourSession::TableDealt, this, [this] {
        dealWait_.stop();
        actions_ = 0;
        reported_ = false;
        engine::TableState& s = game_.State();
        s.PlayerName = options_.Nick;
        tick_.start();
    });
    // Each end reason maps to the word printed in GameLine's end= field. A second end for the same
    // game is ignored in GameOver through reported_.
    connect(session_.get(), &tour::TTourSession::TableEnded, this, [this](tour::TableEnd how, int) {
        switch (how) {
            case tour::TableEnd::ServerEnded: GameOver("ended"); return;
            case tour::TableEnd::PlayerLeft: GameOver("left"); return;
            case tour::TableEnd::PlayerTimedOut: GameOver("timeout"); return;
            case tour::TableEnd::OwnTimeOut: GameOver("own-timeout"); return;
            case tour::TableEnd::ConnectionLost: GameOver("lost"); return;
            case tour::TableEnd::Broken: GameOver("broken"); return;
        }
    });
    // A connection failure counts only while OnlineState is not 10 and no result has been reported
    // for the current game. GameOver sets reported_ before it closes the session, so the close it
    // causes is not treated as a failure.
    connect(session_.get(), &tour::TTourSession::ConnectionFailed, this, [this](const QString& reason) {
        if (state_.OnlineState != 10 && !reported_) {
            Fail("table server: " + reason.toStdString());
        }
    });
    session_->SetInLobby(false);
    // seatDeadline_ limits the whole search for a seat, counted from this moment.
    seatDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(options_.WaitSeconds);
    TakeSeat();
}

// Repeated calls only stop and close again. done_ is moved out and cleared before it is called, so
// a callback that re-enters Fail or GameOver does not call it a second time.
void TOnlinePlayer::Fail(const std::string& reason) {
    tick_.stop();
    dealWait_.stop();
    seatRetry_.stop();
    if (session_) {
        session_->Close();
    }
    std::fprintf(stderr, "morvane-bot: %s\n", reason.c_str());
    if (done_) {
        auto done = std::move(done_);
        done_ = nullptr;
        done(1);
    }
}

// Re-reads the lobby on each call. With Table set, only that table is scanned; otherwise tables 1
// to 10 are scanned, seats 1 to 3 in order. The first enabled TakePlace button is claimed through
// SetClient. A non-zero answer leaves that table's seat loop, and the scan goes on with the next
// table. If no seat is claimed, seatRetry_ calls again after 200 ms until seatDeadline_ passes.
void TOnlinePlayer::TakeSeat() {
    if (std::chrono::steady_clock::now() > seatDeadline_) {
        Fail("no seat within " + std::to_string(options_.WaitSeconds) + " s");
        return;
    }
    tour::TLobby lobby(state_);
    // The lobby is opened with the account user and the tour rating only while OwnClient.Nick is
    // "X".
    if (state_.OwnClient.Nick == "X") {
        lobby.Open(account_.User, "127.0.0.1", service_->ReadTourRating(options_.Nick));
    }
    state_.OnlineState = 0;
    lobby.ApplyRead(tour::ReadLobby(*service_), nullptr);
    if (lobby.TournamentOpen()) {
        const int first = options_.Table ? options_.Table : 1;
        const int last = options_.Table ? options_.Table : 10;
        for (int t = first; t <= last; ++t) {
            for (int k = 1; k <= 3; ++k) {
                // Buttons is indexed from 0 while tables and seats count from 1, so table 3 seat 2
                // is Buttons()[2][1].
                const tour::TSeatButton& b = lobby.Buttons()[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(k - 1)];
                if (b.Caption != tour::SeatCaption::TakePlace || !b.Enabled) {
                    continue;
                }
                if (service_->SetClient(k, t, tour::CanTake, state_.OwnClient) != 0) {
                    break;   // taken meanwhile: read the tables again
                }
                lobby.SeatTaken(t, k);
                // Connects to the table server on this table's port and starts the deal wait of
                // WaitSeconds; the TableDealt handler stops it.
                session_->Open(QString::fromStdString(state_.TableServerAddress), lobby.TablePort(t));
                dealWait_.start(options_.WaitSeconds * 1000);
                return;
            }
        }
    }
    seatRetry_.start(SeatRetryMs);
}

// actions_ counts every record, with or without a trace file. Each trace line holds the kind, the
// game in progress (played_ + 1), the action count, the monotonic nanoseconds and the first 36
// characters with spaces turned into '_'.
void TOnlinePlayer::Trace(char kind, const std::string& record) {
    ++actions_;
    if (!trace_) {
        return;
    }
    std::string text = record.substr(0, 36);
    for (char& c : text) {
        c = c == ' ' ? '_' : c;
    }
    std::fprintf(trace_, "%c %d %d %lld %s\n", kind, played_ + 1, actions_, NowNs(), text.c_str());
}

// Does nothing once OnlineState is 10 or the session is closed. A deal that is waiting in the draw
// phase is begun first. Then the bot acts only while the round runs and the phase is draw or play;
// in every other phase Tick returns without acting.
void TOnlinePlayer::Tick() {
    engine::TableState& s = game_.State();
    if (state_.OnlineState == 10 || !session_->IsOpen()) {
        return;
    }
    // A finished round is reported as "out".
    if (s.TurnPhase == engine::PhaseOver) {
        GameOver("out");
        return;
    }
    const int seat = engine::LocalSeat;
    if (s.DealState == engine::DealtWaiting && s.TurnPhase == DrawPhase) {
        game_.ApplyMove(seat, engine::Move::Begin());
        return;
    }
    if (s.DealState != engine::RoundRunning || (s.TurnPhase != DrawPhase && s.TurnPhase != PlayPhase)) {
        return;
    }
    const engine::Move move = computer::ComputerMove(s, seat);
    // If the policy's draw is refused, the bot draws from the other source instead: Pile becomes
    // Stock and any other source becomes Pile.
    if (s.TurnPhase == DrawPhase) {
        if (game_.ApplyMove(seat, move) != engine::MoveCheck::Ok) {
            const engine::DrawSource other =
                move.Source == engine::DrawSource::Pile ? engine::DrawSource::Stock : engine::DrawSource::Pile;
            game_.ApplyMove(seat, engine::Move::Take(other));
        }
        return;
    }
    if (game_.ApplyMove(seat, move) != engine::MoveCheck::Ok) {
        // The table never stalls: a card is discarded instead.
        const engine::CardCode card = move.Cards.empty() ? s.HandCards[seat][1] : move.Cards[0];
        game_.ApplyMove(seat, engine::Move::Discard(card));
    }
}

// Reports each game once; reported_ blocks repeats until the next deal clears it. p runs over
// positions 1 to 3, and LocalSeatOf maps each position to the local seat index for the bot's own
// online seat.
void TOnlinePlayer::GameOver(const std::string& how) {
    if (reported_) {
        return;
    }
    reported_ = true;
    tick_.stop();
    const engine::TableState& s = game_.State();
    const int own = state_.OnlineSeat;
    std::array<long long, 3> scores{};
    for (int p = 1; p <= 3; ++p) {
        scores[static_cast<std::size_t>(p - 1)] = s.SeatScore[engine::LocalSeatOf(p, own)];
    }
    const int table = state_.OnlineTable;
    // The round result (position 1) has gone out with the last move; the
    // seat is left with the table.
    session_->Close();
    state_.OnlineState = 0;
    ++played_;
    // The service stores the result just after the relay.
    long long tourScore = -1;
    // Polls up to 20 times, 100 ms apart, until the stored game count Kon reaches the count at
    // login plus the games played. For "lost" and "broken" it reads once. If the last read finds
    // no record, tour is printed as -1.
    for (int i = 0; i < 20; ++i) {
        const auto record = service_->ReadTourRating(options_.Nick);
        tourScore = record ? record->Score : -1;
        if ((record && record->Kon >= state_.OwnClient.Kon + played_) || how == "lost" || how == "broken") {
            break;
        }
        QThread::msleep(100);
    }
    std::printf("%s\n", GameLine(played_, table, own, how, scores, tourScore).c_str());
    std::fflush(stdout);
    if (trace_) {
        std::fprintf(trace_, "G %d %s\n", played_, how.c_str());
        std::fflush(trace_);
    }
    // A lost connection or a broken table ends the whole run with 1, after its line has been
    // printed.
    if (how == "lost" || how == "broken") {
        Fail(how == "lost" ? "lost the connection to the table server" : "the table server's records do not fit the table");
        return;
    }
    // When Games games are done, done gets 0. Otherwise the next seat is sought after 200 ms,
    // under a fresh WaitSeconds deadline.
    if (played_ >= options_.Games) {
        if (done_) {
            auto done = std::move(done_);
            done_ = nullptr;
            done(0);
        }
        return;
    }
    seatDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(options_.WaitSeconds);
    seatRetry_.start(SeatRetryMs);
}

}  // namespace bot
