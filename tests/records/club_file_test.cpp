/*
 * Exercises the club record file end to end: the damage check, the fixed-width member and champion
 * lines, the password code, the local rating formula, recording and deleting members, and
 * restoring a missing or damaged club. Before each test the fixture copies the shipped club into a
 * per-process temp folder, so every test starts from the shipped bytes. Tests change the file
 * either as raw bytes through Put or through the records API, then read it back with Club() and
 * compare decoded lines. The threaded and stale-slot tests show that a write by one copy does not
 * drop lines written by another.
 */
#include "records/club_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "../paths/file_size_limit.h"
#include "engine/table_state.h"
#include "paths/atomic_file.h"

namespace {

namespace fs = std::filesystem;
using records::ClubProblem;
using records::ClubStatus;
using records::ClubWrite;
using records::TClubMember;

// Folder holding the shipped club files; the fixture copies from it and several tests compare
// bytes against it.
const fs::path Shipped = MORVANE_SHIPPED_CLUBS;

// The encoded password is dereferenced without a check, so callers must pass a password
// EncodePassword accepts; a six-byte one such as "sixsix" is refused.
TClubMember Member(const std::string& name, double rating, int games = 20, int score = 0,
                   const std::string& password = "pw") {
    return {name, rating, games, score, *records::EncodePassword(password)};
}

class ClubFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart, and remove_all clears anything left
        // by an earlier run that had the same id.
        dir = fs::temp_directory_path() / ("morvane-club-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        clb = dir / "Morvane.clb";
        fs::copy_file(Shipped / "Morvane.clb", clb);
    }
    void TearDown() override {
        ::chmod(clb.c_str(), 0644);
        fs::remove_all(dir);
    }
    std::string Bytes() const { return *paths::ReadWholeFile(clb); }
    // ASSERT_TRUE inside a void helper returns only from this helper, so a failed write does not
    // stop the calling test.
    void Put(const std::string& bytes) const { ASSERT_TRUE(paths::WriteFileAtomic(clb, bytes)); }
    // Dereferences the parse result, so it is only usable while the file is undamaged; tests that
    // break the file read it back with Bytes() instead.
    records::TClubFile Club() const { return *records::ParseClubFile(Bytes()).File; }
    // Fills the member places with the given ratings, best first.
    void Members(std::initializer_list<double> ratings) {
        records::TClubFile club = Club();
        int place = 1;
        for (const double r : ratings) {
            // Places are 1-based and names follow them (M1, M2, ...); places past the last given
            // rating keep whatever they held, which is free in the shipped club.
            club.Member(place) = *records::EncodeMemberLine(Member("M" + std::to_string(place), r));
            ++place;
        }
        Put(records::SerializeClubFile(club));
    }
    fs::path dir;
    fs::path clb;
    records::TClubRun run;
};

TEST(ShippedClubs, BothFilesPassTheStrictCheck) {
    // Each shipped file is paired with the label that a passing strict check stores into
    // run.ClubLabel.
    for (const auto& [name, label] : {std::pair{"Morvane.clb", "MVC"}, std::pair{"Morvane.net", "MVN"}}) {
        records::TClubRun run;
        const auto check = records::CheckClubFile(Shipped / name, true, run);
        ASSERT_EQ(check.Status, ClubStatus::Ok) << name;
        EXPECT_FALSE(check.Fatal);
        EXPECT_FALSE(check.RussianStart);
        EXPECT_EQ(run.ClubLabel, label);
        const auto club = *records::ParseClubFile(*paths::ReadWholeFile(Shipped / name)).File;
        for (int place = 1; place <= records::MemberPlaces; ++place) {
            EXPECT_TRUE(records::IsFreePlace(club.Member(place)));
        }
        // Champion scores must not rise from one place to the next; the start value only has to
        // lie above any real score.
        int previous = 1000000;
        for (int place = 1; place <= records::ChampionPlaces; ++place) {
            const auto champion = records::DecodeChampionLine(club.Champion(place));
            ASSERT_TRUE(champion.has_value());
            EXPECT_FALSE(champion->Name.empty());
            EXPECT_LE(champion->Score, previous);
            previous = champion->Score;
        }
        EXPECT_EQ(club.Lines[15].substr(0, 2), "\xA1}");
    }
}

