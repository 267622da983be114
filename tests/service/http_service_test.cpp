// The service driven over HTTP with the game's own request builders and
// answer readers, on SQLite and (when available) on PostgreSQL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "online/service_records.h"
#include "online/service_requests.h"
#include "pg_cluster.h"
#include "service_harness.h"

namespace {

using namespace servicecodec;

// Each TEST_P below runs once for each storage name given to INSTANTIATE_TEST_SUITE_P, and every
// run starts its own service process. No account, record or seat carries over between tests or
// between the two storages.
class ServiceTest : public ::testing::TestWithParam<std::string> {
protected:
    // Under "postgresql" the shared cluster must be reachable, or the test is skipped with the
    // cluster's reason instead of failing. Each test gets a fresh database there. For any other
    // parameter the database string stays empty when the service is started.
    void SetUp() override {
        std::string database;
        if (GetParam() == "postgresql") {
            pg_ = harness::PgCluster::Shared();
            if (!pg_->Available()) {
                GTEST_SKIP() << pg_->Reason();
            }
            database = pg_->FreshDatabase();
            // An empty name means the cluster gave no database, and the assertion stops the test
            // before a service is started.
            ASSERT_FALSE(database.empty()) << pg_->Reason();
        }
        service_ = std::make_unique<harness::ServiceProcess>(database);
        // The service must be up before any test body posts to it; Error says why it is not.
        ASSERT_TRUE(service_->Running()) << service_->Error();
    }

    // Requests go with the session of the last LogIn, as the game's
    // cookies would.
    std::string Acc(const ServiceRequest& r) { return service_->Post("/acc.php", r.Body, {}, cookie_).Body; }
    // World, Stat and Tour differ from Acc only in the path they post to. All four return only the
    // body, so HTTP statuses are checked by calling service_->Post directly.
    std::string World(const ServiceRequest& r) { return service_->Post("/wtg.php", r.Body, {}, cookie_).Body; }
    std::string Stat(const ServiceRequest& r) { return service_->Post("/stat.php", r.Body, {}, cookie_).Body; }
    std::string Tour(const ServiceRequest& r) { return service_->Post("/tour.php", r.Body, {}, cookie_).Body; }
    // Replaces the cookie that every later Acc, World, Stat and Tour call sends. The order of
    // LogIn calls therefore decides whose session each request carries. An empty cookie fails the
    // test at once, with the nick that was used.
    void LogIn(const std::string& nick) {
        cookie_ = service_->Login(nick);
        ASSERT_FALSE(cookie_.empty()) << nick;
    }

    TQulUser User(const std::string& nick, const std::string& city = "Paris") {
        return harness::TestUser(nick, city);
    }

