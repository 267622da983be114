/*
 * Builds and runs the modal options dialog. The constructor creates the title band, the red strip,
 * a tab widget holding nine settings pages plus the Extras page, the flag and animation labels,
 * and the Ok button. st_ refers to the host's settings object, so every change lands there
 * directly. Each show reapplies the design, fills and captions the pages, sets fonts, animation,
 * button styles and library buttons, and on the first show restores the last page. Widget
 * placement goes through PlaceTabs, which uses the layout stored by ApplyDialogDesign. Closing
 * stops the animation and the icon timer and records the current tab.
 */
#include "options/options_dialog.h"
#include "options/tab_rows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "options/background_tab.h"
#include "options/cards_tab.h"
#include "options/decks_tab.h"
#include "options/design_tab.h"
#include "options/fonts_tab.h"
#include "options/game_tab.h"
#include "options/general_tab.h"
#include "options/libraries_tab.h"
#include "options/option_choices.h"
#include "options/play_tab.h"
#include "options/save_games_tab.h"
#include "table/painting.h"
#include "widgets/balloon.h"
#include "widgets/cursors.h"
#include "widgets/resources.h"
#include "widgets/texts.h"
#include "words/play_words.h"
#include "words/words.h"

namespace options {

namespace {

// Converts the language's picture code to a QString. The code is appended to picture names to pick
// the flag and the title pictures for that language.
QString PictureCode(int langId) {
    const std::string_view code = words::LanguagePictureCode(langId);
    return QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
}

// Both font helpers scale a base size by the stored percentages for their font kind and use the
// stored face name, converted from CP1251.
QFont DecorFont(const settings::TSettings& st, int base, bool bold) {
    const table::FontPercentages pct{st.DecorFontPct, st.TextFontPct, st.FixedFontSmallPct, st.FixedFontLargePct};
    return table::CellFont(widgets::FromCp1251(st.DecorFontName), table::FontSize(base, table::FontKind::Decor, pct),
                           bold);
}

QFont SerifFont(const settings::TSettings& st, int base, bool bold) {
    const table::FontPercentages pct{st.DecorFontPct, st.TextFontPct, st.FixedFontSmallPct, st.FixedFontLargePct};
    return table::CellFont(widgets::FromCp1251(st.TextFontName), table::FontSize(base, table::FontKind::Serif, pct),
                           bold);
}

}  // namespace

// The title band above the tabs, drawn for the current design.
class TDialogTitle : public QWidget {
public:
    explicit TDialogTitle(QWidget* parent) : QWidget(parent) { setObjectName("Image0"); }
    int Entry = 0;
    QImage Concise;
    QImage Ribbon;
    QFont TitleFont;
    QColor Face;

protected:
    // Entry 0 draws a picture and the upper-cased dialog title over a half-bright shadow one pixel
    // down and to the right. Entries 1 and 2 draw pictures from the design library. Entry 3 has a
    // band height of 0, so the band is hidden and the dialog paints that design itself.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Face);
        if (Entry == 0) {
            p.drawImage(95, 0, widgets::LoadPicture(":", "GCap300"));
            p.setFont(TitleFont);
            const QString text = widgets::UiWord(2).toUpper();
            const QColor yellow(255, 255, 0);
            // Each channel is halved before rounding, so yellow's 255 becomes 127.5 and its 0
            // stays 0.
            const QColor shadow(table::Nearest(yellow.red() / 2.0), table::Nearest(yellow.green() / 2.0),
                                table::Nearest(yellow.blue() / 2.0));
            const QRect band(0, 10, width(), height() - 10);
            p.setPen(shadow);
            p.drawText(band.translated(1, 1), Qt::AlignHCenter | Qt::AlignTop, text);
            p.setPen(yellow);
            p.drawText(band, Qt::AlignHCenter | Qt::AlignTop, text);
        } else if (Entry == 1) {
            p.drawImage(95, 0, Concise);
        } else if (Entry == 2) {
            p.drawImage(105, 0, widgets::LoadPicture(":", "GLenta280x090"));
            p.drawImage(100, -7, Ribbon);
        }
    }
};

