// The result dialogs' contents and the player dialog's checks.
#include <gtest/gtest.h>

#include <QTest>

#include "shell/dialogs.h"
#include "shell_support.h"
#include "words/words.h"

namespace {

using namespace shelltest;

// MakeCount turns a table state and a rating into the count dialog's strings. With GameNo 20, the
// overall and current round counts both read 20. StartScore 40 plus SessionScore -15 gives the
// total of 25. Under language 0 the rating 1.5 prints with a comma and six decimals.
TEST(CountDialog, ValuesFollowTheStateAndTheKindOfPlay) {
    EnsureApp();
    // The language is fixed first because the dialog titles and the number format checked below
    // depend on it.
    words::SetLanguage(0);
    engine::TableState s;
    s.GameNo = 20;
    s.SessionGameNo = 2;
    s.StartScore = 40;
    s.SessionScore = -15;
    shell::TCount c = shell::MakeCount(s, 1.5);
    EXPECT_EQ(c.Count_KonAll, "20");
    EXPECT_EQ(c.Count_KonCur, "20");   // round 20 of a cycle, not 0
    EXPECT_EQ(c.Count_ScoBeg, "40");
    EXPECT_EQ(c.Count_ScoCur, "-15");
    EXPECT_EQ(c.Count_ScoAll, "25");
    EXPECT_EQ(c.Count_ReiBeg, "1,500000");
    // (18 x 1.5 - 1.5) / 20
    EXPECT_EQ(c.Count_ReiCur, "1,275000");

    // GameNo 23 shows as 3 in the current count, so the count runs within a cycle where 20 shows
    // as 20 rather than 0.
    s.GameNo = 23;
    EXPECT_EQ(shell::MakeCount(s, 0).Count_KonCur, "3");
    // Online play hides the current round as "-" and the current rating as "?".
    s.OnlineMode = true;
    c = shell::MakeCount(s, 0);
    EXPECT_EQ(c.Count_KonCur, "-");
    EXPECT_EQ(c.Count_ReiCur, "?");

    // A default state is enough to check the title's form and that the dialog holds seven values.
    shell::TFormCount dialog("Anna", shell::MakeCount(engine::TableState{}, 0), 1);
    EXPECT_EQ(dialog.windowTitle(), "Player:  Anna");
    EXPECT_EQ(dialog.Values().size(), 7);
}

TEST(EndGameDialog, LinesSoundsAndMedalByPlace) {
    EnsureApp();
    words::SetLanguage(0);
    struct Case {
        int place;
        shell::PlayKind kind;
        const char* sound;
        bool medal;
        QStringList lines;
    };
    // Places 1 and 5 give a medal, and place 0 and place 12 do not. A logged-in local game drops
    // the fourth line, and a rating game adds the place to the result line.
    const Case cases[] = {
        {1, shell::PlayKind::Local, "WFiBest", true,
         {"CONGRATULATIONS!!!", "Your result - the best!", "Result: 120", "You become a Master of the Order!"}},
        {1, shell::PlayKind::LocalLoggedIn, "WFiBest", true,
         {"CONGRATULATIONS!!!", "Your result - the best!", "Result: 120"}},
        {5, shell::PlayKind::Local, "WFiGood", true,
         {"CONGRATULATIONS!!!", "Good result!", "Result: 120", "You have hitted in top ten players!"}},
        {0, shell::PlayKind::Local, "WFiBads", false,
         {"Our regrets...", "Your result keeps to wish best", "Result: 120",
          "You have not hitted in ten best players..."}},
        {12, shell::PlayKind::Rating, "WFiBads", false,
         {"Our regrets...", "Your result keeps to wish best", "Result: 120 ; Place: 12",
          "You have not hitted in ten best players..."}},
    };
    for (const Case& c : cases) {
        const shell::EndGameView v = shell::MakeEndGameView(c.place, 120, c.kind);
        // Streaming the place names the failing case in the report.
        EXPECT_EQ(v.Sound, c.sound) << c.place;
        EXPECT_EQ(v.Medal, c.medal) << c.place;
        EXPECT_EQ(v.Lines, c.lines) << c.place;
    }
    shell::TFormEndGame dialog(3, 99, shell::PlayKind::Local, false);
    EXPECT_EQ(dialog.windowTitle(), "The completion of game");
}

// The new-player dialog (kind 6) refuses an empty name and unequal passwords, and accepts an empty
// password.
TEST(PasswordDialog, NewPlayerChecks) {
    EnsureApp();
    words::SetLanguage(0);
    struct Case {
        const char* name;
        const char* password;
        const char* again;
        const char* message;   // empty: accepted
    };
    const Case cases[] = {
        {"", "a", "a", "Incorrect name!"},
        {"Ann", "abc", "abd", "The passwords do not coincide!"},
        {"Ann", "abc", "abc", ""},
        {"Ann", "", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case keeps one case's fields and result out of the next.
        shell::TFormPassword dialog(6, QString(), QString(), {});
        EXPECT_EQ(dialog.windowTitle(), "Welcome!");
        // The name field starts as "Mr.X" and the password field takes at most five characters.
        EXPECT_EQ(dialog.Edit1->text(), "Mr.X");
        EXPECT_EQ(dialog.Edit2->maxLength(), 5);
        dialog.Edit1->setText(c.name);
        dialog.Edit2->setText(c.password);
        dialog.Edit3->setText(c.again);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        EXPECT_EQ(dialog.Message(), c.message) << c.name << "/" << c.password;
        // The dialog is accepted exactly when it shows no message.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, QString(c.message).isEmpty());
    }
}

}  // namespace
