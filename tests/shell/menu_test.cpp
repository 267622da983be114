// The menu screen's pieces and the history viewer from the menu.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>

#include "historyview/history_viewer.h"
#include "records/history.h"
#include "shell/menu_screen.h"
#include "shell_support.h"
#include "words/words.h"

namespace {

using namespace shelltest;

// Starts the window and leaves the title screen for the menu.
void ToMenu(shell::TForm1& form) {
    // Start must finish the startup before the title screen takes keys, and the Space key is what
    // leaves the title screen for the menu.
    Start(form);
    ASSERT_TRUE(form.StartupDone);
    QTest::keyClick(&form, Qt::Key_Space);
    ASSERT_TRUE(form.MenuShown);
}

// Turns a table::Rect into a QRect, so a widget's geometry can be compared directly with the
// layout's computed rectangle.
QRect R(const table::Rect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

TEST(MenuPieces, ClockFiguresDigitsAndCaptions) {
    EnsureApp();
    // Six digits sit 9 pixels apart from x 15, two digits at 38 and 58, and seven digits get no
    // positions at all.
    const std::vector<int> six{15, 24, 33, 42, 51, 60};
    EXPECT_EQ(shell::ClockDigitX(6), six);
    EXPECT_EQ(shell::ClockDigitX(2), (std::vector<int>{38, 58}));
    EXPECT_TRUE(shell::ClockDigitX(7).empty());
    // Minute 0 maps to figure 1, while minutes 17 and 59 both map to figure 6.
    EXPECT_EQ(shell::ClockFigureOfMinute(0), 1);
    EXPECT_EQ(shell::ClockFigureOfMinute(17), 6);
    EXPECT_EQ(shell::ClockFigureOfMinute(59), 6);

    // The picture names are checked under language 8, then language 0 is set so the hint texts
    // below come out in the English wording expected.
    words::SetLanguage(8);
    EXPECT_EQ(shell::CaptionPictureName(8), "CapEng");
    EXPECT_EQ(shell::EditionPictureName(1, true), "Net__Rus");
    EXPECT_EQ(shell::EditionPictureName(3, false), "EliteFra");
    words::SetLanguage(0);
    // With an empty second argument the hint ends in "NO CONNECT"; with the flag set and a name
    // given, the name "Ann" is shown instead.
    EXPECT_EQ(shell::ClockFigureHint(1, {}), "Dynamic IQ for Windows (percent): NO CONNECT");
    EXPECT_EQ(shell::ClockFigureHint(3, {}), "Best Windows Player: No: NO CONNECT");
    EXPECT_EQ(shell::ClockFigureHint(4, {true, "12", "Ann", ""}), "Best Android Player: Ann");
}

TEST(MenuPieces, EveryClubButtonTakesTheDesignsLookBothWays) {
    EnsureApp();
    QWidget window;
    shell::TMenuButtons buttons(&window);
    // The first Paint argument chooses between the two looks: true gives every club button DCards,
    // false gives DNavy with a cyan font.
    buttons.Paint(true, false);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(buttons.ClubButton(k)->ColorSB(), widgets::TColorSB::DCards) << k;
    }
    buttons.Paint(false, false);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(buttons.ClubButton(k)->ColorSB(), widgets::TColorSB::DNavy) << k;
        EXPECT_EQ(buttons.ClubButton(k)->FontColour(), QColor(0, 255, 255)) << k;
    }
}

