/*
 * Draws and drives the main menu's pictures: TMenuScreen paints the title, caption, edition, the
 * two GIF animations and the candlesticks with their flames itself, and creates the clocks, icons,
 * news, chat and radio as TMenuPicture controls on the window beside it. SetLayout loads and
 * scales every picture for the layout and look, then places the controls; ShowPieces and
 * HidePieces switch them all on or off together. MenuTick, called every TickMs, advances the flame
 * phase and refreshes the clocks, repainting only the flame rectangles and whichever clock picture
 * changed. The figure clock's data comes through the TClockFigureSource callback and the time
 * through an optional clock callback.
 */
#include "shell/menu_screen.h"

#include <QFile>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "widgets/texts.h"
#include "table/graphics.h"
#include "widgets/resources.h"
#include "words/words.h"

namespace shell {
namespace {

QRect ToQRect(const table::Rect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

// The size is passed explicitly, so the view needs no terminating null.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Every menu picture is looked up under the ":" resource root.
QImage Picture(const QString& name) { return widgets::LoadPicture(":", name); }

// Digit colours of the second clock's six figures.
constexpr const char* FigureDigits[7] = {"", "GRClock", "GAClock", "GGClock", "GYClock", "GVClock", "GNClock"};
// Indexed by figure k from 1; slot 0 stays empty because k is clamped to 1..6 before use.
constexpr const char* FigureIcons[7] = {"", "Windows", "Windows", "Windows", "Android", "Account48", "Account48"};
constexpr const char* FigureLabels[7] = {"", "IQ", "D", "", "", "", ""};

// Premultiplied and fully transparent, so whatever is not drawn on it lets the table background
// show through.
QImage Transparent(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The flame strip's transparent colour is green RGB 0 128 0.
QImage GreenToAlpha(const QImage& strip) {
    if (strip.isNull()) {
        return strip;
    }
    QImage image = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only the colour bits are compared, whatever the alpha; a match becomes 0, a fully
            // transparent pixel.
            if ((line[x] & 0xFFFFFF) == 0x008000) {
                line[x] = 0;
            }
        }
    }
    // Premultiplied ARGB is the format QPainter blends fastest, and the strip is drawn on every
    // flame tick.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QString CaptionPictureName(int langId) { return "Cap" + Utf8(words::LanguagePictureCode(langId)); }

QString EditionPictureName(int langId, bool netMode) {
    return (netMode ? "Net__" : "Elite") + Utf8(words::LanguagePictureCode(langId));
}

// Adding 6 before the second modulo keeps negative minutes in range: minute 13 gives 1 + 1 = 2,
// minute -1 gives 5 + 1 = 6.
int ClockFigureOfMinute(int minute) { return ((minute % 6) + 6) % 6 + 1; }

// Any count outside 1..6 yields no positions, so nothing is drawn.
std::vector<int> ClockDigitX(int count) {
    switch (count) {
        case 1: return {50};
        case 2: return {38, 58};
        case 3: return {29, 49, 69};
        case 4: return {27, 42, 57, 72};
        case 5: return {28, 40, 52, 64, 76};
        case 6: return {15, 24, 33, 42, 51, 60};
        default: return {};
    }
}

QString ClockFigureHint(int k, const TClockFigure& figure) {
    QString hint;
    // Figures 3..5 append the player's name; with none, GameWord(631) stands in its place.
    const QString name = figure.Name.isEmpty() ? widgets::GameWord(631) : figure.Name;
    switch (k) {
        case 1: hint = widgets::GameWord(626); break;
        case 2: hint = widgets::GameWord(627); break;
        case 3: hint = widgets::GameWord(628) + name; break;
        case 4: hint = widgets::GameWord(629) + name; break;
        case 5: hint = widgets::GameWord(630) + name; break;
        // Figure 6 and any other k share one hint, without a name.
        default: hint = widgets::UiWord(209); break;
    }
    if (!figure.Connected) {
        // Appended after the figure's own hint, so the hint still says which figure it is.
        hint += ": NO CONNECT";
    }
    return hint;
}

QImage PaintLocalClock(QTime time) {
    QImage clock = Transparent(115, 64);
    QPainter p(&clock);
    p.drawImage(0, 0, Picture("GClockBG"));
    const QString text = time.toString("hhmm");
    const int xs[4] = {14, 34, 61, 81};
    for (int i = 0; i < 4; ++i) {
        // A leading zero of the hour is left out: 09:05 draws only "9", "0" and "5".
        if (i == 0 && text[0] == '0') {
            continue;
        }
        p.drawImage(xs[i], 15, Picture(QString("GBClock") + text[i]));
    }
    // The colon blinks: it is drawn only in the second half of each second.
    if (time.msec() > 500) {
        p.drawImage(55, 24, Picture("GBClockP"));
    }
    return clock;
}

QImage PaintFigureClock(int k, const TClockFigure& figure) {
    // Out-of-range figures are drawn as the nearest valid one, so the table lookups below stay in
    // bounds.
    k = std::clamp(k, 1, 6);
    QImage clock = Transparent(115, 64);
    QPainter p(&clock);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(0, 0, Picture("GClockBG"));
    // The kind of figure as a small emblem in the corner; the digits go over it.
    const QImage icon = Picture(FigureIcons[k]);
    if (!icon.isNull()) {
        p.setOpacity(0.55);
        p.drawImage(QRect(10, 10, 24, 24), icon);
        p.setOpacity(1);
    }
    // At most six characters are drawn, matching the widest row ClockDigitX knows.
    QString number = figure.Connected ? figure.Number.left(6) : QString("00");
    if (number.isEmpty()) {
        number = "0";
    }
    const std::vector<int> xs = ClockDigitX(static_cast<int>(number.size()));
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const QChar c = number[static_cast<qsizetype>(i)];
        // A minus sign has its own digit picture, with suffix "M"; every other character names its
        // picture directly.
        const QString name = QString(FigureDigits[k]) + (c == '-' ? QString("M") : QString(c));
        const QImage digit = Picture(name);
        // A character without a picture leaves a gap at its position rather than shifting the
        // rest.
        if (digit.isNull()) {
            continue;
        }
        // Six characters stand closer than a digit is wide: they are narrowed.
        const int width = i + 1 < xs.size() ? std::min(digit.width(), xs[i + 1] - xs[i]) : digit.width();
        p.drawImage(QRect(xs[i], 15, width, digit.height()), digit);
    }
    QFont font("MS Sans Serif");
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 160));
    if (FigureLabels[k][0] != '\0') {
        p.drawText(QRect(90, 10, 24, 14), Qt::AlignLeft | Qt::AlignTop, FigureLabels[k]);
    }
    // Free text goes below the label, in the same narrow column at the right edge.
    if (!figure.Text.isEmpty()) {
        p.drawText(QRect(90, 25, 24, 30), Qt::AlignLeft | Qt::AlignTop, figure.Text);
    }
    return clock;
}

