// The club session on temporary club files: who sits down, what a new name
// does to the club line, and who loses his line on leaving early. Each case
// ends by checking both the table's fields and the club file.
#include "club/club_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "paths/atomic_file.h"

namespace {

namespace fs = std::filesystem;

// The shipped club directory comes from a compile definition; the cases only copy Morvane.clb out
// of it and write to the temporary copy.
const fs::path Shipped = MORVANE_SHIPPED_CLUBS;

// The encoded password is dereferenced, so only passwords that encode may be passed here; the test
// at the end relies on "toolong" not encoding.
records::TClubMember Member(const std::string& name, double rating, int games, int score, const std::string& password) {
    return {name, rating, games, score, *records::EncodePassword(password)};
}

class ClubSession : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs of this binary apart, and removing first clears
        // what an aborted earlier run left behind.
        dir = fs::temp_directory_path() / ("morvane-club-session-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        clb = dir / "Morvane.clb";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The shipped club with Ann (place 1) and Bob (place 2).
    void TwoMembers() {
        fs::copy_file(Shipped / "Morvane.clb", clb, fs::copy_options::overwrite_existing);
        records::TClubFile club = *records::ParseClubFile(*paths::ReadWholeFile(clb)).File;
        club.Member(1) = *records::EncodeMemberLine(Member("Ann", 3.5, 27, 140, "ann"));
        club.Member(2) = *records::EncodeMemberLine(Member("Bob", 1.25, 12, -30, "bob"));
        ASSERT_TRUE(paths::WriteFileAtomic(clb, records::SerializeClubFile(club)));
    }
    // The names on places 1..5, "" for a free place.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // MemberPlaces is expected to be 5 here, since every expected list in these cases has five
        // names.
        for (int place = 1; place <= records::MemberPlaces; ++place) {
            const auto member = records::LoadMember(clb, place);
            names.push_back(member ? member->Name : "");
        }
        return names;
    }

    fs::path dir;
    fs::path clb;
    // The run settings outlive a single case; RenameAndEarlyLeave sets WritesDisabled for each
    // case before building the session, so no case inherits the previous one.
    records::TClubRun run;
};

TEST_F(ClubSession, MembersSitDownWithTheirLineNewPlayersWithNothing) {
    struct Case {
        const char* what;
        int place;   // 6: a new player
        bool seated;
        int slot;
        std::string name;
        int gameNo, startScore;
        double rating;
    };
    const Case cases[] = {
        {"first member", 1, true, 1, "Ann", 27, 140, 3.5},
        {"second member", 2, true, 2, "Bob", 12, -30, 1.25},
        {"free place", 3, false, 0, "", 0, 0, 0},
        {"last place, free", 5, false, 0, "", 0, 0, 0},
        {"new player", 6, true, 6, "Carla", 0, 0, 0},
    };
    for (const Case& c : cases) {
        TwoMembers();
        club::TClubSession session(clb, run);
        engine::TableState s;
        // 99 marks fields that ApplyToTable must not touch when nobody sits down; seated players
        // overwrite both with their own line's values.
        s.GameNo = 99;
        s.StartScore = 99;
        if (c.place == 6) {
            session.NewPlayer(c.name, "abc");
        } else if (const auto member = session.Member(c.place)) {
            session.LogIn(c.place, *member);
        }
        session.ApplyToTable(s);
        EXPECT_EQ(s.PlayerSlot, c.slot) << c.what;
        EXPECT_EQ(session.Place(), c.slot) << c.what;
        EXPECT_EQ(s.PlayerName, c.name) << c.what;
        EXPECT_EQ(s.GameNo, c.seated ? c.gameNo : 99) << c.what;
        EXPECT_EQ(s.StartScore, c.seated ? c.startScore : 99) << c.what;
        EXPECT_EQ(session.Player().Name, c.name) << c.what;
        EXPECT_DOUBLE_EQ(session.Player().Rating, c.rating) << c.what;
        // Unseated cases expect an empty password code instead of the encoding of "".
        const std::string password = c.place == 6 ? "abc" : c.place == 1 ? "ann" : c.place == 2 ? "bob" : "";
        EXPECT_EQ(session.Player().PasswordCode, c.seated ? *records::EncodePassword(password) : "") << c.what;
        // No case changes the club file: seating a member only reads his line, and the new player
        // Carla gets no line.
        EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob", "", "", ""})) << c.what;
    }
}

TEST_F(ClubSession, PasswordsAndAMissingClub) {
    TwoMembers();
    club::TClubSession session(clb, run);
    EXPECT_TRUE(session.CheckPassword(1, "ann"));
    EXPECT_FALSE(session.CheckPassword(1, "bob"));
    EXPECT_TRUE(session.CheckPassword(2, "bob"));
    // A free place never matches, even with an empty password.
    EXPECT_FALSE(session.CheckPassword(3, ""));

    // A club file that does not exist gives no member and refuses every password.
    club::TClubSession nowhere(dir / "none.clb", run);
    EXPECT_FALSE(nowhere.Member(1));
    EXPECT_FALSE(nowhere.CheckPassword(1, "ann"));
}