TEST_F(ClubFile, DamageIsFoundAndFatalOnlyWhenStrict) {
    const std::string good = Bytes();
    // Returns the offset of the first byte of 1-based line n by skipping n-1 CRLF pairs:
    // lineStart(1) is 0, and lineStart(3) is just past the second CRLF.
    const auto lineStart = [&](int n) {
        std::size_t pos = 0;
        for (int k = 1; k < n; ++k) pos = good.find("\r\n", pos) + 2;
        return pos;
    };
    struct Case { const char* what; std::string bytes; ClubProblem problem; };
    std::vector<Case> cases;
    for (const std::size_t offset : {0u, 7u, 20u, 29u, 44u, 58u}) {
        std::string changed = good;
        changed[lineStart(3) + offset] ^= 0x01;
        cases.push_back({"one character of line 3", changed, ClubProblem::SumsDiffer});
    }
    {
        std::string changed = good;
        changed[lineStart(7) + 25] = '1';   // a champion's score
        cases.push_back({"a champion's score", changed, ClubProblem::SumsDiffer});
    }
    cases.push_back({"a line missing", good.substr(lineStart(2)), ClubProblem::LineCount});
    cases.push_back({"an empty line more", good + "\r\n", ClubProblem::LineCount});
    {
        std::string changed = good;
        changed.insert(lineStart(6), "x");
        cases.push_back({"a line too long", changed, ClubProblem::LineLength});
    }
    {
        std::string changed = good;
        changed[lineStart(17) + 12] = ' ';
        cases.push_back({"a sum that is no number", changed, ClubProblem::SumsUnreadable});
    }
    {
        // Changing the line through TClubFile and SerializeClubFile yields a file whose only
        // remaining fault is the mark, so GameMark is the problem expected.
        records::TClubFile club = Club();
        club.Lines[15][0] = '!';
        cases.push_back({"another game's mark, sums made good", records::SerializeClubFile(club),
                         ClubProblem::GameMark});
    }
    // Every case is checked twice: strict and lenient both report Damaged with the same result,
    // but only strict marks it Fatal, and a failed strict check leaves the run's label unset.
    for (const auto& c : cases) {
        Put(c.bytes);
        records::TClubRun strictRun, lenientRun;
        const auto strict = records::CheckClubFile(clb, true, strictRun);
        const auto lenient = records::CheckClubFile(clb, false, lenientRun);
        EXPECT_EQ(strict.Status, ClubStatus::Damaged) << c.what;
        EXPECT_EQ(strict.Problem, c.problem) << c.what;
        EXPECT_TRUE(strict.Fatal) << c.what;
        EXPECT_EQ(lenient.Status, ClubStatus::Damaged) << c.what;
        EXPECT_FALSE(lenient.Fatal) << c.what;
        EXPECT_TRUE(strictRun.ClubLabel.empty()) << c.what;
    }
    records::TClubRun missingRun;
    // A missing file is fatal even when the check is lenient.
    const auto missing = records::CheckClubFile(dir / "none.clb", false, missingRun);
    EXPECT_EQ(missing.Status, ClubStatus::Missing);
    EXPECT_TRUE(missing.Fatal);
}

TEST_F(ClubFile, RussianStartAndLabelComeFromLine17) {
    records::TClubFile club = Club();
    club.Lines[16].replace(0, 10, "1#####ABC#");
    Put(records::SerializeClubFile(club));
    const auto check = records::CheckClubFile(clb, true, run);
    ASSERT_EQ(check.Status, ClubStatus::Ok);
    EXPECT_TRUE(check.RussianStart);
    EXPECT_EQ(check.Label, "ABC");
    EXPECT_EQ(run.ClubLabel, "ABC");
}

TEST_F(ClubFile, ReadOnlyFileDisablesWritesUntilACheckFindsItWritable) {
    ::chmod(clb.c_str(), 0444);
    // A read-only file still checks as Ok, but the check sets BadAttributes and switches off
    // writes in the shared run, so RecordSession refuses and leaves the bytes alone.
    auto check = records::CheckClubFile(clb, true, run);
    EXPECT_EQ(check.Status, ClubStatus::Ok);
    EXPECT_TRUE(check.BadAttributes);
    EXPECT_TRUE(run.WritesDisabled);
    const std::string before = Bytes();
    EXPECT_EQ(records::RecordSession(clb, Member("Ann", 1.0), 6, false, run).Write, ClubWrite::Disabled);
    EXPECT_EQ(Bytes(), before);

    ::chmod(clb.c_str(), 0644);
    // WritesDisabled lives in the run object and is cleared only by a new check that finds the
    // file writable again.
    check = records::CheckClubFile(clb, true, run);
    EXPECT_FALSE(check.BadAttributes);
    EXPECT_FALSE(run.WritesDisabled);
    EXPECT_EQ(records::RecordSession(clb, Member("Ann", 1.0), 6, false, run).Write, ClubWrite::Written);
}

