/*
 * Reads, writes and summarises the per-round record file and combines it with the session history
 * into player statistics. Each round record is encoded as one space-separated line and appended to
 * the file. Reading splits the file on LF, decodes every line strictly and silently drops those
 * that fail. ComputeStatistics takes sessions, round counts and session scores from the history
 * records. It takes wins, rummies, dead heats, hints and penalties from the round records,
 * matching the player by exact trimmed name.
 */
#include "play/statistics.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "paths/atomic_file.h"

namespace play {
namespace {

// Splits off the text up to the first space and moves rest past it. Two spaces in a row produce an
// empty field, which every decoder here rejects.
std::string_view NextField(std::string_view& rest) {
    const std::size_t space = rest.find(' ');
    const std::string_view field = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    return field;
}

// The whole text must be a decimal number within low..high; "12x", "" and a leading '+' all fail.
std::optional<int> Number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A right-aligned number field of a history line.
std::optional<int> FieldNumber(std::string_view field, int low, int high) {
    // Leading spaces are padding; a field of only spaces yields no number.
    const std::size_t first = field.find_first_not_of(' ');
    return first == std::string_view::npos ? std::nullopt : Number(field.substr(first), low, high);
}

// Only exactly "0" or "1" counts as a flag.
std::optional<bool> Flag(std::string_view text) {
    if (text == "0" || text == "1") {
        return text == "1";
    }
    return std::nullopt;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

}  // namespace

std::string EncodeRoundRecord(const RoundRecord& r) {
    std::string name = Trimmed(r.Player);
    // A line break inside the name would split the record, so CR and LF become spaces. The name is
    // then cut to 51 bytes.
    for (char& c : name) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    name = name.substr(0, 51);
    return "R " + std::to_string(r.Won ? 1 : 0) + " " + std::to_string(r.Rummy ? 1 : 0) + " " +
           std::to_string(r.DeadHeat ? 1 : 0) + " " + std::to_string(r.Penalty) + " " + std::to_string(r.Hints) +
           " " + std::string(1, r.Kind) + " " + name;
}

std::optional<RoundRecord> DecodeRoundRecord(std::string_view line) {
    // Lines longer than MaxRoundLine are rejected before any field is read.
    if (line.size() > MaxRoundLine) {
        return std::nullopt;
    }
    std::string_view rest = line;
    if (NextField(rest) != "R") {
        return std::nullopt;
    }
    RoundRecord r;
    const auto won = Flag(NextField(rest));
    const auto rummy = Flag(NextField(rest));
    const auto dead = Flag(NextField(rest));
    const auto penalty = Number(NextField(rest), 0, 9999);
    const auto hints = Number(NextField(rest), 0, 9999);
    const std::string_view kind = NextField(rest);
    // The name is everything after the kind field and may contain spaces; a line with no name is
    // rejected.
    if (!won || !rummy || !dead || !penalty || !hints || kind.size() != 1 ||
        std::string_view("LATN").find(kind[0]) == std::string_view::npos || rest.empty()) {
        return std::nullopt;
    }
    r.Won = *won;
    r.Rummy = *rummy;
    r.DeadHeat = *dead;
    r.Penalty = *penalty;
    r.Hints = *hints;
    r.Kind = kind[0];
    r.Player = Trimmed(rest);
    return r;
}

bool AppendRoundRecord(const std::filesystem::path& file, const RoundRecord& record) {
    // Binary append mode writes the LF unchanged and leaves earlier lines untouched. The result is
    // the stream state after flushing, which is false if the file could not be opened or written.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << EncodeRoundRecord(record) << '\n';
    return static_cast<bool>(out.flush());
}

std::vector<RoundRecord> ParseRoundRecords(std::string_view text) {
    std::vector<RoundRecord> records;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // A CR before the LF is removed, so CRLF files decode too; a last line without an LF is
        // still read.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (auto r = DecodeRoundRecord(line)) {
            records.push_back(std::move(*r));
        }
    }
    // Only the newest MaxRoundLines valid records are kept, the older ones being dropped from the
    // front.
    if (records.size() > MaxRoundLines) {
        records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(MaxRoundLines));
    }
    return records;
}

std::vector<RoundRecord> ReadRoundRecords(const std::filesystem::path& file) {
    const auto text = paths::ReadWholeFile(file);
    // If ReadWholeFile returns no text, the result is an empty list.
    return text ? ParseRoundRecords(*text) : std::vector<RoundRecord>{};
}

std::string HistoryPlayerName(const records::THistoryRecord& record) { return Trimmed(record.Player); }

std::vector<std::string> HistoryPlayers(const std::vector<records::THistoryRecord>& history) {
    std::vector<std::string> names;
    for (const auto& record : history) {
        std::string name = HistoryPlayerName(record);
        // A linear search keeps each name once, in order of first appearance.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

PlayerStatistics ComputeStatistics(const std::vector<records::THistoryRecord>& history,
                                   const std::vector<RoundRecord>& rounds, std::string_view player,
                                   std::size_t lastSessions) {
    PlayerStatistics st;
    std::vector<int> scores;
    for (const auto& record : history) {
        if (HistoryPlayerName(record) != player) {
            continue;
        }
        // A history record whose games or result field does not parse is not counted as a session
        // at all.
        const auto games = FieldNumber(record.Games, 0, 999);
        const auto result = FieldNumber(record.Result, -999'999'999, 999'999'999);
        if (!games || !result) {
            continue;
        }
        ++st.Sessions;
        st.Rounds += *games;
        scores.push_back(*result);
    }
    if (!scores.empty()) {
        st.BestSession = *std::max_element(scores.begin(), scores.end());
        st.WorstSession = *std::min_element(scores.begin(), scores.end());
        // Keeps the last lastSessions scores. With 25 sessions and lastSessions 20 the copy starts
        // at index 5; with lastSessions 0 the list stays empty.
        const std::size_t from = scores.size() > lastSessions ? scores.size() - lastSessions : 0;
        st.LastScores.assign(scores.begin() + static_cast<std::ptrdiff_t>(from), scores.end());
    }
    long penalties = 0;
    int charged = 0;
    for (const RoundRecord& r : rounds) {
        if (r.Player != player) {
            continue;
        }
        ++st.RecordedRounds;
        st.Wins += r.Won ? 1 : 0;
        // The rummy flag counts only in a won round.
        st.Rummies += r.Won && r.Rummy ? 1 : 0;
        st.DeadHeats += r.DeadHeat ? 1 : 0;
        st.Hints += r.Hints;
        // Wins and dead heats carry no charge, so the average covers only the other rounds:
        // penalties of 30 and 10 in two lost rounds average 20.0.
        if (!r.Won && !r.DeadHeat) {
            penalties += r.Penalty;
            ++charged;
        }
    }
    st.AveragePenalty = charged > 0 ? static_cast<double>(penalties) / charged : 0.0;
    return st;
}

std::vector<records::THistoryRecord> ReadAllHistory(const std::filesystem::path& folder, std::string_view baseName) {
    std::vector<records::THistoryRecord> all;
    // Files for which ReadHistoryRecords returns nothing are skipped; the others are joined in
    // listing order.
    for (const auto& info : records::ListHistoryFiles(folder, baseName)) {
        if (auto lines = records::ReadHistoryRecords(folder, baseName, info.Number)) {
            all.insert(all.end(), lines->begin(), lines->end());
        }
    }
    return all;
}

}  // namespace play