TFormOptions::TFormOptions(TOptionsHost& host, int& lastPage, bool& musicBoxGuard, QWidget* parent)
    : QDialog(parent), host_(host), st_(host.OptionSettings()), lastPage_(lastPage), musicBoxGuard_(musicBoxGuard) {
    setObjectName("FormOptions");
    setWindowTitle(widgets::UiWord(2));
    titleBand_ = new TDialogTitle(this);
    redStrip_ = new QWidget(this);
    redStrip_->setObjectName("Panel1");
    redStrip_->setAutoFillBackground(true);
    QPalette red = redStrip_->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    redStrip_->setPalette(red);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PageControl1");
    tabs_->setUsesScrollButtons(true);
    tabs_->setElideMode(Qt::ElideNone);
    flagLabel_ = new QLabel(this);
    flagLabel_->setObjectName("ImFlag");
    animationLabel_ = new QLabel(this);
    animationLabel_->setObjectName("RxGIFAn1");
    okButton_ = new widgets::TQulCardsButton("Ok", this);
    okButton_->setObjectName("Button1");
    connect(okButton_, &QPushButton::clicked, this, [this] {
        if (st_.BurstOnButtons) {
            host_.ClickBurst();
        }
        accept();
    });

    // TLibrariesTab registers its buttons through MakeDownloadButton while it is being
    // constructed. The pages must therefore be built only after the dialog's own members exist.
    general_ = new TGeneralTab(*this);
    cards_ = new TCardsTab(*this);
    decks_ = new TDecksTab(*this);
    game_ = new TGameTab(*this);
    fonts_ = new TFontsTab(*this);
    background_ = new TBackgroundTab(*this);
    saveGames_ = new TSaveGamesTab(*this);
    libraries_ = new TLibrariesTab(*this);
    design_ = new TDesignTab(*this);
    // pages_ holds only the nine settings pages, in tab order, so a page's position here equals
    // its tab index. The Extras page is added after them and is handled separately wherever pages_
    // is looped over.
    pages_ = {general_, cards_, decks_, game_, fonts_, background_, saveGames_, libraries_, design_};
    for (TOptionsTab* page : pages_) {
        tabs_->addTab(page, QString());
    }
    play_ = new TPlayTab(*this, host_.OptionExtraSettings());
    tabs_->addTab(play_, QString());
    // TTabRows shows all tabs at once in rows, and PlaceTabs sizes the dialog from its row count.
    tabRows_ = new TTabRows(tabs_, this);

    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // Switching to tab 1, 2, 5, 7 or 8 rechecks which libraries are present, so those pages
        // reflect downloads made in the meantime.
        if (index == 1 || index == 2 || index == 5 || index == 7 || index == 8) {
            UpdateLibraryButtons();
        }
    });
    iconTimer_.setInterval(60);
    connect(&iconTimer_, &QTimer::timeout, this, [this] {
        // Cycles through frames 1 to 10; frame 10 gives 10 % 10 + 1 = 1. Only the 48 x 48 icon
        // area at 35,22 is repainted, which matches where paintEvent draws the icon.
        iconFrame_ = iconFrame_ % 10 + 1;
        update(QRect(35, 22, 48, 48));
    });
    LoadDesignPictures();
}

TFormOptions::~TFormOptions() = default;

bool TFormOptions::SizeListReady() const { return general_->SizeListReady(); }

int TFormOptions::SizeItemsShown() const { return general_->SizeItemsShown(); }

widgets::TQulCardsButton* TFormOptions::MakeDownloadButton(QWidget* page, const QString& name, int which,
                                                           const QString& caption) {
    auto* button = new widgets::TQulCardsButton(caption, page);
    button->setObjectName(name);
    button->setMinimumHeight(26);
    // The button is registered with its number so that UpdateLibraryButtons, StyleButtons and
    // FontsOfButtons can reach it.
    downloadButtons_.emplace_back(button, which);
    connect(button, &QPushButton::clicked, this, [this, which] { RunDownload(which); });
    const QString file = DownloadFile(which);
    connect(button, &widgets::TQulCardsButton::MouseEnter, this, [this, button, file] {
        // A single balloon child is created on the first hover and then found again by its object
        // name; later hovers reuse it and leaving hides it.
        auto* balloon = findChild<widgets::THintBalloon*>("DownloadBalloon");
        if (!balloon) {
            balloon = new widgets::THintBalloon(this);
            balloon->setObjectName("DownloadBalloon");
        }
        widgets::BalloonStyle style;
        style.FontName = widgets::FromCp1251(st_.DecorFontName);
        style.TitleColour = QColor(128, 0, 0);
        style.TextColour = QColor(255, 0, 0);
        balloon->ShowBalloon(widgets::UiWord(144), file, button, widgets::BalloonArrow::BottomLeft,
                             widgets::BalloonIcon::Info, style);
    });
    connect(button, &widgets::TQulCardsButton::MouseLeave, this, [this] {
        if (auto* balloon = findChild<widgets::THintBalloon*>("DownloadBalloon")) {
            balloon->hide();
        }
    });
    return button;
}

