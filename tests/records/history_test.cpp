/*
 * Exercises the numbered history files, which hold 114-character records followed by a trailer
 * line and a final 30-digit sum line, all ending in CRLF. The tests cover how record fields are
 * formatted and cut to width, how file names and timestamps are built, and how the check rejects
 * broken layout or sums. They also cover appending: moving to the next file number once a file
 * holds 840 records, setting aside an edited file, two threads appending at once, and listing that
 * stops at the first missing number. The fixture gives each process a fresh temp root; the History
 * folder itself is created by the first append.
 */
#include "records/history.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "../paths/file_size_limit.h"
#include "paths/atomic_file.h"

namespace {

namespace fs = std::filesystem;
using records::HisStr;

// A fixed time and date keep the expected file bytes the same on every run.
const records::THistoryWhen When{"14:07", "12.12.2024"};

// Splits on CRLF; a final CRLF adds no empty last element, because the loop stops once start
// reaches the end. For example "a\r\nb\r\n" gives {"a", "b"}, and text without a final CRLF keeps
// its last piece.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

class HistoryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("morvane-history-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        folder = root / "History";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path File(int n) const { return folder / records::HistoryFileName("Morvane", n); }
    std::vector<std::string> Lines(int n) const { return SplitCrLf(*paths::ReadWholeFile(File(n))); }
    records::TAppendResult Append(const HisStr& entry) const {
        return records::AppendHistory(folder, "Morvane", std::span(&entry, 1), When);
    }
    records::THistoryCheck Check(int n) const { return records::CheckHistoryFile(folder, "Morvane", n); }
    fs::path root;
    fs::path folder;
};

TEST_F(HistoryFiles, FirstRecordCreatesFileOneWithTrailerAndSums) {
    const auto result = Append({"Ann", 5, -35, 3.5, 0});
    EXPECT_TRUE(result.Saved);
    EXPECT_EQ(result.FileNumber, 1);
    EXPECT_EQ(File(1).filename(), "Morvane_I0001.hst");
    // The expected bytes are spelled out whole (record, trailer, sum line), so any change to the
    // layout or the sums shows up here.
    const std::string expected =
        "14:0712.12.2024Ann" + std::string(48, ' ') + "  5       -35      3,50L#########"
        "038420191501337\r\n"
        "$\xA1}" + std::string(96, '#') + "036820184101245\r\n"
        "000000752400000037560000002582\r\n";
    EXPECT_EQ(paths::ReadWholeFile(File(1)), expected);
    const auto check = Check(1);
    EXPECT_TRUE(check.Valid);
    EXPECT_EQ(check.Records, 1);
    EXPECT_EQ(check.Date.size(), 10u);
}

TEST(HistoryLine, RatingTexts) {
    struct Case { double rating; const char* text; };
    const Case cases[] = {
        {0, "0,00"}, {3.5, "3,50"}, {-0.05, "-0,05"}, {-12.25, "-12,25"}, {0.07, "0,07"},
        {0.125, "0,12"},   // 12.5 hundredths: ties go to even
        {0.375, "0,38"}, {1234.5, "1234,50"}, {-0.001, "0,00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(records::FormatHistoryRating(c.rating), c.text) << c.rating;
    }
}

TEST(HistoryLine, FieldsAndNames) {
    const std::string line = records::EncodeHistoryRecord({"Ann/Bob/Cid", 12, 1500, -0.05, 3}, "09:05", "1.2.2024");
    // The last 15 characters, from column 99, are the line's own sums.
    ASSERT_EQ(line.size(), 114u);
    EXPECT_EQ(line.substr(99), records::HistoryLineSums(line));
    const auto record = records::DecodeHistoryRecord(line);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Time, "09:05");
    // Decoded fields keep their padding: the date is right-aligned in 10 columns, the player is
    // padded to 51, the games take 3, and the result and the rating take 10 each.
    EXPECT_EQ(record->Date, "  1.2.2024");
    EXPECT_EQ(record->Player, "Ann/Bob/Cid" + std::string(40, ' '));
    EXPECT_EQ(record->Games, " 12");
    EXPECT_EQ(record->Result, "      1500");
    EXPECT_EQ(record->Rating, "     -0,05");
    EXPECT_EQ(record->TypeName(), "Net");

    const char* types[] = {"Local", "Account", "Tourney", "Net"};
    // Type codes 0 to 3 map to the four names in order.
    for (std::uint8_t ac = 0; ac < 4; ++ac) {
        EXPECT_EQ(records::DecodeHistoryRecord(records::EncodeHistoryRecord({"x", 1, 0, 0, ac}, "", ""))->TypeName(),
                  types[ac]);
    }
    // Each name is trimmed of trailing spaces before joining with '/'.
    EXPECT_EQ(records::HistoryNetName("Ann  ", "Bob", "Cid "), "Ann/Bob/Cid");
    EXPECT_EQ(records::HistoryBaseName("Morvane.clb"), "Morvane");
    EXPECT_EQ(records::HistoryFileName("Morvane", 9999), "Morvane_I9999.hst");
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give January 2024.
    std::tm when{};
    when.tm_year = 124;
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 3;
    const auto stamp = records::HistoryWhen(when);
    EXPECT_EQ(stamp.Time, "07:03");
    EXPECT_EQ(stamp.Date, "05.01.2024");
}

TEST(HistoryLine, ValuesTooWideForTheirFieldKeepTheLayout) {
    // Values too wide for their fields are cut or capped to fill the field exactly: the name to 51
    // characters (dropping the CRLF), games to 999, rating to 9999999,99, and the date to 10
    // characters.
    const std::string line = records::EncodeHistoryRecord(
        {std::string(60, 'N') + "\r\n", 1000, 2147483647, 1e12, 0}, "14:07", "2024-12-12 extra");
    ASSERT_EQ(line.size(), 114u);
    const auto record = *records::DecodeHistoryRecord(line);
    EXPECT_EQ(record.Date, "2024-12-12");
    EXPECT_EQ(record.Player, std::string(51, 'N'));
    EXPECT_EQ(record.Games, "999");
    EXPECT_EQ(record.Result, "2147483647");
    EXPECT_EQ(record.Rating, "9999999,99");
}

TEST(HistoryCheck, BrokenFilesAreInvalid) {
    const std::string rec = records::EncodeHistoryRecord({"Ann", 5, -35, 3.5, 0}, "14:07", "12.12.2024");
    const std::string trailer = records::HistoryTrailerLine();
    const std::string good = rec + "\r\n" + trailer + "\r\n000000752400000037560000002582\r\n";
    ASSERT_TRUE(records::CheckHistoryText(good).Valid);
    // A file holding only the trailer and its sum line is valid with 0 records.
    ASSERT_EQ(records::CheckHistoryText(trailer + "\r\n000000368200000018410000001245\r\n").Records, 0);
    struct Case { const char* what; std::string text; };
    // Each case breaks one rule: a missing trailer or sum line, a sum line one digit short, a last
    // digit off by one, or a record one character short.
    const Case cases[] = {
        {"empty", ""},
        {"no trailer", rec + "\r\n"},
        {"no sum line", rec + "\r\n" + trailer + "\r\n"},
        {"short sum line", rec + "\r\n" + trailer + "\r\n00000075240000003756000000258\r\n"},
        {"wrong totals", rec + "\r\n" + trailer + "\r\n000000752400000037560000002583\r\n"},
        {"short record", rec.substr(0, 113) + "\r\n" + trailer + "\r\n000000752400000037560000002582\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(records::CheckHistoryText(c.text).Valid) << c.what;
    }
}

TEST_F(HistoryFiles, FullFileMovesOnToTheNextNumber) {
    // The first 840 appends fill file 1, which then has 842 lines (840 records, the trailer and
    // the sum line); the 841st append opens file 2.
    for (int k = 1; k <= 841; ++k) {
        const auto result = Append({"P" + std::to_string(k), k % 30 + 1, k, k / 100.0, static_cast<std::uint8_t>(k % 4)});
        ASSERT_TRUE(result.Saved) << k;
        ASSERT_EQ(result.FileNumber, k <= 840 ? 1 : 2) << k;
    }
    EXPECT_EQ(Check(1).Records, 840);
    EXPECT_TRUE(Check(1).Valid);
    EXPECT_EQ(Lines(1).size(), 842u);
    EXPECT_EQ(Check(2).Records, 1);
    const auto second = records::ReadHistoryRecords(folder, "Morvane", 2);
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ((*second)[0].Player.substr(0, 5), "P841 ");
    EXPECT_EQ((*records::ReadHistoryRecords(folder, "Morvane", 1))[839].Player.substr(0, 5), "P840 ");
}

TEST_F(HistoryFiles, EditedFileIsDroppedAndOverwrittenByTheNextRecording) {
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(Append({"Ann", 5, k, 1.0, 0}).Saved);
    }
    ASSERT_EQ(Check(1).Records, 3);
    std::string bytes = *paths::ReadWholeFile(File(1));
    // A record starts with 5 characters of time and 10 of date, so offset 20 is the sixth
    // character of the name field.
    const auto pos = bytes.find("\r\n") + 2 + 20;   // inside the second record's name
    bytes[pos] = 'Z';
    ASSERT_TRUE(paths::WriteFileAtomic(File(1), bytes));

    EXPECT_FALSE(Check(1).Valid);
    const auto listed = records::ListHistoryFiles(folder, "Morvane");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_FALSE(listed[0].Check.Valid);
    EXPECT_FALSE(records::ReadHistoryRecords(folder, "Morvane", 1).has_value());

    // The append finds file 1 invalid, sets it aside, and starts a fresh file 1 with one record,
    // so 3 lines.
    const auto result = Append({"Bob", 2, 10, 0.5, 0});
    EXPECT_EQ(result.FileNumber, 1);
    EXPECT_EQ(Check(1).Records, 1);
    EXPECT_TRUE(Check(1).Valid);
    EXPECT_EQ(Lines(1).size(), 3u);
    // The edited file is kept beside the new one, as it was.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(File(1).filename().string() + ".damaged-")) {
            kept.push_back(entry.path());
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(paths::ReadWholeFile(kept[0]), bytes);
}

TEST_F(HistoryFiles, TwoCopiesAppendingAtOnceLoseNoRecord) {
    // Two copies of the program on one folder: each append reads the file
    // again under the lock, so no record overwrites another.
    constexpr int PerCopy = 25;
    auto copy = [&](const char* name) {
        for (int k = 0; k < PerCopy; ++k) {
            const HisStr entry{name, 1, k, 0.0, 0};
            EXPECT_TRUE(records::AppendHistory(folder, "Morvane", std::span(&entry, 1), When).Saved);
        }
    };
    std::thread a(copy, "Ann");
    std::thread b(copy, "Bob");
    a.join();
    b.join();
    int total = 0;
    for (const auto& file : records::ListHistoryFiles(folder, "Morvane")) {
        EXPECT_TRUE(file.Check.Valid) << file.Number;
        total += file.Check.Records;
    }
    EXPECT_EQ(total, 2 * PerCopy);
}

TEST_F(HistoryFiles, ListingStopsAtTheFirstGap) {
    ASSERT_TRUE(Append({"Ann", 1, 0, 0, 0}).Saved);
    fs::create_directories(folder);
    // Files 1, 2 and 4 exist but 3 does not, so listing stops after 2.
    fs::copy_file(File(1), File(2));
    fs::copy_file(File(1), File(4));
    EXPECT_EQ(records::ListHistoryFiles(folder, "Morvane").size(), 2u);

    // Without file 1 nothing is listed, and the next append writes a new file 1 while the copy at
    // file 2 is left as it was.
    fs::remove(File(1));
    EXPECT_TRUE(records::ListHistoryFiles(folder, "Morvane").empty());
    EXPECT_EQ(Append({"Bob", 1, 0, 0, 0}).FileNumber, 1);
    EXPECT_EQ(Check(1).Records, 1);
    EXPECT_EQ(Check(2).Records, 1);
}

TEST_F(HistoryFiles, UpToFourEntriesAreWrittenInOneCall) {
    const HisStr entries[] = {{"A", 1, 1, 0.1, 0}, {"B", 1, 2, 0.2, 1}, {"C", 1, 3, 0.3, 2}, {"D", 1, 4, 0.4, 3}};
    // Four entries go in one call; five or none are refused, and the file keeps its four records.
    EXPECT_TRUE(records::AppendHistory(folder, "Morvane", entries, When).Saved);
    EXPECT_EQ(Check(1).Records, 4);
    const HisStr five[] = {entries[0], entries[1], entries[2], entries[3], entries[0]};
    EXPECT_FALSE(records::AppendHistory(folder, "Morvane", five, When).Saved);
    EXPECT_FALSE(records::AppendHistory(folder, "Morvane", std::span<const HisStr>(), When).Saved);
    EXPECT_EQ(Check(1).Records, 4);
}

TEST_F(HistoryFiles, FailedSaveKeepsTheOldFileAndSaysSo) {
    ASSERT_TRUE(Append({"Ann", 1, 0, 0, 0}).Saved);
    const auto before = paths::ReadWholeFile(File(1));
    bool saved = true;
    {
        // The limit is scoped to the one append, so the read afterwards runs normally.
        testsupport::FileSizeLimit limit(200);
        ASSERT_TRUE(limit.Active());
        saved = Append({"Bob", 1, 0, 0, 0}).Saved;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(paths::ReadWholeFile(File(1)), before);

    // "plain" is an ordinary file, so no History folder can exist under it, and the append reports
    // that nothing was saved.
    std::ofstream(root / "plain") << "x";
    const HisStr entry{"Ann", 1, 0, 0, 0};
    EXPECT_FALSE(records::AppendHistory(root / "plain" / "History", "Morvane", std::span(&entry, 1), When).Saved);
}

}  // namespace