TMenuPicture::TMenuPicture(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    // Hidden from the start; ShowPieces decides what becomes visible.
    hide();
}

void TMenuPicture::SetPicture(const QImage& picture) {
    // A still picture replaces any movie, so paintEvent draws only the picture.
    movie_.reset();
    picture_ = picture;
    update();
}

void TMenuPicture::SetMovie(const QString& resource, bool playing, int stillFrame) {
    // The movie is rebuilt only when the resource changes, so repeated calls keep its cached
    // frames and its position.
    if (!movie_ || movie_->fileName() != resource) {
        movie_ = std::make_unique<QMovie>(resource);
        movie_->setCacheMode(QMovie::CacheAll);
        connect(movie_.get(), &QMovie::frameChanged, this, [this] { update(); });
    }
    if (playing) {
        // Not restarted when already running, so a repeated call does not jump the animation back
        // to frame 0.
        if (movie_->state() != QMovie::Running) {
            movie_->start();
        }
    } else {
        movie_->stop();
        // A stopped movie is shown on the chosen still frame, not wherever it stopped.
        movie_->jumpToFrame(stillFrame);
    }
    update();
}

void TMenuPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both picture and movie frame are stretched to the control; the movie frame goes over the
    // picture.
    if (!picture_.isNull()) {
        p.drawImage(rect(), picture_);
    }
    if (movie_) {
        const QImage frame = movie_->currentImage();
        if (!frame.isNull()) {
            p.drawImage(rect(), frame);
        }
    }
}