TEST_F(ClubSession, RenameAndEarlyLeave) {
    using Step = std::function<void(club::TClubSession&, engine::TableState&)>;
    // The returned step dereferences Member, so it is only built for the occupied places 1 and 2.
    const auto logIn = [](int place) {
        return [place](club::TClubSession& session, engine::TableState& s) {
            session.LogIn(place, *session.Member(place));
            session.ApplyToTable(s);
        };
    };
    const Step newPlayer = [](club::TClubSession& session, engine::TableState& s) {
        session.NewPlayer("Carla", "abc");
        session.ApplyToTable(s);
    };
    struct Case {
        const char* what;
        Step seat;
        // Renames to "Dora" (password "new") when set, else leaves early.
        bool rename;
        bool online;
        bool writesDisabled;
        std::vector<std::string> names;
        int slotAfter;
        std::string tableName;
        bool removed;
    };
    const Case cases[] = {
        {"member renamed", logIn(2), true, false, false, {"Ann", "Dora", "", "", ""}, 2, "Dora", false},
        {"first member renamed", logIn(1), true, false, false, {"Dora", "Bob", "", "", ""}, 1, "Dora", false},
        {"new player renamed: club untouched", newPlayer, true, false, false, {"Ann", "Bob", "", "", ""}, 6, "Dora",
         false},
        {"club writes off: only the table", logIn(2), true, false, true, {"Ann", "Bob", "", "", ""}, 2, "Dora", false},
        {"member leaves early", logIn(1), false, false, false, {"Bob", "", "", "", ""}, 1, "Ann", true},
        {"second member leaves early", logIn(2), false, false, false, {"Ann", "", "", "", ""}, 2, "Bob", true},
        {"new player leaves: club untouched", newPlayer, false, false, false, {"Ann", "Bob", "", "", ""}, 6, "Carla",
         false},
        {"online leave: club untouched", logIn(2), false, true, false, {"Ann", "Bob", "", "", ""}, 2, "Bob", false},
    };
    for (const Case& c : cases) {
        TwoMembers();
        run.WritesDisabled = c.writesDisabled;
        club::TClubSession session(clb, run);
        engine::TableState s;
        c.seat(session, s);
        // Taken after seating, so the rename branch can check that renaming leaves the game number
        // alone.
        const std::int32_t gameNo = s.GameNo;
        if (c.rename) {
            // While a rename is in progress the table shows the new-player place; after EndRename
            // and Rename the slot is back to the seated one, as slotAfter checks.
            session.BeginRename();
            session.ApplyToTable(s);
            EXPECT_EQ(s.PlayerSlot, club::NewPlayerPlace) << c.what;
            session.EndRename();
            EXPECT_EQ(session.Rename("Dora", "new"), club::RenameOutcome::Renamed) << c.what;
            session.ApplyToTable(s);
            EXPECT_EQ(s.SeatName[3], "Dora") << c.what;
            EXPECT_EQ(session.Player().Name, "Dora") << c.what;
            EXPECT_EQ(session.Player().PasswordCode, *records::EncodePassword("new")) << c.what;
            EXPECT_EQ(s.GameNo, gameNo) << c.what;
        } else {
            // True only when a club line was removed; the later members move up, so when Ann
            // leaves, Bob ends on place 1, while the table keeps the leaver's slot and name.
            EXPECT_EQ(session.RemoveEarlyLeaver(c.online), c.removed) << c.what;
        }
        EXPECT_EQ(s.PlayerSlot, c.slotAfter) << c.what;
        EXPECT_EQ(s.PlayerName, c.tableName) << c.what;
        EXPECT_EQ(Names(), c.names) << c.what;
    }
}

TEST_F(ClubSession, RenamedMemberKeepsHisLineAndPassword) {
    TwoMembers();
    club::TClubSession session(clb, run);
    engine::TableState s;
    session.LogIn(2, *session.Member(2));
    session.ApplyToTable(s);
    // A password too long to encode keeps the old one.
    EXPECT_EQ(session.Rename("Bobby", "toolong"), club::RenameOutcome::Renamed);
    // The line is read back from the file, not from the session, so the rename must have been
    // written.
    const auto member = records::LoadMember(clb, 2);
    ASSERT_TRUE(member);
    // Rating, games and score stay Bob's; only the name changes, and the password stays the one
    // for "bob".
    EXPECT_EQ(*member, Member("Bobby", 1.25, 12, -30, "bob"));
    EXPECT_TRUE(session.CheckPassword(2, "bob"));
}

}  // namespace
