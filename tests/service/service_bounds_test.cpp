// What the service stores stays within bounds: numbers beyond them are
// refused, the SQLite log does not grow without end, seats do not outlive
// the process that held them, and a port that cannot be opened stops the
// service with a message instead of a half-started service.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "online/service_records.h"
#include "online/service_requests.h"
#include "service_harness.h"

namespace {

using namespace servicecodec;

TQulUser User(const std::string& nick) {
    return harness::TestUser(nick);
}

TEST(ServiceBounds, NumbersBeyondTheirBoundsAreRefused) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ASSERT_EQ(CreateAccountResult(service.Post("/acc.php", CreateAccountRequest(User("ann")).Body).Body), 0);
    // Builds a 13-counter session report with every counter zero but one, so each case tries a
    // single counter: session(1, 12) sets r[1] to 12.
    const auto session = [](int index, long long value) {
        std::array<long long, 13> r{};
        r[static_cast<std::size_t>(index)] = value;
        return ReportSessionRequest(r).Body;
    };
    // Builds a game record for ann, with the password TestUser sets, varying only the rating and
    // the game count Kon.
    const auto game = [](double rating, long long kon) {
        TQulGame g;
        g.Kon = kon;
        g.Rating = rating;
        g.R2 = "#";
        return SaveGameRecordRequest("ann", "secret1", g).Body;
    };
    const auto record = [](long long gid, long long score) {
        return WriteWorldRecordRequest(gid, "Ann", "Paris", "1-015", score, "M", "#", "#").Body;
    };
    struct Case {
        const char* what;
        const char* path;
        std::string body;
        bool stored;
    };
    // stored says whether the service must accept the body. A refused case must leave no trace in
    // the reads after the loop.
    const Case cases[] = {
        {"a real session", "/stat.php", session(1, 12), true},
        {"a session of 100,000 rounds", "/stat.php", session(1, 100000), false},
        {"two cycles in one session", "/stat.php", session(2, 2), false},
        {"points won beyond a session", "/stat.php", session(3, 100000), false},
        {"a counter the game never feeds", "/stat.php", session(7, 1), false},
        {"a real rating", "/acc.php", game(-49.9, 2), true},
        {"a rating of 999999999999", "/acc.php", game(999999999999.0, 2), false},
        {"a negative game count", "/acc.php", game(10, -1), false},
        {"a record on the game's list", "/wtg.php", record(61, 100), true},
        {"a record on the account list", "/wtg.php", record(361, 100), true},
        {"a record on an unknown list", "/wtg.php", record(1000000, 100), false},
        {"a record on list 62", "/wtg.php", record(62, 100), false},
        {"a record score beyond ten million", "/wtg.php", record(61, 10000001), false},
    };
    const std::string cookie = service.Login("ann");
    ASSERT_FALSE(cookie.empty());
    for (const Case& c : cases) {
        const auto answer = service.Post(c.path, c.body, {}, cookie);
        // A world-record answer counts as stored when its last number is positive, and any other
        // answer when it carries the "ok" marker.
        const bool stored = std::string(c.path) == "/wtg.php" ? ReadLastNumber(answer.Body) > 0
                                                             : HasMarker(answer.Body, "ok");
        EXPECT_EQ(stored, c.stored) << c.what << ": " << answer.Body;
    }
    TQulStat stat;
    ASSERT_TRUE(ReadStatsAnswer(service.Post("/stat.php", ReadStatsRequest().Body).Body, stat));
    // Only "a real session" was kept: counter 1 holds its 12, and counters 2 and 7 stay 0 after
    // their refused reports.
    EXPECT_EQ(stat.StatX[1], 12);
    EXPECT_EQ(stat.StatX[2], 0);
    EXPECT_EQ(stat.StatX[7], 0);
    TQulGame back;
    ASSERT_TRUE(ReadGameAnswer(service.Post("/acc.php", ReadGameRecordRequest("ann", "secret1").Body).Body, back));
    EXPECT_DOUBLE_EQ(back.Rating, -49.9);
    // An unknown list has no count, and list 61 holds exactly the one accepted record because the
    // score of 10000001 was refused.
    EXPECT_FALSE(ReadLastNumber(service.Post("/wtg.php", ReadRecordCountRequest(1000000).Body).Body));
    EXPECT_EQ(ReadLastNumber(service.Post("/wtg.php", ReadRecordCountRequest(61).Body).Body), 1);
}

