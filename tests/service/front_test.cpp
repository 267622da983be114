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

#include "online/service_records.h"
#include "online/service_requests.h"
#include "service_harness.h"

#ifndef MORVANE_SOURCE_DIR
#error "MORVANE_SOURCE_DIR must name the source tree"
#endif

namespace {

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class PublicFront {
public:
    PublicFront() {
        if (::access("/usr/sbin/nginx", X_OK) != 0) {
            error_ = "nginx is not installed";
            return;
        }
        dir_ = harness::MakeTempDir("morvane-front-");
        front_ = FreePort();
        service_ = FreePort();
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        std::vector<std::string> args{
            std::string(MORVANE_SOURCE_DIR) + "/service/deploy/run-public",
            "--service", MORVANE_SERVICE_BIN, "--listen", "127.0.0.1:" + std::to_string(front_),
            "--service-port", std::to_string(service_), "--table-port", "0",
            "--player-listen", "127.0.0.1",
            "--data", dir_, "--run", dir_ + "/run", "--rate", "20", "--per-address", "8",
            "--", "--ftp-port", "-1", "--quiet", "--db", dir_ + "/front.sqlite"};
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
        while (text.find("database") == std::string::npos) {
            pollfd p{out[0], POLLIN, 0};
            char buffer[512];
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
        ready_ = text.find("database") != std::string::npos;
        if (!ready_) {
            error_ = "the front did not start: " + text;
        }
    }
    ~PublicFront() {
        Stop();
        harness::RemoveTree(dir_);
    }
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
                ::usleep(50000);
            }
            ::kill(-pid_, SIGKILL);   // whatever did not stop in five seconds
            ::waitpid(pid_, &status, WNOHANG);
            pid_ = -1;
        }
    }
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }
    int Port() const { return front_; }
    int ServicePort() const { return service_; }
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
    harness::TcpClient client(port, from);
    if (!client.Connected() || !client.Send(request)) {
        return {};
    }
    std::string all;
    for (std::string chunk; !(chunk = client.ReadSome(3000)).empty();) {
        all += chunk;
    }
    return all;
}

std::string Get(const std::string& path) {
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
    EXPECT_NE(Ask(front.ServicePort(),
                  "GET /get_ip.php HTTP/1.1\r\nX-Real-IP: 10.9.9.9\r\nConnection: close\r\n\r\n",
                  "127.0.0.3")
                  .find("\r\n\r\n127.0.0.3"),
              std::string::npos);

    const std::string body = servicecodec::ClubSizeRequest().Body;
    const std::string count = Ask(front.Port(), "POST /acc.php HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                                    std::to_string(body.size()) +
                                                    "\r\nConnection: close\r\n\r\n" + body);
    EXPECT_EQ(servicecodec::ReadLastNumber(count.substr(count.find("\r\n\r\n") + 4)), 0);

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
        EXPECT_EQ(Ask(front.Port(), c.request, "127.0.0.4").rfind(c.status, 0), 0u) << c.what;
    }

    // A burst beyond the rate of one address is turned away; others are not.
    int limited = 0;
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

    front.Stop();
    harness::TcpClient gone(front.Port());
    EXPECT_FALSE(gone.Connected());
    harness::TcpClient serviceGone(front.ServicePort());
    EXPECT_FALSE(serviceGone.Connected());
}

}  // namespace