    // Set only under the "postgresql" parameter; it stays null under SQLite.
    harness::PgCluster* pg_ = nullptr;
    // Created in SetUp and released with the fixture after each test.
    std::unique_ptr<harness::ServiceProcess> service_;
    // Empty until the first LogIn, so requests made before it go without a session.
    std::string cookie_;
};

// Account creation answers 0 for a new account, 1 for a nick already taken and 2 for input the
// service refuses. Nicks collide without regard to case, so "ANN" is refused like a second "ann".
TEST_P(ServiceTest, AccountsCreateLoginAndPages) {
    EXPECT_EQ(CreateAccountResult(Acc(CreateAccountRequest(User("ann")))), 0);
    EXPECT_EQ(CreateAccountResult(Acc(CreateAccountRequest(User("ann")))), 1);
    EXPECT_EQ(CreateAccountResult(Acc(CreateAccountRequest(User("ANN")))), 1);
    // A Cyrillic city arrives as raw code page 1251 bytes and comes back so.
    EXPECT_EQ(CreateAccountResult(Acc(CreateAccountRequest(User("bob", "\xCC\xEE\xF1\xEA\xE2\xE0")))), 0);
    // A one-letter nick is refused with 2, and so is a three-letter password just below.
    TQulUser bad = User("x");
    EXPECT_EQ(CreateAccountResult(Acc(CreateAccountRequest(bad))), 2);
    bad = User("carl");
    bad.Pw = "abc";
    EXPECT_EQ(CreateAccountResult(Acc(CreateAccountRequest(bad))), 2);
    // Only ann and bob were created, so the club size is 2; the refused and duplicate attempts
    // added nothing.
    EXPECT_EQ(ReadLastNumber(Acc(ClubSizeRequest())), 2);

    TQulUser in;
    // ann's stored profile comes back through the login answer. A wrong password and an unknown
    // nick both make ReadLoginAnswer return false.
    ASSERT_TRUE(ReadLoginAnswer(Acc(LoginRequest("ann", "secret1")), in));
    EXPECT_EQ(in.City, "Paris");
    EXPECT_EQ(in.Country2, "1-015");
    EXPECT_EQ(in.Sex, 'F');
    EXPECT_EQ(in.EMail, "ann@mail.org");
    EXPECT_FALSE(ReadLoginAnswer(Acc(LoginRequest("ann", "secret2")), in));
    EXPECT_FALSE(ReadLoginAnswer(Acc(LoginRequest("nobody", "secret1")), in));
    ASSERT_TRUE(ReadLoginAnswer(Acc(LoginRequest("bob", "secret1")), in));
    EXPECT_EQ(in.City, "\xCC\xEE\xF1\xEA\xE2\xE0");

    // Data that holds the refusal letters must not read as a refusal.
    TQulUser leb = User("leb", "Sonora");
    leb.Country1 = "Lebanon";
    ASSERT_EQ(CreateAccountResult(Acc(CreateAccountRequest(leb))), 0);
    EXPECT_TRUE(ReadLoginAnswer(Acc(LoginRequest("leb", "secret1")), in));

    TInfo14 page;
    page.Name1 = "Ann";
    page.About = "I do not play chess";
    page.WebSite = "ann.example";
    page.YouTube = "annplays";
    // Saving the page needs ann's session, so the login comes before the save.
    LogIn("ann");
    EXPECT_TRUE(HasMarker(Acc(SaveInfoRequest("ann", page)), "ok"));
    TInfo14 back;
    ASSERT_TRUE(ReadInfoAnswer(Acc(ReadInfoRequest("ann")), back));
    EXPECT_EQ(back.Name1, "Ann");
    EXPECT_EQ(back.WebSite, "ann.example");
    EXPECT_EQ(back.YouTube, "annplays");
    // Only the length of About is compared, not its letters.
    EXPECT_EQ(back.About.size(), page.About.size());
    // An unknown nick has no page, so the reader returns false.
    EXPECT_FALSE(ReadInfoAnswer(Acc(ReadInfoRequest("nobody")), back));
    // Saving the page as it was read stores the original letters again.
    EXPECT_TRUE(HasMarker(Acc(SaveInfoRequest("ann", back)), "ok"));
    ASSERT_TRUE(ReadInfoAnswer(Acc(ReadInfoRequest("ann")), back));
    EXPECT_EQ(back.About.size(), page.About.size());
}

// Game records are read and saved with the password, and a new account starts with Kon 0.
TEST_P(ServiceTest, GameRecordsAndRatings) {
    ASSERT_EQ(CreateAccountResult(Acc(CreateAccountRequest(User("ann")))), 0);
    ASSERT_EQ(CreateAccountResult(Acc(CreateAccountRequest(User("bob")))), 0);
    TQulGame game;
    ASSERT_TRUE(ReadGameAnswer(Acc(ReadGameRecordRequest("ann", "secret1")), game));
    EXPECT_EQ(game.Kon, 0);

    game.Kon = 2;
    // Worked: (0 - 100) / 2 = -50 and 2 / 20 = 0.1, so the saved rating is -49.9, which the
    // read-back must match as a double.
    game.Rating = (0.0 - 100) / 2 + 2.0 / 20;   // the provisional first session
    game.R2 = "#";
    EXPECT_TRUE(HasMarker(Acc(SaveGameRecordRequest("ann", "secret1", game)), "ok"));
    TQulGame back;
    ASSERT_TRUE(ReadGameAnswer(Acc(ReadGameRecordRequest("ann", "secret1")), back));
    EXPECT_EQ(back.Kon, 2);
    EXPECT_DOUBLE_EQ(back.Rating, -49.9);

    // A save with the wrong password must be refused and leave the stored -49.9 in place.
    TQulGame forged = game;
    forged.Rating = 999;
    EXPECT_FALSE(HasMarker(Acc(SaveGameRecordRequest("ann", "wrong", forged)), "ok"));
    ASSERT_TRUE(ReadGameAnswer(Acc(ReadGameRecordRequest("ann", "secret1")), back));
    EXPECT_DOUBLE_EQ(back.Rating, -49.9);
    // This expectation fails only when a wrong-password read succeeds, yields Kon 2 and its answer
    // lacks "no". In other words, a wrong password must not give out the record.
    EXPECT_FALSE(ReadGameAnswer(Acc(ReadGameRecordRequest("ann", "wrong")), back) &&
                 back.Kon == 2 && !HasMarker(Acc(ReadGameRecordRequest("ann", "wrong")), "no"));

    TQulGame bobGame;
    bobGame.Kon = 4;
    bobGame.Rating = 15.1;
    EXPECT_TRUE(HasMarker(Acc(SaveGameRecordRequest("bob", "secret1", bobGame)), "ok"));
    // With ann at -49.9 and bob at 15.1, the rating -49.9 ranks second and 20 would rank first.
    EXPECT_EQ(ReadLastNumber(Acc(ReadRatingPlaceRequest(-49.9))), 2);
    EXPECT_EQ(ReadLastNumber(Acc(ReadRatingPlaceRequest(20))), 1);
    // The top list runs from the highest rating down, and each entry carries the account's
    // country. Slots past the existing players have an empty nick.
    const auto top = ReadTop10Answer(Acc(ReadRatingTop10Request()));
    EXPECT_EQ(top[0].Nick, "bob");
    EXPECT_DOUBLE_EQ(top[0].Rating, 15.1);
    EXPECT_EQ(top[0].Country, "1-015");
    EXPECT_EQ(top[1].Nick, "ann");
    EXPECT_EQ(top[2].Nick, "");
}

TEST_P(ServiceTest, WorldRecordsWithPlacesAndChat) {
    struct Entry {
        const char* nick;
        long long score;
        long long place;
    };
    // Each entry holds the place its write is expected to answer. Bob's 150 beats Ann's 100 and
    // takes place 1. Cid ties Ann at 100 and goes after both, at 3, so an equal score ranks below
    // the earlier one. Dan's 20 is fourth.
    const Entry entries[] = {{"Ann", 100, 1}, {"Bob", 150, 1}, {"Cid", 100, 3}, {"Dan", 20, 4}};
    for (const Entry& e : entries) {
        // The last number in the write's answer is the place the new record took.
        EXPECT_EQ(ReadLastNumber(World(WriteWorldRecordRequest(61, e.nick, "Paris", "1-015",
                                                               e.score, "M", "#", "#"))),
                  e.place)
            << e.nick;
    }
    // ReadWorldAnswer is given the same gid as the request.
    const auto list = ReadWorldAnswer(World(ReadWorldRecordsRequest(61)), 61);
    const char* order[] = {"Bob", "Ann", "Cid", "Dan"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].Nick, order[i]);
        EXPECT_EQ(list[i].Place, i + 1);
    }
    EXPECT_EQ(list[0].R08, "5.7f");
    EXPECT_EQ(list[0].R10, "#");   // the record ends at its "*"
    // Slots past the stored records read back with nick "#".
    EXPECT_EQ(list[4].Nick, "#");
    EXPECT_EQ(ReadLastNumber(World(ReadRecordCountRequest(61))), 4);
    // A gid that was never written counts zero records.
    EXPECT_EQ(ReadLastNumber(World(ReadRecordCountRequest(161))), 0);
    // Reading by nick and city gives only Cid's record, which still carries its overall place 3.
    const auto own = ReadWorldAnswer(World(ReadOwnRecordsRequest(61, "Cid", "Paris")), 61);
    EXPECT_EQ(own[0].Nick, "Cid");
    EXPECT_EQ(own[0].Place, 3);
    EXPECT_EQ(own[1].Nick, "#");

    // The chat board: numbers come from the service, newest first.
    for (const char* text : {"hello,_all", "second_line"}) {
        // Worked: on the first turn the newest number reads as 0 and the message is written with
        // 1. The second turn reads 1 and writes 2, which the final read confirms as
        // board[0].Score.
        const auto board = ReadWorldAnswer(World(ReadWorldRecordsRequest(100)), 100);
        const long long next = board[0].Score + 1;
        // Any positive last number counts as an accepted message.
        EXPECT_GT(ReadLastNumber(World(WriteWorldRecordRequest(
                      100, "Ann", "Paris", "1-015", next, "F", "12:00_01.02.2024_Morvane", text))),
                  0);
    }
    const auto board = ReadWorldAnswer(World(ReadWorldRecordsRequest(100)), 100);
    // Newest first: the second message leads, and the first moves to index 1 with its date text
    // kept in R09.
    EXPECT_EQ(board[0].Score, 2);
    EXPECT_EQ(board[0].R10, "second_line");
    EXPECT_EQ(board[1].R10, "hello,_all");
    EXPECT_EQ(board[1].R09, "12:00_01.02.2024_Morvane");
}