// Posts `n` world records over kept-alive connections, opening a new one
// whenever the service ends one; the number stored.
int PostRecords(int port, int n, int first) {
    // No Connection: close header is sent, so a connection stays open until the service answers
    // with Connection: close. Returns early with the count so far when a send fails or a read gets
    // nothing within 20 s, so a short count shows lost writes.
    auto client = std::make_unique<harness::TcpClient>(port);
    int stored = 0;
    for (int i = 0; i < n; ++i) {
        // Nicks cycle through 1000 names and scores through 5000 values: first 5000 with i 3 gives
        // "Ann3" with score 3.
        const std::string body =
            WriteWorldRecordRequest(61, "Ann" + std::to_string((first + i) % 1000), "Paris", "1-015",
                                    (first + i) % 5000, "M", "#", "#").Body;
        const std::string request = "POST /wtg.php HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body;
        if (!client->Send(request)) {
            return stored;
        }
        std::string all;
        // A generous wait: on a loaded machine the four writers and the
        // checkpoints share two cores.
        while (all.find('#') == std::string::npos) {
            const std::string chunk = client->ReadSome(20000);
            if (chunk.empty()) {
                return stored;
            }
            all += chunk;
        }
        // Only a reply containing " 200 " counts as stored.
        stored += all.find(" 200 ") != std::string::npos ? 1 : 0;
        if (all.find("Connection: close") != std::string::npos) {
            client = std::make_unique<harness::TcpClient>(port);
        }
    }
    return stored;
}

TEST(ServiceBounds, TheSqliteLogStaysSmallUnderManyWrites) {
    const std::string dir = harness::MakeTempDir("morvane-wal-");
    const std::string db = dir + "/records.sqlite";
    {
        harness::ServiceProcess service(db, {"--checkpoint", "0.5"});
        ASSERT_TRUE(service.Running()) << service.Error();
        constexpr int Writers = 4;
        constexpr int Each = 5000;
        std::vector<std::thread> writers;
        std::vector<int> stored(Writers);
        // Writer w starts at w * 5000, so the four writers together post indexes 0 to 19999, the
        // 20,000 records checked at the end.
        for (int w = 0; w < Writers; ++w) {
            writers.emplace_back([&, w] { stored[static_cast<std::size_t>(w)] = PostRecords(service.HttpPort(), Each, w * Each); });
        }
        for (auto& t : writers) {
            t.join();
        }
        for (int n : stored) {
            EXPECT_EQ(n, Each);
        }
        // Pauses after the last write before the log file is measured.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::error_code ec;
        const auto wal = std::filesystem::file_size(db + "-wal", ec);
        // 20,000 writes grew an unchecked log past 200 MB.
        EXPECT_LT(ec ? 0 : wal, 64u << 20);
        EXPECT_EQ(ReadLastNumber(service.Post("/wtg.php", ReadRecordCountRequest(61).Body).Body),
                  Writers * Each);
    }
    harness::RemoveTree(dir);
}

TEST(ServiceBounds, SeatsAreFreeAfterTheServiceWasKilled) {
    const std::string dir = harness::MakeTempDir("morvane-seats-");
    const std::string db = dir + "/seats.sqlite";
    {
        harness::ServiceProcess service(db, {"--seat-timeout", "0"});
        ASSERT_TRUE(service.Running()) << service.Error();
        ASSERT_EQ(CreateAccountResult(service.Post("/acc.php", CreateAccountRequest(User("ann")).Body).Body), 0);
        TQulClient ann;
        ann.Nick = "ann";
        ann.IP = "127.0.0.1";
        ASSERT_EQ(SetClientResult(service.Post("/tour.php", SetClientRequest(1, 4, 1, ann).Body, {},
                                               service.Login("ann")).Body),
                  0);
        // SIGKILL gives the service no chance to release the seat on exit.
        service.Kill();
    }
    {
        // A second process on the same database, with the same seat timeout, must find the seat
        // released.
        harness::ServiceProcess service(db, {"--seat-timeout", "0"});
        ASSERT_TRUE(service.Running()) << service.Error();
        const auto tables = ReadTablesAnswer(service.Post("/tour.php", ReadTablesRequest().Body).Body);
        // After the restart, the first seat of tables[3] must read "X".
        EXPECT_EQ(tables[3].Seats[0].Nick, "X");
        TQulClient ann;
        ann.Nick = "ann";
        // ann can take another place, with result 0 as in the first run.
        EXPECT_EQ(SetClientResult(service.Post("/tour.php", SetClientRequest(1, 7, 1, ann).Body, {},
                                               service.Login("ann")).Body),
                  0);
    }
    harness::RemoveTree(dir);
}

TEST(ServiceBounds, APortThatCannotBeOpenedStopsTheService) {
    // Hold a port, then ask the service for it, as HTTP port and as a table port.
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    socklen_t length = sizeof addr;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&addr), &length);
    const int held = ntohs(addr.sin_port);
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"http", {"--port", std::to_string(held)}},
        {"tables", {"--table-port", std::to_string(held - 1)}},
    };
    for (const Case& c : cases) {
        harness::ServiceProcess service({}, c.args);
        EXPECT_FALSE(service.Running()) << c.what;
        // The service must end by itself with exit status 1, which Stop returns in place of -1 or
        // a signal code.
        EXPECT_EQ(service.Stop(), 1) << c.what;
    }
    ::close(holder);
}

}  // namespace