void TMenuPicture::mouseReleaseEvent(QMouseEvent* event) {
    // Counted only if the button is released inside the control, so dragging off cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        clickedAt_ = event->position().toPoint();
        emit Clicked();
    } else if (event->button() == Qt::RightButton && TakesRightClick && rect().contains(event->position().toPoint())) {
        emit RightClicked();
    }
}

bool TMenuPicture::event(QEvent* event) {
    // Swallowing the context menu event lets the right button reach mouseReleaseEvent as
    // RightClicked without a popup appearing.
    if (event->type() == QEvent::ContextMenu && TakesRightClick) {
        event->accept();
        return true;
    }
    // With HintAt set, its answer replaces the plain tooltip; an empty answer hides any hint
    // already showing.
    if (event->type() == QEvent::ToolTip && HintAt) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = HintAt(help->pos());
        if (hint.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), hint, this);
        }
        return true;
    }
    return QWidget::event(event);
}

TMenuScreen::TMenuScreen(QWidget* window) : QWidget(window) {
    // The screen covers the whole window, so it lets every click through to the controls and
    // buttons beneath and around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The controls are children of the window, not of the screen, so they take clicks of their
    // own.
    imClock1_ = new TMenuPicture("ImClock1", window);
    imClock2_ = new TMenuPicture("ImClock2", window);
    // Order matters: it matches the icons_ indices behind the accessors (4 is ImageAdvL3, 8 is
    // ImAc) and PlaceIcons' five left, four right.
    const char* names[9] = {"ImageAdvL1", "ImageAdvL2", "ImHp",       "ImTR", "ImageAdvL3",
                            "ImageAdvR1", "ImageAdvR2", "ImageAdvR3", "ImAc"};
    for (int i = 0; i < 9; ++i) {
        icons_[static_cast<std::size_t>(i)] = new TMenuPicture(names[i], window);
    }
    imNews_ = new TMenuPicture("ImNews", window);
    newsIcon_ = new TMenuPicture("GSirenaB", window);
    chatIcon_ = new TMenuPicture("GSirenaR", window);
    imRadio_ = new TMenuPicture("ImRadio", window);
    newsIcon_->setToolTip("Qul News!");
    chatIcon_->setToolTip("Qul Chat!");
    // The panel carries two meanings: on a 220-pixel panel, x below 110 is news and the rest chat.
    imNews_->HintAt = [this](QPoint at) { return at.x() < imNews_->width() / 2 ? "Qul News!" : "Qul Chat!"; };
    // A scaled screen takes the animations drawn at twice the size, resampled
    // down to its pixels, never the small ones enlarged.
    const bool scaled = window->devicePixelRatioF() > 1.0;
    const auto source = [scaled](const QString& name) {
        // The "X2" resource is used only when it exists; otherwise the normal one is used even on
        // a scaled screen.
        return scaled && QFile::exists(":/" + name + "X2") ? ":/" + name + "X2" : ":/" + name;
    };
    anim1_ = std::make_unique<QMovie>(source("GifMenu1"));
    anim2_ = std::make_unique<QMovie>(source("GifMenu2"));
    for (QMovie* movie : {anim1_.get(), anim2_.get()}) {
        movie->setCacheMode(QMovie::CacheAll);
    }
    // Each frame change repaints only that animation's rectangle.
    connect(anim1_.get(), &QMovie::frameChanged, this, [this] { update(ToQRect(menu_.RxGIFAn1)); });
    connect(anim2_.get(), &QMovie::frameChanged, this, [this] { update(ToQRect(menu_.RxGIFAn2)); });
}

TMenuScreen::~TMenuScreen() = default;

