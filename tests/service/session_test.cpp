// Writes that belong to an account need that account's session: a login
// sets the session cookie, and a personal page, a world record under the
// account's name, a chat line as the account and a seat are refused without
// it and change nothing. Reads need no session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "online/service_records.h"
#include "online/service_requests.h"
#include "service_harness.h"

namespace {

using namespace servicecodec;

// Two logins of one account must give two different cookies, so a session value is made for each
// login and not for each account. The attribute checks below read Head, because Cookie holds only
// the name=value pair.
TEST(Sessions, ALoginSetsAPrivateLongRandomCookie) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    // A default ServiceProcess gets a SQLite file in a fresh temporary folder, so each test
    // creates its own accounts. A CreateAccountResult of 0 is taken as success.
    ASSERT_EQ(CreateAccountResult(service.Post("/acc.php", CreateAccountRequest(harness::TestUser("ann")).Body).Body), 0);
    const auto first = service.Post("/acc.php", LoginRequest("ann", "secret1").Body);
    const auto second = service.Post("/acc.php", LoginRequest("ann", "secret1").Body);
    // rfind with position 0 can only match at the start, so this is a prefix test. A missing
    // cookie fails here, before the size arithmetic on the next line could wrap around.
    ASSERT_EQ(first.Cookie.rfind("MorvaneSession=", 0), 0u) << first.Head;
    // 15 is the length of "MorvaneSession=", so what is left is the length of the value.
    EXPECT_GE(first.Cookie.size() - 15, 32u);   // at least 128 bits in hex
    EXPECT_NE(first.Cookie, second.Cookie);
    EXPECT_NE(first.Head.find("HttpOnly"), std::string::npos);
    EXPECT_NE(first.Head.find("Path=/"), std::string::npos);
    EXPECT_NE(first.Head.find("Max-Age="), std::string::npos);
    // A refused login opens nothing.
    EXPECT_TRUE(service.Post("/acc.php", LoginRequest("ann", "wrong1").Body).Cookie.empty());
}

