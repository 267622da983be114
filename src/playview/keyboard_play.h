// The table by keyboard: a focus that moves over the stock and the pile, the
// hand and the places on the table, and keys for every action of a turn.
// Every action goes through the table input, the same path as the mouse's
// clicks; nothing here judges a move.
//
//   S / P          draw from the stock / take the pile top (P discards the
//                  one selected card in the play phase)
//   Left, Right    move over the focused row; Tab, Up, Down change the row
//   Space, Enter   act on the focus: select or unselect a hand card, draw,
//                  discard on the pile, lay the selection at a table place
//   T              the next table place for the selection
//   D              discard the selected card (or the focused one)
//   O              sort; N start or deal the next round; X exit to menu
//   H              hint; Ctrl+Z or U undo the turn; Escape leave (asks); F1 help
#pragma once

#include <QObject>
#include <QRect>

#include <functional>

#include "engine/rummy_game.h"
#include "table/table_input.h"
#include "table/table_view.h"

namespace playview {

class TTableMarks;

enum class FocusRow { Hand, Deck, Table };

struct TKeyHooks {
    std::function<void()> Hint;
    std::function<void()> Undo;
    std::function<void()> Help;
    // Escape: leaving the round, which asks first.
    std::function<void()> Leave;
};

class TKeyboardPlay : public QObject, public engine::GameListener {
    Q_OBJECT
public:
    TKeyboardPlay(table::TTableView& view, table::TTableInput& input, engine::URummyInt& game, TTableMarks& marks);
    ~TKeyboardPlay() override;

    bool Enabled = true;
    TKeyHooks Hooks;

    // One key as the table receives it; true when it was used.
    bool Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    FocusRow Row() const { return row_; }
    int HandFocus() const { return hand_; }          // hand slot 1..n
    bool PileFocused() const { return pile_; }       // in the deck row: pile, else stock
    int TableFocus() const;                          // the focused table place, 0 none
    // The focus ring in view pixels, empty when no ring shows.
    QRect FocusRect() const;
    // Rectangles of the view: a hand card, the stock and pile tops, a table slot.
    QRect HandCardRect(int slot) const;
    QRect StockRect() const;
    QRect PileRect() const;
    QRect TableSlotRect(int slot) const;

    // What a screen reader says of the table and the focus.
    QString TableDescription() const;
    QString FocusName() const;

    // Brings the ring back where the table now is (after any change).
    void Refresh();

    void MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin origin) override;
    void RoundDealt(const engine::DeckImage& deck, bool dealtHere) override;
    void TurnRestored() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Act();
    void Step(int delta);
    void ChangeRow(int delta);
    void NextTarget();
    bool Discard();
    void Announce();

    table::TTableView& view_;
    table::TTableInput& input_;
    engine::URummyInt& game_;
    TTableMarks& marks_;
    FocusRow row_ = FocusRow::Hand;
    int hand_ = 1;
    bool pile_ = false;
    int target_ = 0;   // index into the input's table targets
    bool refreshQueued_ = false;
};

}  // namespace playview
