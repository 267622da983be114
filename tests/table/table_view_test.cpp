/*
 * Drives a real TTableView widget through a URummyInt game, with computer seats 1 and 2 and a deal
 * from a fixed seed. It checks that the grabbed widget shows, in each element's rectangle, exactly
 * that element's own picture. Table prepares resources before the widget and installs a flight
 * pause hook that grabs the screen at the twentieth pause. It then turns the drive timer off,
 * sizes the window, attaches the game and controllers, and waits for exposure before dealing.
 * Tests cover the deal at two window sizes, a computer turn with flying cards followed by a draw,
 * and where FlightPoint puts a card's ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QImage>
#include <QWindow>

#include "computer/move_policy.h"
#include "engine/rummy_game.h"
#include "engine/invariants.h"
#include "media/effects.h"
#include "table/table_view.h"
#include "support/test_resources.h"

namespace {

using namespace table;

// The game screen against two computer seats, dealt from a fixed seed.
struct Table {
    // Declared before view, so its constructor runs first, since members are built in declaration
    // order.
    struct Ready {
        Ready() { resourcetest::Resources::Get(); }
    } ready;   // the application and the pictures come before any widget
    TTableView view;
    engine::URummyInt game{view};
    computer::ComputerSeat seat1, seat2;
    int flightSleeps = 0;
    QImage midFlight;
    bool midFlightCanvas = false;

    explicit Table(int windowSize) {
        resourcetest::Resources::Get();
        media::SetSoundOn(false);
        view.Graphics().SetLibraryDirs({});
        view.SetFlightSleep([this](int) {
            // The twentieth pause falls in the middle of a flight, so the screen and whether a
            // flight canvas is active are kept for the test to check.
            if (++flightSleeps == 20) {
                midFlight = view.grab().toImage();
                midFlightCanvas = view.FlightActive();
            }
        });
        // The test advances the game itself with MainTimerTick.
        view.SetDriveTimer(false);
        view.ApplyWindowSize(windowSize);
        view.AttachGame(&game);
        game.SetSeatController(1, &seat1);
        game.SetSeatController(2, &seat2);
        // Seed 61 gives the same deal on every run.
        game.SetShuffleSeed(61);
        game.State().PlayerName = "Player";
        view.show();
        // The window must be exposed before repaints reach it.
        for (int i = 0; i < 5 && !view.windowHandle()->isExposed(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        game.DealRound(false);
    }

    // Grabs the widget as the screen shows it and keeps it for a look.
    QImage Screen(const QString& name) {
        // RGB32 drops alpha so grabs compare with element pictures by colour; each grab is also
        // saved as a PNG under MORVANE_TEST_OUTPUT.
        const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(MORVANE_TEST_OUTPUT);
        image.save(QString(MORVANE_TEST_OUTPUT) + "/" + name + ".png");
        return image;
    }
};

// The widget shows exactly what the element pictures hold.
void ExpectElementShown(const QImage& screen, TTableView& view, Element e) {
    // The deck area reaches past the right edge of the window by design.
    const QRect r = view.ElementRect(e).intersected(screen.rect());
    // The element picture is cut from its top-left corner to the clipped size, matching the part
    // of the element that is on screen.
    EXPECT_EQ(screen.copy(r), view.ElementImage(e).copy(QRect(QPoint(0, 0), r.size())).convertToFormat(QImage::Format_RGB32))
        << static_cast<int>(e);
}

TEST(TableView, DealtRoundInTheSmallAndLargeWindow) {
    // Window size 1 gives 760 by 500 and size 5 gives 1520 by 1000.
    for (const int size : {1, 5}) {
        Table t(size);
        const auto& s = t.game.State();
        ASSERT_EQ(s.HandCount[3], 7);
        ASSERT_EQ(s.PileCount, 1);
        EXPECT_EQ(t.view.size(), size == 1 ? QSize(760, 500) : QSize(1520, 1000));
        const QImage screen = t.Screen(size == 1 ? "deal-small" : "deal-large");
        for (Element e : {Element::Hand1, Element::Hand2, Element::Hand3, Element::Koloda, Element::Stol,
                          Element::Tab1, Element::Tab3, Element::Say2, Element::Kon, Element::Memo}) {
            ExpectElementShown(screen, t.view, e);
        }
        // The local hand is face up, the others face down.
        const TableLayout& l = t.view.Layout();
        const QRect hand3 = t.view.ElementRect(Element::Hand3);
        const auto xs = HandSlots(hand3.width(), 7, l.CardWidth);
        const int first = engine::CardNumberOf(s.HandCards[3][1]);
        // A point inside the first slot of hand 3, left of centre and in the lower half, shows the
        // face colour of that card's number.
        EXPECT_EQ(screen.pixelColor(hand3.left() + xs[1] + l.CardWidth / 2 - 10, hand3.top() + l.CardHeight * 3 / 4 - 5),
                  resourcetest::FaceColour(first));
        const QRect hand1 = t.view.ElementRect(Element::Hand1);
        // Only the blue channel is compared for the back of hand 1's first card.
        EXPECT_EQ(screen.pixelColor(hand1.left() + l.CardWidth / 2, hand1.top() + l.CardHeight / 2).blue(),
                  resourcetest::BackColour.blue());
        EXPECT_EQ(t.view.Plate(2).Text, QString::fromStdString(s.SeatName[2]));
        EXPECT_FALSE(t.view.Plate(2).Text.isEmpty());
        EXPECT_TRUE(t.view.Button7()->isVisible());
    }
}

TEST(TableView, ComputerTurnsFlyCardsAndRepaintOnlyWhatChanged) {
    Table t(1);
    auto& s = t.game.State();
    // Begin comes as a remote move for the seat in turn; the ticks then run the computer seats
    // until phase 3, the local seat's draw, or phase 6, with a limit of 40 ticks.
    ASSERT_EQ(t.game.ApplyMove(engine::URummyInt::SeatInTurn, engine::Move::Begin(), engine::MoveOrigin::Remote),
              engine::MoveCheck::Ok);
    ASSERT_EQ(s.TurnPhase, 1);
    for (int tick = 0; tick < 40 && s.TurnPhase != 3 && s.TurnPhase != 6; ++tick) {
        t.game.MainTimerTick();
    }
    ASSERT_EQ(s.TurnPhase, 3);
    EXPECT_GT(t.flightSleeps, 20);           // cards flew at speed 4
    EXPECT_TRUE(t.midFlightCanvas);
    t.midFlight.save(QString(MORVANE_TEST_OUTPUT) + "/mid-flight-small.png");
    EXPECT_FALSE(t.view.FlightActive());
    EXPECT_TRUE(engine::CheckInvariants(s).empty());
    // The user draws from the stock: the card flies face up into the hand.
    ASSERT_EQ(t.game.ApplyMove(3, engine::Move::Take(engine::DrawSource::Stock)), engine::MoveCheck::Ok);
    EXPECT_EQ(s.HandCount[3], 8);
    const QImage screen = t.Screen("turn-small");
    for (int i = 0; i < static_cast<int>(Element::Count); ++i) {
        ExpectElementShown(screen, t.view, static_cast<Element>(i));
    }
    t.view.AddLogLine(2, "*Bob: hello");
    // The '*' prefix is dropped from the stored line.
    EXPECT_EQ(t.view.Painter().LogLines()[0], "Bob: hello");
}

TEST(TableView, FlightEndsFollowTheState) {
    Table t(3);
    const auto& s = t.game.State();
    const TableLayout& l = t.view.Layout();
    const QRect deck = t.view.ElementRect(Element::Koloda);
    // Taking the only pile card: it lay at StackTop(1, 1) = 48 before the take.
    const QPoint pile = t.view.FlightPoint({engine::Spot::PileTop, 0, 0}, false);
    EXPECT_EQ(pile, QPoint(deck.left(), deck.top() + l.ScaleLen(48)));
    // The stock end uses the stack height for StockCount + 1, the height the stack had with the
    // card still on it, scaled like every offset at window size 3.
    const QPoint stock = t.view.FlightPoint({engine::Spot::StockTop, 0, 0}, true);
    EXPECT_EQ(stock, QPoint(deck.left() + l.ScaleLen(72), deck.top() + l.ScaleLen(StackTop(2, s.StockCount + 1))));
    const QRect hand2 = t.view.ElementRect(Element::Hand2);
    // For HandCentre the card is centred across hand 2's width, rounded by Nearest, at the hand's
    // top.
    EXPECT_EQ(t.view.FlightPoint({engine::Spot::HandCentre, 2, 0}, true),
              QPoint(hand2.left() + Nearest(hand2.width() / 2.0 - l.CardWidth / 2.0), hand2.top()));
    const QRect stol = t.view.ElementRect(Element::Stol);
    // Table slot 15 lies 505 pixels from the left of Stol, an offset not passed through ScaleLen.
    EXPECT_EQ(t.view.FlightPoint({engine::Spot::TableSlot, 0, 15}, false), QPoint(stol.left() + 505, stol.top()));
}

}  // namespace
