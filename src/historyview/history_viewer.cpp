/*
 * Builds the modal history dialog: a list of history file numbers on the left, a read-only grid of
 * one file's sessions on the right, a heading and the Ok and Statistics buttons. The constructor
 * calls FillList, which picks a file and calls ShowFile; ShowFile refills the grid, then fixes the
 * player column width and selects the remembered row, and choosing another list row calls ShowFile
 * again. THistoryViewerState is held by reference and outlives the dialog, so FileShown and Row
 * carry the last file and grid row to the next opening, and done() writes the current row back.
 * Texts read from the files are converted from code page 1251.
 */
#include "historyview/history_viewer.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

#include "media/effects.h"
#include "records/history.h"
#include "historyview/statistics_view.h"
#include "widgets/button.h"
#include "words/play_words.h"
#include "text/cp1251.h"
#include "words/words.h"

namespace historyview {

namespace {

constexpr int Margin = 8;
constexpr int HeadingHeight = 40;
constexpr int ListTop = HeadingHeight + Margin;
constexpr int ListHeight = 340;
constexpr int OkHeight = 30;
// The grid starts after the wide list width, so switching the list between narrow and wide never
// moves the grid.
constexpr int GridLeft = Margin + WideListWidth + Margin;
// The grid is as tall as the list plus the Ok button below it, so both columns end at the same
// line.
constexpr int GridHeight = ListHeight + Margin + OkHeight;
const QColor HeaderColour(128, 0, 0);
const QColor HeaderTextColour(255, 255, 160);

QString Ui(int row) {
    const std::string_view w = words::Word(words::Table::Ui, row);
    return QString::fromUtf8(w.data(), static_cast<qsizetype>(w.size()));
}
QString Game(int row) {
    const std::string_view w = words::Word(words::Table::Game, row);
    return QString::fromUtf8(w.data(), static_cast<qsizetype>(w.size()));
}
// History file fields are stored in code page 1251.
QString FromFile(const std::string& bytes) { return QString::fromStdString(text::Cp1251ToUtf8(bytes)); }

// Cells in the colour of their row's kind; the current row gets a background
// of its own once there is more than one row to tell it from.
class THistoryGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* grid = qobject_cast<const QTableWidget*>(option.widget);
        // With a single row, the current row is not marked.
        const bool marked = grid && grid->rowCount() > 1 && grid->currentRow() == index.row();
        p->save();
        p->fillRect(option.rect, marked ? CurrentRowColour : option.palette.color(QPalette::Base));
        const QVariant colour = index.data(Qt::ForegroundRole);
        // The foreground ShowFile set from KindColour, or the palette text colour for an item
        // without one.
        p->setPen(colour.isValid() ? colour.value<QBrush>().color() : option.palette.color(QPalette::Text));
        p->setFont(option.font);
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        // An alignment of 0 falls back to centred; the text is inset 2 pixels on the left and 1 on
        // the right.
        p->drawText(option.rect.adjusted(2, 0, -1, 0), align ? align : Qt::AlignCenter,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
    }
};

}  // namespace

// Any other kind character, local play included, keeps the window text colour.
QColor KindColour(char kind, const QColor& windowText) {
    switch (kind) {
        case 'N': return QColor(0, 128, 0);
        case 'A': return QColor(255, 0, 0);
        case 'T': return QColor(0, 0, 255);
        default: return windowText;
    }
}

QString FileListText(int number, const std::string& date) {
    // The number is zero-padded to four digits: 3 becomes "I0003".
    return QString("File I%1 %2").arg(number, 4, 10, QChar('0')).arg(QString::fromStdString(date));
}

