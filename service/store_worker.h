// A database connection on a thread of its own. The table server hands it
// the seats, results and reservations it stores or reads, so that a relayed
// move never waits for the database; jobs run one at a time in the order
// they were posted.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace service {

class Storage;

class StoreWorker : public QObject {
    Q_OBJECT
public:
    StoreWorker();
    // Finishes the jobs posted so far, then closes the connection.
    ~StoreWorker() override;

    // Opens `where` (as Storage does) on the worker's thread; the schema is
    // brought up to date by whoever opened the database first.
    bool Start(const QString& where, QString* error);
    // Runs `job` on the worker's thread. A job that answers posts its answer
    // back itself (QMetaObject::invokeMethod on an object that outlives
    // Close(), checking anything shorter-lived on its own thread). Jobs
    // posted after Close() are dropped.
    void Post(std::function<void(Storage&)> job);
    // Takes no more jobs and waits for those posted so far.
    void Close();

private:
    std::atomic<bool> closed_{false};
    QThread thread_;
    QObject* home_ = nullptr;   // lives on the worker's thread
    std::unique_ptr<Storage> storage_;
};

}  // namespace service
