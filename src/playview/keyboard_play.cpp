/*
 * Gives the table view a keyboard and screen-reader interface. Focus moves within three rows,
 * tracked by row_, hand_, pile_ and target_: the local hand, the deck (stock or pile) and the lay
 * targets on the table. Keys caught by the event filter either move that focus or call TTableInput
 * actions, view buttons or the outside Hooks. After each handled key or game change, Refresh
 * clamps the hand position, draws the focus ring through TTableMarks and rewrites the view's
 * accessible name and description. Assistive tools are notified only when those texts change.
 */
#include "playview/keyboard_play.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTimer>

#include "play/play_log.h"
#include "playview/table_marks.h"
#include "words/play_words.h"
#include "words/words.h"

namespace playview {
namespace {

QString PlayText(int row) {
    const std::string_view text = words::PlayWord(row);
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// -1 selects the current language.
QString CardName(engine::CardCode card) { return QString::fromStdString(play::ShortCardName(card, -1)); }

QRect ToQRect(const table::Rect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

}  // namespace

// The view is the Qt parent, so this object is deleted with it. StrongFocus lets the view take
// keyboard focus by both tab and click, which the event filter needs in order to see key presses.
TKeyboardPlay::TKeyboardPlay(table::TTableView& view, table::TTableInput& input, engine::URummyInt& game,
                             TTableMarks& marks)
    : QObject(&view), view_(view), input_(input), game_(game), marks_(marks) {
    view_.setFocusPolicy(Qt::StrongFocus);
    view_.installEventFilter(this);
    game_.AddListener(this);
}

TKeyboardPlay::~TKeyboardPlay() { game_.RemoveListener(this); }

// Several notifications within one event-loop pass queue a single Refresh, because refreshQueued_
// stays set until the timer fires.
void TKeyboardPlay::MovePlayed(int, const engine::Move&, engine::MoveOrigin) {
    // The move has not played yet: look again once it has.
    if (!refreshQueued_) {
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshQueued_ = false;
            Refresh();
        });
    }
}

// A new deal puts focus on the stock and the first hand card, then reuses MovePlayed to queue a
// refresh.
void TKeyboardPlay::RoundDealt(const engine::DeckImage&, bool) {
    row_ = FocusRow::Deck;
    pile_ = false;
    hand_ = 1;
    target_ = 0;
    MovePlayed(0, engine::Move{}, engine::MoveOrigin::Here);
}

// Keeps hand_ as it was; Refresh clamps it to the hand size after the restore.
void TKeyboardPlay::TurnRestored() {
    row_ = FocusRow::Deck;
    target_ = 0;
    Refresh();
}

bool TKeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
    // A key press is consumed only when Enabled and Key reports it used; otherwise it passes on to
    // the view.
    if (watched == &view_ && event->type() == QEvent::KeyPress && Enabled) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Key(key->key(), key->modifiers())) {
            return true;
        }
    }
    // Gaining or losing focus changes whether the ring shows, so the ring is recomputed.
    if (watched == &view_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        Refresh();
    }
    return QObject::eventFilter(watched, event);
}

// target_ is taken modulo the current target count, so a stale index still lands on a target: 5
// with 3 targets picks index 2. The result is 0 off the table row or when there are no targets.
int TKeyboardPlay::TableFocus() const {
    const std::vector<int> targets = input_.TableTargets();
    if (row_ != FocusRow::Table || targets.empty()) {
        return 0;
    }
    return targets[static_cast<std::size_t>(target_) % targets.size()];
}

