// Requests to the service never run on the GUI thread. Two ways to make one:
//
// - AwaitService: the caller needs the answer before it goes on (a button
//   that logs in, leaving a rated table). The request runs on a worker
//   thread while the event loop keeps running: windows paint, timers tick,
//   the busy cursor shows, and what the user does to the windows that were
//   already open is dropped until the answer is in (media::TWaiting), so no
//   click starts a second request inside the first.
// - RunAsync / FetchAsync: the caller goes on at once and gets the result on
//   the GUI thread later, unless the object that asked is gone by then.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <functional>
#include <memory>

#include "media/fetch.h"
#include <string>
#include <thread>
#include <type_traits>

#include "media/event_wait.h"
#include "online/service_client.h"

namespace online {

// The event loop runs while `finished` is false; with the waits cancelled
// (the program is closing) it returns at once and the caller joins.
void KeepPaintingUntil(const std::atomic<bool>& finished);

template <class F>
auto AwaitService(F work) -> std::invoke_result_t<F> {
    using T = std::invoke_result_t<F>;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if constexpr (std::is_void_v<T>) {
        std::thread worker([&work, finished] {
            work();
            *finished = true;
        });
        KeepPaintingUntil(*finished);
        worker.join();
        QApplication::restoreOverrideCursor();
    } else {
        T result{};
        std::thread worker([&work, &result, finished] {
            result = work();
            *finished = true;
        });
        KeepPaintingUntil(*finished);
        worker.join();
        QApplication::restoreOverrideCursor();
        return result;
    }
}

template <class T>
void RunAsync(QObject* context, std::function<T()> work, std::function<void(T)> done) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, done = std::move(done)] {
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// Get this address; the bytes or an error come back on the GUI thread.
void FetchAsync(QObject* context, const std::string& url, std::function<void(const TServiceAnswer&)> done,
                std::size_t maxBytes = MaxFileBytes);

// The fetch the music player and the radio take: FetchAsync, bounded to a
// station list's size, answering as long as `owner` lives.
media::TFetch MediaFetch(QObject* owner);

}  // namespace online
