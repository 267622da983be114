// Whole rounds without a mouse: every action of a turn is a key sent to the
// table, the focus moved over the hand and the table places by keys; which
// move to make is asked of the computer player's policy. The play aids
// (log, summary, hint, undo) are checked at the same table.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "computer/move_policy.h"
#include "play/statistics.h"
#include "playview/play_aids.h"
#include "records/club_file.h"
#include "records/history.h"
#include "shell/dialogs.h"
#include "shell_support.h"

namespace {

using namespace shelltest;
using playview::FocusRow;

// Phase 3 is where the user's keyboard turn starts, 13 follows a draw, and 6 ends the round, as
// the turns below assert.
bool Settled(const engine::TableState& s) { return s.TurnPhase == 3 || s.TurnPhase == 13 || s.TurnPhase == 6; }

void Press(shell::TForm1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Keys go to the table view, which receives the table's key presses.
    QTest::keyClick(form.View(), key, modifiers);
}

// Moves the focus to the row wanted with Down presses.
void ToRow(shell::TForm1& form, FocusRow row) {
    playview::TKeyboardPlay& keys = form.PlayAids().Keys();
    // At most three Down presses are tried. The assert fails if the row is still not reached.
    for (int i = 0; i < 3 && keys.Row() != row; ++i) {
        Press(form, Qt::Key_Down);
    }
    ASSERT_EQ(keys.Row(), row);
}

// Selects or unselects hand slot `slot` with the arrows and Space.
void ToggleCard(shell::TForm1& form, int slot) {
    playview::TKeyboardPlay& keys = form.PlayAids().Keys();
    ToRow(form, FocusRow::Hand);
    // Left or Right moves the focus toward the slot, at most twelve times. Space toggles the card
    // once the focus ring sits on it.
    for (int i = 0; i < 12 && keys.HandFocus() != slot; ++i) {
        Press(form, keys.HandFocus() < slot ? Qt::Key_Right : Qt::Key_Left);
    }
    ASSERT_EQ(keys.HandFocus(), slot);
    ASSERT_FALSE(keys.FocusRect().isEmpty()) << "the focus ring shows on the card";
    EXPECT_EQ(keys.FocusRect(), keys.HandCardRect(slot));
    Press(form, Qt::Key_Space);
}

void ClearSelection(shell::TForm1& form) {
    const engine::Selection& chosen = form.Input()->Chosen();
    // The last selected card, SelIndex[SelCount], is toggled off each time, at most twelve times,
    // until none is left.
    for (int guard = 0; guard < 12 && chosen.SelCount > 0; ++guard) {
        ToggleCard(form, chosen.SelIndex[chosen.SelCount]);
    }
    ASSERT_EQ(chosen.SelCount, 0);
}

struct Moves {
    int draws = 0, discards = 0, lays = 0, stockDraws = 0;
};

// The first draw of a test always takes the stock (source 2). Later draws follow the computer
// policy's choice, with P used only when it names the pile and the pile is not empty.
void PlayUserTurnByKeys(shell::TForm1& form, Moves& moves) {
    auto& s = form.Game().State();
    ASSERT_EQ(s.TurnPhase, 3);
    engine::Selection copy;
    const int source = moves.draws == 0 ? 2 : computer::ComputerDecide(s, copy, 3, 1);
    const int before = s.HandCount[3];
    Press(form, source == 1 && s.PileCount > 0 ? Qt::Key_P : Qt::Key_S);
    ASSERT_EQ(s.TurnPhase, 13);
    ASSERT_EQ(s.HandCount[3], before + 1);
    ++moves.draws;
    moves.stockDraws += source == 2 ? 1 : 0;

    const engine::Selection& chosen = form.Input()->Chosen();
    playview::TKeyboardPlay& keys = form.PlayAids().Keys();
    // The policy's second stage fills copy with the cards to play and returns a table slot. The
    // same cards are selected by keys, and the turn runs until the phase leaves 13, at most twenty
    // steps.
    for (int step = 0; step < 20 && s.TurnPhase == 13; ++step) {
        const int slot = computer::ComputerDecide(s, copy, 3, 2);
        ClearSelection(form);
        for (int k = 1; k <= copy.SelCount; ++k) {
            ToggleCard(form, copy.SelIndex[k]);
        }
        bool laid = false;
        if (slot > 0 && chosen.SelCount == copy.SelCount) {
            // T walks the places the selection can go.
            Press(form, Qt::Key_T);
            // T is pressed until the focus reaches the slot or comes to 0, at most forty times. A
            // missed slot falls through to a discard.
            for (int i = 0; i < 40 && keys.TableFocus() != slot && keys.TableFocus() != 0; ++i) {
                Press(form, Qt::Key_T);
            }
            if (keys.TableFocus() == slot) {
                EXPECT_EQ(keys.FocusRect(), keys.TableSlotRect(slot));
                const int handBefore = s.HandCount[3];
                Press(form, Qt::Key_Return);
                ASSERT_LT(s.HandCount[3], handBefore) << "the table refused the lay at " << slot;
                ++moves.lays;
                laid = true;
            }
        }
        // A failed or unwanted lay becomes a discard of a single card, hand slot 1.
        if (!laid) {
            if (chosen.SelCount != 1) {
                ClearSelection(form);
                ToggleCard(form, 1);
            }
            ASSERT_EQ(chosen.SelCount, 1);
            Press(form, Qt::Key_D);
            ASSERT_NE(s.TurnPhase, 13) << "the discard was not taken";
            ++moves.discards;
        }
    }
    ASSERT_NE(s.TurnPhase, 13);
}

void PlayRoundByKeys(shell::TForm1& form, Moves& moves) {
    auto& s = form.Game().State();
    // Up to 200 turns: each waits until the computer seats have played and the phase settles, and
    // the round ends at phase 6.
    for (int turn = 0; turn < 200 && s.TurnPhase != 6; ++turn) {
        ASSERT_TRUE(WaitUntil([&] { return Settled(s); })) << "stalled in phase " << int(s.TurnPhase);
        if (s.TurnPhase == 6) {
            break;
        }
        ASSERT_EQ(s.TurnPhase, 3);
        PlayUserTurnByKeys(form, moves);
        // An ASSERT in the helper returns only from the helper, so the fatal failure is checked to
        // stop here too.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    ASSERT_EQ(s.TurnPhase, 6);
}

// A new player is made and two rounds are played by keys alone. X then leaves, and the club entry,
// the history and the round file must show both games and the session score.
TEST(KeyboardPlay, TwoRoundsByKeysAloneAreRecordedLikeTheMouseRounds) {
    DataDir data(1);
    shell::TForm1 form;
    // A one-millisecond tick keeps the computer seats' turns short.
    form.SetRoundTickMs(1);
    Start(form);
    ASSERT_TRUE(form.TitleShown);
    QTest::keyClick(&form, Qt::Key_Space);
    ASSERT_TRUE(form.MenuShown) << "a key leaves the title";
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<shell::TFormPassword*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // selectAll makes the typed name replace the default one, and Space on the focused button
        // confirms.
        dialog->Edit1->selectAll();
        QTest::keyClicks(dialog->Edit1, "Keys");
        QTest::keyClicks(dialog->Edit2, "cd");
        QTest::keyClicks(dialog->Edit3, "cd");
        dialog->Button1->setFocus();
        QTest::keyClick(dialog->Button1, Qt::Key_Space);
    });
    QTest::keyClick(form.MenuButtons().NewPlayerButton(), Qt::Key_Space);
    auto& s = form.Game().State();
    ASSERT_TRUE(s.GameActive);
    ASSERT_EQ(s.DealState, 1);

