// morvane-bot: a headless player for a LAN table, on the same engine,
// computer player and session links as the game.
//   morvane-bot lan --host PORT --name N [--wait S] [--bind ADDRESS] [--tick MS]
//   morvane-bot lan --join HOST:PORT --name N [--wait S] [--tick MS]
// The host waits up to S seconds (default 60) for two players and starts
// with whoever joined by then, the computer taking the third role. A joiner
// waits up to S seconds (default 30) for its seat. Every program prints one
// line per round, "round=K seat=S scores=a,b,c" (S the role that went out, 0
// when nobody could, the scores of roles 1, 2, 3), and "session=done
// rounds=K" at the end; a joiner then waits up to 30 s for the host to
// close. A broken session exits with 1 and the reason on stderr, bad
// arguments with 2.
//   morvane-bot online --service URL --nick N --password P [--table T]
//                      [--games K] [--wait S] [--tick MS] [--pad-hash] [--trace FILE]
// logs in to the game service, takes the next free seat of table T (or of
// the first table with one), plays K games (default 1) at the tournament
// tables with the computer player and prints one line per game (see
// online_player.h). --pad-hash writes moves with "#" in their fillers;
// --trace writes every action with its time.
#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "morvane-bot/bot_table.h"
#include "morvane-bot/online_player.h"
#include "net/lan_session.h"

namespace {

constexpr int Broken = 1;
constexpr int BadArguments = 2;

const char* const Usage =
    "usage: morvane-bot lan --host PORT --name N [--wait S] [--bind ADDRESS] [--tick MS]\n"
    "       morvane-bot lan --join HOST:PORT --name N [--wait S] [--tick MS]\n"
    "       morvane-bot online --service URL --nick N --password P [--table T] [--games K]\n"
    "                          [--wait S] [--tick MS] [--pad-hash] [--trace FILE]\n";

std::optional<long> Number(const std::string& text, long lo, long hi) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

struct Arguments {
    bool Host = false;
    QString Address;
    quint16 Port = 0;
    QByteArray Name;
    int WaitSeconds = 0;
    int TickMs = 200;
};

std::optional<bot::TOnlineOptions> ReadOnline(int argc, char** argv, std::string& error) {
    std::map<std::string, std::string> options;
    bot::TOnlineOptions o;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--pad-hash") {
            o.PadWithHashes = true;
            continue;
        }
        if (name != "--service" && name != "--nick" && name != "--password" && name != "--table" &&
            name != "--games" && name != "--wait" && name != "--tick" && name != "--trace") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= argc || options.count(name)) {
            error = name + (i + 1 >= argc ? " needs a value" : " given twice");
            return std::nullopt;
        }
        options[name] = argv[++i];
    }
    for (const char* needed : {"--service", "--nick", "--password"}) {
        if (options[needed].empty()) {
            error = std::string(needed) + " is needed";
            return std::nullopt;
        }
    }
    o.Service = options["--service"];
    if (o.Service.rfind("http://", 0) != 0 && o.Service.rfind("https://", 0) != 0) {
        error = "--service must be an http:// or https:// address";
        return std::nullopt;
    }
    o.Nick = options["--nick"];
    o.Password = options["--password"];
    o.TraceFile = options["--trace"];
    const auto table = Number(options.count("--table") ? options["--table"] : "0", 0, 10);
    const auto games = Number(options.count("--games") ? options["--games"] : "1", 1, 100000);
    const auto wait = Number(options.count("--wait") ? options["--wait"] : "60", 1, 3600);
    const auto tick = Number(options.count("--tick") ? options["--tick"] : "50", 1, 10'000);
    if (!table || !games || !wait || !tick) {
        error = "--table is 1 to 10, --games 1 to 100000, --wait 1 to 3600 seconds, --tick 1 to 10000 ms";
        return std::nullopt;
    }
    o.Table = static_cast<int>(*table);
    o.Games = static_cast<int>(*games);
    o.WaitSeconds = static_cast<int>(*wait);
    o.TickMs = static_cast<int>(*tick);
    return o;
}

