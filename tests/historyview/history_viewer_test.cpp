/*
 * Tests for the history dialog. Each test builds history files with the real recorder
 * (`records::AppendHistory`) in a scratch folder and copies them into a temporary History folder
 * under chosen numbers. It then opens `TFHistory` on a `THistoryViewerState`, which the dialog
 * reads when it opens and writes back as the user picks a file or row. The tests check which files
 * are listed, the grid's cells, colours and widths, how the state carries over to the next
 * opening, and key handling. They also save screenshots of a full dialog and an empty one.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "historyview/history_viewer.h"
#include "records/history.h"
#include "widgets/button.h"
#include "widgets/resources.h"

namespace fs = std::filesystem;
using historyview::TFHistory;
using historyview::THistoryViewerState;

namespace {

// Creates one QApplication on the first call and keeps it for the whole process. The static argc
// and argv live as long as QApplication needs them, and later calls return at once.
void EnsureApp() {
    static QApplication* app = [] {
        // Set before the QApplication exists so the widgets run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "historyview_tests";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        // The program's own pictures give the "Ok" button its real look in
        // the screenshots; without them the button draws its own.
        widgets::RegisterBuiltinResources(MORVANE_BUILTIN_RESOURCES);
        return a;
    }();
    (void)app;
}

const std::string Base = "Morvane";

records::HisStr Session(const char* name, int rounds, int result, double rating, std::uint8_t kind) {
    return records::HisStr{name, rounds, result, rating, kind};
}

class HistoryViewerTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory, which QTemporaryDir removes when the fixture
    // ends. `folder` is where the dialog looks for files; `work` is scratch space for the
    // recorder.
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(temp.isValid());
        folder = fs::path(temp.path().toStdString()) / "History";
        work = fs::path(temp.path().toStdString()) / "work";
    }

    // Appends sessions to file 1 of the work folder (through the recorder
    // of the history files) and copies the result in as file `number`.
    void MakeFile(int number, const std::vector<records::HisStr>& sessions) {
        // Clearing the work folder makes work file 1 start empty, so it ends up holding exactly
        // `sessions`. Each session is appended by its own call with a one-element span.
        fs::remove_all(work);
        const records::THistoryWhen when{"21:07", "12.12.2025"};
        for (const records::HisStr& s : sessions) {
            ASSERT_TRUE(records::AppendHistory(work, Base, std::span(&s, 1), when).Saved);
        }
        fs::create_directories(folder);
        // overwrite_existing lets a test make the same file number again.
        fs::copy_file(work / records::HistoryFileName(Base, 1), folder / records::HistoryFileName(Base, number),
                      fs::copy_options::overwrite_existing);
    }

    // Builds n sessions of one player with 20 games each: result i-5, rating i*0.25 and kind i%4.
    // For example, Sessions(3) has results -5, -4, -3 and kinds 0, 1, 2.
    std::vector<records::HisStr> Sessions(int n) {
        std::vector<records::HisStr> list;
        for (int i = 0; i < n; ++i) {
            list.push_back(Session("Player", 20, i - 5, i * 0.25, static_cast<std::uint8_t>(i % 4)));
        }
        return list;
    }

    QStringList ListTexts(const TFHistory& dialog) {
        QStringList texts;
        for (int i = 0; i < dialog.ListBox1()->count(); ++i) {
            texts << dialog.ListBox1()->item(i)->text();
        }
        return texts;
    }

    QTemporaryDir temp;
    fs::path folder;
    fs::path work;
};

}  // namespace

// Files 1, 2, 3 and 5 exist. The list stops at the gap, and the last listed file (3, with four
// sessions) is shown. Its list row is 2 because list rows count from 0 while file numbers count
// from 1.
TEST_F(HistoryViewerTest, ListsFilesUpToTheFirstGapAndShowsTheLast) {
    MakeFile(1, Sessions(2));
    MakeFile(2, Sessions(3));
    MakeFile(3, Sessions(4));
    MakeFile(5, Sessions(5));   // after the gap: never listed
    THistoryViewerState state;
    TFHistory dialog(state, folder, Base);
    // Each entry carries its file's modification date as dd.MM.yyyy. All files are written during
    // this test, so file 1's date stands for every entry.
    const QString today = QFileInfo(QString::fromStdString((folder / records::HistoryFileName(Base, 1)).string()))
                              .lastModified()
                              .toString("dd.MM.yyyy");
    EXPECT_EQ(ListTexts(dialog), (QStringList{"File I0001 " + today, "File I0002 " + today, "File I0003 " + today}));
    EXPECT_TRUE(dialog.ListBox1()->isEnabled());
    EXPECT_EQ(state.FileShown, 3);
    EXPECT_EQ(state.Records, 4);
    EXPECT_EQ(dialog.ListBox1()->currentRow(), 2);
    EXPECT_EQ(dialog.StringGrid1()->rowCount(), 4);

    // Another file is shown when clicked in the list.
    dialog.ListBox1()->setCurrentRow(0);
    EXPECT_EQ(state.FileShown, 1);
    EXPECT_EQ(dialog.StringGrid1()->rowCount(), 2);
}

// Damaging file 2 ends the list before it, so the intact file 3 is not listed either. The
// remembered file 3 falls back to file 1.
TEST_F(HistoryViewerTest, DamagedFileEndsTheList) {
    MakeFile(1, Sessions(2));
    MakeFile(2, Sessions(2));
    MakeFile(3, Sessions(2));
    {
        const fs::path file = folder / records::HistoryFileName(Base, 2);
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(20);
        f.put('Z');   // inside the first player name
    }
    THistoryViewerState state;
    state.FileShown = 3;   // shown last time, now beyond the last valid file
    TFHistory dialog(state, folder, Base);
    EXPECT_EQ(dialog.ListedFiles(), std::vector<int>{1});
    EXPECT_EQ(state.FileShown, 1);
}

// The History folder is never created here. The dialog shows one disabled placeholder entry, an
// empty grid, FileShown -1 and the narrow list.
TEST_F(HistoryViewerTest, NoHistoryFiles) {
    THistoryViewerState state;
    TFHistory dialog(state, folder, Base);
    EXPECT_EQ(ListTexts(dialog), QStringList{"No History Files"});
    EXPECT_FALSE(dialog.ListBox1()->isEnabled());
    EXPECT_EQ(dialog.StringGrid1()->rowCount(), 0);
    EXPECT_EQ(state.FileShown, -1);
    EXPECT_EQ(dialog.ListBox1()->width(), historyview::NarrowListWidth);
}

// Kinds map to types and colours: 0 Local in the window text colour, 3 Net in green, 1 Account in
// red, 2 Tourney in blue. Ratings show a comma and two decimals (3.5 gives "3,50", 0 gives
// "0,00"). Only the Player column is left-aligned.
TEST_F(HistoryViewerTest, GridRowsColumnsAndColours) {
    MakeFile(1, {Session("Ann", 7, 35, 3.5, 0), Session("Ann/Bob/Cid", 3, -12, -0.05, 3),
                 Session("Max", 20, 140, 12.25, 1), Session("Eve", 1, -40, 0, 2)});
    THistoryViewerState state;
    TFHistory dialog(state, folder, Base);
    QTableWidget* grid = dialog.StringGrid1();
    ASSERT_EQ(grid->rowCount(), 4);
    ASSERT_EQ(grid->columnCount(), 7);
    const QStringList headers = {"Time", "Date", "Player", "Games", "Result", "Rating", "Type"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), headers[c]);
        EXPECT_EQ(grid->columnWidth(c), historyview::ColumnWidths[c]) << c;
    }
    struct Row {
        QStringList cells;
        QColor colour;
    };
    const QColor windowText = dialog.palette().color(QPalette::WindowText);
    const Row rows[] = {
        {{"21:07", "12.12.2025", "Ann", "7", "35", "3,50", "Local"}, windowText},
        {{"21:07", "12.12.2025", "Ann/Bob/Cid", "3", "-12", "-0,05", "Net"}, QColor(0, 128, 0)},
        {{"21:07", "12.12.2025", "Max", "20", "140", "12,25", "Account"}, QColor(255, 0, 0)},
        {{"21:07", "12.12.2025", "Eve", "1", "-40", "0,00", "Tourney"}, QColor(0, 0, 255)},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 7; ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(), rows[r].cells[c]) << r << "," << c;
            EXPECT_EQ(item->foreground().color(), rows[r].colour) << r << "," << c;
            EXPECT_EQ(item->textAlignment() & Qt::AlignHorizontal_Mask,
                      c == historyview::PlayerColumn ? Qt::AlignLeft : Qt::AlignHCenter);
        }
    }
}

// state.Row 2 selects grid row 1, so Row counts from 1. Showing the dialog and processing events
// lets the grid lay out and paint before the viewport is grabbed.
TEST_F(HistoryViewerTest, CurrentRowHasItsOwnBackgroundOnlyAmongSeveral) {
    MakeFile(1, Sessions(3));
    MakeFile(2, Sessions(1));
    THistoryViewerState state;
    state.FileShown = 1;
    state.Row = 2;
    TFHistory dialog(state, folder, Base);
    dialog.show();
    QApplication::processEvents();
    QTableWidget* grid = dialog.StringGrid1();
    ASSERT_EQ(grid->currentRow(), 1);
    const auto background = [grid](int row) {
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualItemRect(grid->item(row, 0));
        // The colour is read two pixels inside the cell's left edge, halfway down, where the row
        // background shows.
        return shot.pixelColor(cell.left() + 2, cell.center().y());
    };
    EXPECT_EQ(background(1), historyview::CurrentRowColour);
    EXPECT_NE(background(0), historyview::CurrentRowColour);

    dialog.ListBox1()->setCurrentRow(1);   // a file of one session
    QApplication::processEvents();
    ASSERT_EQ(grid->rowCount(), 1);
    // With a single row, that row is not drawn in CurrentRowColour.
    EXPECT_NE(background(0), historyview::CurrentRowColour);
}

TEST_F(HistoryViewerTest, RemembersFileAndRowForTheNextOpening) {
    MakeFile(1, Sessions(6));
    MakeFile(2, Sessions(2));
    THistoryViewerState state;
    {
        TFHistory dialog(state, folder, Base);
        dialog.ListBox1()->setCurrentRow(0);
        dialog.StringGrid1()->setCurrentCell(4, 0);
        // exec blocks in its own loop. The zero timer clicks OK once that loop runs, so exec
        // returns Accepted.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.ButtonOk()->click(); });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    }
    // The dialog is destroyed at the closing brace, and state has kept grid row 4 as Row 5.
    EXPECT_EQ(state.FileShown, 1);
    EXPECT_EQ(state.Row, 5);
    TFHistory again(state, folder, Base);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.ListBox1()->currentRow(), 0);
    EXPECT_EQ(again.StringGrid1()->currentRow(), 4);

    // A remembered row beyond the file shown is held at its last row.
    again.ListBox1()->setCurrentRow(1);
    // File 2 holds two sessions, so the remembered Row 5 is held at grid row 1 and stored back as
    // Row 2.
    EXPECT_EQ(again.StringGrid1()->currentRow(), 1);
    EXPECT_EQ(state.Row, 2);
}

// Seventeen files, more than sixteen, widen the list and the OK button. File 17's 40 sessions need
// a vertical scroll bar, so the Player column narrows. The scroll bar is checked only after show
// and processEvents, once the layout has run.
TEST_F(HistoryViewerTest, ListWidensPastSixteenFilesAndPlayerColumnNarrowsBesideTheScrollBar) {
    for (int n = 1; n <= 17; ++n) {
        MakeFile(n, Sessions(n == 17 ? 40 : 2));
    }
    THistoryViewerState state;
    TFHistory dialog(state, folder, Base);
    EXPECT_EQ(state.FileShown, 17);
    EXPECT_EQ(dialog.ListBox1()->width(), historyview::WideListWidth);
    EXPECT_EQ(dialog.ButtonOk()->width(), historyview::WideListWidth);
    EXPECT_EQ(dialog.StringGrid1()->columnWidth(historyview::PlayerColumn), historyview::PlayerWidthBesideScrollBar);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.StringGrid1()->verticalScrollBar()->isVisible());

    // Showing file 16, with two sessions, brings back the narrow list and button and a Player
    // column of 210, with no scroll bar.
    dialog.ListBox1()->setCurrentRow(15);   // file 16: two sessions
    EXPECT_EQ(dialog.ListBox1()->width(), historyview::NarrowListWidth);
    EXPECT_EQ(dialog.ButtonOk()->width(), historyview::NarrowListWidth);
    EXPECT_EQ(dialog.StringGrid1()->columnWidth(historyview::PlayerColumn), 210);
    QApplication::processEvents();
    EXPECT_FALSE(dialog.StringGrid1()->verticalScrollBar()->isVisible());
}

TEST_F(HistoryViewerTest, EscapeCloses) {
    MakeFile(1, Sessions(2));
    THistoryViewerState state;
    TFHistory dialog(state, folder, Base);
    // The key is sent from a zero timer so that it arrives while exec's loop is running.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST_F(HistoryViewerTest, Screenshot) {
    std::vector<records::HisStr> sessions;
    const char* names[] = {"Ann", "Ann/Bob/Cid", "Maximilian", "Eve", "Boris"};
    // The 24 sessions cycle through five names, games run from 1 to 20, and kinds (i*3)%4 run 0,
    // 3, 2, 1, so every colour appears. For example, i = 1 gives result 37 - 60 = -23 and rating
    // -6.25.
    for (int i = 0; i < 24; ++i) {
        sessions.push_back(Session(names[i % 5], 1 + i % 20, (i * 37) % 150 - 60, i * 1.75 - 8,
                                   static_cast<std::uint8_t>((i * 3) % 4)));
    }
    for (int n = 1; n <= 3; ++n) {
        MakeFile(n, sessions);
    }
    THistoryViewerState state;
    // Row 6 makes grid row 5 current in the shown file.
    state.Row = 6;
    TFHistory dialog(state, folder, Base);
    dialog.show();
    QApplication::processEvents();
    QDir().mkpath(MORVANE_TEST_OUTPUT);
    const QImage shot = dialog.grab().toImage();
    EXPECT_TRUE(shot.save(QString(MORVANE_TEST_OUTPUT) + "/history-viewer.png"));

    // A folder that does not exist gives the empty-dialog picture.
    TFHistory empty(state, fs::path(temp.path().toStdString()) / "none", Base);
    empty.show();
    QApplication::processEvents();
    EXPECT_TRUE(empty.grab().toImage().save(QString(MORVANE_TEST_OUTPUT) + "/history-viewer-empty.png"));
}
