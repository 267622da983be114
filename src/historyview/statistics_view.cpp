/*
 * Builds a dialog that reads all history and round records once, at construction, and shows one
 * player's figures beside a chart of their recent sessions. The combo box lists the players found
 * in the history. Picking one calls ShowPlayer, which recomputes shown_ from the stored records
 * and rebuilds both the rich-text table and the chart. FiguresText is the one source of the label
 * and value pairs: the table is parsed back out of it, and it is also the table's accessible name.
 */
#include "historyview/statistics_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include "text/cp1251.h"
#include "words/play_words.h"

namespace historyview {
namespace {

// Player-facing strings come as UTF-8 views; the view's size is passed, so no terminator is
// needed.
QString PlayText(int row) {
    const std::string_view text = words::PlayWord(row);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Player names are stored in code page 1251 and are converted to UTF-8 before Qt sees them.
QString Name(const std::string& cp1251) { return QString::fromStdString(text::Cp1251ToUtf8(cp1251)); }

// "Hints asked: %1" without its number.
QString HintsLabel() {
    // For example "Hints asked: %1" loses "%1" and is trimmed to "Hints asked:". The loop then
    // chops the trailing colon, either the plain one or the other colon form it checks, giving
    // "Hints asked".
    QString label = PlayText(words::PlayHintsAsked).remove("%1").trimmed();
    while (label.endsWith(':') || label.endsWith(QChar(0xFF1A))) {
        label.chop(1);
    }
    return label.trimmed();
}

// An absent best or worst session is shown as a dash rather than a number.
QString Optional(const std::optional<int>& value) { return value ? QString::number(*value) : QString("-"); }

}  // namespace

TStatisticsView::TStatisticsView(const std::filesystem::path& folder, const std::string& baseName,
                                 const std::filesystem::path& roundFile, QWidget* parent)
    : QDialog(parent),
      history_(play::ReadAllHistory(folder, baseName)),
      rounds_(play::ReadRoundRecords(roundFile)),
      names_(play::HistoryPlayers(history_)) {
    setObjectName("StatisticsView");
    setWindowTitle(PlayText(words::PlayStatistics));
    auto* layout = new QVBoxLayout(this);
    players_ = new QComboBox(this);
    players_->setObjectName("PlayerList");
    players_->setAccessibleName(PlayText(words::PlayStatistics));
    for (const std::string& name : names_) {
        players_->addItem(Name(name));
    }
    layout->addWidget(players_);
    auto* row = new QHBoxLayout;
    figures_ = new QLabel(this);
    figures_->setObjectName("Figures");
    figures_->setTextFormat(Qt::RichText);
    figures_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    row->addWidget(figures_);
    chart_ = new QChartView(this);
    chart_->setObjectName("ScoreChart");
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(640, 320);
    row->addWidget(chart_, 1);
    layout->addLayout(row);
    // The signal is connected only after the items were added, so filling the list does not show
    // anyone; from here on each change of selection redraws the figures.
    connect(players_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 (an emptied list) or one outside names_ is ignored.
        if (index >= 0 && index < static_cast<int>(names_.size())) {
            ShowPlayer(names_[static_cast<std::size_t>(index)]);
        }
    });
    // The player of the latest session first.
    const std::string latest = history_.empty() ? std::string() : play::HistoryPlayerName(history_.back());
    const auto at = std::find(names_.begin(), names_.end(), latest);
    if (at != names_.end()) {
        players_->setCurrentIndex(static_cast<int>(at - names_.begin()));
    }
    // Runs even when the latest player is not in the list or the history is empty, so the figures
    // and chart are always filled. When setCurrentIndex did change the index, the handler has
    // already drawn this player once.
    ShowPlayer(latest);
}

QString TStatisticsView::FiguresText() const {
    const play::PlayerStatistics& st = shown_;
    const QList<QPair<QString, QString>> rows = {
        {PlayText(words::PlaySessions), QString::number(st.Sessions)},
        {PlayText(words::PlayRounds), QString::number(st.Rounds)},
        {PlayText(words::PlayWins), QString::number(st.Wins)},
        {PlayText(words::PlayRummy), QString::number(st.Rummies)},
        {PlayText(words::PlayDeadHeats), QString::number(st.DeadHeats)},
        {PlayText(words::PlayAveragePenalty), QString::number(st.AveragePenalty, 'f', 1)},
        {PlayText(words::PlayBestSession), Optional(st.BestSession)},
        {PlayText(words::PlayWorstSession), Optional(st.WorstSession)},
        {HintsLabel(), QString::number(st.Hints)},
    };
    QStringList lines;
    for (const auto& [label, value] : rows) {
        // Each line is "label: value". ShowPlayer splits at the last ": ", so a label that itself
        // holds ": " stays whole.
        lines << label + ": " + value;
    }
    return lines.join("\n");
}

void TStatisticsView::ShowPlayer(const std::string& player) {
    shown_ = play::ComputeStatistics(history_, rounds_, player, ChartSessions);
    QString html = "<table cellspacing=4>";
    for (const QString& line : FiguresText().split('\n')) {
        const qsizetype colon = line.lastIndexOf(": ");
        html += "<tr><td>" + line.left(colon).toHtmlEscaped() + "</td><td align=right><b>" +
                line.mid(colon + 2).toHtmlEscaped() + "</b></td></tr>";
    }
    html += "</table>";
    figures_->setText(html);
    figures_->setAccessibleName(FiguresText());

    auto* chart = new QChart;
    chart->setTitle(PlayText(words::PlayScoreChart));
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* results = new QBarSet(PlayText(words::PlaySession));
    auto* total = new QLineSeries;
    total->setName(PlayText(words::PlayTotal));
    QStringList labels;
    int running = 0;
    int low = 0;
    int high = 0;
    for (std::size_t i = 0; i < shown_.LastScores.size(); ++i) {
        const int score = shown_.LastScores[i];
        running += score;
        *results << score;
        total->append(static_cast<qreal>(i), running);
        // Labels number the shown scores as the last sessions of the total: with 25 sessions and
        // 20 scores they run from 6 to 25.
        labels << QString::number(shown_.Sessions - static_cast<int>(shown_.LastScores.size()) + static_cast<int>(i) + 1);
        // low and high start at 0, so the vertical axis always takes in zero as well as every bar
        // and every running total.
        low = std::min({low, score, running});
        high = std::max({high, score, running});
    }
    auto* bars = new QBarSeries;
    bars->append(results);
    chart->addSeries(bars);
    chart->addSeries(total);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(labels);
    auto* axisY = new QValueAxis;
    // The margin is a tenth of the span, at least 5. A span from -30 to 70 gives 10 and the range
    // -40 to 80, which applyNiceNumbers may widen further.
    const int pad = std::max(5, (high - low) / 10);
    axisY->setRange(low - pad, high + pad);
    axisY->setLabelFormat("%d");
    axisY->applyNiceNumbers();
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    bars->attachAxis(axisX);
    bars->attachAxis(axisY);
    total->attachAxis(axisX);
    total->attachAxis(axisY);
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    // QChartView releases the previous chart without deleting it, so it is deleted here once the
    // new one is in place.
    delete old;
}

}  // namespace historyview