// Hand cards overlap, so a card's rectangle runs only to the next card's x, or the full card width
// if that is smaller. With xs[2] = 40, xs[3] = 60 and card width 71, slot 2 is 20 wide. The last
// card is always full width.
QRect TKeyboardPlay::HandCardRect(int slot) const {
    const engine::TableState& s = game_.State();
    const int n = s.HandCount[engine::LocalSeat];
    if (slot < 1 || slot > n) {
        return {};
    }
    const QRect hand = view_.ElementRect(table::Element::Hand3);
    const auto xs = view_.Painter().HandX(s, engine::LocalSeat, n);
    const int cardWidth = view_.Layout().CardWidth;
    const int right = slot == n ? xs[slot] + cardWidth : std::min(xs[slot + 1], xs[slot] + cardWidth);
    return QRect(hand.left() + xs[slot], hand.top(), right - xs[slot], hand.height());
}

QRect TKeyboardPlay::StockRect() const {
    const QRect deck = view_.ElementRect(table::Element::Koloda);
    // The top card's position depends on the stock count; it is shifted from deck coordinates to
    // view coordinates.
    return ToQRect(table::StockTopRect(view_.Layout(), game_.State().StockCount)).translated(deck.topLeft());
}

QRect TKeyboardPlay::PileRect() const {
    const QRect deck = view_.ElementRect(table::Element::Koloda);
    return ToQRect(table::PileTopRect(view_.Layout(), game_.State().PileCount)).translated(deck.topLeft());
}

QRect TKeyboardPlay::TableSlotRect(int slot) const {
    const table::TableLayout& l = view_.Layout();
    const table::Point at = table::TableSlotPosition(l, slot);
    return QRect(at.X, at.Y, l.CardWidth, l.CardHeight).translated(view_.ElementRect(table::Element::Stol).topLeft());
}

QRect TKeyboardPlay::FocusRect() const {
    const engine::TableState& s = game_.State();
    // The ring shows while the table holds the window's focus, even when
    // another window is active for the moment.
    const QWidget* focus = view_.window() ? view_.window()->focusWidget() : nullptr;
    const bool focused = view_.hasFocus() || focus == &view_ || (focus && view_.isAncestorOf(focus));
    // An empty rectangle hides the ring.
    if (!Enabled || !view_.GameScreenShown() || !focused || !s.GameActive) {
        return {};
    }
    switch (row_) {
        case FocusRow::Hand:
            // The clamp keeps an empty hand at slot 1, for which HandCardRect returns an empty
            // rectangle.
            return HandCardRect(std::clamp(hand_, 1, std::max<int>(1, s.HandCount[engine::LocalSeat])));
        case FocusRow::Deck:
            return pile_ ? PileRect() : StockRect();
        case FocusRow::Table: {
            const int t = TableFocus();
            return t > 0 ? TableSlotRect(t) : view_.ElementRect(table::Element::Stol);
        }
    }
    return {};
}

void TKeyboardPlay::Refresh() {
    const int n = game_.State().HandCount[engine::LocalSeat];
    // Keeps hand_ valid after cards leave the hand, for example 8 becomes 7 when the hand shrinks
    // to 7.
    hand_ = std::clamp(hand_, 1, std::max(1, n));
    marks_.SetFocusRing(FocusRect());
    Announce();
}

QString TKeyboardPlay::FocusName() const {
    const engine::TableState& s = game_.State();
    switch (row_) {
        case FocusRow::Hand: {
            if (hand_ < 1 || hand_ > s.HandCount[engine::LocalSeat]) {
                return PlayText(words::PlayYourHand);
            }
            QString name = CardName(s.HandCards[engine::LocalSeat][hand_]);
            const engine::Selection& chosen = input_.Chosen();
            // A focused card that is in the selection gets a "selected" tag appended.
            for (int k = 1; k <= chosen.SelCount; ++k) {
                if (chosen.SelIndex[k] == hand_) {
                    name += ", " + PlayText(words::PlaySelected);
                }
            }
            return PlayText(words::PlayYourHand) + ": " + name;
        }
        case FocusRow::Deck:
            if (pile_) {
                return PlayText(words::PlayPile) + ": " +
                       (s.PileCount > 0 ? CardName(s.PileCards[s.PileCount]) : PlayText(words::PlayEmpty));
            }
            return PlayText(words::PlayStockCards).replace("%1", QString::number(s.StockCount));
        case FocusRow::Table: {
            const int t = TableFocus();
            return t > 0 ? PlayText(words::PlayTablePlace).replace("%1", QString::number(t))
                         : PlayText(words::PlayTableMelds);
        }
    }
    return {};
}

