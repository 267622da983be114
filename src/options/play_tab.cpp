/*
 * The Extras tab maps its five tick boxes onto the extra settings through three parallel tables:
 * index i gives the bool member, the caption's word number and the object name. The constructor,
 * Caption and Fill all walk the same indices, so the tables must keep one order and the length of
 * the boxes array.
 */
#include "options/play_tab.h"

#include "words/play_words.h"

namespace options {
namespace {

constexpr std::array<bool settings::TExtraSettings::*, 5> Fields = {
    &settings::TExtraSettings::PlayLog, &settings::TExtraSettings::RoundSummary, &settings::TExtraSettings::Undo,
    &settings::TExtraSettings::Hints, &settings::TExtraSettings::KeyboardPlay};
constexpr std::array<int, 5> Rows = {words::PlayOptionLog, words::PlayOptionSummary, words::PlayOptionUndo,
                                     words::PlayOptionHints, words::PlayOptionKeyboard};
constexpr std::array<const char*, 5> Names = {"CheckPlayLog", "CheckRoundSummary", "CheckUndo", "CheckHints",
                                              "CheckKeyboardPlay"};

}  // namespace

TPlayTab::TPlayTab(TFormOptions& dialog, settings::TExtraSettings& extra)
    : TOptionsTab(dialog, "TabExtras"), extra_(extra) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = MakeBox(this, Names[i], filling_, [this, i](bool on) {
            // Writes through the member pointer (for example, i = 2 sets extra_.Undo) and then
            // tells the window at once.
            extra_.*Fields[i] = on;
            host_.PlayAidsChanged();
        });
        // Boxes stack 32 pixels apart from y = 40, so box 4 sits at y = 168.
        boxes[i]->setGeometry(20, 40 + static_cast<int>(i) * 32, 420, 26);
    }
}

void TPlayTab::Caption() {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::string_view text = words::PlayWord(Rows[i]);
        boxes[i]->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

void TPlayTab::Fill() {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setChecked(extra_.*Fields[i]);
    }
}

}  // namespace options
