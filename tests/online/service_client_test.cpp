// The service client against a real morvane-service started by the test, and
// against small listeners that misbehave: one that never answers, one that
// sends too much, one that hands out a cookie.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "computer/move_policy.h"
#include "engine/headless_events.h"
#include "engine/rummy_game.h"
#include "online/service_account.h"
#include "service_harness.h"

namespace {

using namespace std::chrono_literals;

// A loopback listener on a free port that runs `serve` for each connection
// on its own thread, and closes itself when the test ends.
class Listener {
public:
    // Binds a loopback socket with port 0 so the system picks a free port, listens with a backlog
    // of 8, then reads the chosen port back. With a null serve, no thread starts: connections
    // complete in the backlog but are never accepted or answered.
    explicit Listener(std::function<void(int fd)> serve) : serve_(std::move(serve)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (serve_) {
            // A single thread serves one connection at a time and closes it after serve returns. A
            // failed accept ends the loop, which is how the destructor stops it.
            thread_ = std::thread([this] {
                while (!stop_) {
                    const int c = ::accept(fd_, nullptr, nullptr);
                    if (c < 0) {
                        return;
                    }
                    serve_(c);
                    ::close(c);
                }
            });
        }
    }
    ~Listener() {
        // The listening socket is shut down and closed before the join so that a blocked accept
        // returns an error; joining first would wait on accept forever.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    std::string Url(const std::string& path = "x") const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

private:
    std::function<void(int)> serve_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the test thread writes it while the accept thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Reads until the blank line that ends the headers, or until the peer closes or an error occurs. A
// body is included only as far as it arrived in the same reads.
std::string ReadRequest(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    return request;
}

// MSG_NOSIGNAL stops a send to a closed peer from raising SIGPIPE and ending the test process. The
// result is ignored because the flood server keeps writing after the client stops reading.
void Send(int fd, const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// The connect completes from the backlog but no answer ever comes, so only the total limit of 1500
// ms can end the request. The check allows 10 s.
TEST(ServiceClient, AHungServerIsGivenUpWithinTheLimits) {
    // Connections are taken into the backlog but never answered.
    Listener silent(nullptr);
    online::TServiceLimits limits;
    limits.ConnectMs = 1000;
    limits.TotalMs = 1500;
    const auto start = std::chrono::steady_clock::now();
    servicecodec::ServiceRequest request;
    request.Body = "label1=0";
    const online::TServiceAnswer answer = online::Post(silent.Url(), request, limits);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(answer.Ok);
    EXPECT_FALSE(answer.Error.empty());
    EXPECT_LT(took, 10s);

    // A list read keeps to its own 3000 ms even with a long total limit.
    limits.TotalMs = 60000;
    // ShortTimeLimit gives the request its own bound. If it fell back to the 60 s TotalMs, the 20
    // s check would fail.
    request.ShortTimeLimit = true;
    const auto listStart = std::chrono::steady_clock::now();
    EXPECT_FALSE(online::Post(silent.Url(), request, limits).Ok);
    EXPECT_LT(std::chrono::steady_clock::now() - listStart, 20s);
}

// The flood promises 1,000,000 bytes and sends 16 × 65536 = 1,048,576. With MaxBytes 4096, the
// client must fail and return no body at all, not a cut-off prefix.
TEST(ServiceClient, AnswersAreBoundedAndOnlyStatus200Counts) {
    Listener flood([](int fd) {
        ReadRequest(fd);
        Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
        const std::string chunk(65536, 'x');
        for (int i = 0; i < 16; ++i) {
            Send(fd, chunk);
        }
    });
    online::TServiceLimits limits;
    limits.MaxBytes = 4096;
    const online::TServiceAnswer big = online::GetFile(flood.Url("a.jpg"), limits);
    EXPECT_FALSE(big.Ok);
    EXPECT_TRUE(big.Body.empty());

    Listener refusing([](int fd) {
        ReadRequest(fd);
        Send(fd, "HTTP/1.1 500 Oops\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    // A 500 answer must fail while keeping its status, even though its body reads "ok".
    const online::TServiceAnswer error = online::PostFormText(refusing.Url(), "label1=0");
    EXPECT_FALSE(error.Ok);
    EXPECT_EQ(error.Status, 500);
    EXPECT_TRUE(error.Body.empty());   // an "ok" in an error page is no success
}

// Requests arrive on the listener thread, so seen is guarded by a mutex. ClearCookies runs before
// and after so no cookie passes between tests.
TEST(ServiceClient, SendsItsUserAgentAndKeepsTheSessionCookie) {
    std::vector<std::string> seen;
    std::mutex seenMutex;
    Listener cookieServer([&](int fd) {
        const std::string request = ReadRequest(fd);
        {
            std::lock_guard lock(seenMutex);
            seen.push_back(request);
        }
        Send(fd, "HTTP/1.1 200 OK\r\nSet-Cookie: session=abc123; Path=/; HttpOnly\r\n"
                 "Content-Length: 4\r\nConnection: close\r\n\r\n$ok$");
    });
    online::ClearCookies();
    // PostFieldList takes its fields as one string with "\n\r" between them, the form
    // JoinFieldLines produces.
    EXPECT_TRUE(online::PostFieldList(cookieServer.Url("acc.php"), "nick=Ann\n\rpw=x1234\n\rlabel0=0").Ok);
    // A later request from another thread sends the cookie back.
    std::thread later([&] { EXPECT_TRUE(online::PostFormText(cookieServer.Url("acc.php"), "label1=0").Ok); });
    later.join();
    std::lock_guard lock(seenMutex);
    ASSERT_EQ(seen.size(), 2u);
    // The first request carries the client's fixed user agent and no Cookie header.
    EXPECT_NE(seen[0].find("User-Agent: TirnoGlaveMux\r\n"), std::string::npos);
    EXPECT_EQ(seen[0].find("Cookie:"), std::string::npos);
    EXPECT_NE(seen[1].find("Cookie: session=abc123"), std::string::npos);
    online::ClearCookies();
}

// Plays the dealt rounds of a rated session with computer players in all
// three seats; the recorder does the final save as leaving the table does.
class RatedRecorder : public engine::SessionRecorder {
public:
    // Holds a reference, so the account must outlive the recorder.
    explicit RatedRecorder(online::TAccount& account) : account_(account) {}
    bool Saved = false;
    bool CycleClosed = false;
    int Calls = 0;

    // Counts calls and does the final save with the table's session and total scores. FinalSave
    // sets CycleClosed, and the method returns true only when the save worked and a cycle closed.
    bool UpdateAccountGame(const engine::TableState& s) override {
        ++Calls;
        Saved = account_.FinalSave(s.SessionScore, s.TotalScore, CycleClosed);
        return Saved && CycleClosed;
    }
    // Returns the account's current rating. The remaining hooks do nothing, so leaving the table
    // changes only the account.
    double NewRating(const engine::TableState&) override { return account_.Game.Rating; }
    void WriteHistory(const engine::SessionSummary&) override {}
    void ReportStatistics(const engine::TableState&, const engine::SessionSummary&) override {}
    void StoreClubLine(const engine::TableState&, const engine::SessionSummary&) override {}
    void CloseLanSockets() override {}
    void ShowEndOfCycle(const engine::TableState&, const engine::SessionSummary&) override {}
    void SubmitRatingCycle(const engine::TableState&, const engine::SessionSummary&) override {}
    void ShowTournamentLobby() override {}

private:
    online::TAccount& account_;
};

// Starts the deal, then drives it until TurnPhase reaches PhaseOver. When TurnPhase is 3 or 13,
// the own computer seat decides for the local seat. If the engine rejects that move, the local
// hand's card at index 1 is discarded instead. Other phases advance by timer ticks. The 5000-step
// cap makes a stuck round fail the ASSERT instead of hanging.
void PlayRound(engine::URummyInt& game, computer::ComputerSeat& own) {
    engine::TableState& s = game.State();
    game.ApplyMove(engine::LocalSeat, engine::Move::Begin());
    for (int ops = 0; s.TurnPhase != engine::PhaseOver && ops < 5000; ++ops) {
        if (s.TurnPhase == 3 || s.TurnPhase == 13) {
            const engine::Move move = own.Decide(s, engine::LocalSeat);
            if (game.ApplyMove(engine::LocalSeat, move) != engine::MoveCheck::Ok) {
                game.ApplyMove(engine::LocalSeat, engine::Move::Discard(s.HandCards[engine::LocalSeat][1]));
            }
        } else {
            game.MainTimerTick();
        }
    }
    ASSERT_EQ(s.TurnPhase, engine::PhaseOver);
}

class ServiceAccount : public ::testing::Test {
protected:
    // Each test gets a fresh service, and the account is pointed at its account address.
    void SetUp() override {
        ASSERT_TRUE(service_.Running()) << service_.Error();
        addresses_ = online::AddressesFor("http://127.0.0.1:" + std::to_string(service_.HttpPort()));
        account_.Address = addresses_.Account;
    }
    harness::ServiceProcess service_;
    online::TServiceAddresses addresses_;
    online::TAccount account_;
};

// Only Config points at the running service; every other address names a dead port. Success means
// the fetched configuration replaced Account with the service's own acc.php address and opened
// both lists.
TEST_F(ServiceAccount, ConfigurationNamesTheServicesOwnAddresses) {
    online::TServiceAddresses a = online::AddressesFor("http://127.0.0.1:1/");
    a.Config = addresses_.Config;
    ASSERT_TRUE(online::FetchRemoteConfig(a));
    EXPECT_TRUE(a.WorldTopOpen);
    EXPECT_TRUE(a.ChatOpen);
    EXPECT_NE(a.Account, "http://127.0.0.1:1/acc.php");
    EXPECT_NE(a.Account.find("acc.php"), std::string::npos);
}

// Create returns 0 for a new account and 1 when the nick exists. A new account is in state 2, with
// its game record read at Kon 0. A failed login leaves state 1.
TEST_F(ServiceAccount, CreateLogInAndPlayARatedSession) {
    const servicecodec::TQulUser typed = harness::TestUser("RatedAnn");
    ASSERT_EQ(account_.Create(typed, "13.12.2026"), 0);
    EXPECT_EQ(account_.AccountState, 2);
    EXPECT_EQ(account_.User.City, "Paris");
    EXPECT_TRUE(account_.GameRecordRead);
    EXPECT_EQ(account_.Game.Kon, 0);
    EXPECT_GE(account_.ClubSize, 1);
    EXPECT_EQ(account_.Create(typed, "13.12.2026"), 1);   // the nick is taken

    online::TAccount other;
    other.Address = addresses_.Account;
    EXPECT_FALSE(other.Login("RatedAnn", "wrong12"));
    EXPECT_EQ(other.AccountState, 1);
    ASSERT_TRUE(other.Login("RatedAnn", "secret1"));
    EXPECT_EQ(other.User.Country2, "1-015");

    // The provisional record is on the service, the previous one in memory.
    ASSERT_TRUE(other.OpenRatedSession());
    EXPECT_EQ(other.Game.Kon, 0);
    online::TAccount peek;
    peek.Address = addresses_.Account;
    peek.User = other.User;
    ASSERT_TRUE(peek.ReadGameRecord());
    EXPECT_EQ(peek.Game.Kon, 2);
    EXPECT_NEAR(peek.Game.Rating, -49.9, 1e-6);

    // Two rounds at a table of computer players, then leaving the table.
    engine::HeadlessEvents events(false);
    engine::URummyInt game(events);
    computer::ComputerSeat seat1, seat2, own;
    RatedRecorder recorder(other);
    // Seed 7 makes the deal repeatable. Seats 1 and 2 are computer-controlled, and the local seat
    // is driven through PlayRound.
    game.SetShuffleSeed(7);
    game.SetSeatController(1, &seat1);
    game.SetSeatController(2, &seat2);
    game.SetRecorder(&recorder);
    // The account and the table state both get state 3 for this rated session.
    other.AccountState = 3;
    game.State().AccountState = 3;
    engine::SessionStart start;
    start.PlayerSlot = 7;
    start.PlayerName = "RatedAnn";
    // Game number and start score come from the in-memory record, the one from before the
    // provisional save.
    start.GameNo = static_cast<std::int32_t>(other.Game.Kon);
    start.StartScore = static_cast<std::int32_t>(other.Game.Score);
    game.StartSession(start);
    PlayRound(game, own);
    ASSERT_TRUE(game.MayDealNext());
    game.NextGame();
    PlayRound(game, own);
    ASSERT_TRUE(game.MayLeave());
    const int sessionScore = game.State().SessionScore;
    const int total = game.State().TotalScore;
    // Leaving calls the recorder once, and two rounds do not close a cycle. The service record
    // then holds Kon 2, KonL 2, the table's total, and a rating of 0.1 plus half the session
    // score.
    game.LeaveTable();
    EXPECT_EQ(recorder.Calls, 1);
    ASSERT_TRUE(recorder.Saved);
    EXPECT_FALSE(recorder.CycleClosed);

    ASSERT_TRUE(peek.ReadGameRecord());
    EXPECT_EQ(peek.Game.Kon, 2);
    EXPECT_EQ(peek.Game.KonL, 2);
    EXPECT_EQ(peek.Game.Score, total);
    EXPECT_NEAR(peek.Game.Rating, 0.1 + sessionScore / 2.0, 1e-6);
    EXPECT_GE(peek.ReadRatingPlace(), 1);
    ASSERT_TRUE(peek.ReadRatingTop10());
    EXPECT_EQ(peek.Top[0].Nick, "RatedAnn");
    EXPECT_NEAR(peek.Top[0].Rating, peek.Game.Rating, 1e-3);
}

// KonL starts at 18 and the session adds 2, reaching 20 and closing the cycle. Sessions goes from
// 2 to 3, KonL and Score reset to 0, Best stays 70, and Kon goes from 40 to 42.
TEST_F(ServiceAccount, TheSessionThatReachesTwentyClosesTheCycle) {
    ASSERT_EQ(account_.Create(harness::TestUser("CycleBob"), "13.12.2026"), 0);
    servicecodec::TQulGame game;
    game.Kon = 40;
    game.KonL = 18;
    game.Score = 55;
    game.Best = 70;
    game.Sessions = 2;
    game.Rating = 4.5;
    ASSERT_TRUE(account_.SaveGameRecord(game));
    ASSERT_TRUE(account_.ReadGameRecord());
    ASSERT_TRUE(account_.OpenRatedSession());
    bool closed = false;
    ASSERT_TRUE(account_.FinalSave(10, 65, closed));
    EXPECT_TRUE(closed);
    EXPECT_EQ(account_.Game.Sessions, 3);
    EXPECT_EQ(account_.Game.KonL, 0);
    EXPECT_EQ(account_.Game.Score, 0);
    EXPECT_EQ(account_.Game.Best, 70);    // 65 is not better
    EXPECT_EQ(account_.Game.Kon, 42);
    // The cycle result goes to the account's list, and reads back.
    const long long gid = servicecodec::GameId + 300;
    // WriteWorldRecord returns the place, which is 1 on an empty list. The list read back ends
    // with the "#" entry, and the count is 1.
    const long long place = online::WriteWorldRecord(addresses_.WorldRecords, gid, "CycleBob", "Paris",
                                                     "France", 65, "M");
    EXPECT_EQ(place, 1);
    const auto list = online::ReadWorldRecords(addresses_.WorldRecords, gid);
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)[0].Nick, "CycleBob");
    EXPECT_EQ((*list)[0].Score, 65);
    EXPECT_EQ((*list)[0].R07, "M");
    EXPECT_EQ((*list)[1].Nick, "#");
    EXPECT_EQ(online::ReadRecordCount(addresses_.WorldRecords, gid), 1);
}

// Code-page bytes, '&', '=', '%', '+' and a URL all survive the round trip. '~' and '$' frame the
// page record, so they come back as spaces. A field never set reads back empty.
TEST_F(ServiceAccount, APersonalPageKeepsEveryCharacter) {
    ASSERT_EQ(account_.Create(harness::TestUser("PageCid"), "13.12.2026"), 0);
    servicecodec::TInfo14 info;
    info.Name1 = "\xC8\xE2\xE0\xED";                 // Cyrillic
    info.About = "Tom & Jerry = 100% + more";
    info.WebSite = "http://x.org/?a=1&b=2";
    info.Skype = "a~b$c";                            // the page's separators become spaces
    info.YouTube = "last";
    ASSERT_TRUE(account_.SaveInfo(info));
    const auto back = account_.ReadInfo("PageCid");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name1, info.Name1);
    EXPECT_EQ(back->About, info.About);
    EXPECT_EQ(back->WebSite, info.WebSite);
    EXPECT_EQ(back->Skype, "a b c");
    EXPECT_EQ(back->YouTube, "last");
    EXPECT_EQ(back->Name2, "");
}

// The FTP upload only stages the photo; it becomes fetchable after the owner's SaveInfo.
TEST_F(ServiceAccount, APhotoGoesUpAfterLoginAndComesBack) {
    ASSERT_GT(service_.FtpPort(), 0);
    ASSERT_EQ(account_.Create(harness::TestUser("PhotoDan"), "13.12.2026"), 0);
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0") + std::string(200, 'x') + "\xFF\xD9";
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(service_.FtpPort()) + "/";
    const online::TServiceAnswer up =
        online::UploadFile(ftp + "PhotoDan.jpg", addresses_.PhotoUser, addresses_.PhotoPassword, jpeg);
    ASSERT_TRUE(up.Ok) << up.Error;
    // The owner's page save puts the staged photo up.
    ASSERT_TRUE(account_.SaveInfo(account_.User.Info));
    const online::TServiceAnswer back = online::GetFile(online::PhotoAddress(addresses_, "PhotoDan"));
    ASSERT_TRUE(back.Ok) << back.Error;
    EXPECT_EQ(back.Body, jpeg);
    // Nobody logged in as another nick puts a photo up under it.
    online::UploadFile(ftp + "Stranger.jpg", addresses_.PhotoUser, addresses_.PhotoPassword, jpeg);
    EXPECT_FALSE(online::GetFile(online::PhotoAddress(addresses_, "Stranger")).Ok);
}

// Shorter default limits keep each failure under a second. Only EXPECT checks follow, so the
// restore at the end always runs. Every call must fail and leave the in-memory state as it was:
// Kon 8 and rating 2.5, closed forced false, place -1, an empty Top, Create 2 with state dropped
// to 1, and WriteWorldRecord -1.
TEST(ServiceAccountOffline, NothingChangesWithoutAService) {
    Listener silent(nullptr);
    online::TServiceLimits old = online::DefaultLimits();
    online::TServiceLimits quick;
    quick.ConnectMs = 500;
    quick.TotalMs = 800;
    online::SetDefaultLimits(quick);
    online::TAccount account;
    account.Address = silent.Url("acc.php");
    account.User = harness::TestUser("Nobody");
    account.AccountState = 2;
    account.Game.Kon = 8;
    account.Game.Rating = 2.5;
    EXPECT_FALSE(account.ReadGameRecord());
    EXPECT_FALSE(account.GameRecordRead);
    EXPECT_FALSE(account.OpenRatedSession());
    EXPECT_FALSE(account.RatedSessionOpen);
    EXPECT_EQ(account.Game.Kon, 8);
    EXPECT_EQ(account.Game.Rating, 2.5);
    bool closed = true;
    EXPECT_FALSE(account.FinalSave(10, 10, closed));
    EXPECT_FALSE(closed);
    EXPECT_EQ(account.Game.Kon, 8);
    EXPECT_EQ(account.ReadRatingPlace(), -1);
    EXPECT_FALSE(account.ReadRatingTop10());
    EXPECT_EQ(account.Top[0].Nick, "");
    EXPECT_EQ(account.Create(harness::TestUser("Nobody2"), "13.12.2026"), 2);
    EXPECT_EQ(account.AccountState, 1);
    EXPECT_EQ(online::WriteWorldRecord(silent.Url("wtg.php"), 61, "A", "B", "1-001", 5, "M"), -1);
    EXPECT_FALSE(online::ReadWorldRecords(silent.Url("wtg.php"), 61));
    online::SetDefaultLimits(old);
}

}  // namespace