TEST(MemberLine, EncodesAndDecodesTheLayout) {
    struct Case { TClubMember member; const char* line; };
    const std::string pw = *records::EncodePassword("ab");
    // Layout traced from these cases: the name is padded to 20 columns, then the rating takes 10
    // with a comma and six decimals, then games and score take 7 each, right-aligned; 1234567
    // fills the games field with no space before it. The 15-character password code follows.
    const Case cases[] = {
        {{"Ann", 0, 0, 0, pw}, "Ann                   0,000000      0      0"},
        {{"Boris", 1.5, 22, 35, pw}, "Boris                 1,500000     22     35"},
        {{"Cid", -0.5, 1234567, -99999, pw}, "Cid                  -0,5000001234567 -99999"},
        {{"Dora", -99.99, 40, 999999, pw}, "Dora                -99,990000     40 999999"},
        {{"Twenty-characters-xx", 99.99, 1, 5, pw}, "Twenty-characters-xx 99,990000      1      5"},
    };
    for (const auto& c : cases) {
        const auto line = records::EncodeMemberLine(c.member);
        ASSERT_TRUE(line.has_value()) << c.line;
        EXPECT_EQ(*line, std::string(c.line) + pw);
        EXPECT_EQ(records::DecodeMemberLine(*line), c.member);
    }
    // Names longer than 20 characters are cut, never refused.
    EXPECT_EQ(records::EncodeMemberLine({"Long name cut at twenty", 0, 0, 0, pw})->substr(0, 21),
              "Long name cut at twe ");
    // Numbers never get cut: a line that would not fit is refused.
    EXPECT_FALSE(records::EncodeMemberLine({"E", 0, 12345678, 0, pw}).has_value());
    EXPECT_FALSE(records::EncodeMemberLine({"E", 0, 0, 1000000, pw}).has_value());
    // A password code must be 15 characters long, so "123" is refused.
    EXPECT_FALSE(records::EncodeMemberLine({"E", 0, 0, 0, "123"}).has_value());
    EXPECT_FALSE(records::DecodeMemberLine(records::memberline::Free).has_value());
    EXPECT_TRUE(records::IsFreePlace(records::memberline::Free));
}

TEST(MemberLine, PasswordCodeIsReversibleForEveryByte) {
    // Every one-byte password survives the round trip, coming back padded with spaces to five
    // bytes.
    for (int b = 0; b < 256; ++b) {
        const std::string password(1, static_cast<char>(b));
        const auto code = records::EncodePassword(password);
        ASSERT_TRUE(code.has_value());
        ASSERT_EQ(code->size(), 15u);
        EXPECT_EQ(records::DecodePassword(*code), password + "    ");
    }
    EXPECT_EQ(records::EncodePassword("A"), "382349349349349");   // 65 + 317, then four spaces
    EXPECT_FALSE(records::EncodePassword("sixsix").has_value());
    EXPECT_FALSE(records::DecodePassword("999349349349349").has_value());   // 999 - 317 > 255
    // A non-digit anywhere in the code makes decoding fail.
    EXPECT_FALSE(records::DecodePassword("31634934934934x").has_value());
}

TEST_F(ClubFile, PasswordsAreComparedPadded) {
    Members({3.0});
    records::TClubFile club = Club();
    club.Member(1) = *records::EncodeMemberLine(Member("Ann", 3.0, 20, 0, "abc"));
    Put(records::SerializeClubFile(club));
    EXPECT_TRUE(records::CheckMemberPassword(clb, 1, "abc"));
    // The comparison pads the entered text with spaces, so trailing spaces still match, while a
    // seven-byte entry does not.
    EXPECT_TRUE(records::CheckMemberPassword(clb, 1, "abc  "));
    EXPECT_FALSE(records::CheckMemberPassword(clb, 1, "abd"));
    EXPECT_FALSE(records::CheckMemberPassword(clb, 1, "abcdefg"));
    EXPECT_FALSE(records::CheckMemberPassword(clb, 2, "abc"));   // a free place
}

