/*
 * Builds, checks and extends fixed-width history files. Each record becomes 99 bytes of data
 * followed by three five-digit line sums. AppendHistory holds the folder lock and walks file
 * numbers from 1 to find the first file that is missing, invalid or still has room. It keeps that
 * file's record lines up to the '$' trailer, adds the new records, a fresh trailer and a sum line
 * that totals every line's sums, then writes the file atomically. CheckHistoryText recomputes
 * those totals to accept a file, and ReadHistoryRecords decodes the records of a file only when it
 * passes.
 */
#include "records/history.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <system_error>

#include "paths/atomic_file.h"
#include "paths/file_lock.h"
#include "records/club_file.h"
#include "text/lines.h"

namespace records {

namespace fs = std::filesystem;

namespace {

using Sums = std::array<std::int64_t, 3>;

// Only the first Body (99) bytes count, so the sum digits stored at the end of a full line never
// feed back into its own sums. Bytes are read as unsigned, so cp1251 letters add 128..255 rather
// than negatives. Example "AB" (65, 66): position 1 adds 65 to A only, and position 2 adds 66 to A
// and B, giving {131, 66, 0}.
Sums LineSums(std::string_view text) {
    Sums sums{};
    const std::size_t n = std::min(text.size(), historyline::Body);
    for (std::size_t i = 0; i < n; ++i) {
        const int byte = static_cast<unsigned char>(text[i]);
        const std::size_t pos = i + 1;
        sums[0] += byte;
        if (pos % 2 == 0) sums[1] += byte;
        if (pos % 3 == 0) sums[2] += byte;
    }
    return sums;
}

void Add(Sums& total, const Sums& more) {
    for (std::size_t k = 0; k < 3; ++k) {
        total[k] += more[k];
    }
}

// Each total is zero-padded to ten digits, giving the 30-character line that CheckHistoryText
// reads back in ten-character slices. For example, 1234 becomes "0000001234".
std::string SumLine(const Sums& totals) {
    std::string line;
    for (const auto total : totals) {
        line += PadLeft(std::to_string(total), 10, '0');
    }
    return line;
}

// Ac values 0..3 give L, A, T, N, and any larger value is written as Local.
char KindLetter(std::uint8_t ac) {
    constexpr std::array<char, 4> Letters = {'L', 'A', 'T', 'N'};
    return ac < Letters.size() ? Letters[ac] : 'L';
}

// Returns an empty string when stat or the local-time conversion fails, so a valid file can still
// show no date.
std::string LastWriteDate(const fs::path& file) {
    struct stat st {};
    std::tm when{};
    if (::stat(file.c_str(), &st) != 0 || localtime_r(&st.st_mtime, &when) == nullptr) {
        return {};
    }
    return FormatShortDate(when);
}

}  // namespace

// Only trailing spaces are removed and leading ones are kept. For example, "Ann  ", "Bo", "Cy "
// gives "Ann/Bo/Cy".
std::string HistoryNetName(std::string_view seat3, std::string_view seat2, std::string_view seat1) {
    const auto trimmed = [](std::string_view s) {
        while (!s.empty() && s.back() == ' ') {
            s.remove_suffix(1);
        }
        return std::string(s);
    };
    return trimmed(seat3) + "/" + trimmed(seat2) + "/" + trimmed(seat1);
}

// A single line's A sum is at most 99 x 255 = 25245, so five digits always hold it.
std::string HistoryLineSums(std::string_view text) {
    std::string out;
    for (const auto sum : LineSums(text)) {
        out += PadLeft(std::to_string(sum), 5, '0');
    }
    return out;
}

// The clamp bounds the scaled value before it is cast to int64 and formatted for the ten-wide Rei
// field.
std::string FormatHistoryRating(double rating) {
    const auto scaled = static_cast<std::int64_t>(
        std::clamp(RoundHalfEven(rating * 100), -99999999.0, 999999999.0));
    return CommaDecimal(scaled, historyline::RatingDecimals);
}

// The field widths 5+10+51+3+10+10+10 add up to Body (99), so the sums appended at the end land at
// positions 99..113. Rounds are clamped to -99..999 to fit the three-wide Kon field.
std::string EncodeHistoryRecord(const HisStr& entry, std::string_view time, std::string_view date) {
    using namespace historyline;
    std::string line = PadRight(time.substr(0, Time.Width), Time.Width);
    line += PadLeft(date.substr(0, Date.Width), Date.Width);
    line += PadRight(OnOneLine(entry.HName).substr(0, Name.Width), Name.Width);
    line += PadLeft(std::to_string(std::clamp(entry.HKon, -99, 999)), Kon.Width);
    line += PadLeft(std::to_string(std::clamp<std::int64_t>(entry.HRes, -999999999, 9999999999)), Res.Width);
    line += PadLeft(FormatHistoryRating(entry.HRei), Rei.Width);
    // The kind letter is followed by '#' up to the field's ten characters.
    line += PadRight(std::string(1, KindLetter(entry.Ac)), Kind.Width, '#');
    // The sums are taken over the 99-byte body built so far, which completes a 114-character line.
    line += HistoryLineSums(line);
    return line;
}

std::string_view THistoryRecord::TypeName() const {
    switch (Kind) {
        case 'N': return "Net";
        case 'A': return "Account";
        case 'T': return "Tourney";
        default: return "Local";
    }
}

// Lines shorter than 114 characters and the '$' trailer give nullopt, which ends
// ReadHistoryRecords' loop. Fields are copied as text and not parsed.
std::optional<THistoryRecord> DecodeHistoryRecord(std::string_view line) {
    using namespace historyline;
    if (line.size() < Length || line.front() == '$') {
        return std::nullopt;
    }
    THistoryRecord record;
    record.Time = FieldOf(line, Time);
    record.Date = FieldOf(line, Date);
    record.Player = FieldOf(line, Name);
    record.Games = FieldOf(line, Kon);
    record.Result = FieldOf(line, Res);
    record.Rating = FieldOf(line, Rei);
    record.Kind = line[Kind.Pos];
    return record;
}

// The trailer takes its own line sums like a record does, and AppendHistory also adds them into
// the file totals.
std::string HistoryTrailerLine() {
    std::string line = PadRight(std::string{'$', GameMark, '}'}, historyline::Body, '#');
    line += HistoryLineSums(line);
    return line;
}

// Drops the last four characters whatever they are. A name shorter than four characters gives an
// empty base.
std::string HistoryBaseName(std::string_view clubFileName) {
    return std::string(clubFileName.substr(0, clubFileName.size() >= 4 ? clubFileName.size() - 4 : 0));
}

std::string HistoryFileName(std::string_view baseName, int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return std::string(baseName) + "_I" + digits + ".hst";
}

// Adds up the sums of every line up to and including the first '$' line. The line after it must
// hold three ten-digit totals equal to that running sum, and anything after the sum line is not
// looked at. A short line before the trailer, a missing trailer or a missing sum line leaves Valid
// false.
THistoryCheck CheckHistoryText(std::string_view bytes) {
    THistoryCheck check;
    const auto lines = text::SplitLines(bytes);
    Sums totals{};
    int records = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() < historyline::Length) {
            return check;
        }
        Add(totals, LineSums(line));
        if (line.front() != '$') {
            ++records;
            continue;
        }
        if (i + 1 >= lines.size() || lines[i + 1].size() < historyline::SumLineLength) {
            return check;
        }
        const std::string_view sumLine = lines[i + 1];
        for (std::size_t k = 0; k < 3; ++k) {
            const auto stored = ParseInteger(sumLine.substr(k * 10, 10));
            if (!stored || *stored != totals[k]) {
                return check;
            }
        }
        // The trailer is not counted, so a file holding 841 records fails even when its sums
        // match.
        check.Valid = records <= HistoryRecordsPerFile;
        check.Records = records;
        return check;
    }
    return check;
}

