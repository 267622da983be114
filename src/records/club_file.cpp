/*
 * Reads, checks, edits and writes the fixed-layout club file. Text is split into 17 lines, which
 * are checked against per-line lengths and three position-weighted byte sums; member and champion
 * lines are encoded and decoded field by field. DeleteMember, RecordMember and RecordSession take
 * the club's lock file, reread and validate the file under it, change the lines in memory and
 * write them back through SerializeClubFile, which recomputes the sums. RestoreClubFile takes the
 * same lock before putting shipped bytes in place. CheckClubFile fills the shared TClubRun: its
 * WritesDisabled flag makes later WriteClub calls answer Disabled, and a passing file's label
 * becomes the run's club label.
 */
#include "records/club_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "paths/atomic_file.h"
#include "paths/file_lock.h"
#include "records/shipped_clubs.h"
#include "text/lines.h"

namespace records {

namespace fs = std::filesystem;

namespace {

// Expected length of each line by index, line break excluded: 59 for the five member lines, 26 for
// the ten champion lines and 28 for the mark line and the sums line. ParseClubFile rejects any
// line that differs.
constexpr std::array<std::size_t, ClubLineCount> LineLengths = {
    59, 59, 59, 59, 59, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 28, 28};

// Integers are written in full, never cut: one that does not fit is refused.
std::optional<std::string> IntegerField(std::int64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    // -99999 in width 6 fits as "-99999"; 1234567 in width 6 gives seven characters and is
    // refused, so the caller fails the whole line instead of writing a shortened number.
    if (text.size() > width) {
        return std::nullopt;
    }
    return PadLeft(text, width);
}

// Only spaces are stripped, and only on the right; leading spaces of a name stay.
std::string TrimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Zero-padded to six digits. A club sum always fits, since 583 bytes of at most 255 add up to at
// most 148665.
std::string SixDigits(std::int64_t value) {
    return PadLeft(std::to_string(value), 6, '0');
}

// The rating in millionths, e.g. "  1,500000" gives 1500000. A line too short for the field gives
// an empty text without a comma, hence nullopt.
std::optional<std::int64_t> RatingMicro(std::string_view line) {
    return ParseCommaDecimal(FieldOf(line, memberline::Rating), memberline::RatingDecimals);
}

// Any problem ParseClubFile reports, a bad game mark included, makes the file count as absent
// here, so the file operations never edit or rewrite a damaged club.
std::optional<TClubFile> LoadValidClub(const fs::path& path) {
    const auto bytes = paths::ReadWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    TClubParse parsed = ParseClubFile(*bytes);
    if (!parsed.Valid()) {
        return std::nullopt;
    }
    return std::move(parsed.File);
}

// With writes disabled by the last CheckClubFile, the disk is not touched and the caller gets
// Disabled rather than Failed.
ClubWrite WriteClub(const fs::path& path, const TClubFile& file, const TClubRun& run) {
    if (run.WritesDisabled) {
        return ClubWrite::Disabled;
    }
    return paths::WriteFileAtomic(path, SerializeClubFile(file)) ? ClubWrite::Written
                                                                 : ClubWrite::Failed;
}

// A failed stat counts as bad, so a file that cannot be inspected also disables writes; a leading
// dot in the name marks a hidden file.
bool HasBadAttributes(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return true;
    }
    const std::string name = path.filename().string();
    return (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0 ||
           (!name.empty() && name.front() == '.');
}

}  // namespace

// Five characters become fifteen digits: a space (code 32) is written as 349 and "A" (65) as 382.
// A shorter password is padded with spaces first, so the padding is encoded too.
std::optional<std::string> EncodePassword(std::string_view password) {
    if (password.size() > PasswordLength) {
        return std::nullopt;
    }
    std::string code;
    for (const char c : PadRight(password, PasswordLength)) {
        code += PadLeft(std::to_string(static_cast<unsigned char>(c) + PasswordOffset), 3, '0');
    }
    return code;
}

std::optional<std::string> DecodePassword(std::string_view code) {
    // Only a field of exactly 15 digits is read, three digits per byte.
    if (code.size() != memberline::Password.Width ||
        code.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string password;
    for (std::size_t i = 0; i < code.size(); i += 3) {
        const int value = (code[i] - '0') * 100 + (code[i + 1] - '0') * 10 + (code[i + 2] - '0');
        // A triple must lie between 317 and 572 to give a byte; "000" or "999" is refused.
        const int byte = value - PasswordOffset;
        if (byte < 0 || byte > 255) {
            return std::nullopt;
        }
        password += static_cast<char>(byte);
    }
    return password;
}

std::string FormatClubRating(double rating) {
    // Example: 1.5 becomes 1500000, written "1,500000" and padded to "  1,500000". Inside the
    // clamp range the text has at most ten characters ("-99,990000"); -100 gives eleven, which
    // EncodeMemberLine refuses.
    const auto micro = static_cast<std::int64_t>(RoundHalfEven(rating * 1e6));
    return PadLeft(CommaDecimal(micro, memberline::RatingDecimals), memberline::Rating.Width);
}

std::optional<std::string> EncodeMemberLine(const TClubMember& member) {
    const std::string rating = FormatClubRating(member.Rating);
    const auto games = IntegerField(member.GameNo, memberline::Games.Width);
    const auto score = IntegerField(member.TotalScore, memberline::Score.Width);
    // DecodePassword serves only as a check that the stored code is 15 valid digits, so every line
    // written stays 59 characters.
    if (rating.size() != memberline::Rating.Width || !games || !score ||
        !DecodePassword(member.PasswordCode)) {
        return std::nullopt;
    }
    // Line breaks in the name become spaces, then the name is cut to 20 bytes and padded: 20 + 10
    // + 7 + 1 + 6 + 15 = 59.
    std::string line = PadRight(OnOneLine(member.Name).substr(0, memberline::Name.Width),
                                memberline::Name.Width);
    line += rating;
    line += *games;
    line += ' ';
    line += *score;
    line += member.PasswordCode;
    return line;
}

bool IsFreePlace(std::string_view line) {
    // Index 36 is the last character of the games field; a line too short to reach it is not taken
    // as free.
    return line.size() > memberline::FreeMarkPos && line[memberline::FreeMarkPos] == '#';
}

std::optional<TClubMember> DecodeMemberLine(std::string_view line) {
    // Free places are refused here, so callers see them as "no member" just like lines that break
    // the layout.
    if (line.size() != memberline::Length || IsFreePlace(line)) {
        return std::nullopt;
    }
    const auto micro = RatingMicro(line);
    const auto games = ParseInteger(FieldOf(line, memberline::Games));
    const auto score = ParseInteger(FieldOf(line, memberline::Score));
    const std::string_view password = FieldOf(line, memberline::Password);
    if (!micro || !games || !score || !DecodePassword(password)) {
        return std::nullopt;
    }
    TClubMember member;
    member.Name = TrimRight(FieldOf(line, memberline::Name));
    member.Rating = static_cast<double>(*micro) / 1e6;
    // The games and score fields hold at most seven and six characters, so their values fit an
    // int.
    member.GameNo = static_cast<int>(*games);
    member.TotalScore = static_cast<int>(*score);
    member.PasswordCode = std::string(password);
    return member;
}

std::optional<std::string> EncodeChampionLine(const TChampion& champion) {
    const auto score = IntegerField(champion.Score, championline::Score.Width);
    if (!score) {
        return std::nullopt;
    }
    // Name cut and padded to 20, then the six-character score: 26 characters, the champion line
    // length.
    return PadRight(OnOneLine(champion.Name).substr(0, championline::Name.Width),
                    championline::Name.Width) + *score;
}

std::optional<TChampion> DecodeChampionLine(std::string_view line) {
    if (line.size() != championline::Length) {
        return std::nullopt;
    }
    const auto score = ParseInteger(FieldOf(line, championline::Score));
    if (!score) {
        return std::nullopt;
    }
    return TChampion{TrimRight(FieldOf(line, championline::Name)), static_cast<int>(*score)};
}

// Example: 9 games at 1.5 and a session score of 25 over 10 games give (13.5 + 2.5) / 10 = 1.6.
double LocalRating(int oldGames, double oldRating, int sessionScore, int newGames) {
    double rating = oldRating;
    // With no games the old rating is kept, though it is still clamped.
    if (newGames > 0) {
        const double total = oldGames * oldRating + sessionScore / 10.0;
        rating = RoundHalfEven(total * 1e6 / newGames) / 1e6;
    }
    return std::clamp(rating, -RatingLimit, RatingLimit);
}

std::string_view ClubProblemText(ClubProblem problem) {
    switch (problem) {
        // None maps to the empty text; the final return covers values outside the listed ones.
        case ClubProblem::None: return "";
        case ClubProblem::LineCount: return "the file does not have exactly 17 lines";
        case ClubProblem::LineLength: return "a line has the wrong length";
        case ClubProblem::GameMark: return "line 16 does not start with the game's mark";
        case ClubProblem::SumsUnreadable: return "line 17 does not hold three sums";
        case ClubProblem::SumsDiffer: return "the sums do not match the file";
    }
    return "";
}

std::string TClubFile::Label() const {
    return std::string(FieldOf(Lines[16], clubtail::Label));
}

bool TClubFile::RussianStart() const {
    return !Lines[16].empty() && Lines[16][clubtail::RussianStartPos] == '1';
}

// Checks run in a fixed order and stop at the first failure: line count, each line's length in
// order, the sums, then the game mark. File is set as soon as all lengths match, so a caller still
// gets the lines of a file with bad sums or mark; ProblemLine is 1-based.
TClubParse ParseClubFile(std::string_view bytes) {
    TClubParse result;
    const auto lines = text::SplitLines(bytes);
    if (lines.size() != ClubLineCount) {
        result.Problem = ClubProblem::LineCount;
        return result;
    }
    TClubFile file;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() != LineLengths[i]) {
            result.Problem = ClubProblem::LineLength;
            result.ProblemLine = static_cast<int>(i) + 1;
            return result;
        }
        file.Lines[i] = std::string(lines[i]);
    }
    result.File = file;
    const std::string& sumsLine = file.Lines[16];
    std::array<std::int64_t, 3> stored{};
    const std::array<TField, 3> sumFields = {clubtail::SumA, clubtail::SumB, clubtail::SumC};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string_view text = FieldOf(sumsLine, sumFields[k]);
        // Only digits are accepted, so a space or sign in a sum makes it unreadable; six digits
        // always parse.
        if (text.find_first_not_of("0123456789") != std::string_view::npos) {
            result.Problem = ClubProblem::SumsUnreadable;
            result.ProblemLine = ClubLineCount;
            return result;
        }
        stored[k] = *ParseInteger(text);
    }
    // A file with wrong sums reports SumsDiffer even when its mark is also wrong, since the mark
    // is checked last.
    if (stored != ClubSums(file)) {
        result.Problem = ClubProblem::SumsDiffer;
        result.ProblemLine = ClubLineCount;
        return result;
    }
    if (file.Lines[15][0] != GameMark || file.Lines[15][1] != '}') {
        result.Problem = ClubProblem::GameMark;
        result.ProblemLine = 16;
    }
    return result;
}

