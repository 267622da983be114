/*
 * Implements each tournament request as one blocking online::Post to the stored service address,
 * with the servicecodec helpers building each request and reading each answer. A failed post
 * becomes nullopt, or 1 for SetClient, so callers learn of failure only through the result.
 */
#include "tour/tour_service.h"

#include "online/service_client.h"
#include "online/service_codec.h"
#include "online/service_requests.h"

namespace tour {

using namespace servicecodec;

std::optional<std::array<TQulTable_3, 10>> TTourService::ReadTables() const {
    const auto answer = online::Post(address_, ReadTablesRequest());
    if (!answer.Ok) {
        return std::nullopt;
    }
    return ReadTablesAnswer(answer.Body);
}

std::optional<ServerInfo> TTourService::ReadServerInfo() const {
    const auto answer = online::Post(address_, ReadServerInfoRequest());
    if (!answer.Ok) {
        return std::nullopt;
    }
    ServerInfo info;
    // Any answer that arrives yields an info: whatever ReadServerInfoAnswer fills is returned
    // without a further check.
    ReadServerInfoAnswer(answer.Body, info);
    return info;
}

int TTourService::SetClient(int seat, int table, int can, const TQulClient& client) const {
    const auto answer = online::Post(address_, SetClientRequest(seat, table, can, client));
    // A failed post reports 1, the same value as a refusal, so callers cannot tell the two apart.
    return answer.Ok ? SetClientResult(answer.Body) : 1;
}

std::optional<TQulClient> TTourService::ReadClient(int seat, int table) const {
    const auto answer = online::Post(address_, ReadClientRequest(seat, table));
    TQulClient client;
    // Gives nullopt both when the post fails and when the answer does not decode into a client.
    if (!answer.Ok || !ReadClientAnswer(answer.Body, client)) {
        return std::nullopt;
    }
    return client;
}

std::optional<TQulClient> TTourService::ReadTourRating(const std::string& nick) const {
    const auto answer = online::Post(address_, ReadTourRatingRequest(nick));
    // The answer must split into a record of at least three fields before it is decoded; a failed
    // post or a shorter record gives nullopt.
    const auto record = answer.Ok ? ReadRecord(answer.Body, '$', ' ') : std::nullopt;
    if (!record || record->size() < 3) {
        return std::nullopt;
    }
    TQulClient client;
    ReadTourRatingAnswer(answer.Body, client);
    return client;
}

std::optional<std::array<TQulRecord, 10>> TTourService::ReadTourTop10(char letter) const {
    const auto answer = online::Post(address_, ReadTourTop10Request(letter));
    if (!answer.Ok) {
        return std::nullopt;
    }
    return ReadTourTop10Answer(answer.Body);
}

std::optional<long long> TTourService::ReadTourPlace(char letter, long long value) const {
    const auto answer = online::Post(address_, ReadTourPlaceRequest(letter, value));
    if (!answer.Ok) {
        return std::nullopt;
    }
    // The place is the last number in the answer body.
    return ReadLastNumber(answer.Body);
}

}  // namespace tour
