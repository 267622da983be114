// Runs morvane-service as a child process on free loopback ports with a
// temporary data folder, and talks to it with small blocking clients.
#pragma once

#include <string>
#include <vector>

#include "online/service_records.h"

namespace harness {

struct HttpAnswer {
    int Status = 0;      // 0 when the request failed
    std::string Body;
    std::string Cookie;  // "name=value" of a Set-Cookie header, empty without one
    std::string Head;    // the status line and headers
};

class ServiceProcess {
public:
    // Starts the service; `database` empty means a SQLite file in the temp folder.
    explicit ServiceProcess(const std::string& database = {},
                            const std::vector<std::string>& extra = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool Running() const { return httpPort_ > 0; }
    int HttpPort() const { return httpPort_; }
    int TableBase() const { return tableBase_; }
    int FtpPort() const { return ftpPort_; }
    const std::string& DataDir() const { return dataDir_; }
    const std::string& Error() const { return error_; }
    int Pid() const { return pid_; }
    // The resident memory of the service in MiB (0 when it is not running).
    long RssMiB() const;
    // SIGTERM, then waits; the exit status of the service.
    int Stop();
    // SIGKILL, as a crash would end it.
    void Kill();

    // `from`: the loopback address to connect from (127.0.0.x); empty: 127.0.0.1.
    // `cookie`: "name=value" sent as the Cookie header, none when empty.
    HttpAnswer Post(const std::string& path, const std::string& body,
                    const std::string& from = {}, const std::string& cookie = {}) const;
    // Logs in; the session cookie ("MorvaneSession=..."), empty when refused.
    std::string Login(const std::string& nick, const std::string& pw = "secret1",
                      const std::string& from = {}) const;
    HttpAnswer Get(const std::string& path) const;
    HttpAnswer Raw(const std::string& request, const std::string& from = {}) const;

private:
    int pid_ = -1;
    int httpPort_ = 0;
    int tableBase_ = 0;
    int ftpPort_ = 0;
    std::string dataDir_;
    std::string error_;
};

// A blocking TCP connection to 127.0.0.1 with a read time limit.
class TcpClient {
public:
    explicit TcpClient(int port);
    // Connects from a chosen loopback address (127.0.0.x) to 127.0.0.1.
    TcpClient(int port, const std::string& from);
    ~TcpClient();
    bool Connected() const { return fd_ >= 0; }
    bool Send(const std::string& bytes);
    // Exactly n bytes, or fewer when the time runs out or the peer closes.
    std::string Read(std::size_t n, int timeoutMs = 5000);
    // Whatever arrives first (empty on time-out or close).
    std::string ReadSome(int timeoutMs = 5000);
    // True when the peer closed the connection within the time.
    bool ClosedByPeer(int timeoutMs = 3000);
    void Close();

private:
    int fd_ = -1;
    std::string pending_;
};

std::string MakeTempDir(const std::string& prefix);
// An account the service accepts, named `nick`, password "secret1".
servicecodec::TQulUser TestUser(const std::string& nick, const std::string& city = "Paris");
void RemoveTree(const std::string& path);

}  // namespace harness