TEST_P(ServiceTest, StatisticsCount) {
    // Every write must answer as a success. Of the two starts, one passes true.
    EXPECT_TRUE(StatWriteSucceeded(Stat(ReportStartRequest(true))));
    EXPECT_TRUE(StatWriteSucceeded(Stat(ReportStartRequest(false))));
    EXPECT_TRUE(StatWriteSucceeded(Stat(ReportLikeRequest("Ann"))));
    // Session reports carry 13 counters, and the service adds them up index by index.
    std::array<long long, 13> r{};
    r[1] = 3;
    r[4] = 40;
    EXPECT_TRUE(StatWriteSucceeded(Stat(ReportSessionRequest(r))));
    r = {};
    r[6] = 1;
    EXPECT_TRUE(StatWriteSucceeded(Stat(ReportSessionRequest(r))));
    // r still holds its earlier values and only index 6 turns negative. The whole report must be
    // refused, so StatX[6] stays 1 below.
    r[6] = -5;
    EXPECT_FALSE(StatWriteSucceeded(Stat(ReportSessionRequest(r))));
    TQulStat stat;
    ASSERT_TRUE(ReadStatsAnswer(Stat(ReadStatsRequest()), stat));
    // The two starts give Stat1 2 and Stat2 1; the single like gives Stat3 1, with its nick in
    // Stat4.
    EXPECT_EQ(stat.Stat1, 2);
    EXPECT_EQ(stat.Stat2, 1);
    EXPECT_EQ(stat.Stat3, 1);
    EXPECT_EQ(stat.Stat4, "Ann");
    // Worked sums: index 1 got 3 and index 4 got 40 from the first report, and index 6 got 1 from
    // the second. Index 5 was never sent and stays 0.
    EXPECT_EQ(stat.StatX[1], 3);
    EXPECT_EQ(stat.StatX[4], 40);
    EXPECT_EQ(stat.StatX[6], 1);
    EXPECT_EQ(stat.StatX[5], 0);
}

