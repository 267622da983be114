/*
 * Makes a fetcher that downloads each URL on the global thread pool with limits of 5000 and 20000
 * ms and a cap of MaxListBytes. It then queues the callback onto the application object's thread.
 */
#include "media/fetch_thread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include "download/download.h"
#include "media/radio_files.h"

namespace media {

TFetch ThreadFetch(QObject* owner) {
    return [guard = QPointer<QObject>(owner)](const std::string& url, TFetchDone done) {
        QThreadPool::globalInstance()->start([guard, url, done = std::move(done)]() mutable {
            const download::TFetchAnswer answer = download::FetchBytes(
                url, MaxListBytes, std::chrono::milliseconds(5000), std::chrono::milliseconds(20000));
            TFetchResult result{answer.Ok, answer.Bytes, answer.Error};
            // The answer travels through the application object, which outlives
            // every window; `owner` is asked for only on its own thread.
            QCoreApplication* app = QCoreApplication::instance();
            // Without an application nothing can deliver the answer, so done is never called.
            if (!app) {
                return;
            }
            QMetaObject::invokeMethod(
                app,
                [guard, done = std::move(done), result = std::move(result)]() mutable {
                    // The guard turns null once owner is destroyed, so a late answer is dropped
                    // without calling done.
                    if (guard) {
                        done(std::move(result));
                    }
                },
                Qt::QueuedConnection);
        });
    };
}

}  // namespace media
