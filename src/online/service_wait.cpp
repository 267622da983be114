#include "online/service_wait.h"

namespace online {

void KeepPaintingUntil(const std::atomic<bool>& finished) {
    media::TWaiting waiting;
    while (!finished) {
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

}  // namespace online