std::array<std::int64_t, 3> ClubSums(const TClubFile& file) {
    std::array<std::int64_t, 3> sums{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        for (const char c : file.Lines[i]) {
            ++pos;
            const int byte = static_cast<unsigned char>(c);
            sums[0] += byte;
            if (pos % 2 == 0) sums[1] += byte;
            if (pos % 3 == 0) sums[2] += byte;
        }
    }
    return sums;
}

std::string SerializeClubFile(const TClubFile& file) {
    const auto sums = ClubSums(file);
    std::string out;
    for (std::size_t i = 0; i < 16; ++i) {
        out += file.Lines[i];
        out += "\r\n";
    }
    out += PadRight(file.Lines[16].substr(0, clubtail::Carried.Width), clubtail::Carried.Width, '#');
    out += SixDigits(sums[0]) + SixDigits(sums[1]) + SixDigits(sums[2]);
    out += "\r\n";
    return out;
}

TClubFile NewClubFile(const std::array<TChampion, ChampionPlaces>& champions,
                      std::string_view markTail, std::string_view carried) {
    TClubFile file;
    for (int place = 1; place <= MemberPlaces; ++place) {
        file.Member(place) = std::string(memberline::Free);
    }
    for (int place = 1; place <= ChampionPlaces; ++place) {
        TChampion c = champions[static_cast<std::size_t>(place - 1)];
        // The clamp keeps the score within six characters, so EncodeChampionLine cannot refuse it
        // and the dereference holds.
        c.Score = std::clamp(c.Score, -99999, 999999);
        file.Champion(place) = *EncodeChampionLine(c);
    }
    file.Lines[15] = std::string{GameMark, '}'} +
                     PadRight(markTail.substr(0, clubtail::MarkLength - 2), clubtail::MarkLength - 2, '#');
    file.Lines[16] = PadRight(carried.substr(0, clubtail::Carried.Width), clubtail::Carried.Width, '#');
    return *ParseClubFile(SerializeClubFile(file)).File;
}