// An injected clock takes precedence over the system time.
QDateTime TMenuScreen::Now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

void TMenuScreen::SetHandCursor(const QCursor& hand) {
    for (TMenuPicture* icon : icons_) {
        icon->setCursor(hand);
    }
    for (TMenuPicture* piece : {imNews_, newsIcon_, chatIcon_, imRadio_}) {
        piece->setCursor(hand);
    }
}

QImage TMenuScreen::FitToDevice(const QImage& picture, int width, int height) const {
    if (picture.isNull() || width <= 0 || height <= 0) {
        return picture;
    }
    // At a scale above 1 the picture is resampled from its source straight
    // to the screen's pixels, never enlarged twice.
    const qreal ratio = devicePixelRatioF();
    // Target size in device pixels, width * ratio through table::Nearest; at ratio 1.5 a 100 x 40
    // place becomes 150 x 60.
    const QSize device(table::Nearest(width * ratio), table::Nearest(height * ratio));
    // A picture already at the device size is kept as is, with no resampling.
    QImage fitted = picture.size() == device
                        ? picture
                        : picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With the ratio set, the 150 x 60 picture keeps its 100 x 40 logical size when painted.
    fitted.setDevicePixelRatio(ratio);
    return fitted;
}

void TMenuScreen::SetLayout(const table::TableLayout& layout, const table::MenuScreen& menu,
                            const TMenuLook& look) {
    layout_ = layout;
    menu_ = menu;
    look_ = look;
    const auto fitted = [this](const QImage& picture, const table::Rect& r) {
        return FitToDevice(picture, r.Width, r.Height);
    };
    title_ = fitted(Picture("GTitle"), menu.ImTitle);
    caption_ = fitted(table::RecolourCaption(Picture(CaptionPictureName(look.LangId)), look.CaptionColour),
                      menu.ImCaption);
    elite_ = fitted(table::RecolourCaption(Picture(EditionPictureName(look.LangId, look.NetMode)), look.CaptionColour),
                    menu.ImElite);
    svLeft_ = fitted(Picture("GSvLeft"), menu.ImageSvLeft);
    svRight_ = fitted(Picture("GSvRight"), menu.ImageSvRight);
    // Cached animation frames are scaled for the old places, so they are dropped and rescaled on
    // demand.
    animFrames_ = {};
    flames_ = GreenToAlpha(Picture("ImageList2"));
    SetAnimations(look.Animations);
    PlaceIcons();
    // Visible pieces get their visibility reapplied, because the new menu may switch panels or
    // clocks on or off.
    if (piecesShown_) {
        ShowPieces();
    }
    update();
}

void TMenuScreen::SetAnimations(bool on) {
    look_.Animations = on;
    // Turned on, both animations restart together from frame 0.
    if (on) {
        for (QMovie* movie : {anim1_.get(), anim2_.get()}) {
            movie->stop();
            movie->jumpToFrame(0);
            movie->start();
        }
    } else {
        anim1_->stop();
        anim2_->stop();
        anim1_->jumpToFrame(0);
        // Turned off, the two stand on different frames: 0 and 1.
        anim2_->jumpToFrame(1);
    }
    update();
}