TFHistory::TFHistory(THistoryViewerState& state, std::filesystem::path folder, std::string baseName,
                     QWidget* parent)
    : QDialog(parent), state_(state), folder_(std::move(folder)), baseName_(std::move(baseName)) {
    setWindowTitle(Ui(401));
    setModal(true);

    heading_ = new QLabel(Ui(401), this);
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setAutoFillBackground(true);
    QPalette headingPalette = heading_->palette();
    headingPalette.setColor(QPalette::Window, HeaderColour);
    headingPalette.setColor(QPalette::WindowText, HeaderTextColour);
    heading_->setPalette(headingPalette);
    QFont headingFont = heading_->font();
    headingFont.setBold(true);
    headingFont.setPixelSize(22);
    heading_->setFont(headingFont);

    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    ok_ = new widgets::TQulCardsButton("Ok", this);
    ok_->setObjectName("ButtonOk");
    ok_->SetColorSB(widgets::TColorSB::DRed);
    ok_->SetFontColour(Qt::white);
    ok_->SetColorMouse(QColor(255, 255, 0));
    QFont okFont("Comic Sans MS");
    okFont.setBold(true);
    okFont.setPixelSize(15);
    ok_->setFont(okFont);
    // Accepting goes through done(), which stores the current row.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    grid_ = new QTableWidget(0, GridColumns, this);
    grid_->setObjectName("StringGrid1");
    // The column widths are made for a small sans-serif face.
    QFont small = font();
    small.setPixelSize(11);
    list_->setFont(small);
    grid_->setFont(small);
    grid_->horizontalHeader()->setFont(small);
    grid_->setHorizontalHeaderLabels({Ui(402), Ui(403), Ui(404), Game(0), Game(1), Game(2), Game(3)});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setStyleSheet(
        QString("QHeaderView::section { background-color: %1; color: %2; font-weight: bold;"
                " border: 1px solid %3; padding: 2px; }")
            .arg(HeaderColour.name(), HeaderTextColour.name(), QColor(90, 0, 0).name()));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setWordWrap(false);
    grid_->setItemDelegate(new THistoryGridDelegate(grid_));
    // Rows are stored from 1; a current row of -1 (the grid emptied) leaves state_.Row as it was.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row >= 0) {
            state_.Row = row + 1;
        }
        // The old current row loses its background, the new one gains it.
        if (previous >= 0) {
            // The whole viewport is repainted, because the delegate draws the current row's
            // background and the old row must lose it.
            grid_->viewport()->update();
        }
    });

    int width = 0;
    for (int c = 0; c < GridColumns; ++c) {
        grid_->setColumnWidth(c, ColumnWidths[c]);
        // The widths sum to 555, so the grid is 555 plus both frames wide and the dialog is 8 +
        // 193 + 8 before it, plus that width and 8 after.
        width += ColumnWidths[c];
    }
    grid_->setGeometry(GridLeft, ListTop, width + 2 * grid_->frameWidth(), GridHeight);
    setFixedSize(GridLeft + grid_->width() + Margin, ListTop + GridHeight + Margin);
    // Placed after setFixedSize so the heading spans the final dialog width.
    heading_->setGeometry(0, 0, this->width(), HeadingHeight);

    statistics_ = new widgets::TQulCardsButton(this);
    statistics_->setObjectName("ButtonStatistics");
    const std::string_view statisticsWord = words::PlayWord(words::PlayStatistics);
    statistics_->setText(QString::fromUtf8(statisticsWord.data(), static_cast<qsizetype>(statisticsWord.size())));
    statistics_->SetColorSB(widgets::TColorSB::DRed);
    statistics_->SetFontColour(Qt::white);
    statistics_->SetColorMouse(QColor(255, 255, 0));
    statistics_->setFont(okFont);
    // The button sits in the heading band at the right: 130 wide, 32 high, 4 from the top.
    statistics_->setGeometry(this->width() - Margin - 130, Margin / 2, 130, HeadingHeight - Margin);
    connect(statistics_, &QPushButton::clicked, this, [this] {
        // The History folder lies in the data folder, beside the round file.
        TStatisticsView view(folder_, baseName_, folder_.parent_path() / play::RoundFileName, this);
        // A nested modal dialog; this one waits until it closes.
        view.exec();
    });

    FillList();
    // List row i shows file listed_[i]; the bounds check ignores the placeholder row and row -1.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(listed_.size())) {
            ShowFile(listed_[static_cast<std::size_t>(row)]);
        }
    });
}

void TFHistory::FillList() {
    listed_.clear();
    list_->clear();
    for (const records::THistoryFileInfo& file : records::ListHistoryFiles(folder_, baseName_)) {
        if (!file.Check.Valid) {
            // Listing stops at the first file that fails its check, so no later files are listed
            // after it.
            break;
        }
        listed_.push_back(file.Number);
        list_->addItem(FileListText(file.Number, file.Check.Date));
    }
    // With no valid file, FileShown becomes -1 and a disabled placeholder line fills the list.
    if (listed_.empty()) {
        state_.FileShown = -1;
        state_.Records = 0;
        list_->addItem("No History Files");
        list_->setEnabled(false);
        grid_->setRowCount(0);
        PlaceList(0);
        return;
    }
    const int last = listed_.back();
    // FileShown 0 (first opening) or beyond the last file shows the last one: with files up to 5
    // and FileShown 7, file 5.
    const int shown = (state_.FileShown <= 0 || state_.FileShown > last) ? last : state_.FileShown;
    // Blocks currentRowChanged so selecting the row does not call ShowFile a second time; it is
    // called directly below.
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(shown - 1);
    ShowFile(shown);
}

