// The local user's mouse on the game screen: drawing from the pile or the
// stock, selecting hand cards, laying melds and lay-offs, discarding, the
// cursor that shows where a click would act, right-click speaking and the
// counter hint. Every decision is the engine's rules; this only hit-tests.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "engine/rummy_game.h"
#include "widgets/balloon.h"
#include "table/table_view.h"

namespace table {

struct CounterTexts {
    QString Title = "Current game";                                // GAME word 6
    QString General = "General number of game:";                 // UI word 84
    QString Cycle = "Number of round in a current cycle:";        // UI word 85
    QString Session = "Number of round in a current session:";    // UI word 86
};

// The hand cards the user has clicked are the input's own selection until
// a click on the table or the pile turns them into a move.
class TTableInput : public QObject, public engine::GameListener {
    Q_OBJECT
public:
    TTableInput(TTableView& view, engine::URummyInt& game);
    ~TTableInput() override;

    const engine::Selection& Chosen() const { return chosen_; }

    bool CustomCursor = false;
    int LangId = 0;
    QStringList VoiceDirs;
    CounterTexts Texts;
    // How a card is spoken; SpeakCard from the voice library unless replaced.
    std::function<bool(engine::CardCode)> Speak;
    // After a mouse click on the cards that did something (the card click
    // decoration).
    std::function<void()> OnCardClick;

    // Hand slot of `seat` under x of its hand image; 0 for none. Card i takes
    // [x(i), x(i+1) - 1], the last card its full width; empty slots never.
    int HandCardAt(int seat, int x) const;
    // The table slot a click at `local` (pixels of the meld area) would play
    // the selection at, or 0.
    int TableTarget(QPoint local) const;
    // Whether the hand cursor shows at a point of the view.
    bool ActsAt(QPoint pos) const;
    // Whether the form's popup menu may open at a point of the view.
    bool PopupAllowedAt(QPoint pos) const;
    QString CounterHint() const;
    bool CounterHintShown() const;
    // "Sort" is unavailable while anything is selected.
    void SyncButton7();

    // The user's actions, shared by the mouse and the keyboard; each answers
    // whether it did anything. A hand card is selected or unselected (a
    // refused card sounds), a draw, a discard of the one selected card, the
    // selection laid at a table slot that TableTargets offers.
    bool ClickHandCard(int slot);
    bool Draw(engine::DrawSource source);
    bool DiscardSelection();
    bool LayAt(int target);
    // Whether the user may act on the table now (a round running, no move
    // or flight in progress).
    bool PlayAllowed() const;
    // The distinct table slots the selection can be played at, in the order
    // of the slots aimed at.
    std::vector<int> TableTargets() const;

    // engine::GameListener: any move played or a new deal empties the selection.
    void MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin origin) override;
    void RoundDealt(const engine::DeckImage& deck, bool dealtHere) override;
    void TurnRestored() override;

    // The handlers of the images, by position in the view.
    void MouseUp(QPoint pos, Qt::MouseButton button);
    void MouseMove(QPoint pos);

signals:
    // The user's move went through the engine (after the move's own effects).
    void UserActed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands the user's move to the table; the selection goes with it.
    bool Play(const engine::Move& move);
    // A refused action: the refusal sound and the red frame where it was tried.
    void Refuse(const QRect& where);
    // The visible part of the local hand's card `slot`, in the view's pixels.
    QRect HandCardRect(int slot) const;
    // A card-sized box in the view around a point of the meld area.
    QRect TableSpotRect(QPoint local) const;
    // A rectangle of an element's own pixels in the view's pixels.
    QRect InView(Element element, const Rect& r) const;
    void SpeakHandCard(int seat, int x);
    void SpeakTable(QPoint local);
    void ShowCounterHint();
    void CloseCounterHint();

    TTableView& view_;
    engine::URummyInt& game_;
    QPointer<widgets::THintBalloon> balloon_;
    QPointer<QWidget> konAnchor_;
    bool overKon_ = false;
    engine::Selection chosen_;
};

}  // namespace table
