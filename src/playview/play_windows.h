// Two small windows beside the table: the play log, one line a move, and the
// summary of a round that has just ended. Both are tool windows that stand
// beside the main window where the screen has room, so the table stays seen.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include "play/play_log.h"
#include "play/round_summary.h"

namespace playview {

// Puts a tool window beside `main` where the screen has room for it (right,
// left, under it), `below` pixels under its top; a window that may shrink
// goes under the main window in the height left there; the screen's corner
// otherwise.
inline constexpr int MinShrunkHeight = 60;
void PlaceBeside(QWidget& tool, const QWidget& main, int below, bool mayShrink = false);

class TPlayLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit TPlayLogWindow(QWidget* owner);
    void ShowLines(const std::vector<play::LogLine>& lines);
    void Caption();
    QListWidget* List() const { return list_; }

private:
    QListWidget* list_ = nullptr;
};

class TRoundSummaryWindow : public QWidget {
    Q_OBJECT
public:
    explicit TRoundSummaryWindow(QWidget* owner);
    void ShowSummary(const play::RoundSummary& summary);
    // The text shown, one line per row (for tests and screen readers).
    QString Text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* body_ = nullptr;
    QString text_;
};

}  // namespace playview
