/*
 * Starts the service binary as a child process and talks to it over loopback TCP for the tests.
 * ServiceProcess forks and execs the binary with port 0 for its listeners and a fresh temporary
 * data folder. It then reads the child's stdout until the text holds "database" and takes the
 * HTTP, table and FTP ports from that text. Post, Get and Login build HTTP/1.1 requests that Raw
 * sends over a new TcpClient each time and parses into status, head, body and cookie. TcpClient
 * keeps one socket and a pending_ buffer shared by Read, ReadSome and ClosedByPeer, so bytes one
 * of them receives are returned by the next. Stop or Kill ends the child, and the destructor stops
 * it and deletes the data folder.
 */
#include "service_harness.h"

#include "online/service_requests.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef MORVANE_SERVICE_BIN
#error "MORVANE_SERVICE_BIN must name the service executable"
#endif

namespace harness {

namespace {

// Opens a TCP connection to port on 127.0.0.1. When from is given, the socket is first bound to
// that local IPv4 address, so the service sees the connection come from it, for example 127.0.0.2.
// Returns -1, with the socket closed, if from is not a dotted address or any step fails.
int ConnectLoopback(int port, const char* from = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return -1;
    }
    if (from != nullptr) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (::inet_pton(AF_INET, from, &local.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    // Requests and table records are small and answered at once.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the test process, and a return of 0 also counts
// as failure.
bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// mkdtemp replaces the trailing XXXXXX in place and creates the folder. On failure the result is
// empty, which callers check.
std::string MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    // The error_code form swallows errors, so a path that is already gone is not a failure.
    std::filesystem::remove_all(path, ec);
}

ServiceProcess::ServiceProcess(const std::string& database, const std::vector<std::string>& extra) {
    dataDir_ = MakeTempDir("morvane-service-");
    int out[2];
    if (dataDir_.empty() || ::pipe(out) != 0) {
        error_ = "no temp folder or pipe";
        return;
    }
    // Port 0 lets the service choose free ports, which are read back below. With no database
    // given, a SQLite file in the data folder is used. The extra arguments follow these defaults.
    std::vector<std::string> args{MORVANE_SERVICE_BIN, "--port", "0", "--table-port", "0",
                                  "--ftp-port", "0", "--data", dataDir_, "--downloads", dataDir_,
                                  "--quiet", "--db",
                                  database.empty() ? dataDir_ + "/test.sqlite" : database};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = ::fork();
    // In the child, stdout goes to the pipe while stderr stays the test's. _exit(127) ends a child
    // whose exec failed, so it does not run the test code or its destructors a second time.
    if (pid_ == 0) {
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
    // The service prints its ports, then the database line, once it listens.
    while (text.find("database") == std::string::npos) {
        // Each wait for output lasts up to 10 s, and a timeout, end-of-file or error ends the
        // loop.
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) {
            break;
        }
        char buffer[512];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    // Reads the number after key, or 0 if key is absent: "http 40123" yields 40123 for the key
    // "http ".
    const auto number = [&](const char* key) {
        const std::size_t at = text.find(key);
        return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + std::strlen(key));
    };
    // With no "database" line, error_ keeps what was printed. The child may still be running and
    // is ended by Stop.
    if (text.find("database") == std::string::npos) {
        error_ = "the service did not start: " + text;
        return;
    }
    httpPort_ = number("http ");
    tableBase_ = number("tables ");
    ftpPort_ = number("ftp ");
}

ServiceProcess::~ServiceProcess() {
    Stop();
    RemoveTree(dataDir_);
}

// Sends SIGTERM and polls 100 times, 50 ms apart, for up to 5 s. Returns the exit code, or 128
// plus the signal number if a signal ended the child, -2 when SIGKILL was needed and -1 with no
// child. pid_ is reset, so a later call, such as the destructor's, returns -1.
int ServiceProcess::Stop() {
    if (pid_ <= 0) {
        return -1;
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        ::usleep(50000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return -2;
}

long ServiceProcess::RssMiB() const {
    if (pid_ <= 0) {
        return 0;
    }
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // VmRSS is in kB, so "VmRSS:   204800 kB" gives 200. The result is 0 when there is no
            // child or no such line.
            return std::strtol(line.c_str() + 6, nullptr, 10) / 1024;
        }
    }
    return 0;
}

void ServiceProcess::Kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

HttpAnswer ServiceProcess::Raw(const std::string& request, const std::string& from) const {
    HttpAnswer answer;
    TcpClient client(httpPort_, from.empty() ? std::string("127.0.0.1") : from);
    if (!client.Connected() || !client.Send(request)) {
        return answer;
    }
    std::string all;
    // Reads in chunks, each waiting up to 5 s, until the header and Content-Length bytes of body
    // have arrived. An answer without Content-Length is read until the peer closes or goes quiet.
    for (;;) {
        std::string chunk = client.ReadSome(5000);
        if (chunk.empty()) {
            break;
        }
        all += chunk;
        const std::size_t head = all.find("\r\n\r\n");
        if (head != std::string::npos) {
            const std::size_t cl = all.find("Content-Length: ");
            if (cl != std::string::npos && cl < head) {
                const std::size_t length = std::strtoul(all.c_str() + cl + 16, nullptr, 10);
                if (all.size() >= head + 4 + length) {
                    break;
                }
            }
        }
    }
    if (all.compare(0, 9, "HTTP/1.1 ") != 0 && all.compare(0, 9, "HTTP/1.0 ") != 0) {
        return answer;
    }
    // "HTTP/1.1 200 OK" gives Status 200. A reply not starting with HTTP/1.0 or HTTP/1.1 returns
    // the answer with its fields untouched.
    answer.Status = std::atoi(all.c_str() + 9);
    const std::size_t head = all.find("\r\n\r\n");
    answer.Body = head == std::string::npos ? std::string() : all.substr(head + 4);
    // Head excludes the blank line. If no blank line arrived, Body is empty and Head is the whole
    // text.
    answer.Head = all.substr(0, head);
    const std::size_t cookie = answer.Head.find("\r\nSet-Cookie: ");
    if (cookie != std::string::npos) {
        const std::size_t from = cookie + 14;
        // Takes only the first Set-Cookie, up to its first ';': "sid=abc; Path=/" gives "sid=abc".
        answer.Cookie = answer.Head.substr(from, answer.Head.find(';', from) - from);
    }
    return answer;
}

HttpAnswer ServiceProcess::Post(const std::string& path, const std::string& body,
                                const std::string& from, const std::string& cookie) const {
    // Connection: close matches Raw's one connection per request. A Cookie header is sent only
    // when cookie is not empty.
    return Raw("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: TirnoGlaveMux\r\n"
               "Accept: text/html, */*\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
               (cookie.empty() ? std::string() : "Cookie: " + cookie + "\r\n") +
               "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
               body, from);
}

std::string ServiceProcess::Login(const std::string& nick, const std::string& pw,
                                  const std::string& from) const {
    const HttpAnswer answer = Post("/acc.php", servicecodec::LoginRequest(nick, pw).Body, from);
    // Any "no" in the body counts as a refusal and returns an empty string. Otherwise the result
    // is the answer's cookie, which is empty if none was set.
    return answer.Body.find("no") == std::string::npos ? answer.Cookie : std::string();
}

HttpAnswer ServiceProcess::Get(const std::string& path) const {
    // Get always connects from 127.0.0.1.
    return Raw("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: TirnoGlaveMux\r\n"
               "Connection: close\r\n\r\n");
}

// fd_ is -1 when the connection failed. Send then returns false, and reads return only what is
// already buffered.
TcpClient::TcpClient(int port) : fd_(ConnectLoopback(port)) {}

TcpClient::TcpClient(int port, const std::string& from) : fd_(ConnectLoopback(port, from.c_str())) {}

TcpClient::~TcpClient() {
    Close();
}

void TcpClient::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool TcpClient::Send(const std::string& bytes) {
    return fd_ >= 0 && SendAll(fd_, bytes);
}

// Waits, up to timeoutMs per poll, until n bytes are buffered or the socket times out, closes or
// fails. Returns at most n and keeps the rest in pending_, so the result may be shorter than n.
std::string TcpClient::Read(std::size_t n, int timeoutMs) {
    while (pending_.size() < n && fd_ >= 0) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t take = std::min(n, pending_.size());
    std::string out = pending_.substr(0, take);
    pending_.erase(0, take);
    return out;
}

// Returns buffered bytes without waiting. Only with an empty buffer does it wait once and read one
// chunk. An empty result means nothing arrived in time, or the peer closed or failed.
std::string TcpClient::ReadSome(int timeoutMs) {
    if (pending_.empty() && fd_ >= 0) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) > 0) {
            char buffer[4096];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got > 0) {
                pending_.append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    std::string out;
    out.swap(pending_);
    return out;
}

// Drains readable data into pending_, where later reads still find it, and returns true once recv
// reports a close or an error. Returns false when the socket stays open and quiet for timeoutMs.
bool TcpClient::ClosedByPeer(int timeoutMs) {
    if (fd_ < 0) {
        return true;
    }
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) > 0) {
        char buffer[4096];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return true;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    return false;
}

// "secret1" is the password the tests log in with.
servicecodec::TQulUser TestUser(const std::string& nick, const std::string& city) {
    servicecodec::TQulUser u;
    u.Nick = nick;
    u.Pw = "secret1";
    u.City = city;
    u.Country1 = "France";
    u.Country2 = "1-015";
    u.Sex = 'F';
    u.EMail = nick + "@mail.org";
    u.DateR = "01.02.2024";
    return u;
}

}  // namespace harness
