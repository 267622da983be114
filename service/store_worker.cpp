/*
 * Runs Storage on a QThread of its own by sending every call through home_, a plain QObject that
 * lives on that thread. Queued calls to home_ run one at a time, in the order they were posted.
 * Start builds and opens Storage with a blocking call, Post queues jobs, Close drains them, and
 * the destructor resets Storage on the worker thread before stopping it.
 */
#include "store_worker.h"

#include "storage.h"

namespace service {

StoreWorker::StoreWorker() {
    thread_.setObjectName("store");
}

StoreWorker::~StoreWorker() {
    if (thread_.isRunning()) {
        // Queued behind every job posted so far.
        QMetaObject::invokeMethod(
            home_, [this] { storage_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    delete home_;
}

bool StoreWorker::Start(const QString& where, QString* error) {
    home_ = new QObject;
    home_->moveToThread(&thread_);
    thread_.start();
    bool opened = false;
    QMetaObject::invokeMethod(
        home_,
        [&] {
            storage_ = std::make_unique<Storage>(where);
            opened = storage_->Open(error, false);
        },
        Qt::BlockingQueuedConnection);
    return opened;
}

void StoreWorker::Close() {
    closed_ = true;
    if (thread_.isRunning()) {
        // An empty job sent as a blocking call returns only after every job posted before it has
        // run; closed_ is already set, so Post drops anything later.
        QMetaObject::invokeMethod(home_, [] {}, Qt::BlockingQueuedConnection);
    }
}

void StoreWorker::Post(std::function<void(Storage&)> job) {
    if (closed_) {
        return;
    }
    QMetaObject::invokeMethod(
        home_, [this, job = std::move(job)] { job(*storage_); }, Qt::QueuedConnection);
}

}  // namespace service
