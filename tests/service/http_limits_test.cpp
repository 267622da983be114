// The HTTP layer under abuse: oversized heads and bodies, clients that send
// nothing, clients that never read, and too many connections from one
// address. The service must stay small and keep answering others.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "service_harness.h"

namespace {

// What the abuse may add to the service's memory, over what it holds once
// started (about 25 MiB; more in a sanitized build, whose shadow memory
// grows with the heap, so the bound is on the growth, not the total).
constexpr long MaxGrowthMiB = 75;

int Connect(int port, const char* from = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from != nullptr) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends `head`, then `total` filler bytes, until the peer stops taking them
// for 3 seconds or breaks the connection; the filler bytes that went out.
long long Flood(int fd, const std::string& head, long long total) {
    if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(head.size())) {
        return 0;
    }
    const std::string chunk(1 << 20, 'a');
    long long sent = 0;
    while (sent < total) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 3000) <= 0 || (p.revents & (POLLERR | POLLHUP)) != 0) {
            break;
        }
        const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN) {
            break;
        }
        sent += n > 0 ? n : 0;
    }
    return sent;
}

// What the peer sends before it closes or goes quiet for `quietMs`.
std::string Drain(int fd, int quietMs = 3000) {
    std::string all;
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, quietMs) <= 0) {
            break;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        all.append(buffer, static_cast<std::size_t>(n));
    }
    return all;
}

bool ClosedWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    char buffer[4096];
    while (::poll(&p, 1, ms) > 0) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return true;
        }
    }
    return false;
}

void RaiseOwnDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

TEST(HttpLimits, OversizedBodiesAndHeadsAreRefusedUnread) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    const long base = service.RssMiB();
    struct Case {
        const char* what;
        std::string head;
        long long filler;
        const char* status;
    };
    const Case cases[] = {
        {"300 MB body", "POST /wtg.php HTTP/1.1\r\nHost: x\r\nContent-Length: 314572800\r\n\r\n",
         300LL << 20, "HTTP/1.1 413"},
        {"200 MB header line", "GET /health HTTP/1.1\r\nHost: x\r\nX-Filler: ", 200LL << 20,
         "HTTP/1.1 431"},
        {"200 MB request line", "GET /", 200LL << 20, "HTTP/1.1 431"},
        {"chunked body", "POST /wtg.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 64LL << 20,
         "HTTP/1.1 501"},
    };
    for (const Case& c : cases) {
        const int fd = Connect(service.HttpPort());
        ASSERT_GE(fd, 0);
        const long long sent = Flood(fd, c.head, c.filler);
        EXPECT_LT(sent, c.filler) << c.what << ": the service kept reading";
        const long rss = service.RssMiB();
        EXPECT_GT(rss, 0);
        EXPECT_LT(rss - base, MaxGrowthMiB) << c.what;
        const std::string answer = Drain(fd, 1000);
        if (!answer.empty()) {   // a refusal may be lost to the reset of a flood
            EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.what << ": " << answer.substr(0, 40);
        }
        ::close(fd);
        EXPECT_EQ(service.Get("/health").Status, 200) << c.what;
    }
    // Announced too long and nothing sent: the refusal arrives whole.
    const int fd = Connect(service.HttpPort());
    const std::string head = "POST /acc.php HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n";
    ASSERT_EQ(::send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    EXPECT_EQ(Drain(fd).rfind("HTTP/1.1 413", 0), 0u);
    ::close(fd);
}

