/*
 * Wires the table's play aids to one game. The constructor builds the marks overlay and the
 * keyboard play, and routes the keyboard's hint, undo, help and leave keys to this object. It
 * creates the two tool windows and adds the log, hint counter, summary keeper and this object as
 * game listeners, in that order. Each game event therefore reaches the log and the counters before
 * this object, which then redraws from them. Apply re-reads the extra settings, and the destructor
 * takes every listener off again.
 */
#include "playview/play_aids.h"

#include <QTimer>

#include "play/statistics.h"
#include "text/cp1251.h"

namespace playview {

TPlayAids::TPlayAids(QWidget& window, table::TTableView& view, table::TTableInput& input, engine::URummyInt& game,
                     const settings::TExtraSettings& extra)
    : QObject(&window),
      window_(window),
      view_(view),
      input_(input),
      game_(game),
      extra_(extra),
      log_(game.State()),
      summaries_(game.State(), &hints_),
      undo_(game) {
    // The overlay is a child widget of the view, so it covers the table and is deleted with it.
    marks_ = new TTableMarks(&view_);
    keys_ = new TKeyboardPlay(view_, input_, game_, *marks_);
    keys_->Hooks.Hint = [this] { ShowHint(); };
    keys_->Hooks.Undo = [this] { Undo(); };
    // Help and Leave look up their callbacks only when the key comes, so OnHelp and OnLeave may be
    // set after construction or left empty.
    keys_->Hooks.Help = [this] {
        if (OnHelp) OnHelp();
    };
    keys_->Hooks.Leave = [this] {
        if (OnLeave) OnLeave();
    };
    logWindow_ = new TPlayLogWindow(&window_);
    summaryWindow_ = new TRoundSummaryWindow(&window_);
    summaries_.OnRound = [this](const play::RoundSummary& summary) { RoundOver(summary); };
    game_.AddListener(&log_);
    game_.AddListener(&hints_);
    game_.AddListener(&summaries_);
    // Registered last, so the log, hint counter and summary keeper have already taken in each
    // event when MovePlayed and the other handlers run here.
    game_.AddListener(this);
    // Hiding the game screen hides both windows and the hint, whatever the settings say.
    connect(&view_, &table::TTableView::GameScreenHidden, this, &TPlayAids::GameScreenGone);
    Apply();
}

TPlayAids::~TPlayAids() {
    // The keys listen to the game; they are the view's child, which may outlive it.
    delete keys_;
    // Listeners come off in the reverse order of AddListener.
    game_.RemoveListener(this);
    game_.RemoveListener(&summaries_);
    game_.RemoveListener(&hints_);
    game_.RemoveListener(&log_);
}

// A table counts as local only while a game is active in local mode with neither net nor online
// mode set; undo, hints, the log and the summary all depend on it.
bool TPlayAids::LocalTable() const {
    const engine::TableState& s = game_.State();
    return s.GameActive && engine::GameModeOf(s) == engine::GameMode::Local && !s.NetMode && !s.OnlineMode;
}

bool TPlayAids::UndoOffered() const { return extra_.Undo && LocalTable(); }

bool TPlayAids::HintsOffered() const { return extra_.Hints && LocalTable(); }

void TPlayAids::Apply() {
    keys_->Enabled = extra_.KeyboardPlay;
    // Re-sets the window title in case the language changed.
    logWindow_->Caption();
    // The log shows only with its option on, the game screen up and a local table; otherwise it is
    // hidden, even if the user opened it.
    if (!extra_.PlayLog || !view_.GameScreenShown() || !LocalTable()) {
        logWindow_->hide();
    } else {
        ShowLogWindow();
    }
    if (!extra_.RoundSummary) {
        summaryWindow_->hide();
    }
    if (!extra_.Hints) {
        ClearHint();
    }
    // The focus ring is redrawn for the new enabled flag and the current table.
    keys_->Refresh();
}

void TPlayAids::ShowLogWindow() {
    logWindow_->ShowLines(log_.Lines());
    // Placement happens only when the window first appears, so a window the user has moved stays
    // put on later moves.
    if (!logWindow_->isVisible()) {
        PlaceBeside(*logWindow_, window_, 0, true);
        logWindow_->show();
    }
}

void TPlayAids::GameScreenGone() {
    logWindow_->hide();
    summaryWindow_->hide();
    ClearHint();
}

bool TPlayAids::Undo() {
    // An undo refused (option off or table not local) and an undo that fails both play the same
    // error effect and return false.
    if (!UndoOffered() || !undo_.Undo()) {
        view_.PlayEffect("WWrongs", false);
        return false;
    }
    return true;
}

bool TPlayAids::ShowHint() {
    // There is no hint when hints are not offered or the table input does not allow play now;
    // HintFor may also return none.
    const auto hint = HintsOffered() && input_.PlayAllowed() ? play::HintFor(game_.State()) : std::nullopt;
    if (!hint) {
        view_.PlayEffect("WWrongs", false);
        return false;
    }
    // Counted only once a hint is found, so refused requests do not add to the round's count.
    hints_.Count();
    std::vector<QRect> marks;
    // The marks are the hint's hand cards first, then one target: the pile or the stock for a
    // take, the pile for a discard, or the table slot for a lay-out when the slot is above zero.
    for (const int slot : hint->HandSlots) {
        marks.push_back(keys_->HandCardRect(slot));
    }
    if (hint->Advice.Kind == engine::MoveKind::Take) {
        marks.push_back(hint->Advice.Source == engine::DrawSource::Pile ? keys_->PileRect() : keys_->StockRect());
    } else if (hint->Advice.Kind == engine::MoveKind::Discard) {
        marks.push_back(keys_->PileRect());
    } else if (hint->TableSlot > 0) {
        marks.push_back(keys_->TableSlotRect(hint->TableSlot));
    }
    marks_->SetHint(marks, QString::fromStdString(play::HintText(game_.State(), *hint)));
    return true;
}

void TPlayAids::ClearHint() { marks_->ClearHint(); }

void TPlayAids::MovePlayed(int, const engine::Move&, engine::MoveOrigin) {
    // Any move makes a shown hint stale.
    ClearHint();
    if (extra_.PlayLog && LocalTable() && view_.GameScreenShown()) {
        // The log has its line already: the aids listen after it.
        ShowLogWindow();
    }
}

void TPlayAids::RoundDealt(const engine::DeckImage&, bool) {
    ClearHint();
    // A new deal drops the last round's summary. Apply runs later from the event loop, when
    // GameScreenShown already holds, so an early check cannot hide the log.
    summaryWindow_->hide();
    // The deal shows the game screen after telling its listeners.
    QTimer::singleShot(0, this, [this] { Apply(); });
}

void TPlayAids::TurnRestored() {
    ClearHint();
    // After an undo the log is shorter, and ShowLines then rebuilds the list.
    if (logWindow_->isVisible()) {
        logWindow_->ShowLines(log_.Lines());
    }
}

void TPlayAids::RoundOver(const play::RoundSummary& summary) {
    const engine::TableState& s = game_.State();
    // A record is written only when a round file is set and a game is active, and only for rounds
    // ending Won or DeadHeat; other endings are left out of the statistics.
    if (!RoundFile.empty() && s.GameActive) {
        play::RoundRecord record;
        record.Won = summary.Winner == engine::LocalSeat;
        record.Rummy = summary.Rummy;
        record.DeadHeat = summary.How == engine::RoundEnd::DeadHeat;
        record.Penalty = summary.Penalty[engine::LocalSeat];
        record.Hints = summary.Hints;
        // The mode's integer picks one character of the four-letter string as the record's kind.
        record.Kind = "LATN"[static_cast<int>(summary.Mode)];
        record.Player = s.PlayerName;
        if (summary.How == engine::RoundEnd::Won || summary.How == engine::RoundEnd::DeadHeat) {
            play::AppendRoundRecord(RoundFile, record);
        }
    }
    ClearHint();
    if (extra_.RoundSummary && LocalTable()) {
        summaryWindow_->ShowSummary(summary);
        // When the log is showing, the summary is placed its frame height plus 8 pixels lower, so
        // the two windows stack instead of overlapping.
        PlaceBeside(*summaryWindow_, window_, logWindow_->isVisible() ? logWindow_->frameGeometry().height() + 8 : 0);
        summaryWindow_->show();
    }
}

}  // namespace playview