// A missing or unreadable file gives an invalid check with zero records. The date is looked up
// only for a valid file.
THistoryCheck CheckHistoryFile(const fs::path& folder, std::string_view baseName, int number) {
    const fs::path file = folder / HistoryFileName(baseName, number);
    const auto bytes = paths::ReadWholeFile(file);
    if (!bytes) {
        return {};
    }
    THistoryCheck check = CheckHistoryText(*bytes);
    if (check.Valid) {
        check.Date = LastWriteDate(file);
    }
    return check;
}

// Each field is reduced modulo its width so that the text always fits the 16-byte buffer.
std::string FormatShortDate(const std::tm& when) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", when.tm_mday % 100, (when.tm_mon + 1) % 100,
                  (when.tm_year + 1900) % 10000);
    return text;
}

THistoryWhen HistoryWhen(const std::tm& when) {
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", when.tm_hour % 100, when.tm_min % 100);
    return {time, FormatShortDate(when)};
}

TAppendResult AppendHistory(const fs::path& folder, std::string_view baseName,
                            std::span<const HisStr> entries, const THistoryWhen& when) {
    // An empty call or one with more than four entries returns {false, 0} without touching any
    // file.
    if (entries.empty() || entries.size() > HistoryEntriesPerCall) {
        return {};
    }
    const int adding = static_cast<int>(entries.size());
    std::error_code ec;
    // Creation errors are caught in ec and not acted on here.
    fs::create_directories(folder, ec);
    // Another copy of the program may append to the same files: the files
    // are read and written under the lock.
    const paths::TFileLock lock(folder / (std::string(baseName) + ".lock"));
    // If the lock cannot be held, nothing is read or written and the result is {false, 0}.
    if (!lock.Held()) {
        return {};
    }
    // A valid file is skipped only when the new lines would push it past 840. For example, 838
    // records plus 3 entries moves on, while 838 plus 2 fills the file to 840. A missing number
    // ends the search with a new file.
    for (int n = 1; n <= HistoryFileLimit; ++n) {
        const THistoryCheck check = CheckHistoryFile(folder, baseName, n);
        if (check.Valid && check.Records + adding > HistoryRecordsPerFile) {
            continue;
        }
        const fs::path file = folder / HistoryFileName(baseName, n);
        std::vector<std::string> lines;
        // Only an existing invalid file is moved aside. If the move fails, the call stops with
        // that number rather than overwrite the file.
        if (!check.Valid && fs::exists(file, ec)) {
            // A damaged or edited file is not continued: it is kept aside and
            // the number starts anew.
            if (!paths::SetFileAside(file, "damaged")) {
                return {false, n};
            }
        }
        if (check.Valid) {
            const auto bytes = paths::ReadWholeFile(file);
            if (!bytes) {
                return {false, n};
            }
            // Keeps every line before the first '$' line, so the old trailer and sum line are
            // dropped and rebuilt below.
            for (const std::string_view line : text::SplitLines(*bytes)) {
                if (!line.empty() && line.front() == '$') {
                    break;
                }
                lines.emplace_back(line);
            }
        }
        for (const HisStr& entry : entries) {
            lines.push_back(EncodeHistoryRecord(entry, when.Time, when.Date));
        }
        // The totals include the trailer's sums, matching the way CheckHistoryText adds lines up
        // to and including the '$' line.
        lines.push_back(HistoryTrailerLine());
        Sums totals{};
        for (const std::string& line : lines) {
            Add(totals, LineSums(line));
        }
        lines.push_back(SumLine(totals));

        std::string text;
        // Every line, the sum line too, ends in CR LF.
        for (const std::string& line : lines) {
            text += line;
            text += "\r\n";
        }
        return {paths::WriteFileAtomic(file, text), n};
    }
    // Reached only when all 9999 numbers hold full valid files.
    return {};
}