TEST(LocalRating, AveragesATenthOfTheScore) {
    struct Case { int g0; double r0; int s; int g1; double expected; };
    // The tests show the new rating as (g0*r0 + s/10) / g1, clamped to ±99.99 and rounded to
    // millionths. For example (20*1.5 + 30/10) / 22 = 33/22 = 1.5, and (1*0.5 + 0.1) / 3 = 0.2.
    const Case cases[] = {
        {20, 1.5, 30, 22, 1.5},
        {0, 0, 2000, 2, 99.99},         // clamped
        {0, 0, -2000, 2, -99.99},
        {0, 0, 5, 64, 0.007812},        // 7812.5 millionths: ties go to even
        {0, 0, 15, 64, 0.023438},       // 23437.5 -> 23438
        {1, 0.5, 1, 3, 0.2},
        {2, 0.1, 0, 3, 0.066667},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(records::LocalRating(c.g0, c.r0, c.s, c.g1), c.expected)
            << c.g0 << " " << c.r0 << " " << c.s << " " << c.g1;
    }
}

TEST_F(ClubFile, RecordedMemberTakesThePlaceOfTheFirstEqualRating) {
    // The new rating 2 equals M4's, so New takes place 4 and M4 moves down to place 5.
    Members({5, 4, 3, 2, 1});
    const auto result = records::RecordSession(clb, Member("New", 2), 6, false, run);
    EXPECT_EQ(result.Write, ClubWrite::Written);
    EXPECT_EQ(result.MemberPlace, 4);
    const auto club = Club();
    const char* names[] = {"M1", "M2", "M3", "New", "M4"};
    for (int place = 1; place <= 5; ++place) {
        EXPECT_EQ(records::DecodeMemberLine(club.Member(place))->Name, names[place - 1]);
    }
    // After the write the file still passes the strict check, so the sums were rewritten along
    // with the moved lines.
    EXPECT_EQ(records::CheckClubFile(clb, true, run).Status, ClubStatus::Ok);
}

TEST_F(ClubFile, NewPlayerBelowAllMembersStaysOut) {
    Members({5, 4, 3, 2, 1});
    const std::string before = Bytes();
    // Although free places follow place 5, a rating below every member leaves the file untouched;
    // the result is still Written, with MemberPlace 0.
    const auto result = records::RecordSession(clb, Member("Low", 0.5), 6, false, run);
    EXPECT_EQ(result.Write, ClubWrite::Written);
    EXPECT_EQ(result.MemberPlace, 0);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ClubFile, MemberIsMovedByTheirNewRating) {
    Members({5, 4, 3});
    // M3 (place 3) improves to 4.5: the old line goes, the new one lands at place 2.
    const auto result = records::RecordSession(clb, Member("M3", 4.5, 21, 7), 3, false, run);
    EXPECT_EQ(result.MemberPlace, 2);
    const auto club = Club();
    EXPECT_EQ(records::DecodeMemberLine(club.Member(2)), Member("M3", 4.5, 21, 7));
    // M2 moves down into M3's old place 3, and place 4 stays free because the old line was removed
    // rather than copied.
    EXPECT_EQ(records::DecodeMemberLine(club.Member(3))->Name, "M2");
    EXPECT_TRUE(records::IsFreePlace(club.Member(4)));
    EXPECT_EQ(records::LoadMember(clb, 2), Member("M3", 4.5, 21, 7));
}

TEST_F(ClubFile, DeleteMemberMovesTheRestUp) {
    Members({5, 4, 3, 2, 1});
    // Deleting place 2 moves M3 to M5 up by one and leaves the last filled place free.
    EXPECT_EQ(records::DeleteMember(clb, 2, run), ClubWrite::Written);
    const auto club = Club();
    EXPECT_EQ(records::DecodeMemberLine(club.Member(2))->Name, "M3");
    EXPECT_EQ(records::DecodeMemberLine(club.Member(4))->Name, "M5");
    EXPECT_EQ(club.Member(5), records::memberline::Free);
    EXPECT_EQ(records::CheckClubFile(clb, true, run).Status, ClubStatus::Ok);
    // Place 6 is already free, so the delete fails.
    EXPECT_EQ(records::DeleteMember(clb, 6, run), ClubWrite::Failed);
}

