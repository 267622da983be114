// A PostgreSQL server for the storage tests: the one MORVANE_TEST_PG names
// (postgresql://user:pw@host:port/db), or a private temporary cluster run
// as an unprivileged user on 127.0.0.1 and stopped when the tests end.
#pragma once

#include <string>

namespace harness {

class PgCluster {
public:
    static PgCluster* Shared();
    ~PgCluster();

    bool Available() const { return !base_.empty(); }
    const std::string& Reason() const { return reason_; }
    // A new empty database; its postgresql:// address.
    std::string FreshDatabase();

private:
    PgCluster();
    bool StartPrivate();
    int Run(const std::string& command) const;

    std::string base_;      // postgresql://user@host:port/
    std::string adminDb_;   // the database used to create others
    std::string dir_;
    std::string binDir_;
    std::string asUser_;    // "runuser -u nobody --" when running as root
    std::string host_ = "127.0.0.1";
    int port_ = 0;
    std::string user_;
    std::string password_;
    std::string reason_;
    int counter_ = 0;
};

}  // namespace harness