    // F1 shows the keys, Escape mid-session asks before leaving.
    QString help;
    AnswerMessage(&help, QMessageBox::Ok);
    Press(form, Qt::Key_F1);
    EXPECT_TRUE(help.startsWith("Keys at the table")) << help.toStdString();

    Moves moves;
    for (int round = 1; round <= 2; ++round) {
        // N starts a dealt round (DealState 1 to 2), and after the round's end N deals the next
        // one.
        Press(form, Qt::Key_N);
        ASSERT_EQ(s.DealState, 2) << "N starts the round";
        if (round == 1) {
            QString question;
            AnswerMessage(&question, QMessageBox::No);
            Press(form, Qt::Key_Escape);
            EXPECT_TRUE(question.startsWith("You want to leave in the main menu?")) << question.toStdString();
            EXPECT_TRUE(s.GameActive) << "No keeps the round";
        }
        PlayRoundByKeys(form, moves);
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(s.GameNo, round);
        if (round == 1) {
            Press(form, Qt::Key_N);
            ASSERT_EQ(s.DealState, 1) << "N deals the next round";
        }
    }
    EXPECT_GE(moves.draws, 2);
    EXPECT_GE(moves.discards, 1);
    const int score = s.SessionScore;

    // X leaves for the menu. The member and the history record are checked against the score taken
    // before leaving.
    Press(form, Qt::Key_X);
    EXPECT_TRUE(form.MenuShown);
    EXPECT_FALSE(s.GameActive);

