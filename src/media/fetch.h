// How the media fetch their lists from the game service: a URL in, the
// answer's bytes or an error out, later, on the thread that asked. The
// window hands in its own fetcher; tests hand in one that answers at once.
#pragma once

#include <functional>
#include <string>

namespace media {

struct TFetchResult {
    bool Ok = false;
    std::string Bytes;
    std::string Error;
};

using TFetchDone = std::function<void(TFetchResult)>;
using TFetch = std::function<void(const std::string& url, TFetchDone done)>;

}  // namespace media