TClubCheck CheckClubFile(const fs::path& path, bool strict, TClubRun& run) {
    TClubCheck check;
    std::error_code ec;
    // A missing file returns the defaults, status Missing and Fatal true, and leaves the run
    // untouched.
    if (!fs::exists(path, ec)) {
        return check;
    }
    check.BadAttributes = HasBadAttributes(path);
    // The attributes set WritesDisabled before the content is read, so even a damaged file's
    // attributes decide later writes.
    run.WritesDisabled = check.BadAttributes;
    const auto bytes = paths::ReadWholeFile(path);
    // An unreadable file is reported like a file with the wrong line count.
    const TClubParse parsed = bytes ? ParseClubFile(*bytes) : TClubParse{{}, ClubProblem::LineCount, 0};
    if (!parsed.Valid()) {
        check.Status = ClubStatus::Damaged;
        check.Problem = parsed.Problem;
        check.ProblemLine = parsed.ProblemLine;
        check.Fatal = strict;
        return check;
    }
    check.Status = ClubStatus::Ok;
    check.Fatal = false;
    check.Label = parsed.File->Label();
    check.RussianStart = parsed.File->RussianStart();
    // Only a passing file changes the run's club label.
    run.ClubLabel = check.Label;
    return check;
}

std::optional<TClubMember> LoadMember(const fs::path& path, int slot) {
    // Slots outside 1..5, a damaged file and a free place all give nullopt.
    if (slot < 1 || slot > MemberPlaces) {
        return std::nullopt;
    }
    const auto file = LoadValidClub(path);
    if (!file) {
        return std::nullopt;
    }
    return DecodeMemberLine(file->Member(slot));
}

