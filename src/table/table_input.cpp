/*
 * Turns mouse input on the table view into moves of the local seat (seat 3). The event filter
 * passes releases, moves, leaves and context menus to MouseUp, MouseMove and the popup check.
 * MouseUp finds the element and card under the pointer, then selects hand cards, draws, discards
 * or lays through Play, which applies the move to the game. chosen_ is the selection shared with
 * the view's painter. The game's listener callbacks reset it whenever the hand changes under it.
 * MouseMove sets the cursor from ActsAt and opens or closes the game-counter balloon when the
 * pointer enters or leaves the game plate.
 */
#include "table/table_input.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <algorithm>

#include "engine/rules.h"
#include "widgets/cursors.h"
#include "table/voice.h"

namespace table {

TTableInput::TTableInput(TTableView& view, engine::URummyInt& game)
    : QObject(&view), view_(view), game_(game) {
    // The lambda reads LangId and VoiceDirs when it runs, so later changes to them take effect.
    Speak = [this](engine::CardCode code) { return SpeakCard(code, LangId, VoiceDirs); };
    // Mouse tracking delivers moves without a button pressed; the cursor shape and the counter
    // balloon need them.
    view_.setMouseTracking(true);
    view_.installEventFilter(this);
    // The view's painter marks this selection on the local hand.
    view_.SetSelection(&chosen_);
    game_.AddListener(this);
}

// Undoes the constructor's links. The balloon has no parent, so it is deleted here, while
// konAnchor_ is a child of the view.
TTableInput::~TTableInput() {
    game_.RemoveListener(this);
    view_.SetSelection(nullptr);
    if (balloon_) {
        delete balloon_;
    }
}

void TTableInput::MovePlayed(int, const engine::Move&, engine::MoveOrigin) {
    // The selection holds hand slot indexes, which stop matching once a move or a deal changes the
    // hands.
    engine::ResetSelection(chosen_);
}

void TTableInput::RoundDealt(const engine::DeckImage&, bool) {
    engine::ResetSelection(chosen_);
}

void TTableInput::TurnRestored() {
    engine::ResetSelection(chosen_);
    view_.RepaintHand(engine::LocalSeat, true);
    SyncButton7();
}

bool TTableInput::ClickHandCard(int slot) {
    const engine::TableState& s = game_.State();
    // Accepts only slots 1..HandCount of seat 3, and only while play is allowed in the play phase
    // 13.
    if (!PlayAllowed() || s.TurnPhase != 13 || slot < 1 || slot > s.HandCount[3]) {
        return false;
    }
    // A refused click plays the error sound and leaves the selection unchanged.
    if (engine::CheckSelectionClick(s, chosen_, 3, slot) == engine::SelectionClick::Refuse) {
        view_.PlayEffect("WWrongs", false);
        return false;
    }
    engine::ClickSelection(s, chosen_, 3, slot);
    CloseCounterHint();
    view_.RepaintHand(3, true);
    SyncButton7();
    return true;
}

bool TTableInput::Draw(engine::DrawSource source) {
    const engine::TableState& s = game_.State();
    // The chosen source must hold at least one card; drawing is only allowed in phase 3.
    const bool full = source == engine::DrawSource::Pile ? s.PileCount > 0 : s.StockCount > 0;
    if (!PlayAllowed() || s.TurnPhase != 3 || !full) {
        return false;
    }
    return Play(engine::Move::Take(source));
}

bool TTableInput::DiscardSelection() {
    const engine::TableState& s = game_.State();
    // Discarding needs exactly one selected card, which is read from SelIndex[1].
    if (!PlayAllowed() || s.TurnPhase != 13 || chosen_.SelCount != 1) {
        return false;
    }
    return Play(engine::Move::Discard(s.HandCards[3][chosen_.SelIndex[1]]));
}

bool TTableInput::LayAt(int target) {
    const engine::TableState& s = game_.State();
    // A lay takes one card or three and more; two selected cards never lay. The target must be
    // above 0.
    if (!PlayAllowed() || s.TurnPhase != 13 || !(chosen_.SelCount == 1 || chosen_.SelCount >= 3) || target <= 0) {
        return false;
    }
    const bool played = Play(engine::Move::Lay(engine::SelectedCards(s, chosen_, 3),
                                               static_cast<engine::SelectionKind>(chosen_.SelKind), target));
    // The button is synced whether or not the move was accepted.
    SyncButton7();
    return played;
}

std::vector<int> TTableInput::TableTargets() const {
    std::vector<int> targets;
    const engine::TableState& s = game_.State();
    // Gives each distinct target once, in table slot order. The list is empty outside phase 13 or
    // with 0 or 2 cards selected. PlayAllowed is not checked here.
    if (s.TurnPhase != 13 || !(chosen_.SelCount == 1 || chosen_.SelCount >= 3)) {
        return targets;
    }
    for (int d = 1; d <= engine::TableSlots; ++d) {
        const int t = engine::TableTargetAt(s, chosen_, engine::LocalSeat, d);
        if (t > 0 && std::find(targets.begin(), targets.end(), t) == targets.end()) {
            targets.push_back(t);
        }
    }
    return targets;
}

bool TTableInput::PlayAllowed() const {
    const engine::TableState& s = game_.State();
    // No move is taken while a card is flying or the game is still applying a move.
    return s.GameActive && s.DealState == engine::RoundRunning && !view_.FlightActive() &&
           !game_.MoveInProgress();
}

bool TTableInput::Play(const engine::Move& move) {
    if (game_.ApplyMove(engine::LocalSeat, move) == engine::MoveCheck::Ok) {
        // UserActed is emitted only for a move the game accepts.
        emit UserActed();
        return true;
    }
    return false;
}

int TTableInput::HandCardAt(int seat, int x) const {
    const engine::TableState& s = game_.State();
    const int n = s.HandCount[seat];
    if (n <= 0) {
        return 0;
    }
    const auto xs = view_.Painter().HandX(s, seat, n);
    const int cardWidth = view_.Layout().CardWidth;
    // Card i's hit range runs from its x up to one pixel before card i+1's x; the last card gets
    // its full width. For example, with xs 0 and 20, width 50 and 2 cards, x 0..19 gives 1 and
    // 20..69 gives 2. An empty slot gives 0.
    for (int i = n; i >= 1; --i) {
        const int right = i == n ? xs[i] + cardWidth - 1 : xs[i + 1] - 1;
        if (x >= xs[i] && x <= right) {
            return s.HandCards[seat][i].IsEmpty() ? 0 : i;
        }
    }
    return 0;
}

// 0 when the point is over no table slot; otherwise whatever the rules give for the current
// selection at that slot.
int TTableInput::TableTarget(QPoint local) const {
    const int d = TableSlotAt(view_.Layout(), local.x(), local.y());
    if (d == 0) {
        return 0;
    }
    return engine::TableTargetAt(game_.State(), chosen_, engine::LocalSeat, d);
}

// True where a left click would act, which MouseMove shows with the hand cursor.
bool TTableInput::ActsAt(QPoint pos) const {
    QPoint local;
    const auto element = view_.ElementAt(pos, &local);
    if (!element || !PlayAllowed()) {
        return false;
    }
    const engine::TableState& s = game_.State();
    const TableLayout& l = view_.Layout();
    switch (*element) {
        case Element::Hand3: {
            if (s.TurnPhase != 13) {
                return false;
            }
            const int c = HandCardAt(3, local.x());
            return c > 0 && engine::CheckSelectionClick(s, chosen_, 3, c) != engine::SelectionClick::Refuse;
        }
        case Element::Koloda:
            // While drawing, only the top card of the pile or of the stock is live.
            if (s.TurnPhase == 3) {
                return (s.PileCount > 0 && PileTopRect(l, s.PileCount).Contains(local.x(), local.y())) ||
                       (s.StockCount > 0 && StockTopRect(l, s.StockCount).Contains(local.x(), local.y()));
            }
            // While playing with one card selected, the top place of the pile takes a discard.
            return s.TurnPhase == 13 && chosen_.SelCount == 1 &&
                   PileTopRect(l, s.PileCount).Contains(local.x(), local.y());
        case Element::Stol:
            return s.TurnPhase == 13 && (chosen_.SelCount == 1 || chosen_.SelCount >= 3) &&
                   TableTarget(local) > 0;
        default:
            return false;
    }
}

// The popup menu is allowed outside every element and over any element that is not a hand, the
// deck area or the table.
bool TTableInput::PopupAllowedAt(QPoint pos) const {
    const auto element = view_.ElementAt(pos);
    return !element || (*element != Element::Hand1 && *element != Element::Hand2 &&
                        *element != Element::Hand3 && *element != Element::Koloda &&
                        *element != Element::Stol);
}

void TTableInput::SyncButton7() {
    // The view's own controls only: a window that extends ControlsChanged
    // may call back here.
    view_.TTableView::ControlsChanged();
}

// Speaks the card under x, if any; nothing happens if Speak is unset.
void TTableInput::SpeakHandCard(int seat, int x) {
    const int c = HandCardAt(seat, x);
    if (c > 0 && Speak) {
        Speak(game_.State().HandCards[seat][c]);
    }
}

void TTableInput::SpeakTable(QPoint local) {
    const engine::TableState& s = game_.State();
    const TableLayout& l = view_.Layout();
    for (int slot = 1; slot <= engine::TableSlots; ++slot) {
        const Point at = TableSlotPosition(l, slot);
        // Every occupied slot whose card rectangle contains the point is spoken, so overlapping
        // cards can each be spoken.
        if (!s.TableCards[slot].IsEmpty() &&
            Rect{at.X, at.Y, l.CardWidth, l.CardHeight}.Contains(local.x(), local.y()) && Speak) {
            Speak(s.TableCards[slot]);
        }
    }
}

void TTableInput::MouseUp(QPoint pos, Qt::MouseButton button) {
    QPoint local;
    const auto element = view_.ElementAt(pos, &local);
    if (!element) {
        return;
    }
    const engine::TableState& s = game_.State();
    const TableLayout& l = view_.Layout();
    const bool right = button == Qt::RightButton;
    switch (*element) {
        case Element::Hand3: {
            // A right click on the local hand only speaks and never changes the selection.
            if (right) {
                SpeakHandCard(3, local.x());
                return;
            }
            if (!PlayAllowed() || s.TurnPhase != 13) {
                return;
            }
            const int c = HandCardAt(3, local.x());
            if (c == 0 || !ClickHandCard(c)) {
                return;
            }
            break;
        }
        case Element::Hand1:
        case Element::Hand2:
            // The other seats' cards are spoken only in phase 6.
            if (right && s.TurnPhase == 6) {
                SpeakHandCard(*element == Element::Hand1 ? 1 : 2, local.x());
            }
            return;
        case Element::Koloda: {
            // The pile's top card is hit-tested from x 0, one pixel larger than the card each way,
            // for speaking only.
            const Rect pileCard{0, StackCardY(l, 1, s.PileCount), l.CardWidth + 1, l.CardHeight + 1};
            if (right && s.PileCount > 0 && pileCard.Contains(local.x(), local.y())) {
                if (Speak) {
                    Speak(s.PileCards[s.PileCount]);
                }
                return;
            }
            if (!PlayAllowed()) {
                return;
            }
            if (s.TurnPhase == 3) {
                if (s.PileCount > 0 && PileTopRect(l, s.PileCount).Contains(local.x(), local.y())) {
                    Draw(engine::DrawSource::Pile);
                } else if (s.StockCount > 0 && StockTopRect(l, s.StockCount).Contains(local.x(), local.y())) {
                    Draw(engine::DrawSource::Stock);
                } else {
                    // A miss in phase 3 returns before the cursor refresh at the end.
                    return;
                }
            } else if (s.TurnPhase == 13 && chosen_.SelCount == 1 &&
                       PileTopRect(l, s.PileCount).Contains(local.x(), local.y())) {
                DiscardSelection();
            }
            break;
        }
        case Element::Stol: {
            // A right click speaks and then falls through, so right-clicking a target also lays
            // the selection.
            if (right) {
                SpeakTable(local);
            }
            if (!PlayAllowed() || s.TurnPhase != 13 || !(chosen_.SelCount == 1 || chosen_.SelCount >= 3)) {
                return;
            }
            const int target = TableTarget(local);
            if (target > 0) {
                LayAt(target);
            }
            break;
        }
        default:
            return;
    }
    // The move may have changed what lies under the pointer, so the cursor is worked out again at
    // its current position.
    MouseMove(view_.mapFromGlobal(QCursor::pos()));
}

void TTableInput::MouseMove(QPoint pos) {
    view_.setCursor(widgets::CursorFor(ActsAt(pos) ? widgets::CursorKind::Hand : widgets::CursorKind::Arrow, CustomCursor));
    const auto element = view_.ElementAt(pos);
    const bool overKon = element && *element == Element::Kon;
    // overKon_ keeps the last state, so the balloon opens once on entering the game plate and
    // closes once on leaving it.
    if (overKon && !overKon_) {
        ShowCounterHint();
    } else if (!overKon && overKon_) {
        CloseCounterHint();
    }
    overKon_ = overKon;
}

QString TTableInput::CounterHint() const {
    const engine::TableState& s = game_.State();
    // A remainder of 0 maps to the cycle length. For example, with a cycle of 10, game 20 shows 10
    // and game 21 shows 1.
    const int cycle = s.GameNo % engine::CycleLength == 0 ? engine::CycleLength : s.GameNo % engine::CycleLength;
    QString text = Texts.General + " " + QString::number(s.GameNo) + "\n" + Texts.Cycle + " " +
                   QString::number(cycle) + " / " + QString::number(engine::CycleLength);
    const engine::GameMode mode = engine::GameModeOf(s);
    if (mode == engine::GameMode::Net || mode == engine::GameMode::Account) {
        // The length is at least 1 so the remainder never divides by zero.
        const int length = std::max<int>(s.SessionLength, 1);
        // A LAN session counts its own rounds; a rated one the account's games.
        const int played = mode == engine::GameMode::Net ? s.SessionGameNo : s.GameNo;
        const int e = played % length == 0 ? length : played % length;
        text += "\n" + Texts.Session + " " + QString::number(e) + " / " + QString::number(length);
    }
    return text;
}

bool TTableInput::CounterHintShown() const { return balloon_ && balloon_->isVisible(); }

void TTableInput::ShowCounterHint() {
    // No balloon is shown before the game screen is up or while no game is active.
    if (!view_.GameScreenShown() || !game_.State().GameActive) {
        return;
    }
    if (!balloon_) {
        // The balloon is created on first use, with no parent.
        balloon_ = new widgets::THintBalloon(nullptr);
    }
    if (!konAnchor_) {
        // The transparent anchor covers the game plate so the balloon can point at it without
        // blocking mouse events to the view.
        konAnchor_ = new QWidget(&view_);
        konAnchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
        konAnchor_->setAttribute(Qt::WA_NoSystemBackground);
    }
    // The geometry is set on every show, so the anchor follows the plate after a relayout.
    konAnchor_->setGeometry(view_.ElementRect(Element::Kon));
    konAnchor_->show();
    widgets::BalloonStyle style;
    style.FontName = view_.Painter().Fonts.DecorFontName;
    balloon_->ShowBalloon(Texts.Title, CounterHint(), konAnchor_, widgets::BalloonArrow::TopLeft, widgets::BalloonIcon::Info,
                          style);
}

void TTableInput::CloseCounterHint() {
    if (balloon_) {
        balloon_->hide();
    }
}

// Input handlers return false, so the view still receives each event after it has been handled
// here.
bool TTableInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &view_) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            MouseUp(mouse->position().toPoint(), mouse->button());
            return false;
        }
        case QEvent::MouseMove:
            MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
            return false;
        case QEvent::Leave:
            CloseCounterHint();
            // Clearing overKon_ lets the balloon open again when the pointer comes back over the
            // plate.
            overKon_ = false;
            return false;
        case QEvent::ContextMenu: {
            // A right-click on the cards never opens the form's popup menu.
            auto* menu = static_cast<QContextMenuEvent*>(event);
            if (!PopupAllowedAt(menu->pos())) {
                // Accepting the event and returning true stops it, so the view never opens its
                // menu there.
                menu->accept();
                return true;
            }
            return false;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace table