widgets::TQulCardsButton* TFormOptions::DownloadButton(const QString& objectName) const {
    // Linear search by object name; returns null when no download button has that name.
    for (const auto& [button, which] : downloadButtons_) {
        if (button->objectName() == objectName) {
            return button;
        }
    }
    return nullptr;
}

void TFormOptions::LoadDesignPictures() {
    // All four pictures are cleared first, so a missing library leaves them null rather than
    // stale.
    designBackground_ = QImage();
    designTitle_ = QImage();
    iconStrip_ = QImage();
    conciseTitle_ = QImage();
    if (auto library = widgets::ResourceLibrary::Open(DesignLibrary, host_.LibraryDirs())) {
        const QString code = PictureCode(st_.LangId);
        designBackground_ = widgets::LoadPicture(library->Root(), "GFormOpt");
        designTitle_ = widgets::LoadPicture(library->Root(), "GFormOpt" + code);
        iconStrip_ = widgets::LoadPicture(library->Root(), "GIcon48Opt");
        conciseTitle_ = widgets::LoadPicture(library->Root(), "Options" + code);
    }
    // The purple design cannot be shown without its background picture, so the stored choice falls
    // back to DialogDesign 2.
    if (designBackground_.isNull() && st_.DialogDesign4) {
        st_.DialogDesign4 = false;
        st_.DialogDesign = 2;
    }
}

void TFormOptions::CaptionOptions() {
    const TFilling::Scope fill(filling_);
    setWindowTitle(widgets::UiWord(2));
    // Word numbers for the nine settings tabs. A negative entry selects a game word by its
    // absolute value, so -111 gives GameWord(111). Tab 7 is always the literal "DLL", and its 0 is
    // never read.
    const int tabWords[9] = {30, 38, 39, -111, 40, 362, 292, 0, 382};
    for (int i = 0; i < 9; ++i) {
        const int w = tabWords[i];
        tabs_->setTabText(i, i == 7 ? QString("DLL") : w < 0 ? widgets::GameWord(-w) : widgets::UiWord(w));
    }
    for (TOptionsTab* page : pages_) {
        page->Caption();
    }
    if (play_) {
        const std::string_view extras = words::PlayWord(words::PlayExtrasTab);
        // The Extras tab's index is looked up rather than assumed, because it sits after the nine
        // pages.
        tabs_->setTabText(tabs_->indexOf(play_), QString::fromUtf8(extras.data(), static_cast<qsizetype>(extras.size())));
        play_->Caption();
    }
    titleBand_->update();
    DrawFlag();
    // Tab names change length with the language, so the rows are rearranged after every
    // captioning.
    PlaceTabs();
}

void TFormOptions::FillOptions() {
    const TFilling::Scope fill(filling_);
    for (TOptionsTab* page : pages_) {
        page->Fill();
    }
    if (play_) {
        play_->Fill();
    }
    // Values are filled before captioning, so the texts and the tab layout come last.
    CaptionOptions();
}

void TFormOptions::ShowCardChoice() {
    {
        const TFilling::Scope fill(filling_);
        // Only the list updates sit inside the filling scope; ApplyBackChangeView runs after the
        // scope has ended.
        cards_->styleList->setCurrentIndex(st_.CardStyle);
        decks_->backList->setCurrentIndex(st_.BackStyle);
    }
    decks_->ApplyBackChangeView();
}

void TFormOptions::DrawFlag() {
    const int lang = std::clamp(st_.LangId, 0, 9);
    // Languages 8 and 9 use fixed picture names; every other language builds its name from its
    // picture code.
    const QString name = lang == 8 ? "FlagOJap" : lang == 9 ? "FlagOKor" : "FlagO" + PictureCode(lang);
    QImage flag(100, 68, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&flag);
        // In the purple design, the flag's background is the piece of the scaled dialog background
        // that lies under the flag label, matching what paintEvent draws there. Otherwise the
        // window colour is used.
        if (st_.DialogDesign4 && !designBackground_.isNull()) {
            const QImage whole = designBackground_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            p.drawImage(QPoint(0, 0), whole, flagLabel_->geometry());
        } else {
            p.fillRect(flag.rect(), palette().color(QPalette::Window));
        }
        p.drawImage(0, 0, widgets::LoadPicture(":", name));
    }
    flagLabel_->setPixmap(QPixmap::fromImage(flag));
}

