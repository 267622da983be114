// The public front: service/deploy/run-public starts the service behind
// nginx on free loopback ports; requests go through the proxy as players'
// would. Skipped when nginx is not installed (scripts/install-deps adds it).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "net/deal_message.h"
#include "online/service_records.h"
#include "online/service_requests.h"
#include "pg_cluster.h"
#include "service_harness.h"
#include "table_bot.h"

#ifndef MORVANE_SOURCE_DIR
#error "MORVANE_SOURCE_DIR must name the source tree"
#endif

namespace {

// The first of `count` ports in a row, from `from` on and below the
// ephemeral range, that are free now.
int FreeBlock(int count, int from) {
    // Blocks are probed `count + 1` apart, so one port between blocks is never probed. For
    // example, FreeBlock(2, 24000) tries 24000 and 24001, and then 24003 and 24004. The result is
    // 0 when no block below 32000 binds.
    for (int first = from; first + count < 32000; first += count + 1) {
        bool free = true;
        for (int p = first; p < first + count && free; ++p) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(p));
            // A port counts as free when a loopback bind on it succeeds; the socket is closed
            // right away, so the port is only known to be free at the time of the probe.
            free = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            ::close(fd);
        }
        if (free) {
            return first;
        }
    }
    return 0;
}

// Runs the run-public script as a child process and waits until its output shows that every
// service process has started. `Ready` and `Error` report the outcome, and `Port` and
// `ServicePort` tell tests where to connect. `Stop` ends the whole process group and may be called
// more than once.
class PublicFront {
public:
    // `options`: more run-public options; `database`: empty for SQLite.
    explicit PublicFront(const std::vector<std::string>& options = {},
                         const std::string& database = {}) {
        // Tests compare `error_` with this exact text to skip rather than fail, so the message
        // must stay as it is.
        if (::access("/usr/sbin/nginx", X_OK) != 0) {
            error_ = "nginx is not installed";
            return;
        }
        dir_ = harness::MakeTempDir("morvane-front-");
        // Below the ephemeral range, where the system does not hand out
        // ports to other programs' port-0 listeners or connections.
        front_ = FreeBlock(2, 24000 + static_cast<int>(::getpid() % 300) * 20);
        // The service port is the second port of the block just found free.
        service_ = front_ + 1;
        int out[2];
        // Without a pipe the start-up output cannot be watched; `ready_` stays false and `error_`
        // stays empty.
        if (::pipe(out) != 0) {
            return;
        }
        std::vector<std::string> args{
            std::string(MORVANE_SOURCE_DIR) + "/service/deploy/run-public",
            "--service", MORVANE_SERVICE_BIN, "--listen", "127.0.0.1:" + std::to_string(front_),
            "--service-port", std::to_string(service_), "--table-port", "0",
            "--player-listen", "127.0.0.1",
            "--data", dir_, "--run", dir_ + "/run", "--rate", "20", "--per-address", "8",
            "--db", database.empty() ? dir_ + "/front.sqlite" : database};
        // Extra options go after the defaults, so an option given twice takes the later value.
        args.insert(args.end(), options.begin(), options.end());
        // Keeps `ServicePort` in step with a `--service-port` passed in `options`, since the
        // default one would otherwise be reported.
        for (std::size_t i = 0; i + 1 < options.size(); ++i) {
            if (options[i] == "--service-port") {
                service_ = std::stoi(options[i + 1]);   // the later option wins in run-public too
            }
        }
        // Everything after the separator is passed on by run-public, not read as one of its own
        // options.
        args.insert(args.end(), {"--", "--ftp-port", "-1", "--quiet", "--seat-timeout", "0"});
        // In the child, `setpgid` makes it lead its own process group, so `Stop` can signal
        // everything it starts. Standard output goes to the pipe for start-up detection, and
        // `_exit(127)` ends a child whose `execv` failed.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        // One start-up line is expected per service process, so `--processes` sets how many lines
        // to wait for.
        std::size_t processes = 1;
        for (std::size_t i = 0; i + 1 < options.size(); ++i) {
            if (options[i] == "--processes") {
                processes = std::stoul(options[i + 1]);
            }
        }
        // Counts lines that begin with "database" after a newline; startup is complete once there
        // are at least `processes` of them.
        const auto started = [&text, processes] {
            std::size_t n = 0;
            for (std::size_t at = text.find("\ndatabase"); at != std::string::npos;
                 at = text.find("\ndatabase", at + 1)) {
                ++n;
            }
            return n >= processes;
        };
        while (!started()) {
            pollfd p{out[0], POLLIN, 0};
            char buffer[512];
            // Gives up after 15 seconds without output, or at end of file (a child that failed to
            // start closes the pipe), so a broken start never hangs the test.
            if (::poll(&p, 1, 15000) <= 0) {
                break;
            }
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        ready_ = started();
        if (!ready_) {
            // The collected output goes into the error so that a failed start shows what the
            // script printed.
            error_ = "the front did not start: " + text;
        }
    }
    // `Stop` runs before the directory is removed, so no child is still writing into it.
    ~PublicFront() {
        Stop();
        harness::RemoveTree(dir_);
    }
    void Stop() {
        // SIGTERM goes to the script first. After up to 100 polls 50 ms apart (five seconds),
        // SIGKILL goes to the whole group, whether or not the script has exited.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
                ::usleep(50000);
            }
            ::kill(-pid_, SIGKILL);   // whatever did not stop in five seconds
            ::waitpid(pid_, &status, WNOHANG);
            // Setting `pid_` to -1 makes later calls, such as the destructor's, do nothing.
            pid_ = -1;
        }
    }
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }
    int Port() const { return front_; }
    int ServicePort() const { return service_; }
    // Yields an empty string when the log does not exist yet.
    std::string AccessLog() const {
        std::ifstream in(dir_ + "/run/access.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    int pid_ = -1;
    int front_ = 0;
    int service_ = 0;
    bool ready_ = false;
    std::string dir_;
    std::string error_;
};

// One request on its own connection from `from`; the whole answer.
std::string Ask(int port, const std::string& request, const std::string& from = "127.0.0.1") {
    // Binding the client to `from` gives each request its own loopback address, which is what the
    // per-address limits and logs are checked by.
    harness::TcpClient client(port, from);
    if (!client.Connected() || !client.Send(request)) {
        return {};
    }
    std::string all;
    // Reads until a read returns nothing, so a connection the server keeps open would take one
    // read timeout to finish.
    for (std::string chunk; !(chunk = client.ReadSome(3000)).empty();) {
        all += chunk;
    }
    return all;
}

std::string Get(const std::string& path) {
    // `Connection: close` makes the server end the connection after answering, which lets `Ask`
    // return promptly.
    return "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
}

TEST(PublicFront, ThePlayerAddressLimitsAndLogGoThroughTheProxy) {
    PublicFront front;
    if (front.Error() == "nginx is not installed") {
        GTEST_SKIP() << front.Error();
    }
    ASSERT_TRUE(front.Ready()) << front.Error();

    // The service sees the player's address, told by the proxy; a player
    // talking to the service directly cannot tell it another one.
    EXPECT_NE(Ask(front.Port(), Get("/get_ip.php"), "127.0.0.2").find("\r\n\r\n127.0.0.2"),
              std::string::npos);
    // Talking to the service port directly, the X-Real-IP header is ignored and the connecting
    // address is reported.
    EXPECT_NE(Ask(front.ServicePort(),
                  "GET /get_ip.php HTTP/1.1\r\nX-Real-IP: 10.9.9.9\r\nConnection: close\r\n\r\n",
                  "127.0.0.3")
                  .find("\r\n\r\n127.0.0.3"),
              std::string::npos);

    const std::string body = servicecodec::ClubSizeRequest().Body;
    const std::string count = Ask(front.Port(), "POST /acc.php HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                                    std::to_string(body.size()) +
                                                    "\r\nConnection: close\r\n\r\n" + body);
    // The body after the blank line holds the count, which must be 0 in a fresh database.
    EXPECT_EQ(servicecodec::ReadLastNumber(count.substr(count.find("\r\n\r\n") + 4)), 0);

    // The session cookie passes the proxy both ways.
    const auto post = [&front](const std::string& body, const std::string& cookie) {
        return Ask(front.Port(), "POST /acc.php HTTP/1.1\r\nHost: x\r\n" +
                                     (cookie.empty() ? std::string() : "Cookie: " + cookie + "\r\n") +
                                     "Content-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + body,
                   "127.0.0.7");
    };
    post(servicecodec::CreateAccountRequest(harness::TestUser("ann")).Body, {});
    const std::string login = post(servicecodec::LoginRequest("ann", "secret1").Body, {});
    const std::size_t at = login.find("Set-Cookie: MorvaneSession=");
    ASSERT_NE(at, std::string::npos) << login.substr(0, 400);
    // The offset 12 skips "Set-Cookie: ", and the text up to the semicolon is the name=value pair
    // to send back, e.g. "MorvaneSession=…".
    const std::string cookie = login.substr(at + 12, login.find(';', at) - at - 12);
    const servicecodec::TInfo14 page;
    // The same save succeeds with the cookie and is refused without it, which shows that the
    // cookie reached the service.
    EXPECT_NE(post(servicecodec::SaveInfoRequest("ann", page).Body, cookie).find("\r\n\r\nok"), std::string::npos);
    EXPECT_EQ(post(servicecodec::SaveInfoRequest("ann", page).Body, {}).find("\r\n\r\nok"), std::string::npos);

    struct Case {
        const char* what;
        std::string request;
        const char* status;
    };
    const Case refused[] = {
        {"a body announced at 300 MB", "POST /acc.php HTTP/1.1\r\nHost: x\r\nContent-Length: 314572800\r\n\r\n",
         "HTTP/1.1 413"},
        {"a 64 KiB header line", "GET /health HTTP/1.1\r\nHost: x\r\nX-Filler: " + std::string(65536, 'a') + "\r\n\r\n",
         "HTTP/1.1 400"},
    };
    for (const Case& c : refused) {
        // `rfind` at position 0 checks that the answer starts with the expected status line.
        EXPECT_EQ(Ask(front.Port(), c.request, "127.0.0.4").rfind(c.status, 0), 0u) << c.what;
    }

    // A burst beyond the rate of one address is turned away; others are not.
    int limited = 0;
    // Eighty requests from one address must exceed the configured rate of 20, so at least one gets
    // 429, while a different address right after still gets 200.
    for (int i = 0; i < 80; ++i) {
        limited += Ask(front.Port(), Get("/config.txt"), "127.0.0.5").rfind("HTTP/1.1 429", 0) == 0;
    }
    EXPECT_GT(limited, 0);
    EXPECT_EQ(Ask(front.Port(), Get("/config.txt"), "127.0.0.6").rfind("HTTP/1.1 200", 0), 0u);

    // One line a request: address, method, path, status.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string log = front.AccessLog();
    EXPECT_NE(log.find("127.0.0.2 GET /get_ip.php 200 "), std::string::npos) << log.substr(0, 400);
    EXPECT_NE(log.find("127.0.0.4 POST /acc.php 413 "), std::string::npos) << log.substr(0, 400);
    EXPECT_NE(log.find("127.0.0.5 GET /config.txt 429 "), std::string::npos);

    // After `Stop`, neither the proxy port nor the service port may accept connections, which
    // shows that the process group was ended.
    front.Stop();
    harness::TcpClient gone(front.Port());
    EXPECT_FALSE(gone.Connected());
    harness::TcpClient serviceGone(front.ServicePort());
    EXPECT_FALSE(serviceGone.Connected());
}

// Two service processes on one PostgreSQL database behind the proxy, each
// serving five of the ten tables: a seat taken through one process is played
// at the other's table, and what either stores the other reads.
TEST(PublicFront, TwoProcessesShareTheDatabaseAndSplitTheTables) {
    harness::PgCluster* pg = harness::PgCluster::Shared();
    if (!pg->Available()) {
        GTEST_SKIP() << pg->Reason();
    }
    const std::string database = pg->FreshDatabase();
    ASSERT_FALSE(database.empty()) << pg->Reason();
    // For example, a process id whose remainder by 150 is 7 starts the search at 20000 + 140 =
    // 20140.
    const int from = 20000 + static_cast<int>(::getpid() % 150) * 20;
    // Ten free ports are needed, and subtracting one lets table n sit at base + n, so tables 1 to
    // 10 use base + 1 to base + 10. A search that finds nothing makes `base` -1 and fails the next
    // assertion.
    const int base = FreeBlock(10, from) - 1;
    ASSERT_GT(base, 0);
    // Two ports in a row are needed, because the second process is reached at ServicePort() + 1.
    const int services = FreeBlock(2, base + 12);
    ASSERT_GT(services, 0);
    PublicFront front({"--processes", "2", "--table-port", std::to_string(base), "--rate", "1000",
                       "--account-rate", "1000", "--per-address", "64", "--service-port",
                       std::to_string(services)},
                      database);
    if (front.Error() == "nginx is not installed") {
        GTEST_SKIP() << front.Error();
    }
    ASSERT_TRUE(front.Ready()) << front.Error();
    using namespace servicecodec;
    const int first = front.ServicePort();
    const int second = front.ServicePort() + 1;
    const auto ask = [](int port, const std::string& path, const std::string& body,
                        const std::string& from, const std::string& cookie) {
        return Ask(port, "POST " + path + " HTTP/1.1\r\nHost: x\r\n" +
                             (cookie.empty() ? std::string() : "Cookie: " + cookie + "\r\n") +
                             "Content-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body,
                   from);
    };
    const auto post = [&ask](int port, const std::string& path, const std::string& body,
                             const std::string& from = "127.0.0.1", const std::string& cookie = {}) {
        const std::string all = ask(port, path, body, from, cookie);
        const std::size_t head = all.find("\r\n\r\n");
        return head == std::string::npos ? std::string() : all.substr(head + 4);
    };
    // The session cookie of a login through `port`.
    const auto login = [&ask](int port, const std::string& nick) {
        const std::string all = ask(port, "/acc.php", LoginRequest(nick, "secret1").Body, "127.0.0.1", {});
        const std::size_t at = all.find("Set-Cookie: ");
        return at == std::string::npos ? std::string()
                                       : all.substr(at + 12, all.find(';', at) - at - 12);
    };

    for (int p = 1; p <= 3; ++p) {
        TQulUser u;
        u.Nick = "player" + std::to_string(p);
        u.Pw = "secret1";
        u.City = "Paris";
        u.Country1 = "France";
        u.Country2 = "1-015";
        u.EMail = u.Nick + "@mail.org";
        ASSERT_EQ(CreateAccountResult(post(front.Port(), "/acc.php", CreateAccountRequest(u).Body,
                                           "127.0.0." + std::to_string(10 + p))),
                  0);
    }
    // The lobby names the same base for every table; each process listens
    // on its own five.
    const auto tables = ReadTablesAnswer(post(front.Port(), "/tour.php", ReadTablesRequest().Body));
    // Index 6 is table 7 at base + 7 and index 1 is table 2 at base + 2, which confirms the
    // table-n-at-base-plus-n layout.
    EXPECT_EQ(tables[6].Port, base + 7);
    EXPECT_EQ(tables[1].Port, base + 2);

    // Seats of table 7 (the second process's) are taken through the first,
    // with sessions opened through the second: both know every session.
    std::vector<std::unique_ptr<harness::TableBot>> players;
    std::vector<std::string> sessions;
    for (int p = 1; p <= 3; ++p) {
        TQulClient c;
        c.Nick = "player" + std::to_string(p);
        c.IP = "127.0.0.1";
        // The session comes from the second process and is used at the first, which only works if
        // sessions are shared through the database.
        sessions.push_back(login(second, c.Nick));
        ASSERT_FALSE(sessions.back().empty());
        ASSERT_EQ(SetClientResult(post(first, "/tour.php", SetClientRequest(p, 7, 1, c).Body,
                                       "127.0.0.1", sessions.back())),
                  0);
        // The bot connects to table 7's port, which the second process serves.
        players.push_back(std::make_unique<harness::TableBot>(p, base + 7));
        ASSERT_TRUE(players.back()->Socket().Connected());
        ASSERT_TRUE(players.back()->Send("connect" + std::to_string(p)));
    }
    for (auto& player : players) {
        // Each player's first message must be a whole deal of the fixed length, which the bot's
        // table then accepts.
        const std::string deal = player->Next();
        ASSERT_EQ(deal.size(), netproto::OnlineDealLength);
        const auto decoded = netproto::DecodeDeal(deal);
        ASSERT_TRUE(decoded);
        ASSERT_TRUE(player->Table().ReceiveDeal(decoded->Deck, 1));
    }
    // The first process learns that the game runs and keeps the seats.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // Clearing seat 3 through the first process is refused with 1 once the game has started, which
    // shows that the first process learned this from the other.
    EXPECT_EQ(SetClientResult(post(first, "/tour.php", SetClientRequest(3, 7, 0, ClearedClient()).Body,
                                   "127.0.0.1", sessions[2])),
              1);

    std::string errors[3];
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i) {
            threads.emplace_back([&, i] {
                // A player that fails closes its socket, so the other players' reads end instead
                // of waiting for moves that will never come.
                if (!players[static_cast<std::size_t>(i)]->PlayRound(&errors[i])) {
                    players[static_cast<std::size_t>(i)]->Socket().Close();
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
    }
    for (const std::string& e : errors) {
        ASSERT_TRUE(e.empty()) << e;
    }
    // An empty string means the three bots ended the round in agreement.
    EXPECT_EQ(harness::CheckSameRound({players[0].get(), players[1].get(), players[2].get()}), "");
    // The result stored by the second process is read through the first.
    // The last move is relayed before the result is stored, so the result
    // may take a moment to appear.
    long long total = 0;
    int counted = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls for up to five seconds until all three players answer with `Kon` of 1. The totals are
    // summed anew on each pass, and the test expects them to add up to 0.
    while (counted < 3 && std::chrono::steady_clock::now() < deadline) {
        total = 0;
        counted = 0;
        for (int p = 1; p <= 3; ++p) {
            TQulClient c;
            total += ReadTourRatingAnswer(
                post(first, "/tour.php", ReadTourRatingRequest("player" + std::to_string(p)).Body), c);
            counted += c.Kon == 1 ? 1 : 0;
        }
        if (counted < 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(total, 0);

    // Chat written through both processes gets one number each, no two alike.
    for (int i = 0; i < 6; ++i) {
        // Six writes alternate between the two processes using player1's session. The count read
        // through the second process must be 6, and the list read through the first must show each
        // number from 1 to 6.
        post(i % 2 == 0 ? first : second, "/wtg.php",
             WriteWorldRecordRequest(100, "player1", "Paris", "1-015", 0, "M", "#", "hello").Body,
             "127.0.0.1", sessions[0]);
    }
    EXPECT_EQ(ReadLastNumber(post(second, "/wtg.php", ReadRecordCountRequest(100).Body)), 6);
    const std::string top = post(first, "/wtg.php", ReadWorldRecordsRequest(100).Body);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_NE(top.find(" " + std::to_string(n) + " player1"), std::string::npos) << n << " in " << top;
    }
}

}  // namespace