// SetClientRequest takes the seat, the table, a can value and the client. It answers 0 when seated
// or cleared, 1 for a seat out of order or a nick with no account, and 2 for a taken seat or a
// player already seated.
TEST_P(ServiceTest, TournamentSeatsTakeAndFree) {
    for (const char* nick : {"ann", "bob", "cid"}) {
        ASSERT_EQ(CreateAccountResult(Acc(CreateAccountRequest(User(nick)))), 0);
    }
    ServerInfo info;
    ASSERT_TRUE(ReadServerInfoAnswer(Tour(ReadServerInfoRequest()), info));
    // The tour endpoint reports the table server on as 'Y'.
    EXPECT_EQ(info.TableServerOn, 'Y');

    TQulClient ann;
    ann.Nick = "ann";
    ann.Country = "France";
    ann.City = "Paris";
    ann.Sex = 'F';
    ann.IP = "10.0.0.1";
    TQulClient bob = ann;
    bob.Nick = "bob";
    // Only bob's address matches the connection's, which decides what the seat reads below show.
    bob.IP = "127.0.0.1";   // the address the test reads from
    TQulClient cid = ann;
    cid.Nick = "cid";
    // Each seat change is sent under the session of the player it concerns, hence a LogIn before
    // every change of player.
    LogIn("bob");
    // Asking for seat 2 on table 4 while seat 1 is empty is refused with 1.
    EXPECT_EQ(SetClientResult(Tour(SetClientRequest(2, 4, 1, bob))), 1);   // seat 1 first
    LogIn("ann");
    EXPECT_EQ(SetClientResult(Tour(SetClientRequest(1, 4, 1, ann))), 0);
    LogIn("bob");
    EXPECT_EQ(SetClientResult(Tour(SetClientRequest(1, 4, 1, bob))), 2);   // taken
    LogIn("ann");
    // ann already sits at table 4, so a seat at table 5 is refused with 2.
    EXPECT_EQ(SetClientResult(Tour(SetClientRequest(1, 5, 1, ann))), 2);   // one seat a player
    LogIn("bob");
    EXPECT_EQ(SetClientResult(Tour(SetClientRequest(2, 4, 1, bob))), 0);
    TQulClient ghost = ann;
    ghost.Nick = "ghost";
    // ghost has no account; sent under bob's session, the request is refused with 1.
    EXPECT_EQ(SetClientResult(Tour(SetClientRequest(3, 4, 1, ghost))), 1);   // no account

    // Tables come back zero-based, so table 4 is tables[3], and free seats read "X".
    auto tables = ReadTablesAnswer(Tour(ReadTablesRequest()));
    EXPECT_EQ(tables[3].Seats[0].Nick, "ann");
    EXPECT_EQ(tables[3].Seats[1].Nick, "bob");
    EXPECT_EQ(tables[3].Seats[2].Nick, "X");
    // Table ports are consecutive. Table 4 is three above table 1, and table 1 is one above the
    // service's TableBase.
    EXPECT_EQ(tables[3].Port - 3, tables[0].Port);
    EXPECT_EQ(tables[0].Port - 1, service_->TableBase());
    TQulClient read;
    ASSERT_TRUE(ReadClientAnswer(Tour(ReadClientRequest(1, 4)), read));
    EXPECT_EQ(read.Nick, "ann");
    EXPECT_EQ(read.IP, "X");   // another address is nobody else's business
    EXPECT_EQ(read.Sex, 'F');
    ASSERT_TRUE(ReadClientAnswer(Tour(ReadClientRequest(2, 4)), read));
    EXPECT_EQ(read.Nick, "bob");
    EXPECT_EQ(read.IP, "127.0.0.1");   // the reader's own address is shown, for the same-address check
    // The table list hides other addresses the same way the single-seat read does.
    EXPECT_EQ(tables[3].Seats[0].IP, "X");
    EXPECT_EQ(tables[3].Seats[1].IP, "127.0.0.1");

    // Seat 1 leaves: the seats after it go too, and the program's own
    // clearing of seat 2 (can 0) finds it free.
    LogIn("ann");
    // Can 2 on seat 1 clears it and the seats after it, which frees bob's seat 2 as well. The
    // following can-0 clear of seat 2 must still answer 0.
    EXPECT_EQ(SetClientResult(Tour(SetClientRequest(1, 4, 2, ClearedClient()))), 0);
    EXPECT_EQ(SetClientResult(Tour(SetClientRequest(2, 4, 0, ClearedClient()))), 0);
    tables = ReadTablesAnswer(Tour(ReadTablesRequest()));
    EXPECT_EQ(tables[3].Seats[0].Nick, "X");
    EXPECT_EQ(tables[3].Seats[1].Nick, "X");

    TQulClient mine;
    // ann has an account, so her tournament rating reads 0; a nick with none answers -1.
    EXPECT_EQ(ReadTourRatingAnswer(Tour(ReadTourRatingRequest("ann")), mine), 0);
    EXPECT_EQ(ReadTourRatingAnswer(Tour(ReadTourRatingRequest("ghost")), mine), -1);
    EXPECT_EQ(ReadLastNumber(Tour(ReadTourPlaceRequest('s', 0))), 1);
}