TEST_F(ClubFile, CycleEndEntersTheChampionsWithEqualScoresAbove) {
    records::TClubFile club = Club();
    // Ten champions with strictly falling scores; C5 holds 120.
    const int scores[] = {300, 250, 200, 150, 120, 110, 100, 90, 80, 70};
    for (int place = 1; place <= 10; ++place) {
        club.Champion(place) = *records::EncodeChampionLine({"C" + std::to_string(place), scores[place - 1]});
    }
    Put(records::SerializeClubFile(club));

    // A cycle-end score of 120 ties C5 and goes above it, so Winner takes place 5, C5 to C9 move
    // down one place, and C10 drops off.
    const auto result = records::RecordSession(clb, Member("Winner", 6.0, 40, 120), 6, true, run);
    EXPECT_EQ(result.Write, ClubWrite::Written);
    EXPECT_EQ(result.Champion.ChampionPlace, 5);
    EXPECT_EQ(result.Champion.ChampionScore, 120);
    club = Club();
    EXPECT_EQ(records::DecodeChampionLine(club.Champion(5)), (records::TChampion{"Winner", 120}));
    EXPECT_EQ(records::DecodeChampionLine(club.Champion(6)), (records::TChampion{"C5", 120}));
    EXPECT_EQ(records::DecodeChampionLine(club.Champion(10)), (records::TChampion{"C9", 80}));
    // The member starts the next cycle at score 0.
    EXPECT_EQ(records::DecodeMemberLine(club.Member(1)), Member("Winner", 6.0, 40, 0));

    // A score of 10 is below the lowest champion score of 80, so no place is given.
    const auto low = records::RecordSession(clb, Member("Low", 1.0, 20, 10), 6, true, run);
    EXPECT_EQ(low.Champion.ChampionPlace, 0);
    // "Our regrets..." still shows the result that missed the list.
    EXPECT_EQ(low.Champion.ChampionScore, 10);
    // With rating 1.0, below Winner's 6.0, Low becomes member 2, and their score is reset to 0 as
    // well.
    EXPECT_EQ(records::DecodeMemberLine(Club().Member(2)), Member("Low", 1.0, 20, 0));
}

TEST_F(ClubFile, DamagedFileIsNeitherReadNorRewritten) {
    std::string bytes = Bytes();
    bytes[3] = 'X';
    Put(bytes);
    EXPECT_EQ(records::RecordSession(clb, Member("Ann", 1.0), 6, false, run).Write, ClubWrite::Failed);
    EXPECT_EQ(records::DeleteMember(clb, 1, run), ClubWrite::Failed);
    EXPECT_FALSE(records::LoadMember(clb, 1).has_value());
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(ClubFile, FailedWriteKeepsTheOldClubAndSaysSo) {
    Members({5, 4});
    const std::string before = Bytes();
    records::TRecordResult result;
    {
        // The limit lives only in this block, so it applies to RecordSession alone and the reads
        // and check afterwards run normally.
        testsupport::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Active());
        result = records::RecordSession(clb, Member("Ann", 4.5), 6, false, run);
    }
    EXPECT_EQ(result.Write, ClubWrite::Failed);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(records::CheckClubFile(clb, true, run).Status, ClubStatus::Ok);
}

TEST_F(ClubFile, TwoCopiesRecordingInTurnKeepEachOthersLines) {
    // Copy A logged Ann in at place 1; copy B then records Bob above her.
    Members({5.0});
    ASSERT_EQ(records::DecodeMemberLine(Club().Member(1))->Name, "M1");
    const TClubMember ann = Member("M1", 5.0);
    // Bob's 9.0 takes place 1 and pushes M1 to place 2, while copy A still holds slot 1 for M1.
    ASSERT_EQ(records::RecordSession(clb, Member("Bob", 9.0), 6, false, run).Write, ClubWrite::Written);
    // A records Ann's session with the slot it read at log-in: Bob's line stays.
    TClubMember annAfter = ann;
    annAfter.Rating = 6.0;
    annAfter.GameNo = 21;
    // Slot 1 now holds Bob; the result shows the member is matched by name, not overwritten by
    // slot.
    ASSERT_EQ(records::RecordSession(clb, annAfter, 1, false, run).Write, ClubWrite::Written);
    const auto club = Club();
    EXPECT_EQ(records::DecodeMemberLine(club.Member(1)), Member("Bob", 9.0));
    EXPECT_EQ(records::DecodeMemberLine(club.Member(2)), annAfter);
    EXPECT_EQ(club.Member(3), records::memberline::Free);

    // An early leaver of copy A is found by name too.
    ASSERT_EQ(records::DeleteMember(clb, 1, run, "M1"), ClubWrite::Written);
    EXPECT_EQ(records::DecodeMemberLine(Club().Member(1)), Member("Bob", 9.0));
    EXPECT_EQ(Club().Member(2), records::memberline::Free);
    // A member whose line another copy removed is recorded anew, nothing else goes.
    ASSERT_EQ(records::RecordSession(clb, annAfter, 2, false, run).Write, ClubWrite::Written);
    EXPECT_EQ(records::DecodeMemberLine(Club().Member(1)), Member("Bob", 9.0));
    EXPECT_EQ(records::DecodeMemberLine(Club().Member(2)), annAfter);
}

