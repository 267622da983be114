/*
 * Runs the service's blocking HTTP and FTP transfers with libcurl. Perform is the single HTTP
 * path: Post and the field-list and form-text helpers send a body, GetFile sends none, and each
 * takes its limits from the shared defaults that limitsMutex guards. Every HTTP request of the run
 * uses one cookie store, which is created together with libcurl's global state on first use and
 * emptied by ClearCookies; UploadFile goes over FTP without cookies.
 */
#include "online/service_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace online {

namespace {

// Guards defaultLimits, which any thread may read or replace.
std::mutex limitsMutex;
TServiceLimits defaultLimits;

// One cookie store for every request of the run, shared between the easy
// handles of all threads under libcurl's share locks.
struct TCookieShare {
    CURLSH* Share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> Locks;

    // Runs once, on the first call of Cookies; the function-local static makes that first
    // construction thread-safe.
    TCookieShare() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        Share = curl_share_init();
        curl_share_setopt(Share, CURLSHOPT_LOCKFUNC, Lock);
        curl_share_setopt(Share, CURLSHOPT_UNLOCKFUNC, Unlock);
        curl_share_setopt(Share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }

    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        // Each kind of shared data has its own mutex. The access kind is ignored, so shared access
        // also locks exclusively, and the modulo keeps the index inside the array.
        static_cast<TCookieShare*>(user)->Locks[static_cast<std::size_t>(data) % CURL_LOCK_DATA_LAST].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<TCookieShare*>(user)->Locks[static_cast<std::size_t>(data) % CURL_LOCK_DATA_LAST].unlock();
    }
};

TCookieShare& Cookies() {
    static TCookieShare share;
    return share;
}

struct TSink {
    std::string Body;
    std::size_t MaxBytes = 0;
    bool TooLarge = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<TSink*>(user);
    const std::size_t total = size * count;
    // Returning fewer bytes than given makes libcurl abort the transfer, and TooLarge tells this
    // apart from other write errors. With MaxBytes 65536 and 65000 bytes held, a chunk of 1000
    // bytes stops it.
    if (sink->Body.size() + total > sink->MaxBytes) {
        sink->TooLarge = true;
        return 0;   // stops the transfer
    }
    sink->Body.append(data, total);
    return total;
}

TServiceAnswer Perform(const std::string& address, const std::string* body, const TServiceLimits& limits) {
    TServiceAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.Error = "no HTTP client";
        return answer;
    }
    TSink sink;
    sink.MaxBytes = limits.MaxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: text/html, */*");
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    // The addresses come from settings and from the service's configuration
    // text: only web addresses, and no redirect anywhere else.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed for downloads only; a POST answered with a redirect ends with that
    // status and so fails.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, body ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // libcurl must not use signals when transfers run on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy turns proxy use off, including any proxy set in the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, std::string(servicecodec::UserAgent).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.ConnectMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.TotalMs));
    // MAXFILESIZE rejects an answer whose announced size is too large before it is read; Collect
    // enforces the same limit on the bytes that actually arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBytes));
    // An empty cookie file turns on the cookie engine without reading any file.
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(curl, CURLOPT_SHARE, Cookies().Share);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    if (body) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    // The status is read even when the transfer failed; it is 0 when no answer came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.Status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    // The size error is tested first because a stopped transfer also yields a curl error. A status
    // other than 200 fails even with a complete body, which is then dropped.
    if (sink.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        answer.Error = "the answer is larger than " + std::to_string(limits.MaxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        answer.Error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (answer.Status != 200) {
        answer.Error = "the service answered " + std::to_string(answer.Status);
    } else {
        answer.Ok = true;
        answer.Body = std::move(sink.Body);
    }
    return answer;
}

}  // namespace

TServiceLimits DefaultLimits() {
    std::lock_guard lock(limitsMutex);
    return defaultLimits;
}

void SetDefaultLimits(const TServiceLimits& limits) {
    std::lock_guard lock(limitsMutex);
    defaultLimits = limits;
}

TServiceAnswer Post(const std::string& address, const servicecodec::ServiceRequest& request,
                    const TServiceLimits& limits) {
    TServiceLimits used = limits;
    // A list read caps the total time at ListReadLimitMs but never raises a smaller limit.
    if (request.ShortTimeLimit && used.TotalMs > ListReadLimitMs) {
        used.TotalMs = ListReadLimitMs;
    }
    return Perform(address, &request.Body, used);
}

TServiceAnswer Post(const std::string& address, const servicecodec::ServiceRequest& request) {
    return Post(address, request, DefaultLimits());
}

TServiceAnswer PostFieldList(const std::string& address, std::string_view fieldLines, bool listRead) {
    servicecodec::ServiceRequest request = servicecodec::PostFieldList(servicecodec::SplitFieldLines(fieldLines));
    request.ShortTimeLimit = listRead;
    return Post(address, request);
}

// The text is sent unchanged as the body, and ShortTimeLimit keeps its default.
TServiceAnswer PostFormText(const std::string& address, std::string_view text) {
    servicecodec::ServiceRequest request;
    request.Body = std::string(text);
    return Post(address, request);
}

TServiceAnswer GetFile(const std::string& address, const TServiceLimits& limits) {
    return Perform(address, nullptr, limits);
}

// Only the size changes; the times come from the defaults.
TServiceAnswer GetFile(const std::string& address, std::size_t maxBytes) {
    TServiceLimits limits = DefaultLimits();
    limits.MaxBytes = maxBytes;
    return GetFile(address, limits);
}

namespace {

struct TSource {
    const std::string* Bytes;
    std::size_t Done = 0;
};

std::size_t Feed(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* source = static_cast<TSource*>(user);
    // Copies at most what is left; returning 0 at the end tells libcurl the upload is complete.
    const std::size_t n = std::min(size * count, source->Bytes->size() - source->Done);
    std::memcpy(buffer, source->Bytes->data() + source->Done, n);
    source->Done += n;
    return n;
}

}  // namespace

TServiceAnswer UploadFile(const std::string& ftpAddress, const std::string& user, const std::string& password,
                          const std::string& bytes) {
    TServiceAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.Error = "no FTP client";
        return answer;
    }
    const TServiceLimits limits = DefaultLimits();
    TSource source{&bytes};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, ftpAddress.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // With EPSV off, libcurl uses PASV for the data connection.
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.ConnectMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.TotalMs));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, Feed);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.Status);
    curl_easy_cleanup(curl);
    // Success rests on the curl result alone; Status holds the last FTP reply code, not an HTTP
    // one.
    answer.Ok = code == CURLE_OK;
    if (!answer.Ok) {
        answer.Error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    return answer;
}

void ClearCookies() {
    CURL* curl = curl_easy_init();
    if (!curl) {
        return;
    }
    curl_easy_setopt(curl, CURLOPT_SHARE, Cookies().Share);
    // The temporary handle is attached to the share so that "ALL" empties the shared store for
    // every later request.
    curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
    curl_easy_cleanup(curl);
}

}  // namespace online
