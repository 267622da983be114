// The operator's commands: --check reports a database's health and the
// program's version, --backup copies a database in use.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "online/service_records.h"
#include "online/service_requests.h"
#include "pg_cluster.h"
#include "service_harness.h"

namespace {

using namespace servicecodec;

struct CommandRun {
    int Status = -1;
    std::string Output;
};

// Runs the service binary through the shell with stderr folded into stdout, so Output holds both
// streams in order. args reach the shell unquoted and are split on spaces. Status is the exit
// code, or -1 when popen fails or a signal ends the process.
CommandRun Service(const std::string& args) {
    CommandRun run;
    FILE* pipe = ::popen((std::string(MORVANE_SERVICE_BIN) + " " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    // fgets takes at most 511 characters per call, so a longer line arrives in pieces that are
    // appended in order.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.Output += buffer.data();
    }
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TQulUser User(const std::string& nick) {
    return harness::TestUser(nick);
}

class OperationsTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = harness::MakeTempDir("morvane-ops-"); }
    void TearDown() override { harness::RemoveTree(dir_); }
    std::string dir_;
};

TEST_F(OperationsTest, CheckReportsHealthAndVersion) {
    const std::string db = dir_ + "/good.sqlite";
    {
        harness::ServiceProcess service(db);
        ASSERT_TRUE(service.Running()) << service.Error();
        // 200 world records make the file large enough for the size check below.
        for (int i = 0; i < 200; ++i) {
            service.Post("/wtg.php", WriteWorldRecordRequest(61, "Ann" + std::to_string(i), "Paris",
                                                             "1-015", i, "M", "#", "#").Body);
        }
    }
    // A copy with every page after the first overwritten.
    const std::string broken = dir_ + "/broken.sqlite";
    {
        std::ifstream in(db, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Requires more than three 4096-byte blocks, so there is content after the kept first
        // block to overwrite.
        ASSERT_GT(bytes.size(), 3u * 4096);
        // Each later byte becomes the low byte of i * 7: byte 4096 becomes 0, because 28672 is 112
        // × 256, and byte 4097 becomes 7.
        for (std::size_t i = 4096; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(i * 7);
        }
        std::ofstream(broken, std::ios::binary) << bytes;
    }
    struct Case {
        std::string db;
        int status;
        const char* line;
    };
    // An intact file exits 0 and a damaged or absent one exits 1, each with its own line in the
    // output.
    const Case cases[] = {
        {db, 0, "integrity ok"},
        {broken, 1, "integrity damaged"},
        {dir_ + "/missing.sqlite", 1, "no database"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Service("--check --data " + dir_ + " --db " + c.db);
        EXPECT_EQ(run.Status, c.status) << run.Output;
        EXPECT_NE(run.Output.find(c.line), std::string::npos) << run.Output;
    }
    // A separate run on the intact database supplies the version and schema lines.
    const CommandRun good = Service("--check --data " + dir_ + " --db " + db);
    EXPECT_NE(good.Output.find("morvane-service 0."), std::string::npos) << good.Output;
    // The schema is the newest this program knows.
    int version = 0;
    int newest = -1;
    const std::size_t at = good.Output.find("schema ");
    ASSERT_NE(at, std::string::npos) << good.Output;
    // Both numbers must be read: "schema 3 of 3" gives version 3 and newest 3.
    ASSERT_EQ(std::sscanf(good.Output.c_str() + at, "schema %d of %d", &version, &newest), 2);
    EXPECT_EQ(version, newest);
    EXPECT_GE(version, 2);
}

TEST_F(OperationsTest, BackupOfARunningSqliteServiceOpensElsewhere) {
    const std::string db = dir_ + "/live.sqlite";
    const std::string copy = dir_ + "/copy.sqlite";
    harness::ServiceProcess service(db);
    ASSERT_TRUE(service.Running()) << service.Error();
    ASSERT_EQ(CreateAccountResult(service.Post("/acc.php", CreateAccountRequest(User("ann")).Body).Body), 0);
    const CommandRun run = Service("--data " + dir_ + " --db " + db + " --backup " + copy);
    ASSERT_EQ(run.Status, 0) << run.Output;
    // Repeats the first backup's command, now with the copy already present.
    EXPECT_NE(Service("--data " + dir_ + " --db " + db + " --backup " + copy).Status, 0)
        << "an existing file is never overwritten";
    // A fresh process on the copy must accept the login created before the backup, with the
    // password TestUser sets.
    harness::ServiceProcess restored(copy);
    ASSERT_TRUE(restored.Running()) << restored.Error();
    TQulUser in;
    EXPECT_TRUE(ReadLoginAnswer(restored.Post("/acc.php", LoginRequest("ann", "secret1").Body).Body, in));
}

TEST_F(OperationsTest, BackupOfPostgresIsASqlDump) {
    harness::PgCluster* pg = harness::PgCluster::Shared();
    // Without a PostgreSQL server the test is skipped and prints why.
    if (!pg->Available()) {
        GTEST_SKIP() << pg->Reason();
    }
    const std::string db = pg->FreshDatabase();
    ASSERT_FALSE(db.empty()) << pg->Reason();
    harness::ServiceProcess service(db);
    ASSERT_TRUE(service.Running()) << service.Error();
    ASSERT_EQ(CreateAccountResult(service.Post("/acc.php", CreateAccountRequest(User("ann")).Body).Body), 0);
    const std::string dump = dir_ + "/dump.sql";
    const CommandRun run = Service("--data " + dir_ + " --db " + db + " --backup " + dump);
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The dump is checked as SQL text that holds the accounts table definition and the account's
    // nick.
    EXPECT_NE(text.find("CREATE TABLE public.accounts"), std::string::npos);
    EXPECT_NE(text.find("ann"), std::string::npos);
    const CommandRun check = Service("--check --data " + dir_ + " --db " + db);
    EXPECT_EQ(check.Status, 0) << check.Output;
}

}  // namespace
