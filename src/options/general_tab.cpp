/*
 * Builds the General page: a group of six effect boxes, a net mode box, window size and language
 * lists, and buttons for fly speed and the passport. Each control writes its st_ field and tells
 * the host what changed. Fill rebuilds the size list from the sizes that fit the screen, and
 * ShowWindowSize then selects the stored size and applies it through WindowSizeChanged.
 * WindowSizeChanged also reloads graphics, redraws the card preview and updates the save-games
 * tab. A language pick captions the whole dialog again.
 */
#include "options/general_tab.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "options/background_tab.h"
#include "options/cards_tab.h"
#include "options/option_choices.h"
#include "options/options_dialog.h"
#include "options/save_games_tab.h"
#include "widgets/texts.h"
#include "words/words.h"

namespace options {

namespace {

// The size is passed along with the data, so the view needs no terminating zero.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TGeneralTab::TGeneralTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabGeneral") {
    auto* grid = new QGridLayout(this);
    soundGroup = new QGroupBox(this);
    soundGroup->setObjectName("GroupBox1");
    auto* column = new QVBoxLayout(soundGroup);
    soundBox = MakeBox(soundGroup, nullptr, filling_, [this](bool on) {
        st_.SoundOn = on;
        host_.MusicChanged();
    });
    musicBox = MakeBox(soundGroup, nullptr, filling_, [this](bool on) {
        // The guard swallows exactly one Music toggle and clears itself.
        bool& guard = dialog_.MusicBoxGuard();
        if (guard) {
            guard = false;
            return;
        }
        // The host hears of the music only when the value really changes.
        if (st_.MusicOn != on) {
            st_.MusicOn = on;
            host_.MusicChanged();
        }
    });
    animationsBox = MakeBox(soundGroup, nullptr, filling_, [this](bool on) {
        if (!host_.OptionMenuShown()) {
            // The menu's animations can only be switched while they are on the screen.
            const QSignalBlocker block(animationsBox);
            animationsBox->setChecked(st_.GifAnimation);
            return;
        }
        st_.GifAnimation = on;
        dialog_.LoadAnimation();
        host_.AnimationsChanged();
    });
    flyCardsBox = MakeBox(soundGroup, nullptr, filling_, [this](bool on) { st_.FlyCards = on; });
    cursorBox = MakeBox(soundGroup, nullptr, filling_, [this](bool on) {
        st_.CustomCursor = on;
        host_.CursorsChanged();
    });
    // clicked fires only on user clicks, so ApplyCursors runs for those but not when Fill ticks
    // the box.
    connect(cursorBox, &QCheckBox::clicked, this, [this] { dialog_.ApplyCursors(); });
    newButtonsBox = MakeBox(soundGroup, nullptr, filling_, [this](bool on) {
        st_.NewButtons = on;
        host_.ButtonLookChanged();
        dialog_.StyleButtons();
    });
    for (QCheckBox* c : {soundBox, musicBox, animationsBox, flyCardsBox, cursorBox, newButtonsBox}) {
        column->addWidget(c);
    }
    grid->addWidget(soundGroup, 0, 0, 5, 1);
    netModeBox = MakeBox(this, nullptr, filling_, [this](bool on) {
        st_.NetMode = on;
        host_.NetModeChanged();
    });
    // Both lists start empty: Fill adds their items, and Caption names only the items that exist.
    sizeList = MakeList(this, "ComboBoxWSize", 0, filling_, [this](int index) { WindowSizeChanged(index); });
    languageList = MakeList(this, "ComboBoxLan", 0, filling_, [this](int index) { LanguageChanged(index); });
    languageList->setIconSize(QSize(14, 12));
    speedButton = new widgets::TQulCardsButton(this);
    speedButton->setObjectName("Button3");
    passportButton = new widgets::TQulCardsButton(this);
    passportButton->setObjectName("Button4");
    grid->addWidget(netModeBox, 0, 1);
    grid->addWidget(sizeList, 1, 1);
    grid->addWidget(languageList, 2, 1);
    grid->addWidget(speedButton, 3, 1);
    grid->addWidget(passportButton, 4, 1);