void TFormOptions::LoadAnimation() {
    // The movie is created and fully cached once; later calls only restart it or freeze it on a
    // fixed frame.
    if (!animation_) {
        animation_ = std::make_unique<QMovie>(":/GOpt");
        animation_->setCacheMode(QMovie::CacheAll);
        animationLabel_->setMovie(animation_.get());
    }
    animation_->stop();
    if (st_.GifAnimation) {
        animation_->start();
    } else {
        animation_->jumpToFrame(35);
    }
}

void TFormOptions::StyleButtons() {
    const bool purple = st_.DialogDesign4;
    okButton_->SetColorSB(purple ? widgets::TColorSB::DCards : widgets::TColorSB::DRed);
    okButton_->SetFontColour(purple ? QColor(200, 175, 50) : QColor(255, 255, 255));
    okButton_->SetColorMouse(QColor(255, 255, 0));
    // These buttons and every download button share one scheme that differs from Ok only in the
    // purple font colour. SetNata then reaches every TQulCardsButton child, Ok included.
    std::vector<widgets::TQulCardsButton*> others{general_->speedButton, general_->passportButton,
                                                  fonts_->defaultsButton};
    for (const auto& [button, which] : downloadButtons_) {
        others.push_back(button);
    }
    for (widgets::TQulCardsButton* b : others) {
        b->SetColorSB(purple ? widgets::TColorSB::DCards : widgets::TColorSB::DRed);
        b->SetFontColour(purple ? QColor(255, 255, 0) : QColor(255, 255, 255));
        b->SetColorMouse(QColor(255, 255, 0));
    }
    for (auto* b : findChildren<widgets::TQulCardsButton*>()) {
        b->SetNata(st_.NewButtons);
    }
}

void TFormOptions::FontsOfButtons() {
    for (widgets::TQulCardsButton* b : {okButton_, general_->speedButton, general_->passportButton}) {
        // Ok, speed and passport use bold base size 20; the defaults and download buttons use base
        // size 16. A new tab bar font changes the tab widths, so the tabs are placed again.
        b->setFont(DecorFont(st_, 20, true));
    }
    fonts_->defaultsButton->setFont(DecorFont(st_, 16, true));
    for (const auto& [button, which] : downloadButtons_) {
        button->setFont(DecorFont(st_, 16, false));
    }
    tabs_->tabBar()->setFont(SerifFont(st_, 16, false));
    PlaceTabs();
}

void TFormOptions::PlaceTabs() {
    // The tabs take the rows their names need; the pages keep the height a
    // single row of tabs left them, and the dialog grows by the other rows.
    if (!tabRows_) {
        // Returns early while the tab rows are not yet built.
        return;
    }
    const TDialogDesignLayout& l = designLayout_;
    tabRows_->Arrange(SerifFont(st_, 16, false), TabsWidth);
    // Example with the default layout (ClientHeight 375, TabsTop 95, OkTop 330) and three rows 20
    // high: extra is 40, so the dialog becomes 500 x 415. The pages are 330 - 95 - 6 - 20 = 209
    // high, and Ok moves down to y 370.
    const int extra = (tabRows_->Rows() - 1) * tabRows_->RowHeight();
    setFixedSize(500, l.ClientHeight + extra);
    tabRows_->move(5, l.TabsTop);
    tabs_->setGeometry(5, l.TabsTop + tabRows_->height(), TabsWidth,
                       l.OkTop - l.TabsTop - 6 - tabRows_->RowHeight());
    okButton_->setGeometry(190, l.OkTop + extra, 120, 30);
}

