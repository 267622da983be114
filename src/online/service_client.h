// The HTTP client of the game service on libcurl; no Qt. Every request has a
// connect limit and a total limit, and an answer larger than its bound is cut
// off as a failure, so a hung or hostile server can neither hold a caller for
// long nor fill its memory. Cookies the service sets (the login session) are
// kept for the run and sent back with every later request of any client.
//
// A request blocks the thread that makes it; windows run them off the GUI
// thread (online/service_wait.h). The functions are safe to call from several
// threads at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "online/service_codec.h"

namespace online {

struct TServiceLimits {
    int ConnectMs = 5000;
    int TotalMs = 15000;
    std::size_t MaxBytes = 256 * 1024;
};

// The four list reads of the lobby and the records give up after 3000 ms.
inline constexpr int ListReadLimitMs = 3000;
// Pictures and playlists may be larger than a text answer.
inline constexpr std::size_t MaxFileBytes = 4 * 1024 * 1024;

struct TServiceAnswer {
    bool Ok = false;         // an answer with status 200 came within the limits
    long Status = 0;         // HTTP status, 0 when none came
    std::string Body;        // code page 1251 bytes as they came
    std::string Error;       // for the log; empty when Ok
};

// The limits every request starts from; tests shorten them.
TServiceLimits DefaultLimits();
void SetDefaultLimits(const TServiceLimits& limits);

// Posts a built request; a request that wants the list read limit gets it.
TServiceAnswer Post(const std::string& address, const servicecodec::ServiceRequest& request);
TServiceAnswer Post(const std::string& address, const servicecodec::ServiceRequest& request,
                    const TServiceLimits& limits);

// The fields as one "\n\r"-separated text, every value percent-encoded.
TServiceAnswer PostFieldList(const std::string& address, std::string_view fieldLines,
                             bool listRead = false);
// The text sent as the body exactly as built.
TServiceAnswer PostFormText(const std::string& address, std::string_view text);
// A plain GET; the body is the file.
TServiceAnswer GetFile(const std::string& address, std::size_t maxBytes = MaxFileBytes);
TServiceAnswer GetFile(const std::string& address, const TServiceLimits& limits);

// Stores `bytes` at an FTP address in passive mode; Ok when the transfer ended well.
TServiceAnswer UploadFile(const std::string& ftpAddress, const std::string& user, const std::string& password,
                          const std::string& bytes);

// Forgets the cookies of the run (a new login, or tests that start afresh).
void ClearCookies();

}  // namespace online
