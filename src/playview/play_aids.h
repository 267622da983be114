// The play aids of the table, switched on and off by the "Extras" options:
// the play log window and the round summary window in local play, undo and
// hints against the computer, keyboard play with its focus ring. Follows
// the game as one more listener; acts on it only through the table input
// (keys) and the engine's undo entry.
#pragma once

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/rummy_game.h"
#include "play/hint.h"
#include "play/play_log.h"
#include "play/round_summary.h"
#include "play/turn_undo.h"
#include "playview/keyboard_play.h"
#include "playview/play_windows.h"
#include "playview/table_marks.h"
#include "settings/extra_settings.h"
#include "table/table_input.h"
#include "table/table_view.h"

namespace playview {

class TPlayAids : public QObject, public engine::GameListener {
    Q_OBJECT
public:
    TPlayAids(QWidget& window, table::TTableView& view, table::TTableInput& input, engine::URummyInt& game,
              const settings::TExtraSettings& extra);
    ~TPlayAids() override;

    // Where each finished round leaves its line for the statistics; empty: nowhere.
    std::filesystem::path RoundFile;
    // Escape at the table and F1.
    std::function<void()> OnLeave;
    std::function<void()> OnHelp;

    // The extra settings changed (or the language): shows, hides and captions.
    void Apply();

    // Undo of the local turn; false when it is not allowed or not possible.
    bool Undo();
    // Shows the computer player's move for the local seat; false when no
    // hint can be given now.
    bool ShowHint();
    void ClearHint();

    TPlayLogWindow* LogWindow() const { return logWindow_; }
    TRoundSummaryWindow* SummaryWindow() const { return summaryWindow_; }
    TKeyboardPlay& Keys() const { return *keys_; }
    TTableMarks& Marks() const { return *marks_; }
    const play::PlayLog& Log() const { return log_; }
    const play::HintCounter& Hints() const { return hints_; }
    // Whether undo and hints are offered at this table now.
    bool UndoOffered() const;
    bool HintsOffered() const;

    void MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin origin) override;
    void RoundDealt(const engine::DeckImage& deck, bool dealtHere) override;
    void TurnRestored() override;

private:
    bool LocalTable() const;
    void RoundOver(const play::RoundSummary& summary);
    void ShowLogWindow();
    void GameScreenGone();

    QWidget& window_;
    table::TTableView& view_;
    table::TTableInput& input_;
    engine::URummyInt& game_;
    const settings::TExtraSettings& extra_;
    play::PlayLog log_;
    play::HintCounter hints_;
    play::RoundSummaryKeeper summaries_;
    play::TurnUndo undo_;
    TTableMarks* marks_ = nullptr;
    TKeyboardPlay* keys_ = nullptr;
    QPointer<TPlayLogWindow> logWindow_;
    QPointer<TRoundSummaryWindow> summaryWindow_;
};

}  // namespace playview