void TFormOptions::ApplyDialogDesign() {
    int entry = DialogDesignEntry(st_);
    // Without the background picture, this showing uses entry 0's layout instead of purple.
    if (entry == 3 && designBackground_.isNull()) {
        entry = 0;
    }
    const TDialogDesignLayout l = DialogDesignLayout(entry);
    designLayout_ = l;
    // Purple uses a black face; the other designs take the application's button colour.
    const QColor face = entry == 3 ? QColor(0, 0, 0) : QApplication::palette().color(QPalette::Button);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, face);
    setPalette(pal);
    setAutoFillBackground(true);
    titleBand_->Entry = entry;
    titleBand_->Face = face;
    titleBand_->Concise = conciseTitle_;
    titleBand_->Ribbon = designTitle_;
    titleBand_->TitleFont = SerifFont(st_, 40, true);
    titleBand_->setVisible(l.BandHeight > 0);
    // Hidden parts still get a height of at least 1 and a top of at least 0, so entry 3's band
    // height 0 and strip top -1 still give valid geometry.
    titleBand_->setGeometry(0, 0, 500, std::max(l.BandHeight, 1));
    redStrip_->setVisible(l.StripTop >= 0);
    redStrip_->setGeometry(0, std::max(l.StripTop, 0), 500, 6);
    PlaceTabs();
    flagLabel_->setGeometry(392, l.TabsTop, 100, 68);
    animationLabel_->setGeometry(390, l.AnimationTop, 90, 120);
    for (TOptionsTab* page : pages_) {
        page->SetPurple(entry == 3);
    }
    if (entry == 3 && !iconStrip_.isNull()) {
        iconTimer_.start();
    } else {
        iconTimer_.stop();
    }
    // If the concise title picture is missing, a notice is shown with word 93 and the library
    // name. The stored design becomes 2, which DialogDesignEntry maps to entry 0 on the next
    // apply; this showing keeps entry 1's layout.
    if (entry == 1 && conciseTitle_.isNull()) {
        host_.ShowNotice(widgets::UiWord(93) + " " + DesignLibrary);
        st_.DialogDesign = 2;
    }
    StyleButtons();
    DrawFlag();
    update();
}

void TFormOptions::ApplyCursors() { widgets::ApplyDialogCursors(this, st_.CustomCursor); }

void TFormOptions::UpdateLibraryButtons() {
    for (const auto& [button, which] : downloadButtons_) {
        // A present library disables its button and sets its KLight value to 50; an absent library
        // leaves the button clickable with a value of 0.
        const bool present = host_.LibraryPresent(DownloadFile(which));
        button->setEnabled(!present);
        button->SetKLightSB(present ? 50 : 0);
    }
    const bool graphics = host_.LibraryPresent(DesignLibrary);
    design_->LibraryPresent(graphics);
    if (!graphics) {
        // Without the design library, both burst options are switched off in the stored settings.
        st_.BurstOnButtons = false;
        st_.BurstOnCards = false;
    }
}

void TFormOptions::RunDownload(int which) {
    host_.DownloadLibrary(which);
    // Presence is rechecked right after each download, so the button reflects the result.
    UpdateLibraryButtons();
}

void TFormOptions::showEvent(QShowEvent* event) {
    // Order matters. The design stores the layout before filling and captioning place the tabs.
    // Fonts come later, so the tabs are placed again with the final tab bar font. The last page is
    // restored only on the first show.
    ApplyDialogDesign();
    FillOptions();
    ApplyCursors();
    {
        const TFilling::Scope fill(filling_);
        fonts_->entryList->setCurrentIndex(0);
    }
    fonts_->ShowEntry(0);
    general_->ShowWindowSize();
    FontsOfButtons();
    LoadAnimation();
    cards_->DrawCardPreview();
    StyleButtons();
    UpdateLibraryButtons();
    if (firstPaint_) {
        firstPaint_ = false;
        tabs_->setCurrentIndex(std::clamp(lastPage_, 0, tabs_->count() - 1));
    }
    QDialog::showEvent(event);
}

void TFormOptions::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The purple background, title and current icon frame are painted only when the stored design
    // is purple and its background has loaded. Frame n is cut from the strip at x (n - 1) * 48.
    if (DialogDesignEntry(st_) != 3 || designBackground_.isNull()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), designBackground_);
    p.drawImage(100, 0, designTitle_);
    if (!iconStrip_.isNull()) {
        p.drawImage(QPoint(35, 22), iconStrip_, QRect((iconFrame_ - 1) * 48, 0, 48, 48));
    }
}

void TFormOptions::keyPressEvent(QKeyEvent* event) {
    // Escape rejects the dialog and Ok accepts it; both only close it through done.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormOptions::done(int result) {
    if (animation_) {
        animation_->stop();
    }
    iconTimer_.stop();
    // The shown tab is written back through the reference, so the next dialog opens on it.
    lastPage_ = tabs_->currentIndex();
    QDialog::done(result);
}

void OpenOptions(TOptionsHost& host, int& lastPage, bool& musicBoxGuard, QWidget* parent) {
    // The opening sound and the optional burst play before the dialog is built, and exec blocks
    // until the dialog closes.
    host.PlayEffect("WOpenFo");
    if (host.OptionSettings().BurstOnButtons) {
        host.ClickBurst();
    }
    TFormOptions dialog(host, lastPage, musicBoxGuard, parent);
    dialog.exec();
}

}  // namespace options