QString TKeyboardPlay::TableDescription() const {
    const engine::TableState& s = game_.State();
    QStringList parts;
    // The turn line is added only when the phase belongs to a seat 1..3.
    const int seat = engine::SeatOfPhase(s.TurnPhase);
    if (seat >= 1 && seat <= 3) {
        parts << PlayText(words::PlayTurnOf).replace("%1", QString::fromStdString(play::SeatLogName(s, seat)));
    }
    QStringList hand;
    for (int i = 1; i <= s.HandCount[engine::LocalSeat]; ++i) {
        hand << CardName(s.HandCards[engine::LocalSeat][i]);
    }
    parts << PlayText(words::PlayYourHand) + ": " + hand.join(' ');
    parts << PlayText(words::PlayPile) + ": " +
                 (s.PileCount > 0 ? CardName(s.PileCards[s.PileCount]) : PlayText(words::PlayEmpty));
    parts << PlayText(words::PlayStockCards).replace("%1", QString::number(s.StockCount));
    QStringList melds;
    // Each meld is the table slots from First to Last; cards are joined by spaces and melds by
    // semicolons.
    for (const engine::MeldSpan& meld : engine::TableMelds(s)) {
        QStringList cards;
        for (int slot = meld.First; slot <= meld.Last; ++slot) {
            cards << CardName(s.TableCards[slot]);
        }
        melds << cards.join(' ');
    }
    parts << PlayText(words::PlayTableMelds) + ": " + (melds.isEmpty() ? PlayText(words::PlayEmpty) : melds.join("; "));
    return parts.join(". ");
}