void TFHistory::PlaceList(int fileShown) {
    // Numbers above 16 widen the list for its scroll bar: file 17 gives 193, file 16 gives 180.
    const int width = fileShown > FilesWithoutScrollBar ? WideListWidth : NarrowListWidth;
    list_->setGeometry(Margin, ListTop, width, ListHeight);
    ok_->setGeometry(Margin, ListTop + ListHeight + Margin, width, OkHeight);
}

void TFHistory::ShowFile(int number) {
    state_.FileShown = number;
    PlaceList(number);
    const auto sessions = records::ReadHistoryRecords(folder_, baseName_, number);
    // Blocked so clearing and refilling the grid do not reach the currentCellChanged handler and
    // overwrite state_.Row.
    const QSignalBlocker blocker(grid_);
    grid_->setRowCount(0);
    // A file that no longer reads gives no sessions, Records 0 and an empty grid.
    state_.Records = sessions ? static_cast<int>(sessions->size()) : 0;
    if (sessions) {
        const QColor windowText = palette().color(QPalette::WindowText);
        grid_->setRowCount(state_.Records);
        for (int r = 0; r < state_.Records; ++r) {
            const records::THistoryRecord& s = (*sessions)[static_cast<std::size_t>(r)];
            const QString cells[GridColumns] = {
                FromFile(s.Time),   FromFile(s.Date),   FromFile(s.Player), FromFile(s.Games),
                FromFile(s.Result), FromFile(s.Rating),
                QString::fromLatin1(s.TypeName().data(), static_cast<qsizetype>(s.TypeName().size()))};
            const QColor colour = KindColour(s.Kind, windowText);
            for (int c = 0; c < GridColumns; ++c) {
                auto* item = new QTableWidgetItem(cells[c].trimmed());
                item->setForeground(colour);
                item->setTextAlignment(c == PlayerColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::Alignment(Qt::AlignCenter));
                grid_->setItem(r, c, item);
            }
        }
    }
    UpdateColumnWidths();
    SelectRememberedRow();
}

void TFHistory::UpdateColumnWidths() {
    const int bodyHeight =
        grid_->height() - 2 * grid_->frameWidth() - grid_->horizontalHeader()->sizeHint().height();
    // Rows are 20 pixels high; when they exceed the body height a vertical scroll bar appears, and
    // the player column shrinks from 210 to 190 so the fixed columns still fit, as there is no
    // horizontal bar.
    const bool scrollBar = grid_->rowCount() * grid_->verticalHeader()->defaultSectionSize() > bodyHeight;
    grid_->setColumnWidth(PlayerColumn, scrollBar ? PlayerWidthBesideScrollBar : ColumnWidths[PlayerColumn]);
}

void TFHistory::SelectRememberedRow() {
    if (grid_->rowCount() == 0) {
        return;
    }
    // The remembered row is clamped to the rows present, e.g. row 12 in a file of 5 sessions
    // selects row 5, and the clamped value is kept.
    const int row = std::clamp(state_.Row, 1, grid_->rowCount());
    grid_->setCurrentCell(row - 1, 0);
    grid_->scrollToItem(grid_->item(row - 1, 0), QAbstractItemView::PositionAtCenter);
    // Set here because during ShowFile the grid's signals are blocked and the handler does not
    // store it.
    state_.Row = row;
}

void TFHistory::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Repeated on showing because the header's size hint, on which the body height depends, may
    // change once the dialog is laid out.
    UpdateColumnWidths();
    SelectRememberedRow();
}

void TFHistory::done(int result) {
    // Runs for Ok and for any other way of closing, so the next opening selects the same row.
    if (grid_->currentRow() >= 0) {
        state_.Row = grid_->currentRow() + 1;
    }
    QDialog::done(result);
}

void ShowHistory(QWidget* parent, THistoryViewerState& state, const std::filesystem::path& folder,
                 const std::string& baseName) {
    media::PlayEffect("WOpenFo", false);
    // The dialog lives on the stack for the duration of exec; only the state passed by reference
    // remains afterwards.
    TFHistory dialog(state, folder, baseName, parent);
    dialog.exec();
}

}  // namespace historyview
