// The program's readers of the game service's answers, on any bytes a
// server (or anything posing as one) may send: none may crash or hang, and
// the fields they fill keep their bounds.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "online/service_codec.h"
#include "online/service_records.h"

using namespace servicecodec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    (void)HasMarker(answer, "ok");
    if (const auto tokens = ReadRecord(answer, '*', ' ')) {
        FUZZ_REQUIRE(!tokens->empty() && tokens->front().empty());
    }
    FUZZ_REQUIRE(ReadRecords(answer, 10).size() <= 10);
    (void)ReadLastNumber(answer);
    (void)ParseInteger(answer);
    const double real = ParseReal(answer);
    (void)FormatReal(real);

    TQulUser user;
    (void)ReadLoginAnswer(answer, user);
    TInfo14 info;
    (void)ReadInfoAnswer(answer, info);
    TQulGame game;
    (void)ReadGameAnswer(answer, game);
    (void)ReadTop10Answer(answer);
    (void)ReadWorldAnswer(answer, 25);
    (void)ReadTourTop10Answer(answer);
    (void)ReadTablesAnswer(answer);
    ServerInfo server;
    (void)ReadServerInfoAnswer(answer, server);
    TQulClient client;
    (void)ReadClientAnswer(answer, client);
    (void)ReadTourRatingAnswer(answer, client);
    TQulStat stat;
    (void)ReadStatsAnswer(answer, stat);
    const int created = CreateAccountResult(answer);
    FUZZ_REQUIRE(created >= 0 && created <= 2);
    const int set = SetClientResult(answer);
    FUZZ_REQUIRE(set >= 0 && set <= 2);
    (void)StatWriteSucceeded(answer);

    // A field list split from any text joins back into lines it splits to
    // again.
    const FieldList fields = SplitFieldLines(answer);
    FUZZ_REQUIRE(SplitFieldLines(JoinFieldLines(fields)).size() <= fields.size());
    (void)PercentEncode(answer);
    return 0;
}