void TKeyboardPlay::Announce() {
    const QString name = FocusName();
    const QString description = TableDescription();
    // Unchanged texts are not set again, so a screen reader is not told the same thing twice.
    if (view_.accessibleName() == name && view_.accessibleDescription() == description) {
        return;
    }
    view_.setAccessibleName(name);
    view_.setAccessibleDescription(description);
    // The change event goes out only when the view has focus and accessibility is active.
    if (view_.hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent event(&view_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TKeyboardPlay::Step(int delta) {
    const engine::TableState& s = game_.State();
    switch (row_) {
        case FocusRow::Hand: {
            const int n = std::max<int>(1, s.HandCount[engine::LocalSeat]);
            // Wraps around the hand: with 5 cards, Left from 1 gives (0 - 1 + 5) % 5 + 1 = 5.
            hand_ = (hand_ - 1 + delta + n) % n + 1;
            break;
        }
        case FocusRow::Deck:
            // The deck row has two places, so either direction toggles between stock and pile.
            pile_ = !pile_;
            break;
        case FocusRow::Table: {
            const int n = static_cast<int>(input_.TableTargets().size());
            // The + n keeps the modulo non-negative when stepping left from 0.
            target_ = n > 0 ? (target_ + delta + n) % n : 0;
            break;
        }
    }
}

void TKeyboardPlay::ChangeRow(int delta) {
    static constexpr FocusRow order[] = {FocusRow::Hand, FocusRow::Deck, FocusRow::Table};
    const int i = row_ == FocusRow::Hand ? 0 : row_ == FocusRow::Deck ? 1 : 2;
    // Cycles Hand, Deck, Table. The + 3 makes -1 from Hand land on Table, and the target index
    // restarts.
    row_ = order[(i + delta + 3) % 3];
    target_ = 0;
}

// The first T enters the table row at its first target; further presses step through the targets.
void TKeyboardPlay::NextTarget() {
    if (row_ != FocusRow::Table) {
        row_ = FocusRow::Table;
        target_ = 0;
    } else {
        Step(1);
    }
}

bool TKeyboardPlay::Discard() {
    const engine::Selection& chosen = input_.Chosen();
    // If nothing is selected, the focused hand card is clicked first and only then is the
    // selection discarded.
    if (chosen.SelCount == 0 && row_ == FocusRow::Hand) {
        input_.ClickHandCard(hand_);
    }
    return input_.DiscardSelection();
}

void TKeyboardPlay::Act() {
    const engine::TableState& s = game_.State();
    switch (row_) {
        case FocusRow::Hand:
            input_.ClickHandCard(hand_);
            break;
        case FocusRow::Deck:
            // In phase 3 the deck row draws from the place in focus; otherwise only the pile place
            // discards the selection.
            if (s.TurnPhase == 3) {
                input_.Draw(pile_ ? engine::DrawSource::Pile : engine::DrawSource::Stock);
            } else if (pile_) {
                input_.DiscardSelection();
            }
            break;
        case FocusRow::Table:
            // After a lay that succeeds, focus returns to the hand.
            if (input_.LayAt(TableFocus())) {
                row_ = FocusRow::Hand;
            }
            break;
    }
}

bool TKeyboardPlay::Key(int key, Qt::KeyboardModifiers modifiers) {
    // Returning false lets the key reach the view unhandled.
    if (!Enabled || !view_.GameScreenShown()) {
        return false;
    }
    const engine::TableState& s = game_.State();
    const bool control = modifiers & Qt::ControlModifier;
    bool used = true;
    switch (key) {
        case Qt::Key_Left: Step(-1); break;
        case Qt::Key_Right: Step(1); break;
        case Qt::Key_Up: ChangeRow(-1); break;
        case Qt::Key_Down: ChangeRow(1); break;
        case Qt::Key_Tab: ChangeRow(1); break;
        case Qt::Key_Backtab: ChangeRow(-1); break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter: Act(); break;
        // S and P also move focus to the matching deck place, so the ring follows the action.
        case Qt::Key_S:
            row_ = FocusRow::Deck;
            pile_ = false;
            input_.Draw(engine::DrawSource::Stock);
            break;
        case Qt::Key_P:
            row_ = FocusRow::Deck;
            pile_ = true;
            if (s.TurnPhase == 3) {
                input_.Draw(engine::DrawSource::Pile);
            } else {
                input_.DiscardSelection();
            }
            break;
        case Qt::Key_D:
            Discard();
            break;
        case Qt::Key_T: NextTarget(); break;
        case Qt::Key_O:
            // O and N both click Button7, under different conditions: O requires that sorting is
            // allowed, N that the phase is not 13 and the button is visible.
            if (game_.MaySort() && view_.Button7()->isEnabled()) {
                view_.Button7()->click();
            }
            break;
        case Qt::Key_N:
            if (s.TurnPhase != 13 && view_.Button7()->isEnabled() && view_.Button7()->isVisible()) {
                view_.Button7()->click();
            }
            break;
        case Qt::Key_X:
            if (view_.Button8()->isEnabled() && view_.Button8()->isVisible()) {
                view_.Button8()->click();
            }
            break;
        case Qt::Key_H:
            if (Hooks.Hint) Hooks.Hint();
            break;
        case Qt::Key_U:
            if (Hooks.Undo) Hooks.Undo();
            break;
        case Qt::Key_Z:
            // Z counts as used only together with Control; a plain Z passes on.
            if (control && Hooks.Undo) {
                Hooks.Undo();
            } else {
                used = false;
            }
            break;
        case Qt::Key_F1:
            if (Hooks.Help) Hooks.Help();
            break;
        case Qt::Key_Escape:
            if (Hooks.Leave) Hooks.Leave();
            break;
        default:
            used = false;
    }
    // Every used key refreshes at once, whether or not a game notification also queues a refresh.
    if (used) {
        Refresh();
    }
    return used;
}

}  // namespace playview