    const auto member = records::LoadMember(data.Path() / "Morvane.clb", 1);
    ASSERT_TRUE(member.has_value());
    EXPECT_EQ(member->Name, "Keys");
    EXPECT_EQ(member->GameNo, 2);
    EXPECT_EQ(member->TotalScore, score);
    const auto history = records::ReadHistoryRecords(data.Path() / "History", "Morvane", 1);
    ASSERT_TRUE(history.has_value());
    ASSERT_EQ(history->size(), 1u);
    EXPECT_EQ(history->front().Player.substr(0, 4), "Keys");
    EXPECT_EQ(std::stoi(history->front().Games), 2);
    EXPECT_EQ(std::stoi(history->front().Result), score);
    // Each finished round left its line for the statistics.
    const auto rounds = play::ReadRoundRecords(data.Path() / std::string(play::RoundFileName));
    EXPECT_EQ(rounds.size(), 2u);
    EXPECT_TRUE(form.close());
}

// At a one-player table, the test checks the log window, the hint mark, undo back to an equal
// state, switching the aids off and on, and the round's summary.
TEST(PlayAids, LogSummaryHintAndUndoAtATableOfOnesOwn) {
    DataDir data(1);
    shell::TForm1 form;
    form.SetRoundTickMs(1);
    Start(form);
    NewPlayerSession(form, "Aid", "ef");
    auto& s = form.Game().State();
    ASSERT_TRUE(s.GameActive);
    playview::TPlayAids& aids = form.PlayAids();
    Press(form, Qt::Key_N);
    ASSERT_TRUE(WaitUntil([&] { return s.TurnPhase == 3 || s.TurnPhase == 6; }));
    ASSERT_EQ(s.TurnPhase, 3);
    ASSERT_TRUE(aids.LogWindow()->isVisible());
    EXPECT_EQ(aids.LogWindow()->List()->count(), static_cast<int>(aids.Log().Lines().size()));
    EXPECT_GE(aids.Log().Lines().size(), 3u) << "the start and the computer seats' moves";

    // The hint marks the computer player's draw.
    const engine::Move expected = computer::ComputerMove(s, 3);
    Press(form, Qt::Key_H);
    EXPECT_EQ(aids.Hints().Asked(), 1);
    ASSERT_FALSE(aids.Marks().HintMarks().empty());
    EXPECT_EQ(aids.Marks().HintMarks().back(), expected.Source == engine::DrawSource::Pile
                                                   ? aids.Keys().PileRect()
                                                   : aids.Keys().StockRect());

    // Draw, then undo: the whole table is as before, and so is the log.
    const engine::TableState start = s;
    const std::size_t lines = aids.Log().Lines().size();
    Press(form, Qt::Key_S);
    ASSERT_EQ(s.TurnPhase, 13);
    EXPECT_TRUE(aids.Marks().HintMarks().empty()) << "a move clears the hint";
    EXPECT_EQ(aids.Log().Lines().size(), lines + 1);
    Press(form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(s == start);
    EXPECT_EQ(aids.Log().Lines().size(), lines);

    // Switched off in the options, the log window goes and undo is refused.
    form.Extra.PlayLog = false;
    form.Extra.Undo = false;
    aids.Apply();
    EXPECT_FALSE(aids.LogWindow()->isVisible());
    // With undo off, U after the draw leaves the phase at 13.
    Press(form, Qt::Key_S);
    Press(form, Qt::Key_U);
    EXPECT_EQ(s.TurnPhase, 13) << "no undo when switched off";
    form.Extra.PlayLog = true;
    form.Extra.Undo = true;
    aids.Apply();
    EXPECT_TRUE(aids.LogWindow()->isVisible());

    // At the round's end the summary shows, and the next deal closes it.
    Moves moves;
    // One draw is already counted, so the keyboard helper does not force the stock on later turns.
    moves.draws = 1;
    for (int turn = 0; turn < 200 && s.TurnPhase != 6; ++turn) {
        // The turn left open by the draw is finished directly through ApplyMove. A refused policy
        // move falls back to discarding seat 3's first card.
        if (s.TurnPhase == 13) {
            while (s.TurnPhase == 13) {
                const engine::Move next = computer::ComputerMove(s, 3);
                if (form.Game().ApplyMove(3, next) != engine::MoveCheck::Ok) {
                    ASSERT_EQ(form.Game().ApplyMove(3, engine::Move::Discard(s.HandCards[3][1])), engine::MoveCheck::Ok);
                }
            }
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return Settled(s); }));
        if (s.TurnPhase == 3) {
            PlayUserTurnByKeys(form, moves);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    ASSERT_EQ(s.TurnPhase, 6);
    ASSERT_TRUE(aids.SummaryWindow()->isVisible());
    const QString summary = aids.SummaryWindow()->Text();
    EXPECT_TRUE(summary.startsWith("Round 1")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Aid: Penalty")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Hints asked: 1")) << summary.toStdString();
    // N deals again and closes the summary. Yes answers the leave question asked on closing.
    Press(form, Qt::Key_N);
    EXPECT_FALSE(aids.SummaryWindow()->isVisible());
    QString question;
    AnswerMessage(&question, QMessageBox::Yes);
    EXPECT_TRUE(form.close());
}

}  // namespace