bool CheckMemberPassword(const fs::path& path, int slot, std::string_view typed) {
    const auto member = LoadMember(path, slot);
    if (!member || typed.size() > PasswordLength) {
        return false;
    }
    // The typed text is padded with spaces like the stored password, so "ab" matches a stored "ab"
    // plus three spaces; anything longer than five never matches.
    return DecodePassword(member->PasswordCode) == PadRight(typed, PasswordLength);
}

void DeleteMemberLine(TClubFile& file, int slot) {
    // Example: slot 2 moves places 3, 4, 5 up to 2, 3, 4 and frees place 5. An out-of-range slot
    // changes nothing.
    if (slot < 1 || slot > MemberPlaces) {
        return;
    }
    for (int place = slot; place < MemberPlaces; ++place) {
        file.Member(place) = file.Member(place + 1);
    }
    file.Member(MemberPlaces) = std::string(memberline::Free);
}

TChampionEntry EnterChampion(TClubFile& file, std::string& memberLine) {
    TChampionEntry entry;
    const auto score = ParseInteger(FieldOf(memberLine, memberline::Score));
    if (score) {
        // The dialog shows the score offered whether or not it won a place.
        entry.ChampionScore = static_cast<int>(*score);
        // The first place whose held score is not above the offered one is taken; an unreadable
        // held score counts as beatable. Example: held 500, 400, 300 and offered 400 take place 2,
        // and the old 400 moves to 3.
        for (int place = 1; place <= ChampionPlaces; ++place) {
            const auto held = ParseInteger(FieldOf(file.Champion(place), championline::Score));
            if (held && *held > *score) {
                continue;
            }
            // Places below shift down one and the tenth champion drops off.
            for (int k = ChampionPlaces; k > place; --k) {
                file.Champion(k) = file.Champion(k - 1);
            }
            // The member's 20-character name field and six-character score field make a
            // 26-character champion line.
            file.Champion(place) = std::string(FieldOf(memberLine, memberline::Name)) +
                                   std::string(FieldOf(memberLine, memberline::Score));
            entry.ChampionPlace = place;
            break;
        }
    }
    // The score is reset even when it was unreadable or won no place, so the member starts the
    // next cycle at zero.
    memberLine.replace(memberline::Score.Pos, memberline::Score.Width,
                       PadLeft("0", memberline::Score.Width));
    return entry;
}

int EnterMember(TClubFile& file, const std::string& memberLine) {
    const auto rating = RatingMicro(memberLine);
    if (!rating) {
        return 0;
    }
    // Free places and lines with unreadable ratings are taken, and an equal held rating is
    // displaced, so the newer line goes above it. The answer is 0 only when all five places hold
    // strictly higher ratings.
    for (int place = 1; place <= MemberPlaces; ++place) {
        const std::string& held = file.Member(place);
        const auto heldRating = RatingMicro(held);
        if (!IsFreePlace(held) && heldRating && *heldRating > *rating) {
            continue;
        }
        // Shifting down drops the line at place 5.
        for (int k = MemberPlaces; k > place; --k) {
            file.Member(k) = file.Member(k - 1);
        }
        file.Member(place) = memberLine;
        return place;
    }
    return 0;
}

