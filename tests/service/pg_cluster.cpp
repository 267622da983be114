/*
 * Supplies one shared PostgreSQL server to the tests: either an existing server named by the
 * MORVANE_TEST_PG address, or a private cluster that initdb creates and pg_ctl starts in a
 * temporary folder on a free loopback port. Shared builds the object once, and its constructor
 * makes the choice, filling base_ with the connection prefix or reason_ with why no server is
 * available. FreshDatabase then creates each database through psql and returns base_ followed by
 * the new name. Every server command runs through the shell via Run, with paths wrapped by Quote,
 * and the destructor stops a private server and deletes its folder when the program exits.
 */
#include "pg_cluster.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "service_harness.h"

namespace harness {

namespace {

// Binding port 0 lets the kernel pick a free loopback port, which getsockname reads back. The
// socket is closed before returning so the server can bind that port. Returns 0 if bind or
// getsockname fails.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

// Wraps s in single quotes for the shell and writes each quote inside it as '\'' so that it's
// becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}

}  // namespace

PgCluster* PgCluster::Shared() {
    // Built on the first call and destroyed at program exit, which stops a private cluster after
    // all tests have run.
    static std::unique_ptr<PgCluster> cluster(new PgCluster);
    return cluster.get();
}

PgCluster::PgCluster() {
    // When several versions are installed, the last directory visited that has bin/initdb is used.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql",
                                                                 std::filesystem::directory_options::skip_permission_denied)) {
        if (std::filesystem::exists(entry.path() / "bin/initdb")) {
            binDir_ = (entry.path() / "bin").string();
        }
    }
    const char* named = std::getenv("MORVANE_TEST_PG");
    if (named != nullptr && *named != '\0') {
        // postgresql://user:pw@host:port/db
        std::string url = named;
        const std::size_t scheme = url.find("://");
        std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 3);
        const std::size_t slash = rest.find('/');
        adminDb_ = slash == std::string::npos ? "postgres" : rest.substr(slash + 1);
        rest = rest.substr(0, slash);
        const std::size_t at = rest.find('@');
        if (at != std::string::npos) {
            const std::string cred = rest.substr(0, at);
            const std::size_t colon = cred.find(':');
            user_ = cred.substr(0, colon);
            password_ = colon == std::string::npos ? "" : cred.substr(colon + 1);
            rest = rest.substr(at + 1);
        }
        const std::size_t colon = rest.find(':');
        host_ = rest.substr(0, colon);
        port_ = colon == std::string::npos ? 5432 : std::atoi(rest.c_str() + colon + 1);
        base_ = "postgresql://" + user_ + (password_.empty() ? "" : ":" + password_) + "@" + host_ +
                ":" + std::to_string(port_) + "/";
        // A named server needs no local binaries and no folder, so dir_ stays empty and the
        // destructor does nothing.
        return;
    }
    if (binDir_.empty()) {
        reason_ = "PostgreSQL server binaries (initdb) are not installed";
        return;
    }
    if (!StartPrivate()) {
        base_.clear();
    }
}

int PgCluster::Run(const std::string& command) const {
    return std::system(command.c_str());
}

bool PgCluster::StartPrivate() {
    dir_ = MakeTempDir("morvane-pg-");
    if (dir_.empty()) {
        reason_ = "no temporary folder for the PostgreSQL cluster";
        return false;
    }
    // initdb refuses to run as root, so as root every server command is prefixed to run as nobody,
    // who must then own the folder.
    if (::geteuid() == 0) {
        asUser_ = "runuser -u nobody -- ";
        if (Run("chown nobody " + Quote(dir_)) != 0) {
            reason_ = "cannot hand the cluster folder to the user nobody";
            return false;
        }
    }
    port_ = FreeLoopbackPort();
    user_ = "postgres";
    const std::string data = dir_ + "/data";
    // Trust authentication needs no password. --no-sync here, and fsync=off and
    // full_page_writes=off at start, give up durability for speed in a cluster that is thrown
    // away.
    if (Run(asUser_ + binDir_ + "/initdb -D " + Quote(data) + " -A trust -U postgres " +
            "--no-sync > " + Quote(dir_ + "/initdb.log") + " 2>&1") != 0) {
        reason_ = "initdb failed (see " + dir_ + "/initdb.log)";
        return false;
    }
    // -w -t 30 waits up to 30 seconds for the server to accept connections, and -k puts its Unix
    // socket in the temporary folder.
    if (Run(asUser_ + binDir_ + "/pg_ctl -D " + Quote(data) + " -w -t 30 -l " +
            Quote(dir_ + "/server.log") + " -o " +
            Quote("-h 127.0.0.1 -p " + std::to_string(port_) + " -k " + dir_ +
                  " -c fsync=off -c full_page_writes=off") +
            " start > /dev/null 2>&1") != 0) {
        reason_ = "pg_ctl start failed (see " + dir_ + "/server.log)";
        return false;
    }
    adminDb_ = "postgres";
    base_ = "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/";
    return true;
}

PgCluster::~PgCluster() {
    if (!dir_.empty()) {
        // A start that failed may still leave a server running, which postmaster.pid reveals.
        if (!base_.empty() || std::filesystem::exists(dir_ + "/data/postmaster.pid")) {
            Run(asUser_ + binDir_ + "/pg_ctl -D " + Quote(dir_ + "/data") +
                " -m fast -w stop > /dev/null 2>&1");
        }
        RemoveTree(dir_);
    }
}

std::string PgCluster::FreshDatabase() {
    if (!Available()) {
        return {};
    }
    // The process id and the per-instance counter keep names unique across calls and across test
    // processes sharing one server. The second call in process 4242 gives morvane_test_4242_2.
    const std::string name =
        "morvane_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter_);
    const std::string env = password_.empty() ? "" : "PGPASSWORD=" + Quote(password_) + " ";
    // -X skips the psqlrc file. The new database is created while connected to the admin database.
    const std::string psql = env + "psql -X -q -h " + Quote(host_) + " -p " +
                             std::to_string(port_) + " -U " + Quote(user_) + " -d " +
                             Quote(adminDb_) + " -c " + Quote("CREATE DATABASE " + name);
    // On failure reason_ is set and the result is empty, but Available still reports true.
    if (Run(psql + " > /dev/null 2>&1") != 0) {
        reason_ = "CREATE DATABASE failed on " + host_ + ":" + std::to_string(port_);
        return {};
    }
    return base_ + name;
}

}  // namespace harness
