// Whole sessions through the real widgets: every move of the user is a
// synthesized mouse click at the position the layout gives; which move to
// make is asked of the computer player's policy.
#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QMessageBox>
#include <QTest>

#include "computer/move_policy.h"
#include "records/club_file.h"
#include "records/history.h"
#include "shell/dialogs.h"
#include "shell_support.h"

namespace {

using namespace shelltest;
using table::Element;

struct Moves {
    int draws = 0;
    int stockDraws = 0;
    int discards = 0;
    int lays = 0;
};

bool Settled(const engine::TableState& s) { return s.TurnPhase == 3 || s.TurnPhase == 13 || s.TurnPhase == 6; }

// A point of the meld area where a click plays the selection at `slot`.
std::optional<QPoint> TablePointFor(shell::TForm1& form, int slot) {
    const QRect stol = form.View()->ElementRect(Element::Stol);
    for (int y = 2; y < stol.height(); y += 4) {
        for (int x = 2; x < stol.width(); x += 4) {
            if (form.Input()->TableTarget(QPoint(x, y)) == slot) {
                return stol.topLeft() + QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

void ClearSelection(shell::TForm1& form) {
    const engine::Selection& s = form.Input()->Chosen();
    while (s.SelCount > 0) {
        ClickView(form, HandCardPoint(form, s.SelIndex[s.SelCount]));
    }
}

// The user's draw and play of one turn, all by clicks.
void PlayUserTurn(shell::TForm1& form, Moves& moves, bool fromStock) {
    auto& s = form.Game().State();
    ASSERT_EQ(s.TurnPhase, 3);
    engine::Selection copy;
    const int source = fromStock ? 2 : computer::ComputerDecide(s, copy, 3, 1);
    const int before = s.HandCount[3];
    form.Input()->MouseMove(source == 1 && s.PileCount > 0 ? PilePoint(form) : StockPoint(form));
    EXPECT_TRUE(form.Input()->ActsAt(source == 1 && s.PileCount > 0 ? PilePoint(form) : StockPoint(form)));
    ClickView(form, source == 1 && s.PileCount > 0 ? PilePoint(form) : StockPoint(form));
    ASSERT_EQ(s.TurnPhase, 13);
    ASSERT_EQ(s.HandCount[3], before + 1);
    ++moves.draws;
    moves.stockDraws += source == 2 ? 1 : 0;

    if (moves.draws == 1) {
        // Nothing selected: every card may start a selection, and "Sort" is offered.
        for (int i = 1; i <= s.HandCount[3]; ++i) {
            EXPECT_TRUE(form.Input()->ActsAt(HandCardPoint(form, i))) << i;
        }
        EXPECT_TRUE(form.View()->Button7()->isEnabled());
    }

    const engine::Selection& chosen = form.Input()->Chosen();
    for (int step = 0; step < 20 && s.TurnPhase == 13; ++step) {
        const int slot = computer::ComputerDecide(s, copy, 3, 2);
        for (int k = 1; k <= copy.SelCount; ++k) {
            ClickView(form, HandCardPoint(form, copy.SelIndex[k]));
        }
        std::optional<QPoint> target;
        if (chosen.SelCount == copy.SelCount && slot > 0) {
            target = TablePointFor(form, slot);
        }
        if (chosen.SelCount > 0) {
            // Under a selection the hand cannot be re-sorted.
            EXPECT_FALSE(form.View()->Button7()->isEnabled());
        }
        if (chosen.SelCount != copy.SelCount || (slot > 0 && !target)) {
            ClearSelection(form);
            ClickView(form, HandCardPoint(form, 1));
        }
        const int handBefore = s.HandCount[3];
        if (slot > 0 && target && chosen.SelCount == copy.SelCount) {
            ClickView(form, *target);
            ASSERT_LT(s.HandCount[3], handBefore) << "the table refused the lay at " << slot;
            ++moves.lays;
        } else {
            ASSERT_EQ(chosen.SelCount, 1);
            EXPECT_TRUE(form.Input()->ActsAt(PilePoint(form)));
            ClickView(form, PilePoint(form));
            ASSERT_NE(s.TurnPhase, 13) << "the discard was not taken";
            ++moves.discards;
            // No card stays marked once the selection has gone to the pile.
            EXPECT_EQ(form.View()->ElementImage(Element::Hand3), form.View()->Painter().PaintHand(s, 3, true));
        }
    }
    ASSERT_NE(s.TurnPhase, 13);
}

// Plays the round in progress to its end. `shoot` is called once the table
// is well into the round with the user to draw (at most once) and at its end.
void PlayRound(shell::TForm1& form, Moves& moves, const std::function<void(const char*)>& shoot = {}) {
    auto& s = form.Game().State();
    bool midShot = false;
    const int drawsBefore = moves.draws;
    for (int turn = 0; turn < 200 && s.TurnPhase != 6; ++turn) {
        ASSERT_TRUE(WaitUntil([&] { return Settled(s); }))
            << "the computer seats stalled in phase " << int(s.TurnPhase);
        if (s.TurnPhase == 6) {
            break;
        }
        if (s.TurnPhase == 13) {
            // A round left in the user's play phase by an earlier step.
            FAIL() << "unexpected play phase";
        }
        PlayUserTurn(form, moves, moves.draws == 0);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        if (shoot && !midShot && s.TurnPhase != 6 && moves.draws - drawsBefore >= 2) {
            // The next time the user is to draw the table is mid-round.
            ASSERT_TRUE(WaitUntil([&] { return Settled(s); }));
            if (s.TurnPhase == 3) {
                shoot("table");
                midShot = true;
            }
        }
    }
    ASSERT_EQ(s.TurnPhase, 6);
    if (shoot) {
        shoot("round-end");
    }
}

void SaveScreen(shell::TForm1& form, const QString& name) {
    QDir().mkpath(MORVANE_SCREEN_DIR);
    const QImage image = form.grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(QString(MORVANE_SCREEN_DIR) + "/" + name + ".png");
}

// The GIF files of the recordings folder, oldest first.
QStringList Recordings(const DataDir& data) {
    return QDir(QString::fromStdString((data.Path() / "GIFGame").string()))
        .entryList({"*.gif"}, QDir::Files, QDir::Name);
}

TEST(PlaySession, NewPlayerPlaysTwoRoundsByMouseAndTheSessionIsRecorded) {
    DataDir data(1);
    data.Configure([](settings::TSettings& st) {
        st.SaveAsGif = true;
        st.GifDelay = 40;
    });
    shell::TForm1 form;
    form.SetRoundTickMs(1);
    Start(form);
    ASSERT_TRUE(form.StartupDone);
    ASSERT_TRUE(form.TitleShown);
    NewPlayerSession(form, "Tester", "ab");
    auto& s = form.Game().State();
    ASSERT_TRUE(s.GameActive);
    EXPECT_EQ(s.PlayerSlot, 6);
    EXPECT_EQ(s.DealState, 1);
    EXPECT_TRUE(form.QuitItem()->isEnabled());
    EXPECT_TRUE(form.CountItem()->isEnabled());
    EXPECT_EQ(form.View()->Button7()->text(), "To Begin");
    EXPECT_FALSE(form.View()->Button8()->isEnabled());

    Moves moves;
    for (int round = 1; round <= 2; ++round) {
        QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
        ASSERT_EQ(s.DealState, 2);
        PlayRound(form, moves);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(s.GameNo, round);
        EXPECT_TRUE(form.View()->Button8()->isEnabled());
        // With "Save games as GIFs" on, a played round leaves an animation
        // (two rounds within one second share a file name).
        const QStringList gifs = Recordings(data);
        ASSERT_GE(gifs.size(), 1);
        ASSERT_LE(gifs.size(), round);
        const QString gif = QString::fromStdString((data.Path() / "GIFGame").string()) + "/" + gifs.last();
        QImageReader reader(gif);
        ASSERT_TRUE(reader.canRead()) << gif.toStdString();
        EXPECT_EQ(reader.format(), "gif");
        EXPECT_GE(reader.imageCount(), 1);
        EXPECT_LE(reader.imageCount(), 250);
        const int frames = reader.imageCount();
        QImageReader frameReader(gif);
        QImage last;
        int lastDelay = 0;
        for (int i = 0; i < frames; ++i) {
            last = frameReader.read();
            lastDelay = frameReader.nextImageDelay();
            if (i + 1 < frames) {
                EXPECT_EQ(lastDelay, 40) << i;
            }
        }
        EXPECT_EQ(lastDelay, 5000);
        EXPECT_EQ(last.size(), QSize(760, 500));
        if (round == 1) {
            EXPECT_EQ(form.View()->Button7()->text(), "Next game");
            QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
            ASSERT_EQ(s.DealState, 1);
            EXPECT_EQ(form.View()->Button7()->text(), "To Begin of Round");
        }
    }
    EXPECT_GE(moves.draws, 2);
    EXPECT_GE(moves.stockDraws, 1);
    EXPECT_GE(moves.discards, 1);
    const int score = s.SessionScore;

    QTest::mouseClick(form.View()->Button8(), Qt::LeftButton);
    EXPECT_TRUE(form.MenuShown);
    EXPECT_FALSE(s.GameActive);
    EXPECT_FALSE(form.QuitItem()->isEnabled());

    const auto member = records::LoadMember(data.Path() / "Morvane.clb", 1);
    ASSERT_TRUE(member.has_value());
    EXPECT_EQ(member->Name, "Tester");
    EXPECT_EQ(member->GameNo, 2);
    EXPECT_EQ(member->TotalScore, score);
    EXPECT_TRUE(records::CheckMemberPassword(data.Path() / "Morvane.clb", 1, "ab"));
    EXPECT_TRUE(form.MenuButtons().ClubButton(1)->text().startsWith("Tester"));

    const auto history = records::ReadHistoryRecords(data.Path() / "History", "Morvane", 1);
    ASSERT_TRUE(history.has_value());
    ASSERT_EQ(history->size(), 1u);
    EXPECT_EQ(history->front().Player.substr(0, 6), "Tester");
    EXPECT_EQ(std::stoi(history->front().Games), 2);
    EXPECT_EQ(std::stoi(history->front().Result), score);
    EXPECT_EQ(history->front().Kind, 'L');

    // Closing from the menu asks nothing.
    EXPECT_TRUE(form.close());
}

TEST(PlaySession, ScreensOfTheSmallAndTheLargeWindow) {
    for (const int size : {1, 5}) {
        const QString tag = size == 1 ? "small" : "large";
        DataDir data(size);
        shell::TForm1 form;
        form.SetRoundTickMs(1);
        Start(form);
        EXPECT_EQ(form.size(), size == 1 ? QSize(760, 500) : QSize(1520, 1000));
        SaveScreen(form, "title-" + tag);
        QTest::mouseClick(form.TitleScreen(), Qt::LeftButton);
        ASSERT_TRUE(form.MenuShown);
        SaveScreen(form, "menu-" + tag);
        WhenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<shell::TFormPassword*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->Edit1->setText("Rosa");
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        });
        QTest::mouseClick(form.MenuButtons().NewPlayerButton(), Qt::LeftButton);
        ASSERT_TRUE(form.Game().State().GameActive);
        // Rounds until one of them has shown a table well into the round.
        bool midRound = false;
        Moves moves;
        for (int round = 0; round < 6 && !midRound; ++round) {
            if (round > 0) {
                QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
            }
            QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
            PlayRound(form, moves, [&](const char* what) {
                midRound = midRound || QString(what) == "table";
                SaveScreen(form, QString(what) + "-" + tag);
            });
            if (HasFatalFailure()) {
                return;
            }
        }
        EXPECT_TRUE(midRound);
        QString question;
        AnswerMessage(&question, QMessageBox::Yes);
        EXPECT_TRUE(form.close());
        EXPECT_TRUE(question.startsWith("You want to leave from game?")) << question.toStdString();
    }
}

TEST(PlaySession, RefusedActionsShowWhereTheyWereRefused) {
    DataDir data(1);
    shell::TForm1 form;
    form.SetRoundTickMs(1);
    Start(form);
    NewPlayerSession(form, "Nosound", "");
    auto& s = form.Game().State();
    ASSERT_TRUE(s.GameActive);
    QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Settled(s); }));
    ASSERT_EQ(s.TurnPhase, 3) << "the round ended before the user's first turn";
    table::TTableView& view = *form.View();
    auto refusedAt = [&view](QPoint point) { return view.RefusalShown().contains(point); };
    const int hand = s.HandCount[3];
    // The card-click decoration follows only the clicks that did something.
    int decorated = 0;
    form.Input()->OnCardClick = [&decorated] { ++decorated; };

