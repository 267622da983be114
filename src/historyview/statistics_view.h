// The player's statistics from the history and round files, with a chart of
// the results of the last sessions and the running total over them.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include <filesystem>
#include <string>
#include <vector>

#include "play/statistics.h"

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace historyview {

inline constexpr int ChartSessions = 20;

class TStatisticsView : public QDialog {
    Q_OBJECT
public:
    // History files "<base>_I0001.hst".. in `folder`; `roundFile` the round file.
    TStatisticsView(const std::filesystem::path& folder, const std::string& baseName,
                    const std::filesystem::path& roundFile, QWidget* parent = nullptr);

    QComboBox* Players() const { return players_; }
    const play::PlayerStatistics& Shown() const { return shown_; }
    QString FiguresText() const;
    QChartView* Chart() const { return chart_; }
    // Shows the figures of a player (code page 1251 name).
    void ShowPlayer(const std::string& player);

private:
    std::vector<records::THistoryRecord> history_;
    std::vector<play::RoundRecord> rounds_;
    std::vector<std::string> names_;
    play::PlayerStatistics shown_;
    QComboBox* players_ = nullptr;
    QLabel* figures_ = nullptr;
    QChartView* chart_ = nullptr;
};

}  // namespace historyview