    connect(speedButton, &QPushButton::clicked, this, [this] {
        if (st_.BurstOnButtons) {
            host_.ClickBurst();
        }
        host_.OpenSpeed();
        // The caption is rebuilt after OpenSpeed returns, so it shows FlySpeed as the speed window
        // left it.
        speedButton->setText(widgets::UiWord(298) + "=" + QString::number(st_.FlySpeed));
    });
    connect(passportButton, &QPushButton::clicked, this, [this] {
        host_.PlayEffect("WOpenFo");
        if (st_.BurstOnButtons) {
            host_.ClickBurst();
        }
        host_.OpenPassport();
    });
}

void TGeneralTab::Caption() {
    soundGroup->setTitle(widgets::UiWord(32));
    soundBox->setText(widgets::UiWord(33));
    musicBox->setText(widgets::UiWord(34));
    animationsBox->setText(widgets::UiWord(282));
    flyCardsBox->setText(widgets::UiWord(283));
    cursorBox->setText(widgets::UiWord(284));
    newButtonsBox->setText(widgets::UiWord(285));
    netModeBox->setText(widgets::UiWord(104));
    speedButton->setText(widgets::UiWord(298) + "=" + QString::number(st_.FlySpeed));
    passportButton->setText(widgets::UiWord(163));
    // Size entry i takes sizeWords[i], and the table holds five words, so at most five sizes can
    // be named.
    const int sizeWords[5] = {44, 48, 45, 46, 47};
    for (int i = 0; i < sizeList->count(); ++i) {
        sizeList->setItemText(i, widgets::UiWord(sizeWords[i]));
    }
    for (int i = 0; i < languageList->count(); ++i) {
        languageList->setItemText(i, Utf8(words::LanguageName(i)));
    }
}

void TGeneralTab::Fill() {
    soundBox->setChecked(st_.SoundOn);
    musicBox->setChecked(st_.MusicOn);
    // Ticking the Music box on opening is what the one-shot guard is for:
    // filling the box must not restart the melody that already plays.
    if (st_.MusicOn && dialog_.MusicBoxGuard()) {
        dialog_.MusicBoxGuard() = false;
    }
    animationsBox->setChecked(st_.GifAnimation);
    flyCardsBox->setChecked(st_.FlyCards);
    cursorBox->setChecked(st_.CustomCursor);
    newButtonsBox->setChecked(st_.NewButtons);
    netModeBox->setChecked(st_.NetMode);

    // The size items are rebuilt on every Fill, so their count follows the current screen.
    sizeItems_ = FittingWindowSizes(host_.ScreenSize());
    sizeList->clear();
    for (int i = 0; i < sizeItems_; ++i) {
        sizeList->addItem(QString());
    }
    languageList->clear();
    for (int i = 0; i < words::LanguageCount; ++i) {
        languageList->addItem(QIcon(QPixmap::fromImage(LanguageFlag(i))), QString());
    }
    // The stored language is clamped into 0..LanguageCount - 1 before it is selected.
    languageList->setCurrentIndex(std::clamp(st_.LangId, 0, words::LanguageCount - 1));
}

void TGeneralTab::ShowWindowSize() {
    // While this is false, WindowSizeChanged stores the size without asking the host to reload
    // graphics for it.
    sizeListReady_ = false;
    if (st_.WindowSize >= 1 && st_.WindowSize <= sizeItems_) {
        {
            const TFilling::Scope fill(filling_);
            sizeList->setCurrentIndex(st_.WindowSize - 1);
        }
        WindowSizeChanged(st_.WindowSize - 1);
    } else {
        // A size this screen cannot hold (a settings file from a larger
        // screen): the largest remaining size is shown, nothing is applied.
        {
            const TFilling::Scope fill(filling_);
            sizeList->setCurrentIndex(sizeItems_ - 1);
        }
        // Nothing is applied here, but the preview is still drawn for the current graphics.
        dialog_.Cards().DrawCardPreview();
    }
    // From here on, a user pick in the size list reloads graphics for the new size.
    sizeListReady_ = true;
}

void TGeneralTab::WindowSizeChanged(int index) {
    // Indexes outside the fitting sizes, including -1 from the cleared list, are ignored.
    if (index < 0 || index >= sizeItems_) {
        return;
    }
    st_.WindowSize = index + 1;
    // The stored size is 1-based: entry 0 stores 1, entry 2 stores 3.
    dialog_.setToolTip(WindowSizeHint(st_.WindowSize));
    if (sizeListReady_) {
        // The window reloads the faces, the backs and the background for the
        // new size; a missing library leaves its choice at the built-in one.
        host_.ApplyWindowSizeOption();
        host_.SyncSettingsChoice();
        {
            const TFilling::Scope fill(filling_);
            dialog_.Background().ShowChoice();
        }
        dialog_.ShowCardChoice();
    }
    dialog_.Cards().DrawCardPreview();
    // Saving as GIF is kept only at window size 1 and any other size turns it off; the Save games
    // box is then updated under the guard so its handler does not run.
    if (st_.WindowSize != 1) {
        st_.SaveAsGif = false;
    }
    {
        const TFilling::Scope fill(filling_);
        dialog_.SaveGames().saveBox->setChecked(st_.SaveAsGif);
    }
    dialog_.SaveGames().ShowView();
}

void TGeneralTab::LanguageChanged(int index) {
    if (index < 0 || index >= words::LanguageCount) {
        return;
    }
    st_.LangId = index;
    // The language is switched before the captions are rebuilt, so CaptionOptions reads words in
    // the new language.
    words::SetLanguage(index);
    dialog_.CaptionOptions();
    host_.LanguageChanged();
    // The design pictures are reloaded after the language switch, and then the look is applied and
    // the dialog repainted.
    dialog_.LoadDesignPictures();
    dialog_.ApplyDialogDesign();
    dialog_.update();
}

}  // namespace options
