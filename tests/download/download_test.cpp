/*
 * Exercises the library download against a small loopback HTTP server whose reply for each path is
 * scripted by Behaviour, so each outcome can be produced on demand: a saved file, an HTTP error, a
 * cut or dropped connection, a hang, a missing server or an unwritable folder. Each DownloadTest
 * case gets a fresh mkdtemp folder that TearDown removes, and Options points the download at the
 * server and that folder. The tests check the returned status, the order of the hook calls and the
 * requests the server saw. They also check that a failure leaves any existing file byte for byte
 * unchanged, with nothing extra in the folder.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "download/download.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What the test server does for one path.
enum class Behaviour {
    Serve,        // 200 with the body
    NotFound,     // 404 with a short text
    CutShort,     // promises the body's length, sends a tenth of it, closes
    CloseAtOnce,  // closes without a word
    Hang,         // never answers
    Empty,        // 200 with no body
};

// One scripted reply; Body is used only by Serve and CutShort, since NotFound sends a fixed text
// and Empty sends headers alone.
struct Route {
    Behaviour What = Behaviour::Serve;
    std::string Body;
};

// A tiny HTTP server on 127.0.0.1 and a free port, one thread per
// connection, answering each request by its path.
class TestServer {
public:
    // Binds port 0 so the kernel picks a free port, which getsockname then reads back for Base;
    // SO_REUSEADDR lets repeated runs bind again quickly.
    explicit TestServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        EXPECT_EQ(::listen(listener_, 8), 0);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    // Sets stop_ first so the accept that wakes with an error ends the loop and Hang workers cut
    // their wait short; the acceptor is joined before the workers, so no new worker can be added
    // while they are being joined.
    ~TestServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (std::thread& t : workers_) {
            t.join();
        }
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Returns a copy taken under the lock, since workers append to the log from their own threads.
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Accept fails once the destructor shuts the listener, which ends the loop; each connection
    // gets its own thread, kept so the destructor can join it.
    void AcceptLoop() {
        while (!stop_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, client] { Handle(client); });
        }
    }

    // Reads until the blank line that ends the headers, ignoring any request body, and closes
    // without a reply if the peer closes or errors first. Only the method and target of the first
    // line are parsed and logged, e.g. "GET /downloads/progr/cards/QulCalendar01.dll".
    void Handle(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ::close(client);
                return;
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        std::istringstream line(request);
        std::string method, path;
        line >> method >> path;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(method + " " + path);
        }
        const auto found = routes_.find(path);
        // The route is copied, and any target not in the map is answered as NotFound.
        const Route route = found == routes_.end() ? Route{Behaviour::NotFound, {}} : found->second;
        // MSG_NOSIGNAL keeps a send to a peer that has already hung up from raising SIGPIPE and
        // killing the test process; send errors are ignored.
        const auto send = [client](const std::string& bytes) {
            ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        };
        // Every reply announces its length and Connection: close, so the client can tell a short
        // body from a complete one.
        const auto header = [](int code, const char* reason, std::size_t length) {
            return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Length: " +
                   std::to_string(length) + "\r\nConnection: close\r\n\r\n";
        };
        switch (route.What) {
            case Behaviour::Serve:
                send(header(200, "OK", route.Body.size()) + route.Body);
                break;
            case Behaviour::NotFound:
                send(header(404, "Not Found", 9) + "not found");
                break;
            case Behaviour::CutShort:
                // Promises the full length but sends a tenth: for a 200000-byte body, 20000 bytes,
                // and then the socket closes.
                send(header(200, "OK", route.Body.size()) + route.Body.substr(0, route.Body.size() / 10));
                break;
            case Behaviour::CloseAtOnce:
                break;
            case Behaviour::Hang:
                // Waits at most 300 × 10 ms = 3 s and checks stop_ at each step, so the destructor
                // need not wait the full time.
                for (int i = 0; i < 300 && !stop_; ++i) {
                    std::this_thread::sleep_for(10ms);
                }
                break;
            case Behaviour::Empty:
                send(header(200, "OK", 0));
                break;
        }
        ::close(client);
    }

    std::map<std::string, Route> routes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<std::string> requests_;
};

// Deterministic binary content that includes zero bytes, so a text-mode write or a truncation
// would show in the comparison: byte 0 is 0, byte 1 is 131, byte 7 is (917 + 1) & 0xFF = 150.
std::string LibraryBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    }
    return bytes;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Counts every entry, so a leftover temporary file or a stray directory raises the count.
int FilesIn(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++n;
    }
    return n;
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, hence a writable array rather than a string
        // literal.
        char name[] = "/tmp/morvane-download-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
    }
    void TearDown() override { fs::remove_all(root); }

    // Downloads into the fixture folder from the given server with a 2 s connect limit and a 5 s
    // overall limit.
    download::TDownloadOptions Options(const TestServer& server) const {
        download::TDownloadOptions options;
        options.ServerBase = server.Base();
        options.Folder = root;
        options.ConnectTimeout = 2000ms;
        options.TotalTimeout = 5000ms;
        return options;
    }

    fs::path root;
};

// Prefix under which the routes are keyed; the request log shows that the download asks for
// exactly this prefix followed by the file name.
const std::string Path = "/downloads/progr/cards/";

}  // namespace

// Numbers 1 to 9 each map to a fixed file name, and 0 and 10, just outside that range, give no
// name.
TEST(DownloadFileName, NineNumberedFiles) {
    const std::pair<int, const char*> cases[] = {
        {1, "QulCards06A.dll"},   {2, "QulCards06B.dll"}, {3, "QulBackG03.dll"},
        {4, "QulCalendar01.dll"}, {5, "QulRadio.rad"},    {6, "QulRadio02.dll"},
        {7, "QulCVoice3.dll"},    {8, "QulCards06C.dll"}, {9, "QulCGraph1.dll"}};
    for (const auto& [which, name] : cases) {
        ASSERT_TRUE(download::DownloadFileName(which).has_value()) << which;
        EXPECT_EQ(*download::DownloadFileName(which), name);
    }
    EXPECT_FALSE(download::DownloadFileName(0).has_value());
    EXPECT_FALSE(download::DownloadFileName(10).has_value());
}

// A 300000-byte library served whole must be saved under its own name with mode 0644 after a
// single GET, with the hooks fired in the listed order and Finished reporting success.
TEST_F(DownloadTest, SavesTheLibraryAndCallsTheHooksInOrder) {
    const std::string body = LibraryBytes(300000);
    TestServer server({{Path + "QulCalendar01.dll", {Behaviour::Serve, body}}});
    std::vector<std::string> calls;
    download::TDownloadHooks hooks;
    hooks.BeforeStart = [&] { calls.push_back("burst"); };
    hooks.BeginWait = [&] { calls.push_back("wait"); };
    hooks.Finished = [&](bool saved) { calls.push_back(saved ? "WToMenK" : "WWrongs"); };
    hooks.EndWait = [&] { calls.push_back("cursor"); };
    hooks.Refresh = [&] { calls.push_back("buttons"); };

    const auto result = download::DownloadLibrary(4, Options(server), hooks);
    ASSERT_TRUE(result.Saved()) << result.Error;
    EXPECT_EQ(calls, (std::vector<std::string>{"burst", "wait", "WToMenK", "cursor", "buttons"}));
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET " + Path + "QulCalendar01.dll"}));
    EXPECT_EQ(result.File, root / "QulCalendar01.dll");
    EXPECT_EQ(result.Bytes, body.size());
    EXPECT_EQ(ReadFile(root / "QulCalendar01.dll"), body);
    EXPECT_EQ(FilesIn(root), 1);   // no temporary file left behind
    struct stat st {};
    ASSERT_EQ(::stat((root / "QulCalendar01.dll").c_str(), &st), 0);
    // Only the permission bits are compared, so the file-type bits in st_mode do not matter.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Each scripted failure, plus a number with no file name, must end in the expected status with a
// message, report failure to Finished exactly once, and leave the old file written before the
// attempt unchanged.
TEST_F(DownloadTest, FailuresLeaveTheOldLibraryAsItWas) {
    const std::string body = LibraryBytes(200000);
    TestServer server({
        {Path + "QulCards06A.dll", {Behaviour::NotFound, {}}},
        {Path + "QulCards06B.dll", {Behaviour::CutShort, body}},
        {Path + "QulBackG03.dll", {Behaviour::CloseAtOnce, {}}},
        {Path + "QulRadio.rad", {Behaviour::Hang, {}}},
        {Path + "QulRadio02.dll", {Behaviour::Empty, {}}},
    });
    struct Case {
        int which;
        download::DownloadStatus status;
    };
    const Case cases[] = {
        {1, download::DownloadStatus::HttpError},
        {2, download::DownloadStatus::NetworkError},
        {3, download::DownloadStatus::NetworkError},
        {5, download::DownloadStatus::NetworkError},
        {6, download::DownloadStatus::HttpError},
        {11, download::DownloadStatus::UnknownFile},
    };
    auto options = Options(server);
    // Cut to 400 ms so that the client's timeout ends the Hang route, which holds for up to 3 s,
    // and the elapsed-time check below can pass.
    options.TotalTimeout = 400ms;
    for (const Case& c : cases) {
        const auto name = download::DownloadFileName(c.which);
        // Number 11 has no name, so no old file is made for it; that is why five files remain at
        // the end.
        if (name) {
            std::ofstream(root / *name, std::ios::binary) << "old library " << c.which;
        }
        std::vector<std::string> sounds;
        download::TDownloadHooks hooks;
        hooks.Finished = [&](bool saved) { sounds.push_back(saved ? "WToMenK" : "WWrongs"); };
        const auto started = std::chrono::steady_clock::now();
        const auto result = download::DownloadLibrary(c.which, options, hooks);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << c.which;
        EXPECT_EQ(result.Status, c.status) << c.which << ": " << result.Error;
        EXPECT_FALSE(result.Error.empty()) << c.which;
        EXPECT_EQ(sounds, std::vector<std::string>{"WWrongs"}) << c.which;
        if (name) {
            EXPECT_EQ(ReadFile(root / *name), "old library " + std::to_string(c.which)) << c.which;
        }
    }
    EXPECT_EQ(FilesIn(root), 5);   // the five old files and nothing else
}

// With nothing listening on the port, the connection attempt must end as a NetworkError that
// leaves the folder empty.
TEST_F(DownloadTest, NoServerIsANetworkError) {
    // A port that was free a moment ago: bind, read the number, close.
    int port = 0;
    {
        // Binding to port 0 picks a free port, and closing it right away leaves that number most
        // likely unused when the download tries it.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        ::close(s);
    }
    download::TDownloadOptions options;
    options.ServerBase = "http://127.0.0.1:" + std::to_string(port);
    options.Folder = root;
    const auto result = download::DownloadLibrary(9, options);
    EXPECT_EQ(result.Status, download::DownloadStatus::NetworkError);
    EXPECT_FALSE(fs::exists(root / "QulCGraph1.dll"));
    EXPECT_EQ(FilesIn(root), 0);
}

// With Folder empty, the download reads MORVANE_DATA_DIR and saves into its parent: the data
// folder is root/game and the file lands in root.
TEST_F(DownloadTest, GoesToTheParentOfTheDataFolderByDefault) {
    const std::string body = LibraryBytes(1000);
    TestServer server({{Path + "QulCGraph1.dll", {Behaviour::Serve, body}}});
    fs::create_directories(root / "game");
    ::setenv("MORVANE_DATA_DIR", (root / "game").c_str(), 1);
    auto options = Options(server);
    options.Folder.clear();
    EXPECT_FALSE(download::LibraryPresent("QulCGraph1.dll"));
    const auto result = download::DownloadLibrary(9, options);
    ::unsetenv("MORVANE_DATA_DIR");
    ASSERT_TRUE(result.Saved()) << result.Error;
    EXPECT_EQ(ReadFile(root / "QulCGraph1.dll"), body);
    EXPECT_FALSE(fs::exists(root / "game" / "QulCGraph1.dll"));
}

// A folder that does not exist must fail as a WriteError even though the server answers normally.
TEST_F(DownloadTest, UnwritableFolderIsAWriteError) {
    TestServer server({{Path + "QulCards06C.dll", {Behaviour::Serve, LibraryBytes(100)}}});
    auto options = Options(server);
    options.Folder = root / "missing";
    const auto result = download::DownloadLibrary(8, options);
    EXPECT_EQ(result.Status, download::DownloadStatus::WriteError);
}

// The three-argument form finds a file in either the data folder or the folder above it, and
// reports false when neither has it.
TEST_F(DownloadTest, LibraryPresentLooksInBothFolders) {
    fs::create_directories(root / "game");
    const fs::path data = root / "game";
    EXPECT_FALSE(download::LibraryPresent("QulBackG03.dll", data, root));
    std::ofstream(root / "QulBackG03.dll") << "x";
    EXPECT_TRUE(download::LibraryPresent("QulBackG03.dll", data, root));
    std::ofstream(data / "QulCards06A.dll") << "x";
    EXPECT_TRUE(download::LibraryPresent("QulCards06A.dll", data, root));
    EXPECT_FALSE(download::LibraryPresent("QulCards06B.dll", data, root));
}