// A world record and a login are set up first, so the end can show that the refused requests left
// both as they were.
TEST_P(ServiceTest, BadInputIsRefusedAndChangesNothing) {
    ASSERT_EQ(CreateAccountResult(Acc(CreateAccountRequest(User("ann")))), 0);
    LogIn("ann");
    ASSERT_EQ(ReadLastNumber(World(WriteWorldRecordRequest(61, "Ann", "Paris", "1-015", 100, "M",
                                                           "#", "#"))),
              1);
    struct Case {
        const char* path;
        std::string body;
        int status;
    };
    // Malformed escapes, a repeated field, an unknown field, an over-long city and an over-size
    // body are refused outright. A bad score, raw control bytes in stat and seat number 99 still
    // get 200, but must not answer "ok".
    const Case cases[] = {
        {"/acc.php", "garbage", 400},
        {"/acc.php", "nick=%zz&pw=1&label0=0", 400},
        {"/acc.php", "nick=a&nick=b&label0=0", 400},
        {"/acc.php", "unknown=1", 400},
        {"/wtg.php", "gid=61&nick=Mal&city=X&country=1&score=notanumber&R7=M&R8=x&R9=%23&R10=%23*", 200},
        {"/wtg.php", "gid=61&nick=Mal&city=" + std::string(600, 'x') + "&country=1&score=5&R7=M&R8=x&R9=%23&R10=%23*", 400},
        {"/wtg.php", std::string(20000, 'a'), 413},
        {"/stat.php", std::string("gid=61&stat1=\x01\xff", 14), 200},
        {"/tour.php", "client3on1=0&gid=61&num=99&can=1", 200},
        {"/nothing.php", "gid=61", 404},
    };
    for (const Case& c : cases) {
        // Posted without the session cookie.
        const auto answer = service_->Post(c.path, c.body);
        EXPECT_EQ(answer.Status, c.status) << c.path << " " << c.body.substr(0, 60);
        // A case expected at 200 must not carry the "ok" marker; for the other statuses the
        // expression is false by itself.
        EXPECT_FALSE(HasMarker(answer.Body, "ok") && c.status == 200) << c.body.substr(0, 60);
    }
    // The endpoints take only POST, and a GET is answered 405.
    EXPECT_EQ(service_->Get("/acc.php").Status, 405);
    // Bytes that are not an HTTP request must not get 200, whatever other answer comes.
    EXPECT_EQ(service_->Raw(std::string("\x16\x03\x01junk\r\n\r\n", 12)).Status == 200, false);
    // An encoded parent step in a photo path and a request for the database file under the
    // downloads tree both get 404.
    EXPECT_EQ(service_->Get("/photos/..%2Fsecret.jpg").Status, 404);
    EXPECT_EQ(service_->Get("/downloads/progr/cards/test.sqlite").Status, 404);

    // One record and a working login show that no refused request changed stored data, and health
    // shows the service still answers.
    EXPECT_EQ(ReadLastNumber(World(ReadRecordCountRequest(61))), 1);
    TQulUser in;
    EXPECT_TRUE(ReadLoginAnswer(Acc(LoginRequest("ann", "secret1")), in));
    EXPECT_EQ(service_->Get("/health").Status, 200);
}

