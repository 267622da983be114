/*
 * Creates and lays out the main menu's buttons: five club buttons numbered 1 to 5, a club heading
 * and six action buttons, all children of the given window. The constructor must run first, since
 * every other method uses the pointers it sets. Place, SetFonts, Paint and SetHandCursor restyle
 * the buttons in place. ApplyWords and ShowClub set their texts, and Show and Hide switch the
 * whole set together.
 */
#include "shell/menu_buttons.h"

#include <initializer_list>

#include "widgets/texts.h"

namespace shell {

namespace {

// Turns the layout's left, top, width and height into a QRect, so the menu layout's rectangles can
// be used as geometry.
QRect ToQRect(const table::Rect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

const QColor Cyan(0, 255, 255);
const QColor DesignText(200, 175, 50);

}  // namespace

// Every button gets a yellow mouse colour and a light font. The club and new-player buttons start
// navy with cyan text, the other action buttons red with white, and the heading blue.
TMenuButtons::TMenuButtons(QWidget* window) {
    auto make = [window](widgets::TColorSB scheme, QColor text) {
        auto* button = new widgets::TQulCardsButton(window);
        button->SetColorSB(scheme);
        button->SetFontColour(text);
        button->SetColorMouse(QColor(255, 255, 0));
        button->SetLightFont(true);
        return button;
    };
    for (int k = 1; k <= 5; ++k) {
        clubButtons_[static_cast<std::size_t>(k)] = make(widgets::TColorSB::DNavy, Cyan);
    }
    newPlayerButton_ = make(widgets::TColorSB::DNavy, Cyan);
    topTenButton_ = make(widgets::TColorSB::DRed, Qt::white);
    historyButton_ = make(widgets::TColorSB::DRed, Qt::white);
    optionsButton_ = make(widgets::TColorSB::DRed, Qt::white);
    modeButton_ = make(widgets::TColorSB::DRed, Qt::white);
    exitButton_ = make(widgets::TColorSB::DRed, Qt::white);
    clubHeading_ = make(widgets::TColorSB::DBlue, QColor(200, 255, 255));
    // The heading takes no focus and lets clicks pass through, so it works only as a label above
    // the club rows.
    clubHeading_->setFocusPolicy(Qt::NoFocus);
    clubHeading_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Sets the mouse colour again on each repaint, along with the scheme, the text colour and the
// light level.
void TMenuButtons::PaintButton(widgets::TQulCardsButton* button, widgets::TColorSB scheme, QColor text, int light) {
    button->SetColorSB(scheme);
    button->SetFontColour(text);
    button->SetKLightSB(light);
    button->SetColorMouse(QColor(255, 255, 0));
}

// The club rows take the layout's ClubButton rectangles 1 to 5, and the heading takes Panel4. Each
// action button is paired with its named layout rectangle.
void TMenuButtons::Place(const table::MenuScreen& m) {
    for (int k = 1; k <= 5; ++k) {
        ClubButton(k)->setGeometry(ToQRect(m.ClubButton[static_cast<std::size_t>(k)]));
    }
    clubHeading_->setGeometry(ToQRect(m.Panel4));
    const std::pair<widgets::TQulCardsButton*, table::Rect> placed[] = {
        {newPlayerButton_, m.Button6}, {topTenButton_, m.Button9}, {historyButton_, m.BHistory},
        {optionsButton_, m.Button10},  {modeButton_, m.BMode},     {exitButton_, m.Button11}};
    for (const auto& [button, r] : placed) {
        button->setGeometry(ToQRect(r));
    }
}

void TMenuButtons::SetFonts(const QFont& listFont, const QFont& buttonFont) {
    for (int k = 1; k <= 5; ++k) {
        ClubButton(k)->setFont(listFont);
    }
    clubHeading_->setFont(listFont);
    for (widgets::TQulCardsButton* b :
         {newPlayerButton_, topTenButton_, historyButton_, optionsButton_, modeButton_, exitButton_}) {
        b->setFont(buttonFont);
    }
}

// With purple, every button uses the DCards scheme and the gold design text. Otherwise club and
// new-player buttons go navy with cyan, and the others red with white.
void TMenuButtons::Paint(bool purple, bool newButtons) {
    for (int k = 1; k <= 5; ++k) {
        // Button 5 goes back with the others: it kept the purple design's
        // look after a switch to the customizable one.
        if (purple) {
            PaintButton(ClubButton(k), widgets::TColorSB::DCards, DesignText, 0);
        } else {
            PaintButton(ClubButton(k), widgets::TColorSB::DNavy, Cyan, 0);
        }
    }
    PaintButton(newPlayerButton_, purple ? widgets::TColorSB::DCards : widgets::TColorSB::DNavy,
                purple ? DesignText : Cyan, 0);
    for (widgets::TQulCardsButton* b : {topTenButton_, optionsButton_, exitButton_, historyButton_, modeButton_}) {
        PaintButton(b, purple ? widgets::TColorSB::DCards : widgets::TColorSB::DRed,
                    purple ? DesignText : QColor(Qt::white), 0);
    }
    // Only the heading gets a light level other than 0: 50 in the purple design. Outside it,
    // newButtons chooses blue text over the pale cyan.
    if (purple) {
        PaintButton(clubHeading_, widgets::TColorSB::DCards, QColor(128, 50, 50), 50);
    } else {
        PaintButton(clubHeading_, widgets::TColorSB::DBlue, newButtons ? QColor(0, 0, 255) : QColor(200, 255, 255),
                    0);
    }
}

void TMenuButtons::SetHandCursor(const QCursor& hand) {
    for (widgets::TQulCardsButton* b :
         {newPlayerButton_, topTenButton_, historyButton_, optionsButton_, modeButton_, exitButton_}) {
        b->setCursor(hand);
    }
    for (int k = 1; k <= 5; ++k) {
        ClubButton(k)->setCursor(hand);
    }
}

// Only the action buttons get texts here; the heading's text is set by ShowClub.
void TMenuButtons::ApplyWords() {
    newPlayerButton_->setText(widgets::UiWord(0));
    topTenButton_->setText(widgets::UiWord(3));
    historyButton_->setText(widgets::UiWord(5));
    optionsButton_->setText(widgets::UiWord(2));
    modeButton_->setText(widgets::UiWord(6));
    exitButton_->setText(widgets::UiWord(4));
}

// Raising each button keeps it above sibling widgets created later, such as the menu's pictures.
void TMenuButtons::Show() {
    for (widgets::TQulCardsButton* b : {newPlayerButton_, topTenButton_, historyButton_, optionsButton_, modeButton_,
                                        exitButton_, clubHeading_}) {
        b->show();
        b->raise();
    }
    for (int k = 1; k <= 5; ++k) {
        ClubButton(k)->show();
        ClubButton(k)->raise();
    }
}

void TMenuButtons::Hide() {
    for (widgets::TQulCardsButton* b : {newPlayerButton_, topTenButton_, historyButton_, optionsButton_, modeButton_,
                                        exitButton_, clubHeading_}) {
        b->hide();
    }
    for (int k = 1; k <= 5; ++k) {
        ClubButton(k)->hide();
    }
}

// Rows read "###" when there is no club or a member line does not decode. A decoded name is
// converted from CP1251, cut to ClubNameWidth and padded to 20 characters. By rating, a rating of
// 12.5 shows as "12.50" in a 9-wide column. Otherwise the game number is taken modulo CycleGames
// and followed by the total score.
void TMenuButtons::ShowClub(const std::optional<records::TClubFile>& club, bool byRating) {
    clubHeading_->setText(widgets::UiWord(byRating ? 8 : 7));
    for (int k = 1; k <= 5; ++k) {
        QString text = "###";
        if (club) {
            if (const auto member = records::DecodeMemberLine(club->Member(k))) {
                const QString name = widgets::FromCp1251(member->Name).left(records::ClubNameWidth);
                if (byRating) {
                    text = name.leftJustified(20) + QString::number(member->GameNo).rightJustified(7) +
                           QString::number(member->Rating, 'f', 2).rightJustified(9);
                } else {
                    text = name.leftJustified(20) +
                           QString::number(member->GameNo % records::CycleGames).rightJustified(7) +
                           QString::number(member->TotalScore).rightJustified(9);
                }
            }
        }
        ClubButton(k)->setText(text);
    }
}

}  // namespace shell