void TMenuScreen::PlaceIcons() {
    const auto place = [](QWidget* w, const table::Rect& r) { w->setGeometry(ToQRect(r)); };
    // The first five icons fill the left column and the last four the right, matching the
    // constructor's order.
    for (int i = 0; i < 5; ++i) {
        place(icons_[static_cast<std::size_t>(i)], menu_.LeftIcons[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        place(icons_[static_cast<std::size_t>(5 + i)], menu_.RightIcons[static_cast<std::size_t>(i)]);
    }
    ImageAdvL1()->SetPicture(Picture("AdvGiftR"));
    ImageAdvL1()->setToolTip(widgets::UiWord(141));
    ImageAdvL2()->SetPicture(Picture("Android"));
    ImageAdvL2()->setToolTip(widgets::UiWord(144) + " \"" + Utf8(words::ProductName()) + ".apk\"");
    ImHp()->SetPicture(Picture("GHelp48"));
    ImHp()->setToolTip(widgets::UiWord(27));
    ImTR()->SetPicture(Picture("GTourney48"));
    ImTR()->setToolTip(widgets::GameWord(646));
    ImageAdvL3()->SetPicture(Picture("GooglePlay"));
    ImageAdvL3()->setToolTip("\"" + Utf8(words::ProductName()) + "\" " + widgets::UiWord(143));
    ImageAdvR1()->SetPicture(Picture("AdvGiftG"));
    ImageAdvR1()->setToolTip(widgets::UiWord(142));
    ImageAdvR2()->SetPicture(Picture("Earth48"));
    ImageAdvR2()->setToolTip("World Top 10");
    ImageAdvR3()->SetPicture(Picture("Stats"));
    ImageAdvR3()->setToolTip(widgets::UiWord(182));
    RefreshAccountIcon();

    place(imClock1_, menu_.ImClock1);
    place(imClock2_, menu_.ImClock2);
    place(imNews_, menu_.ImNews);
    place(newsIcon_, menu_.NewsIcon);
    place(chatIcon_, menu_.ChatIcon);
    place(imRadio_, menu_.ImRadio);
    RefreshNews();
    RefreshRadio();
    // Cleared so the next RefreshClocks redraws the first clock even when not forced.
    clockShown_.clear();
}

void TMenuScreen::RefreshAccountIcon() {
    QImage icon = Transparent(48, 48);
    {
        QPainter p(&icon);
        p.drawImage(0, 0, Picture("Account48"));
        // Out-of-range states are drawn as the nearest valid one; the lamp covers the icon's top
        // right quarter.
        const int state = std::clamp(look_.AccountState, 1, 3);
        const char* lamps[4] = {"", "LampR24", "LampY24", "LampG24"};
        p.drawImage(24, 0, Picture(lamps[state]));
    }
    ImAc()->SetPicture(icon);
    const int hints[4] = {0, 193, 194, 190};
    // The same clamp keeps the hint in step with the lamp.
    ImAc()->setToolTip(widgets::UiWord(hints[std::clamp(look_.AccountState, 1, 3)]));
}

void TMenuScreen::RefreshNews() {
    // The panel is painted only when the layout shows it; the siren icons are updated either way.
    if (menu_.NewsPanelShown) {
        QImage panel = Transparent(220, 125);
        {
            QPainter p(&panel);
            p.drawImage(0, 71, Picture("GPolkaNw"));
            p.drawImage(30, 20, Picture("GNews072"));
            p.drawImage(107, 22, Picture("GChat072"));
        }
        imNews_->SetPicture(panel);
    }
    newsIcon_->SetMovie(":/GSirenaB", look_.NewsWaiting);
    chatIcon_->SetMovie(":/GSirenaR", look_.ChatWaiting);
}

void TMenuScreen::SetNewsChat(bool news, bool chat) {
    // Unchanged flags return early, so a repeated report does not rebuild the sirens.
    if (look_.NewsWaiting == news && look_.ChatWaiting == chat) {
        return;
    }
    look_.NewsWaiting = news;
    look_.ChatWaiting = chat;
    RefreshNews();
    // While the pieces are hidden only the stored flags change; ShowPieces applies them later.
    if (piecesShown_) {
        newsIcon_->setVisible(news);
        chatIcon_->setVisible(chat);
        newsIcon_->raise();
        chatIcon_->raise();
    }
}

void TMenuScreen::FigureArrived(int k) {
    // Only an answer for the figure now on the second clock is drawn; answers for other figures
    // are ignored until their minute comes.
    if (piecesShown_ && menu_.ClocksShown && k == clockFigure_ && figures_) {
        const TClockFigure figure = figures_(k);
        imClock2_->SetPicture(PaintFigureClock(k, figure));
        imClock2_->setToolTip(ClockFigureHint(k, figure));
    }
}

void TMenuScreen::SetRadio(int state, const QString& stationName) {
    look_.RadioState = state;
    look_.StationName = stationName;
    RefreshRadio();
}

void TMenuScreen::RefreshRadio() {
    // Without a radio in the layout, the state is stored but nothing is drawn.
    if (!menu_.RadioShown) {
        return;
    }
    QImage radio = Transparent(220, 125);
    {
        QPainter p(&radio);
        p.drawImage(0, 71, Picture("GPolkaNw"));
        p.drawImage(37, 6, Picture("GRadioA"));
        const char* lights[3] = {"GRadioB", "GRadioR", "GRadioG"};
        // The light is clamped to the three pictures: 0 for state 0 or less, 2 for 2 or more.
        p.drawImage(37, 6, Picture(lights[std::clamp(look_.RadioState, 0, 2)]));
    }
    imRadio_->SetPicture(radio);
    imRadio_->setToolTip(widgets::GameWord(612) + ": " + look_.StationName);
}

void TMenuScreen::ShowPieces() {
    piecesShown_ = true;
    show();
    for (int i = 0; i < 9; ++i) {
        // Index 4 is ImageAdvL3, the store icon: shown only when the layout has a fifth left place
        // and a store link exists.
        const bool shown = i != 4 || (menu_.LeftIconCount > 4 && !look_.StoreLink.isEmpty());
        icons_[static_cast<std::size_t>(i)]->setVisible(shown);
        // Raising each piece keeps it above the window's other children it overlaps.
        icons_[static_cast<std::size_t>(i)]->raise();
    }
    imNews_->setVisible(menu_.NewsPanelShown);
    imNews_->raise();
    newsIcon_->setVisible(look_.NewsWaiting);
    chatIcon_->setVisible(look_.ChatWaiting);
    newsIcon_->raise();
    chatIcon_->raise();
    imRadio_->setVisible(menu_.RadioShown);
    imRadio_->raise();
    imClock1_->setVisible(menu_.ClocksShown);
    imClock2_->setVisible(menu_.ClocksShown);
    imClock1_->raise();
    imClock2_->raise();
    // Reset so that, along with the forced refresh, the figure is asked again on the next second
    // 1.
    clockFigureLatch_ = false;
    RefreshClocks(true);
}

void TMenuScreen::HidePieces() {
    piecesShown_ = false;
    hide();
    for (QWidget* w : std::initializer_list<QWidget*>{imClock1_, imClock2_, imNews_, newsIcon_, chatIcon_, imRadio_}) {
        w->hide();
    }
    for (TMenuPicture* icon : icons_) {
        icon->hide();
    }
    // The animations stop; ShowPieces does not restart them.
    anim1_->stop();
    anim2_->stop();
}

void TMenuScreen::RefreshClocks(bool force) {
    if (!menu_.ClocksShown) {
        return;
    }
    const QDateTime now = Now();
    const QTime time = now.time();
    // The key joins the minute with the colon's half-second state, so the first clock is redrawn
    // twice a second, not on every 40 ms tick.
    const QString key = time.toString("hhmm") + (time.msec() > 500 ? ":" : " ");
    if (force || key != clockShown_) {
        clockShown_ = key;
        imClock1_->SetPicture(PaintLocalClock(time));
    }
    bool ask = force;
    // Second 1 of a minute lasts about 25 ticks; the latch lets only the first of them ask the
    // source, and clears once the second has passed.
    if (time.second() == 1) {
        ask = ask || !clockFigureLatch_;
        clockFigureLatch_ = true;
    } else {
        clockFigureLatch_ = false;
    }
    if (ask) {
        clockFigure_ = ClockFigureOfMinute(time.minute());
        // Without a source the figure is the default, unconnected one, so the clock shows "00" and
        // the hint says so.
        const TClockFigure figure = figures_ ? figures_(clockFigure_) : TClockFigure{};
        imClock2_->SetPicture(PaintFigureClock(clockFigure_, figure));
        imClock2_->setToolTip(ClockFigureHint(clockFigure_, figure));
    }
}

std::array<QRect, 6> TMenuScreen::FlameRects() const {
    std::array<QRect, 6> rects;
    for (int i = 0; i < 6; ++i) {
        // Flames 0..2 belong to the left candlestick and 3..5 to the right; both use the same
        // three offsets.
        const table::Rect& stick = i < 3 ? menu_.ImageSvLeft : menu_.ImageSvRight;
        const auto& offset = table::FlameOffsets[static_cast<std::size_t>(i % 3)];
        rects[static_cast<std::size_t>(i)] = QRect(stick.Left + offset[0], stick.Top + offset[1], 20, 30);
    }
    return rects;
}

const QImage& TMenuScreen::AnimFrame(int which) {
    QMovie* movie = which == 0 ? anim1_.get() : anim2_.get();
    const table::Rect& r = which == 0 ? menu_.RxGIFAn1 : menu_.RxGIFAn2;
    auto& frames = animFrames_[static_cast<std::size_t>(which)];
    // currentFrameNumber may be -1 before the first frame; it is treated as frame 0.
    const int n = std::max(0, movie->currentFrameNumber());
    if (frames.size() <= static_cast<std::size_t>(n)) {
        frames.resize(static_cast<std::size_t>(n) + 1);
    }
    QImage& frame = frames[static_cast<std::size_t>(n)];
    // Each frame is scaled once, the first time it is drawn, and then reused until SetLayout
    // clears the cache.
    if (frame.isNull() && r.Width > 0 && r.Height > 0) {
        const QImage current = movie->currentImage();
        if (!current.isNull()) {
            frame = FitToDevice(current, r.Width, r.Height);
        }
    }
    return frame;
}

void TMenuScreen::MenuTick() {
    // Six phases at 40 ms each: every flame's sequence repeats every 240 ms.
    flamePhase_ = (flamePhase_ + 1) % 6;
    // Only the flames change on a tick.
    if (!flames_.isNull()) {
        // Only the six flame rectangles are invalidated, not the whole screen.
        for (const QRect& flame : FlameRects()) {
            update(flame);
        }
    }
    RefreshClocks(false);
}

void TMenuScreen::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A flame's tick repaints its candlestick only: the other pictures are
    // not scaled again for it.
    const QRegion dirty = event->region();
    auto draw = [&p, &dirty](const table::Rect& r, const QImage& picture) {
        const QRect place = ToQRect(r);
        // Pieces without a picture or place, or outside the repainted region, are skipped.
        if (picture.isNull() || r.Width <= 0 || r.Height <= 0 || !dirty.intersects(place)) {
            return;
        }
        // The pictures are scaled to their places (in the screen's pixels)
        // when laid out; drawing them unscaled costs a copy of the dirty
        // part only.
        if (picture.deviceIndependentSize().toSize() == place.size()) {
            p.drawImage(place.topLeft(), picture);
        } else {
            p.drawImage(place, picture);
        }
    };
    draw(menu_.ImTitle, title_);
    draw(menu_.ImCaption, caption_);
    draw(menu_.ImElite, elite_);
    // Tested here before AnimFrame is called, since fetching a frame may scale it even when
    // nothing would be drawn.
    if (dirty.intersects(ToQRect(menu_.RxGIFAn1))) {
        draw(menu_.RxGIFAn1, AnimFrame(0));
    }
    if (dirty.intersects(ToQRect(menu_.RxGIFAn2))) {
        draw(menu_.RxGIFAn2, AnimFrame(1));
    }
    draw(menu_.ImageSvLeft, svLeft_);
    draw(menu_.ImageSvRight, svRight_);
    if (flames_.isNull()) {
        return;
    }
    const auto flames = FlameRects();
    for (int i = 0; i < 6; ++i) {
        const QRect& place = flames[static_cast<std::size_t>(i)];
        if (dirty.intersects(place)) {
            // The picture number picks a 20-pixel column of the strip: picture 3 starts at x = 60.
            const int frame = FlamePictures[flamePhase_][i];
            p.drawImage(place.topLeft(), flames_, QRect(frame * 20, 0, 20, 30));
        }
    }
}

}  // namespace shell
