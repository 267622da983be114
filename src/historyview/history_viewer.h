// The history viewer "History of games": the valid history files on the
// left (up to the first missing or damaged one, since the recorder fills
// that gap next), the sessions of one file in a grid on the right, each row
// in the colour of its kind of play.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QTableWidget;

namespace widgets {
class TQulCardsButton;
}

namespace historyview {

inline constexpr int GridColumns = 7;
// Time, Date, Player, Games, Result, Rating, Type.
inline constexpr int ColumnWidths[GridColumns] = {45, 65, 210, 45, 55, 55, 80};
inline constexpr int PlayerColumn = 2;
inline constexpr int PlayerWidthBesideScrollBar = 190;
inline constexpr int NarrowListWidth = 180;   // files 1..16 fit without a scroll bar
inline constexpr int WideListWidth = 193;
inline constexpr int FilesWithoutScrollBar = 16;
// The background of the grid's current row.
inline const QColor CurrentRowColour{255, 236, 160};

// What the viewer keeps for the rest of the run: the file shown (0 before
// the first opening, -1 when there was no valid file), its number of
// records, and the grid row (1 = the first session) to select next time.
struct THistoryViewerState {
    int FileShown = 0;
    int Records = 0;
    int Row = 1;
};

// The text colour of a row: the window text colour for local play, green
// for the network, red for account play, blue for online tables.
QColor KindColour(char kind, const QColor& windowText);

// "File I0003 12.12.2025".
QString FileListText(int number, const std::string& date);

class TFHistory : public QDialog {
    Q_OBJECT
public:
    TFHistory(THistoryViewerState& state, std::filesystem::path folder, std::string baseName,
              QWidget* parent = nullptr);

    QListWidget* ListBox1() const { return list_; }
    QTableWidget* StringGrid1() const { return grid_; }
    widgets::TQulCardsButton* ButtonOk() const { return ok_; }
    // Opens the player's statistics with the chart of the last sessions.
    widgets::TQulCardsButton* ButtonStatistics() const { return statistics_; }
    // The numbers of the files in the list, in list order.
    const std::vector<int>& ListedFiles() const { return listed_; }

    // Shows file n, checking it again first; a file that is no longer valid
    // leaves the grid empty.
    void ShowFile(int number);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FillList();
    void PlaceList(int fileShown);
    void UpdateColumnWidths();
    void SelectRememberedRow();

    THistoryViewerState& state_;
    std::filesystem::path folder_;
    std::string baseName_;
    std::vector<int> listed_;
    QLabel* heading_ = nullptr;
    QListWidget* list_ = nullptr;
    QTableWidget* grid_ = nullptr;
    widgets::TQulCardsButton* ok_ = nullptr;
    widgets::TQulCardsButton* statistics_ = nullptr;
};

// ShowHistory: the sound "WOpenFo", then the viewer as a modal dialog over
// `parent`. History files are "<base>_I0001.hst".. in `folder`.
void ShowHistory(QWidget* parent, THistoryViewerState& state, const std::filesystem::path& folder,
                 const std::string& baseName);

}  // namespace historyview