TAppendResult AppendHistory(const fs::path& folder, std::string_view baseName,
                            std::span<const HisStr> entries) {
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    return AppendHistory(folder, baseName, entries, HistoryWhen(when));
}

// Stops at the first number whose file does not exist, so files after a gap are not listed. Every
// listed file is read in full to check it.
std::vector<THistoryFileInfo> ListHistoryFiles(const fs::path& folder, std::string_view baseName) {
    std::vector<THistoryFileInfo> files;
    for (int n = 1; n <= HistoryFileLimit; ++n) {
        std::error_code ec;
        if (!fs::exists(folder / HistoryFileName(baseName, n), ec)) {
            break;
        }
        files.push_back({n, CheckHistoryFile(folder, baseName, n)});
    }
    return files;
}

// The whole file is checked before any record is decoded, and decoding stops at the trailer.
std::optional<std::vector<THistoryRecord>> ReadHistoryRecords(const fs::path& folder,
                                                              std::string_view baseName, int number) {
    const auto bytes = paths::ReadWholeFile(folder / HistoryFileName(baseName, number));
    if (!bytes || !CheckHistoryText(*bytes).Valid) {
        return std::nullopt;
    }
    std::vector<THistoryRecord> records;
    for (const std::string_view line : text::SplitLines(*bytes)) {
        auto record = DecodeHistoryRecord(line);
        if (!record) {
            break;
        }
        records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace records
