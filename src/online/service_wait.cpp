/*
 * Holds the non-template parts of the service waits: the loop that AwaitService runs on the GUI
 * thread while its worker works, and the asynchronous file fetch, also wrapped as the fetch
 * callback the media code takes.
 */
#include "online/service_wait.h"

#include "media/radio_files.h"

namespace online {

void KeepPaintingUntil(const std::atomic<bool>& finished) {
    media::TWaiting waiting;
    while (!finished) {
        // A false wait ends the loop even if the worker is still running; AwaitService then blocks
        // in join.
        if (!waiting.For(15)) {
            return;
        }
    }
}

void FetchAsync(QObject* context, const std::string& url, std::function<void(const TServiceAnswer&)> done,
                std::size_t maxBytes) {
    RunAsync<TServiceAnswer>(
        context, [url, maxBytes] { return GetFile(url, maxBytes); },
        [done = std::move(done)](TServiceAnswer answer) { done(answer); });
}

media::TFetch MediaFetch(QObject* owner) {
    return [owner](const std::string& url, media::TFetchDone done) {
        FetchAsync(owner, url, [done = std::move(done)](const TServiceAnswer& answer) {
            // The body is passed only on success, and an empty string otherwise. The error is
            // passed through in both cases.
            done(media::TFetchResult{answer.Ok, answer.Ok ? answer.Body : std::string(), answer.Error});
        }, media::MaxListBytes);
    };
}

}  // namespace online