int FindMemberPlace(const TClubFile& file, int slot, std::string_view heldName) {
    const auto holds = [&](int place) {
        const auto member = DecodeMemberLine(file.Member(place));
        return member && member->Name == heldName;
    };
    // An out-of-range slot gives 0 even when the name is elsewhere, so a new player in slot 6
    // removes nothing in RecordSession.
    if (slot < 1 || slot > MemberPlaces) {
        return 0;
    }
    // Without a name the slot is answered as is, without reading its line.
    if (heldName.empty() || holds(slot)) {
        return slot;
    }
    for (int place = 1; place <= MemberPlaces; ++place) {
        if (holds(place)) {
            return place;
        }
    }
    return 0;
}

ClubWrite DeleteMember(const fs::path& path, int slot, const TClubRun& run, std::string_view heldName) {
    // The lock is taken before reading, so the read, change and write see no changes by another
    // copy of the program that takes the same lock.
    const paths::TFileLock lock(paths::LockFileFor(path));
    auto file = LoadValidClub(path);
    if (!lock.Held() || !file || slot < 1 || slot > MemberPlaces) {
        return ClubWrite::Failed;
    }
    // When no line carries the name, nothing is removed, but the file is still written back with
    // fresh sums.
    if (const int place = FindMemberPlace(*file, slot, heldName); place > 0) {
        DeleteMemberLine(*file, place);
    }
    return WriteClub(path, *file, run);
}

namespace {

// The line is a copy: EnterChampion zeroes its score first, so at a cycle's end the champions get
// the old score while the member is entered with score 0.
TRecordResult RecordInto(TClubFile& file, std::string line, bool cycleEnd) {
    TRecordResult result;
    if (cycleEnd) {
        result.Champion = EnterChampion(file, line);
    }
    result.MemberPlace = EnterMember(file, line);
    return result;
}

}  // namespace

TRecordResult RecordMember(const fs::path& path, const std::string& memberLine, bool cycleEnd,
                           const TClubRun& run) {
    const paths::TFileLock lock(paths::LockFileFor(path));
    auto file = LoadValidClub(path);
    // The member line must decode, so a free place or a malformed line is never entered; any
    // failure answers the default result, whose Write is Failed.
    if (!lock.Held() || !file || !DecodeMemberLine(memberLine)) {
        return {};
    }
    TRecordResult result = RecordInto(*file, memberLine, cycleEnd);
    result.Write = WriteClub(path, *file, run);
    return result;
}

TRecordResult RecordSession(const fs::path& path, const TClubMember& member, int playerSlot,
                            bool cycleEnd, const TClubRun& run, std::string_view heldName) {
    const auto line = EncodeMemberLine(member);
    // The file is read again under the lock: another copy of the program on
    // the same folder may have moved the lines since this one logged in.
    const paths::TFileLock lock(paths::LockFileFor(path));
    auto file = LoadValidClub(path);
    if (!lock.Held() || !line || !file) {
        return {};
    }
    // A renamed member passes the old name, so the old line is found and removed before the new
    // one is entered; with no held name the current name is looked for.
    const std::string held = heldName.empty() ? member.Name : std::string(heldName);
    if (const int place = FindMemberPlace(*file, playerSlot, held); place > 0) {
        DeleteMemberLine(*file, place);
    }
    // Removal and entry change the same in-memory file and reach the disk in a single write.
    TRecordResult result = RecordInto(*file, *line, cycleEnd);
    result.Write = WriteClub(path, *file, run);
    return result;
}

std::string_view ShippedClubBytes(std::string_view fileName) {
    // The comparison is exact and case-sensitive.
    if (fileName == "Morvane.clb") {
        return shipped::ComputerClub;
    }
    if (fileName == "Morvane.net") {
        return shipped::NetClub;
    }
    return {};
}

TClubRestore RestoreClubFile(const fs::path& path) {
    TClubRestore result;
    const std::string_view shippedBytes = ShippedClubBytes(path.filename().string());
    const paths::TFileLock lock(paths::LockFileFor(path));
    // An unknown name or a lock that cannot be taken leaves Restored false without touching the
    // disk.
    if (shippedBytes.empty() || !lock.Held()) {
        return result;
    }
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // Another copy of the program may have put a fresh club here already.
        const auto bytes = paths::ReadWholeFile(path);
        if (bytes && ParseClubFile(*bytes).Valid()) {
            result.Restored = true;
            return result;
        }
        // The damaged file is moved aside first; when that fails the function stops, so the
        // damaged file is never overwritten.
        result.SetAside = paths::SetFileAside(path, "damaged");
        if (!result.SetAside) {
            return result;
        }
    }
    // A missing file is written directly; Restored reports whether the atomic write succeeded.
    result.Restored = paths::WriteFileAtomic(path, shippedBytes);
    return result;
}

}  // namespace records