TEST_P(ServiceTest, SmallPathsAndGracefulStop) {
    // get_ip echoes the caller's address, here the loopback the test connects from.
    const auto ip = service_->Get("/get_ip.php");
    EXPECT_EQ(ip.Body, "127.0.0.1");
    const auto news = service_->Get("/news.html");
    EXPECT_NE(news.Body.find("QulNews00001"), std::string::npos);
    const auto config = service_->Get("/config.txt");
    // With nothing closed, the config names the three paths and carries neither pause key.
    for (const char* key : {"WTGamesPatt", "StatPath", "AccPath"}) {
        EXPECT_NE(config.Body.find(key), std::string::npos) << key;
    }
    EXPECT_EQ(config.Body.find("WTGamesPause"), std::string::npos);
    EXPECT_EQ(config.Body.find("CTGamesPause"), std::string::npos);
    const auto stations = service_->Get("/downloads/progr/cards/QulRadio.rad");
    EXPECT_EQ(stations.Status, 200);
    // Twelve characters from "RUS#" take the country, the station code and the separator after it.
    EXPECT_EQ(stations.Body.substr(stations.Body.find("RUS#"), 12), "RUS#MRVTEST#");
    // Stop must end the service with status 0.
    EXPECT_EQ(service_->Stop(), 0);
}

