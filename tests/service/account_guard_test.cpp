// Logins and account creation under guessing: lockouts per nick and per
// address, paced creation, and reads that keep being answered while the
// password work runs elsewhere.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "online/service_records.h"
#include "online/service_requests.h"
#include "service_harness.h"

namespace {

using namespace servicecodec;

TQulUser User(const std::string& nick) {
    return harness::TestUser(nick);
}

class AccountGuardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service_.Running()) << service_.Error(); }

    bool Login(const std::string& nick, const std::string& pw, const std::string& from = {}) {
        TQulUser in;
        return ReadLoginAnswer(service_.Post("/acc.php", LoginRequest(nick, pw).Body, from).Body, in);
    }
    int Create(const std::string& nick, const std::string& from = {}) {
        return CreateAccountResult(
            service_.Post("/acc.php", CreateAccountRequest(User(nick)).Body, from).Body);
    }

    harness::ServiceProcess service_;
};

TEST_F(AccountGuardTest, WrongPasswordsLockTheNickForAWhile) {
    ASSERT_EQ(Create("ann"), 0);
    ASSERT_TRUE(Login("ann", "secret1"));
    // Guesses from many addresses, so that only the nick's count matters.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Login("ann", "guess" + std::to_string(i), "127.0.0." + std::to_string(20 + i)));
    }
    EXPECT_FALSE(Login("ann", "secret1", "127.0.0.30"));   // locked, even with the password
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_TRUE(Login("ann", "secret1", "127.0.0.30"));
    // A success clears the count.
    EXPECT_FALSE(Login("ann", "guess", "127.0.0.31"));
    EXPECT_TRUE(Login("ann", "secret1", "127.0.0.31"));
}

TEST_F(AccountGuardTest, UnknownNicksCountLikeWrongPasswords) {
    // Locking an unknown nick looks the same as locking a real one.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(Login("nobody", "guess", "127.0.0." + std::to_string(40 + i)));
    }
    ASSERT_EQ(Create("nobody", "127.0.0.50"), 0);
    EXPECT_FALSE(Login("nobody", "secret1", "127.0.0.50"));
}

TEST_F(AccountGuardTest, GuessingAddressIsLockedForEveryNick) {
    ASSERT_EQ(Create("ann"), 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(Login("nick" + std::to_string(i), "guess", "127.0.0.60"));
    }
    EXPECT_FALSE(Login("ann", "secret1", "127.0.0.60"));
    EXPECT_TRUE(Login("ann", "secret1", "127.0.0.61"));
}

TEST_F(AccountGuardTest, AccountCreationIsPacedPerAddress) {
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Create("many" + std::to_string(i), "127.0.0.70"), 0) << i;
    }
    EXPECT_EQ(Create("many10", "127.0.0.70"), 2);
    EXPECT_EQ(Create("many10", "127.0.0.71"), 0);
}

TEST_F(AccountGuardTest, ReadsAreAnsweredDuringAGuessingFlood) {
    ASSERT_EQ(Create("ann"), 0);
    ASSERT_EQ(ReadLastNumber(service_.Post("/wtg.php", WriteWorldRecordRequest(61, "Ann", "Paris",
                                                                             "1-015", 100, "M", "#",
                                                                             "#").Body,
                                           {}, service_.Login("ann")).Body),
              1);
    std::atomic<bool> stop{false};
    std::atomic<int> guesses{0};
    std::vector<std::thread> guessers;
    for (int t = 0; t < 16; ++t) {
        guessers.emplace_back([&, t] {
            const std::string from = "127.0.1." + std::to_string(t + 1);
            for (int i = 0; !stop; ++i) {
                service_.Post("/acc.php", LoginRequest("g" + std::to_string(t) + "x" + std::to_string(i), "guess").Body,
                              from);
                ++guesses;
            }
        });
    }
    // Counted, not timed: while the guesses cost a key derivation each, the
    // reads, which cost none, must get through far more often than guesses
    // complete. With the derivations on the event thread every read waited
    // behind the queued guesses and fewer reads than guesses were answered.
    constexpr int Guesses = 48;
    int reads = 0;
    int wrong = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const int before = guesses.load();
    while (guesses.load() - before < Guesses && std::chrono::steady_clock::now() < deadline) {
        const auto answer = service_.Post("/wtg.php", ReadWorldRecordsRequest(61).Body);
        ++(answer.Status == 200 && answer.Body.find("Ann") != std::string::npos ? reads : wrong);
    }
    const int guessed = guesses.load() - before;
    stop = true;
    for (auto& g : guessers) {
        g.join();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(guessed, Guesses);
    EXPECT_GT(reads, 2 * guessed);
}

}  // namespace