TEST(HttpLimits, SilentAndSlowConnectionsAreClosed) {
    harness::ServiceProcess service({}, {"--idle-timeout", "0.5", "--head-timeout", "0.5"});
    ASSERT_TRUE(service.Running()) << service.Error();
    struct Case {
        const char* what;
        std::string first;   // sent at once
        std::string trickle; // then one byte of it every 200 ms
    };
    const Case cases[] = {
        {"nothing sent", "", ""},
        {"half a head", "GET /health HTTP/1.1\r\nHost:", ""},
        {"a head one byte at a time", "", "GET /health HTTP/1.1\r\nX-Slow: aaaaaaaaaaaaaaaaaa"},
        {"half a body", "POST /wtg.php HTTP/1.1\r\nContent-Length: 100\r\n\r\ngid=", ""},
        {"kept alive after an answer", "GET /health HTTP/1.1\r\nHost: x\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        const int fd = Connect(service.HttpPort());
        ASSERT_GE(fd, 0);
        ::send(fd, c.first.data(), c.first.size(), MSG_NOSIGNAL);
        bool closed = false;
        for (char ch : c.trickle) {
            if (::send(fd, &ch, 1, MSG_NOSIGNAL) != 1 || ClosedWithin(fd, 200)) {
                closed = true;
                break;
            }
        }
        EXPECT_TRUE(closed || ClosedWithin(fd, 3000)) << c.what;
        ::close(fd);
    }
}

TEST(HttpLimits, ConnectionsPerAddressAreCapped) {
    RaiseOwnDescriptorLimit();
    harness::ServiceProcess service({}, {"--max-per-address", "8"});
    ASSERT_TRUE(service.Running()) << service.Error();
    std::vector<int> held;
    for (int i = 0; i < 8; ++i) {
        held.push_back(Connect(service.HttpPort()));
        ASSERT_GE(held.back(), 0);
    }
    // The service has accepted the eight once one of them is answered.
    const std::string ping = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
    ::send(held[0], ping.data(), ping.size(), MSG_NOSIGNAL);
    ASSERT_NE(Drain(held[0], 500).find("ok"), std::string::npos);
    const int ninth = Connect(service.HttpPort());
    EXPECT_TRUE(ninth < 0 || ClosedWithin(ninth, 3000));
    ::close(ninth);
    // Another address is not held up by this one.
    harness::TcpClient other(service.HttpPort(), "127.0.0.2");
    ASSERT_TRUE(other.Connected());
    ASSERT_TRUE(other.Send(ping));
    EXPECT_NE(other.ReadSome(3000).find("200 OK"), std::string::npos);
    // A freed place can be taken again.
    ::close(held[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    harness::TcpClient again(service.HttpPort());
    ASSERT_TRUE(again.Send(ping));
    EXPECT_NE(again.ReadSome(3000).find("200 OK"), std::string::npos);
    for (int fd : held) {
        ::close(fd);
    }
}

TEST(HttpLimits, ThousandsOfIdleConnectionsLeaveOthersServed) {
    RaiseOwnDescriptorLimit();
    harness::ServiceProcess service({}, {"--max-per-address", "5000", "--max-connections", "4000"});
    ASSERT_TRUE(service.Running()) << service.Error();
    const long base = service.RssMiB();
    std::vector<int> idle;
    for (int i = 0; i < 3000; ++i) {
        const int fd = Connect(service.HttpPort());
        if (fd >= 0) {
            idle.push_back(fd);
        }
    }
    ASSERT_EQ(idle.size(), 3000u);
    // While they are all held, another address is answered.
    harness::TcpClient other(service.HttpPort(), "127.0.0.2");
    ASSERT_TRUE(other.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_NE(other.ReadSome(5000).find("200 OK"), std::string::npos);
    EXPECT_LT(service.RssMiB() - base, MaxGrowthMiB);
    for (int fd : idle) {
        ::close(fd);
    }
}

TEST(HttpLimits, ConnectionsBeyondTheCapAreTurnedAway) {
    harness::ServiceProcess service({}, {"--max-connections", "20", "--idle-timeout", "1"});
    ASSERT_TRUE(service.Running()) << service.Error();
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(Connect(service.HttpPort()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int extra = Connect(service.HttpPort());
    EXPECT_TRUE(extra < 0 || ClosedWithin(extra, 3000));
    ::close(extra);
    // The idle ones time out and make room.
    for (int fd : idle) {
        EXPECT_TRUE(ClosedWithin(fd, 5000));
        ::close(fd);
    }
    EXPECT_EQ(service.Get("/health").Status, 200);
}

TEST(HttpLimits, DownloadsStreamToClientsThatDoNotRead) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    const long base = service.RssMiB();
    {
        std::ofstream big(service.DataDir() + "/QulCards06A.dll", std::ios::binary);
        const std::string block(1 << 20, 'c');
        for (int i = 0; i < 32; ++i) {
            big << block;
        }
    }
    const std::string get = "GET /downloads/progr/cards/QulCards06A.dll HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<int> stalled;
    for (int i = 0; i < 20; ++i) {
        const int fd = Connect(service.HttpPort());
        ASSERT_GE(fd, 0);
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ::send(fd, get.data(), get.size(), MSG_NOSIGNAL);
        stalled.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LT(service.RssMiB() - base, MaxGrowthMiB);
    EXPECT_EQ(service.Get("/health").Status, 200);
    // A reader gets the whole file.
    const int reader = Connect(service.HttpPort());
    ::send(reader, get.data(), get.size(), MSG_NOSIGNAL);
    const std::string all = Drain(reader, 2000);
    const std::size_t head = all.find("\r\n\r\n");
    ASSERT_NE(head, std::string::npos);
    EXPECT_NE(all.find("Content-Length: 33554432"), std::string::npos);
    EXPECT_EQ(all.size() - head - 4, 32u << 20);
    ::close(reader);
    for (int fd : stalled) {
        ::close(fd);
    }
}

}  // namespace