// An account keeps its newest eight sessions; older ones stop working at
// the next sweep (one runs at start-up), whichever process made them.
TEST(Sessions, AnAccountKeepsItsNewestSessions) {
    // The database path is chosen here, not left to the harness, so that a second process can open
    // the same file after the first is gone.
    const std::string dir = harness::MakeTempDir("morvane-sessions-");
    const std::string db = dir + "/s.sqlite";
    std::vector<std::string> cookies;
    {
        // This scope destroys the first process object before the second one starts, so the
        // sessions must be read back from storage.
        harness::ServiceProcess service(db);
        ASSERT_TRUE(service.Running()) << service.Error();
        ASSERT_EQ(CreateAccountResult(service.Post("/acc.php", CreateAccountRequest(harness::TestUser("ann")).Body).Body), 0);
        // Ten logins against the limit of eight: the two oldest, indices 0 and 1, must be refused
        // later.
        for (int i = 0; i < 10; ++i) {
            cookies.push_back(service.Login("ann"));
            ASSERT_FALSE(cookies.back().empty());
            // Sessions are told apart by their ends, counted in milliseconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    harness::ServiceProcess service(db);
    ASSERT_TRUE(service.Running()) << service.Error();
    // A cookie counts as working when saving ann's personal page answers "ok". The content of the
    // page does not matter here.
    const auto saves = [&service](const std::string& cookie) {
        return HasMarker(service.Post("/acc.php", SaveInfoRequest("ann", TInfo14{}).Body, {}, cookie).Body, "ok");
    };
    for (int i = 0; i < 10; ++i) {
        // i >= 2 gives the expectation: sessions 0 and 1 are refused, and 2 to 9 still save.
        EXPECT_EQ(saves(cookies[static_cast<std::size_t>(i)]), i >= 2) << "session " << i;
    }
    harness::RemoveTree(dir);
}

// A session past its end opens nothing, though its cookie is still sent.
TEST(Sessions, AnExpiredSessionIsRefused) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ASSERT_EQ(CreateAccountResult(service.Post("/acc.php", CreateAccountRequest(harness::TestUser("ann")).Body).Body), 0);
    const std::string cookie = service.Login("ann");
    const auto saves = [&] {
        return HasMarker(service.Post("/acc.php", SaveInfoRequest("ann", TInfo14{}).Body, {}, cookie).Body, "ok");
    };
    // The cookie works before its end is moved, so the refusal below can only come from the
    // changed end.
    ASSERT_TRUE(saves());
    const std::string script = service.DataDir() + "/expire.py";
    // The script sets every session's end to 1 directly in the running service's SQLite file,
    // without going through HTTP.
    std::ofstream(script) << "import sqlite3,sys\n"
                             "db=sqlite3.connect(sys.argv[1], timeout=10)\n"
                             "db.execute('UPDATE sessions SET expires_at = 1')\n"
                             "db.commit()\n";
    // The service's default database is test.sqlite in its data folder. A zero from std::system
    // means python3 ran the script and exited cleanly.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + service.DataDir() + "/test.sqlite").c_str()), 0);
    // It is the same cookie and the same request, and only the stored end has changed.
    EXPECT_FALSE(saves());
}

// Each case is first tried with every stranger cookie, where the answer must not be a success and
// the read-back state must not move. Then it is tried with ann's cookie, where the state must
// change.
TEST(Sessions, AccountWritesNeedTheAccountsOwnSession) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    for (const char* nick : {"ann", "bob"}) {
        ASSERT_EQ(CreateAccountResult(service.Post("/acc.php", CreateAccountRequest(harness::TestUser(nick)).Body).Body), 0);
    }
    const std::string ann = service.Login("ann");
    const std::string bob = service.Login("bob");
    ASSERT_FALSE(ann.empty());
    ASSERT_FALSE(bob.empty());
    // An empty cookie sends no Cookie header. This is how the reads here show that reads need no
    // session.
    const auto post = [&service](const char* path, const std::string& body, const std::string& cookie) {
        return service.Post(path, body, {}, cookie).Body;
    };
    // A count of -1 stands for an answer that carries no number, so it can never equal a real
    // count.
    const auto count = [&](long long gid) {
        return ReadLastNumber(post("/wtg.php", ReadRecordCountRequest(gid).Body, {})).value_or(-1);
    };
    // Tables and seats are counted from 1 in the arguments and from 0 in the arrays: seat(2, 1)
    // reads Seats[0] of tables[1].
    const auto seat = [&](int table, int k) {
        return ReadTablesAnswer(post("/tour.php", ReadTablesRequest().Body, {}))[static_cast<std::size_t>(table - 1)]
            .Seats[static_cast<std::size_t>(k - 1)]
            .Nick;
    };
    // This value must differ from the stored page, so that ann's accepted save shows in the state
    // check.
    TInfo14 page;
    page.Name1 = "Forged";
    TQulClient annAtTable;
    annAtTable.Nick = "ann";
    annAtTable.IP = "127.0.0.1";

    // state returns a string snapshot, taken before and after each write, of what that write would
    // change.
    struct Case {
        const char* what;
        const char* path;
        std::string body;
        std::function<std::string()> state;   // what the write changes
    };
    const Case cases[] = {
        {"personal page", "/acc.php", SaveInfoRequest("ann", page).Body,
         [&] {
             TInfo14 back;
             ReadInfoAnswer(post("/acc.php", ReadInfoRequest("ann").Body, {}), back);
             return back.Name1;
         }},
        {"account cycle result", "/wtg.php",
         WriteWorldRecordRequest(361, "ann", "Paris", "France", 500, "F", "#", "#").Body,
         [&] { return std::to_string(count(361)); }},
        {"world record under the account's name", "/wtg.php",
         WriteWorldRecordRequest(61, "Ann", "Paris", "1-015", 500, "F", "#", "#").Body,
         [&] { return std::to_string(count(61)); }},
        {"chat line as the account", "/wtg.php",
         WriteWorldRecordRequest(100, "ann", "Paris", "1-015", 1, "F", "12:00", "hello").Body,
         [&] { return std::to_string(count(100)); }},
        {"seat", "/tour.php", SetClientRequest(1, 2, 1, annAtTable).Body, [&] { return seat(2, 1); }},
    };
    // These are four cookies that are not ann's. The first is none at all, then bob's real
    // session, then a well-formed value of 64 'a' characters. The last is ann's value cut to its
    // first 32 characters (substr(15, 32) skips the prefix), so a prefix of a real session must
    // not match.
    const std::string strangers[] = {"", bob, "MorvaneSession=" + std::string(64, 'a'),
                                     "MorvaneSession=" + ann.substr(15, 32)};
    for (const Case& c : cases) {
        const std::string before = c.state();
        for (const std::string& cookie : strangers) {
            const std::string answer = post(c.path, c.body, cookie);
            // A nullopt number compares as not greater than 0, so an answer without a number
            // counts as refused unless it carries "ok".
            EXPECT_FALSE(HasMarker(answer, "ok") || ReadLastNumber(answer) > 0)
                << c.what << " with \"" << cookie << "\": " << answer;
            EXPECT_EQ(c.state(), before) << c.what << " with \"" << cookie << "\"";
        }
        // Ann writes only after every stranger has failed, so before is still the untouched state.
        const std::string answer = post(c.path, c.body, ann);
        EXPECT_TRUE(HasMarker(answer, "ok") || ReadLastNumber(answer) > 0) << c.what << ": " << answer;
        EXPECT_NE(c.state(), before) << c.what;
    }
    // Only ann gives her seat up.
    for (const std::string& cookie : strangers) {
        // Each stranger's attempt to clear seat 1 of table 2 must leave ann sitting there.
        post("/tour.php", SetClientRequest(1, 2, 2, ClearedClient()).Body, cookie);
        EXPECT_EQ(seat(2, 1), "ann");
    }
    // With ann's own cookie the clear is accepted (result 0), and the tables read then shows "X"
    // for the empty seat.
    EXPECT_EQ(SetClientResult(post("/tour.php", SetClientRequest(1, 2, 2, ClearedClient()).Body, ann)), 0);
    EXPECT_EQ(seat(2, 1), "X");
    // A passport name that is nobody's account needs no session.
    EXPECT_EQ(ReadLastNumber(post("/wtg.php",
                                  WriteWorldRecordRequest(61, "Incognito", "Paris", "1-015", 10, "M", "#", "#").Body,
                                  {})),
              2);
}

}  // namespace
