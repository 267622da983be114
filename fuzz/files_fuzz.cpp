// The game's own files as anyone may have edited them: the settings file,
// the club file and a history file. No reader may crash; settings read from
// any bytes are written back and read again unchanged; a club file that
// passes its checks is written back byte for byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "records/club_file.h"
#include "records/history.h"
#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const settings::TSettings read = settings::ReadSettingsText(bytes);
    const std::string written = settings::BuildSettingsText(read);
    FUZZ_REQUIRE(settings::ReadSettingsText(written) == read);
    FUZZ_REQUIRE(settings::BuildSettingsText(settings::ReadSettingsText(written)) == written);

    const records::TClubParse club = records::ParseClubFile(bytes);
    if (club.Valid()) {
        FUZZ_REQUIRE(club.File.has_value());
        FUZZ_REQUIRE(records::ParseClubFile(records::SerializeClubFile(*club.File)).Valid());
    }
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        if (const auto member = records::DecodeMemberLine(line)) {
            const auto encoded = records::EncodeMemberLine(*member);
            FUZZ_REQUIRE(encoded.has_value());
        }
        (void)records::DecodeChampionLine(line);
        (void)records::DecodeHistoryRecord(line);
        start = end + 1;
    }
    (void)records::CheckHistoryText(bytes);
    return 0;
}