int Online(const bot::TOnlineOptions& options) {
    bot::TOnlinePlayer player(options);
    int result = Broken;
    QTimer::singleShot(0, [&] {
        player.Start([&](int code) {
            result = code;
            // The last bytes still go out before the program ends.
            QTimer::singleShot(200, [code] { QCoreApplication::exit(code); });
        });
    });
    QCoreApplication::exec();
    return result;
}

std::optional<Arguments> Read(int argc, char** argv, std::string& error) {
    if (argc < 2 || std::string(argv[1]) != "lan") {
        error = "the commands are lan and online";
        return std::nullopt;
    }
    std::map<std::string, std::string> options;
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name != "--host" && name != "--join" && name != "--name" && name != "--wait" &&
            name != "--bind" && name != "--tick") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= argc || options.count(name)) {
            error = name + (i + 1 >= argc ? " needs a value" : " given twice");
            return std::nullopt;
        }
        options[name] = argv[i + 1];
    }
    Arguments a;
    if (options.count("--host") == options.count("--join")) {
        error = "give --host PORT or --join HOST:PORT";
        return std::nullopt;
    }
    a.Host = options.count("--host") != 0;
    std::string port = a.Host ? options["--host"] : options["--join"];
    if (!a.Host) {
        const auto colon = port.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            error = "--join needs HOST:PORT";
            return std::nullopt;
        }
        a.Address = QString::fromStdString(port.substr(0, colon));
        port = port.substr(colon + 1);
    } else {
        a.Address = QString::fromStdString(options.count("--bind") ? options["--bind"] : "0.0.0.0");
    }
    const auto p = Number(port, a.Host ? 0 : 1, 65535);
    if (!p) {
        error = "the port must be a number from " + std::string(a.Host ? "0" : "1") + " to 65535";
        return std::nullopt;
    }
    a.Port = static_cast<quint16>(*p);
    if (!options.count("--name") || options["--name"].empty()) {
        error = "--name is needed";
        return std::nullopt;
    }
    a.Name = QByteArray::fromStdString(options["--name"]);
    const auto wait = Number(options.count("--wait") ? options["--wait"] : (a.Host ? "60" : "30"), 1, 3600);
    const auto tick = Number(options.count("--tick") ? options["--tick"] : "200", 1, 10'000);
    if (!wait || !tick) {
        error = "--wait is 1 to 3600 seconds, --tick 1 to 10000 ms";
        return std::nullopt;
    }
    a.WaitSeconds = static_cast<int>(*wait);
    a.TickMs = static_cast<int>(*tick);
    return a;
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The last bytes (an "abort" to the other joiner) still go out before the
// program ends.
constexpr int ExitDelayMs = net::FlushTimeoutMs / 10;
// How long a joiner whose session is over waits for the host to close.
constexpr int LeaveAfterMs = 30'000;

void Fail(const QString& reason) {
    std::fprintf(stderr, "morvane-bot: %s\n", reason.toLocal8Bit().constData());
    QTimer::singleShot(ExitDelayMs, [] { QCoreApplication::exit(Broken); });
}

const char* LossText(netproto::LanLoss loss) {
    switch (loss) {
        case netproto::LanLoss::PlayerLeft: return "a player left the game";
        case netproto::LanLoss::HostLeft: return "the host left the game";
        case netproto::LanLoss::Aborted: return "the host stopped the game";
        case netproto::LanLoss::NoGame: return "no game to join";
    }
    return "the session broke";
}

// The ticks of one program: rounds reported as they end, the next round
// dealt by the host, the end of the session announced once.
class Player : public QObject {
public:
    Player(bot::BotTable& table, int tickMs, std::function<void()> done)
        : table_(table), done_(std::move(done)) {
        timer_.setInterval(tickMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    }
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }

private:
    void Tick() {
        table_.Tick();
        if (auto line = table_.TakeRoundLine()) {
            Say(*line);
        }
        if (table_.SessionOver()) {
            timer_.stop();
            Say("session=done rounds=" + std::to_string(table_.RoundsPlayed()));
            done_();
        } else if (table_.Game().MayDealNext()) {
            table_.Game().NextGame();
        }
    }

    bot::BotTable& table_;
    std::function<void()> done_;
    QTimer timer_;
};

int Host(const Arguments& a) {
    bot::BotTable table;
    net::LanHostSession session(table.Game());
    Player player(table, a.TickMs, [&] {
        session.Close();
        QTimer::singleShot(ExitDelayMs, [] { QCoreApplication::exit(0); });
    });
    bool started = false;
    const auto start = [&] {
        if (started) return;
        started = true;
        table.SitDown(a.Name.toStdString());
        player.Start();
    };
    QObject::connect(&session, &net::LanHostSession::PlayerSeated, [&](int role, const QByteArray&) {
        if (role == 3) {
            start();
        }
    });
    QObject::connect(&session, &net::LanHostSession::ConnectionLost,
                     [&](netproto::LanLoss loss, const QString& reason) {
                         player.Stop();
                         Fail(QString("%1: %2").arg(LossText(loss), reason));
                     });
    QObject::connect(&session, &net::LanHostSession::LogLine, [](const QString& line) {
        std::fprintf(stderr, "morvane-bot: %s\n", line.toLocal8Bit().constData());
    });
    QString error;
    if (!session.Listen(QHostAddress(a.Address), a.Port, a.Name, &error)) {
        std::fprintf(stderr, "morvane-bot: cannot listen on %s:%u: %s\n", a.Address.toLocal8Bit().constData(),
                     a.Port, error.toLocal8Bit().constData());
        return Broken;
    }
    std::fprintf(stderr, "morvane-bot: listening on port %u\n", session.Port());
    QTimer::singleShot(a.WaitSeconds * 1000, [&] {
        if (started) return;
        if (session.MayStart()) {
            start();
        } else {
            session.Close();
            Fail(QString("nobody joined within %1 s").arg(a.WaitSeconds));
        }
    });
    return QCoreApplication::exec();
}

int Join(const Arguments& a) {
    bot::BotTable table;
    net::LanJoinSession session(table.Game());
    bool finished = false;
    // The host may still be playing the last move (a window shows its
    // flight): the joiner leaves when the host closes, or after a while, so
    // that its going never looks like a loss in the middle of a round.
    const auto leave = [&] {
        session.Leave();
        QTimer::singleShot(ExitDelayMs, [] { QCoreApplication::exit(0); });
    };
    // The host may also close before this table has printed its last line.
    bool hostClosed = false;
    Player player(table, a.TickMs, [&] {
        finished = true;
        QTimer::singleShot(hostClosed ? 0 : LeaveAfterMs, leave);
    });
    bool seated = false;
    QObject::connect(&session, &net::LanJoinSession::SeatGiven, [&](int role) {
        seated = true;   // the session's log line says which role
        (void)role;
        table.SitDown(a.Name.toStdString());
        player.Start();
    });
    QObject::connect(&session, &net::LanJoinSession::ConnectionLost,
                     [&](netproto::LanLoss loss, const QString& reason) {
                         if (finished) {
                             leave();
                             return;
                         }
                         player.Stop();
                         Fail(QString("%1: %2").arg(LossText(loss), reason));
                     });
    QObject::connect(&session, &net::LanJoinSession::SessionEnded, [&] {
        hostClosed = true;
        if (finished) {
            leave();
        } else if (!table.SessionOver()) {
            Fail("the host closed before the session's end");
        }
    });
    QObject::connect(&session, &net::LanJoinSession::LogLine, [](const QString& line) {
        std::fprintf(stderr, "morvane-bot: %s\n", line.toLocal8Bit().constData());
    });
    session.Join(a.Address, a.Port, a.Name);
    QTimer::singleShot(a.WaitSeconds * 1000, [&] {
        if (!seated) {
            session.Leave();
            Fail(QString("no seat within %1 s").arg(a.WaitSeconds));
        }
    });
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string error;
    if (argc >= 2 && std::string(argv[1]) == "online") {
        const auto options = ReadOnline(argc, argv, error);
        if (!options) {
            std::fprintf(stderr, "morvane-bot: %s\n%s", error.c_str(), Usage);
            return BadArguments;
        }
        return Online(*options);
    }
    const auto arguments = Read(argc, argv, error);
    if (!arguments) {
        std::fprintf(stderr, "morvane-bot: %s\n%s", error.c_str(), Usage);
        return BadArguments;
    }
    return arguments->Host ? Host(*arguments) : Join(*arguments);
}