TEST_F(ClubFile, TwoCopiesWritingAtOnceLoseNoLine) {
    // Each copy records its own player over and over; every write reads the
    // file again under the lock, so both players end in the club.
    auto copy = [&](const std::string& name, double rating) {
        for (int k = 1; k <= 30; ++k) {
            // Slot 6 is used only for the first round; later rounds pass slot 1 as the last-known
            // place. After round k the rating is the base plus k*0.01 and games are 20+k, so round
            // 30 leaves 3.30 or 4.30 and 50 games.
            const int slot = k == 1 ? 6 : 1;
            const auto result = records::RecordSession(clb, Member(name, rating + k * 0.01, 20 + k), slot, false, run);
            EXPECT_EQ(result.Write, ClubWrite::Written) << name << " " << k;
        }
    };
    std::thread a(copy, "Ann", 3.0);
    std::thread b(copy, "Bob", 4.0);
    a.join();
    b.join();
    const auto club = Club();
    // Bob's 4.30 ranks above Ann's 3.30.
    EXPECT_EQ(records::DecodeMemberLine(club.Member(1)), Member("Bob", 4.30, 50));
    EXPECT_EQ(records::DecodeMemberLine(club.Member(2)), Member("Ann", 3.30, 50));
    EXPECT_EQ(club.Member(3), records::memberline::Free);
}

TEST_F(ClubFile, MissingOrDamagedClubIsRestoredAndTheDamagedOneKept) {
    for (const char* name : {"Morvane.clb", "Morvane.net"}) {
        // The built-in copies match the shipped files byte for byte, and an unknown name gives no
        // bytes.
        EXPECT_EQ(records::ShippedClubBytes(name), *paths::ReadWholeFile(Shipped / name)) << name;
    }
    EXPECT_TRUE(records::ShippedClubBytes("Other.clb").empty());

    // Missing: the shipped club is put in its place.
    fs::remove(clb);
    // With no file present, the shipped club is written and nothing is set aside.
    auto restore = records::RestoreClubFile(clb);
    EXPECT_TRUE(restore.Restored);
    EXPECT_FALSE(restore.SetAside.has_value());
    EXPECT_EQ(records::CheckClubFile(clb, true, run).Status, ClubStatus::Ok);

    // Damaged: kept under a dated name, a fresh club in its place.
    Members({5.0, 4.0});
    std::string bytes = Bytes();
    bytes[3] = 'X';
    // Byte 3 breaks the check, so restoring keeps the bad file beside the club under a "damaged-"
    // name and writes the shipped bytes in its place.
    Put(bytes);
    restore = records::RestoreClubFile(clb);
    EXPECT_TRUE(restore.Restored);
    ASSERT_TRUE(restore.SetAside.has_value());
    EXPECT_EQ(restore.SetAside->parent_path(), dir);
    EXPECT_TRUE(restore.SetAside->filename().string().starts_with("Morvane.clb.damaged-"));
    EXPECT_EQ(paths::ReadWholeFile(*restore.SetAside), bytes);
    EXPECT_EQ(Bytes(), *paths::ReadWholeFile(Shipped / "Morvane.clb"));

    // Damaged again within the same second: the first kept file stays.
    Put(bytes + "more");
    // A second set-aside file gets its own name, so it does not overwrite the first.
    const auto again = records::RestoreClubFile(clb);
    ASSERT_TRUE(again.SetAside.has_value());
    EXPECT_NE(*again.SetAside, *restore.SetAside);
    EXPECT_EQ(paths::ReadWholeFile(*restore.SetAside), bytes);
    EXPECT_EQ(paths::ReadWholeFile(*again.SetAside), bytes + "more");

    // A valid club found under the lock is left alone.
    Members({7.0});
    const std::string valid = Bytes();
    // A club that passes the check still counts as Restored, but nothing is set aside and the
    // bytes stay unchanged.
    restore = records::RestoreClubFile(clb);
    EXPECT_TRUE(restore.Restored);
    EXPECT_FALSE(restore.SetAside.has_value());
    EXPECT_EQ(Bytes(), valid);
}

}  // namespace
