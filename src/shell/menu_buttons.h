// The menu's club list and buttons: the five club places under their
// heading, and New Player, the best players, History, Options, the sort
// mode and Exit. The buttons are children of the main window itself, over
// the menu pictures, so the pictures keep their own clicks; the window
// connects the buttons' clicks to what they open.
#pragma once

#include <QCursor>
#include <QFont>
#include <QWidget>

#include <array>
#include <optional>

#include "records/club_file.h"
#include "table/layout.h"
#include "widgets/button.h"

namespace shell {

class TMenuButtons {
public:
    explicit TMenuButtons(QWidget* window);

    widgets::TQulCardsButton* ClubButton(int k) const { return clubButtons_[static_cast<std::size_t>(k)]; }
    widgets::TQulCardsButton* NewPlayerButton() const { return newPlayerButton_; }
    widgets::TQulCardsButton* TopTenButton() const { return topTenButton_; }
    widgets::TQulCardsButton* HistoryButton() const { return historyButton_; }
    widgets::TQulCardsButton* OptionsButton() const { return optionsButton_; }
    widgets::TQulCardsButton* ModeButton() const { return modeButton_; }
    widgets::TQulCardsButton* ExitButton() const { return exitButton_; }
    widgets::TQulCardsButton* ClubHeading() const { return clubHeading_; }

    void Place(const table::MenuScreen& m);
    void SetFonts(const QFont& listFont, const QFont& buttonFont);
    // The plain or the purple menu design; the heading's text colour follows
    // the button look in the plain one.
    void Paint(bool purple, bool newButtons);
    void SetHandCursor(const QCursor& hand);
    void ApplyWords();
    // Shown on top of the menu pictures, or hidden.
    void Show();
    void Hide();
    // The heading for the sort mode and a line per place: name, games and
    // score (games in the cycle) or rating (all games); "###" for a free
    // place or an unreadable club.
    void ShowClub(const std::optional<records::TClubFile>& club, bool byRating);

    // One button's scheme, text colour and lightening, with the yellow of
    // the mouse over it.
    static void PaintButton(widgets::TQulCardsButton* button, widgets::TColorSB scheme, QColor text, int light);

private:
    std::array<widgets::TQulCardsButton*, 6> clubButtons_{};   // index 0 unused
    widgets::TQulCardsButton* newPlayerButton_ = nullptr;
    widgets::TQulCardsButton* topTenButton_ = nullptr;
    widgets::TQulCardsButton* historyButton_ = nullptr;
    widgets::TQulCardsButton* optionsButton_ = nullptr;
    widgets::TQulCardsButton* modeButton_ = nullptr;
    widgets::TQulCardsButton* exitButton_ = nullptr;
    widgets::TQulCardsButton* clubHeading_ = nullptr;
};

}  // namespace shell