TEST(MenuScreen, SmallAndLargeWindowPiecesHintsAndTicks) {
    // The same checks run at window sizes 1 and 5; only size 5 shows the clocks, the radio and the
    // news pictures.
    for (const int size : {1, 5}) {
        DataDir data(size);
        shell::TForm1 form;
        ToMenu(form);
        shell::TMenuScreen* menu = form.MenuScreen();
        // The expected rectangles come from the same layout function the window uses, so the test
        // follows any layout change rather than fixed numbers.
        const table::MenuScreen expected = table::LayoutMenuScreen(form.View()->Layout(), false);
        EXPECT_EQ(form.MenuButtons().NewPlayerButton()->geometry(), R(expected.Button6)) << size;
        EXPECT_EQ(menu->ImAc()->geometry(), R(expected.RightIcons[3]));
        EXPECT_TRUE(menu->ImAc()->isVisible());
        EXPECT_EQ(menu->ImAc()->toolTip(), "You are not logged in to your account!");
        EXPECT_EQ(menu->ImTR()->toolTip(), "Online-Tournament");
        EXPECT_EQ(menu->ImageAdvL2()->toolTip(), "Download \"Morvane.apk\"");
        // No store link is known, so the Google Play icon never shows.
        EXPECT_FALSE(menu->ImageAdvL3()->isVisible());
        // Idle: no news and no chat waiting, so the small icons stay hidden.
        EXPECT_FALSE(menu->NewsIcon()->isVisible());
        EXPECT_FALSE(menu->ChatIcon()->isVisible());
        EXPECT_EQ(menu->ImClock1()->isVisible(), size == 5);
        EXPECT_EQ(menu->ImClock2()->isVisible(), size == 5);
        EXPECT_EQ(menu->ImRadio()->isVisible(), size == 5);
        EXPECT_EQ(menu->ImNews()->isVisible(), size == 5);
        if (size == 5) {
            EXPECT_TRUE(menu->ImClock2()->toolTip().endsWith(": NO CONNECT"))
                << menu->ImClock2()->toolTip().toStdString();
            EXPECT_EQ(menu->ImRadio()->toolTip(), "Qul Internet-Radio: ");
            EXPECT_EQ(menu->ImClock1()->geometry(), R(expected.ImClock1));
            EXPECT_FALSE(menu->ImClock1()->Picture().isNull());
        }
        // Animations are off in the test settings: the two stand on frames 0 and 1.
        EXPECT_EQ(menu->RxGIFAn1()->currentFrameNumber(), 0);
        EXPECT_EQ(menu->RxGIFAn2()->currentFrameNumber(), 1);
        EXPECT_EQ(menu->RxGIFAn1()->state(), QMovie::NotRunning);
        // The flames move with Timer1.
        EXPECT_EQ(form.Timer1().interval(), shell::TMenuScreen::TickMs);
        // The phase is read first, so the wait proves that Timer1 advances the flames within two
        // seconds.
        const int phase = menu->FlamePhase();
        EXPECT_TRUE(WaitUntil([&] { return menu->FlamePhase() != phase; }, 2000));
        // A click on the tournament icon asks to log in first.
        QString message;
        // The answer is installed before the click because the message box is modal and would
        // otherwise block the click.
        AnswerMessage(&message, QMessageBox::Ok);
        QTest::mouseClick(menu->ImTR(), Qt::LeftButton);
        EXPECT_EQ(message, "Log in to your account!");
        EXPECT_TRUE(form.close());
    }
}

TEST(HistoryViewer, OpensFromTheMenuAndRemembersItsFile) {
    DataDir data(1);
    records::HisStr entry;
    entry.HName = "Viewer";
    entry.HKon = 2;
    entry.HRes = 7;
    // Saving one entry is what enables the history button and gives the viewer exactly one file to
    // list.
    ASSERT_TRUE(records::AppendHistory(data.Path() / "History", "Morvane", std::span(&entry, 1)).Saved);
    shell::TForm1 form;
    ToMenu(form);
    EXPECT_TRUE(form.MenuButtons().HistoryButton()->isEnabled());
    QStringList files;
    int rows = 0;
    // The handler is set before the click, because the viewer opens modally and the click returns
    // only after accept.
    WhenModal([&](QWidget* modal) {
        auto* viewer = qobject_cast<historyview::TFHistory*>(modal);
        ASSERT_NE(viewer, nullptr);
        for (int i = 0; i < viewer->ListBox1()->count(); ++i) {
            files << viewer->ListBox1()->item(i)->text();
        }
        rows = viewer->StringGrid1()->rowCount();
        viewer->accept();
    });
    QTest::mouseClick(form.MenuButtons().HistoryButton(), Qt::LeftButton);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("File I0001 "));
    EXPECT_GE(rows, 1);
    // After the viewer closes, the window keeps the number of the file it showed.
    EXPECT_EQ(form.HistoryState().FileShown, 1);
    EXPECT_TRUE(form.close());
}

}  // namespace