TEST(ServiceConfig, ClosedRecordsAndChatAreAnnounced) {
    // No fixture is used here, so this service lives only for this test. It starts with no
    // database name and with records and chat closed.
    harness::ServiceProcess service({}, {"--close", "records", "--close", "chat"});
    ASSERT_TRUE(service.Running()) << service.Error();
    const auto config = service.Get("/config.txt");
    EXPECT_NE(config.Body.find("WTGamesPause"), std::string::npos);
    EXPECT_NE(config.Body.find("CTGamesPause"), std::string::npos);
    // Closing adds the pause keys but keeps the records path in the config.
    EXPECT_NE(config.Body.find("WTGamesPatt"), std::string::npos) << "the address stays";
}

TEST_P(ServiceTest, PhotoUploadedByFtpIsServedOnceThePageIsSaved) {
    // A port above 0 shows the service opened its FTP listener.
    ASSERT_GT(service_->FtpPort(), 0);
    // Only a player who has just logged in from this address may upload.
    ASSERT_EQ(CreateAccountResult(Acc(CreateAccountRequest(User("ann")))), 0);
    TQulUser in;
    ASSERT_TRUE(ReadLoginAnswer(Acc(LoginRequest("ann", "secret1")), in));
    // The upload file is written under the service's data directory, and the inner scope closes it
    // before the script reads it.
    const std::string local = service_->DataDir() + "/upload.jpg";
    {
        std::ofstream out(local, std::ios::binary);
        out << "\xFF\xD8\xFF\xE0 fake jpeg \xFF\xD9";
    }
    // The script tries to connect up to 50 times, 0.1 s apart, so a listener that is not yet
    // accepting does not fail the test. It then stores the file as ann.jpg in passive mode.
    const std::string script =
        "import ftplib,sys,time\n"
        "for i in range(50):\n"
        "    try:\n"
        "        f=ftplib.FTP(); f.connect('127.0.0.1'," + std::to_string(service_->FtpPort()) + ",timeout=5); break\n"
        "    except OSError: time.sleep(0.1)\n"
        "f.login('morvane','morvane'); f.set_pasv(True)\n"
        "f.storbinary('STOR ann.jpg', open('" + local + "','rb')); f.quit()\n";
    const std::string scriptPath = service_->DataDir() + "/upload.py";
    std::ofstream(scriptPath) << script;
    // system returns 0 only when python3 exits 0, that is, when every FTP step in the script
    // succeeded.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + scriptPath).c_str()), 0);
    // It is put up by ann's page save.
    EXPECT_EQ(service_->Get("/photos/ann.jpg").Status, 404);
    LogIn("ann");
    // Saving an empty page under ann's session puts the photo up. After that it is served byte for
    // byte, while other nicks still get 404.
    ASSERT_TRUE(HasMarker(Acc(SaveInfoRequest("ann", TInfo14{})), "ok"));
    const auto photo = service_->Get("/photos/ann.jpg");
    EXPECT_EQ(photo.Status, 200);
    EXPECT_EQ(photo.Body, "\xFF\xD8\xFF\xE0 fake jpeg \xFF\xD9");
    EXPECT_EQ(service_->Get("/photos/bob.jpg").Status, 404);
}

// The lambda names each instance after its storage, so test names end in sqlite or postgresql.
INSTANTIATE_TEST_SUITE_P(Storage, ServiceTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