    // The draw phase: "Sort" and "Exit to menu" cannot be pressed, look it,
    // and answer a click with the frame over them.
    for (widgets::TQulCardsButton* button : {view.Button7(), view.Button8()}) {
        ASSERT_FALSE(button->isEnabled());
        EXPECT_TRUE(button->GrayDis());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(refusedAt(button->geometry().center())) << button->text().toStdString();
    }
    // A hand card before the draw.
    ClickView(form, HandCardPoint(form, 2));
    EXPECT_TRUE(refusedAt(HandCardPoint(form, 2)));
    EXPECT_EQ(form.Input()->Chosen().SelCount, 0);

    EXPECT_EQ(decorated, 0);
    ClickView(form, StockPoint(form));
    ASSERT_EQ(s.TurnPhase, 13);
    EXPECT_EQ(decorated, 1);
    // A discard with nothing chosen, and a second draw.
    ClickView(form, PilePoint(form));
    EXPECT_TRUE(refusedAt(PilePoint(form)));
    ClickView(form, StockPoint(form));
    EXPECT_TRUE(refusedAt(StockPoint(form)));
    // One card chosen and a click on the table where it fits nowhere.
    ClickView(form, HandCardPoint(form, 1));
    ASSERT_EQ(form.Input()->Chosen().SelCount, 1);
    const QRect stol = view.ElementRect(Element::Stol);
    std::optional<QPoint> nowhere;
    for (int y = 2; y < stol.height() && !nowhere; y += 6) {
        for (int x = 2; x < stol.width() && !nowhere; x += 6) {
            if (form.Input()->TableTarget(QPoint(x, y)) == 0) {
                nowhere = stol.topLeft() + QPoint(x, y);
            }
        }
    }
    ASSERT_TRUE(nowhere.has_value());
    ClickView(form, *nowhere);
    EXPECT_TRUE(refusedAt(*nowhere));
    // Nothing was changed by any of it, and the frame goes by itself.
    EXPECT_EQ(s.TurnPhase, 13);
    EXPECT_EQ(s.HandCount[3], hand + 1);
    EXPECT_EQ(form.Input()->Chosen().SelCount, 1);
    EXPECT_EQ(decorated, 2);   // the draw and the one card chosen
    EXPECT_TRUE(WaitUntil([&] { return view.RefusalShown().isEmpty(); }, 3000));
    // A legal choice shows no frame.
    ClickView(form, HandCardPoint(form, 1));
    EXPECT_TRUE(view.RefusalShown().isEmpty());
    AnswerMessage(nullptr, QMessageBox::Yes);
    EXPECT_TRUE(form.close());
}

}  // namespace
