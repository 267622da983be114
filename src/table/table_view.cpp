/*
 * Shows the game screen as one widget that keeps a cached picture for each Element, painted by
 * painter_ from the engine's state and laid out by the screen rectangles of graphics_.Layout.
 * Engine notifications refresh a single element with PaintElementImage and repaint only its
 * rectangle, and paintEvent composes background plus pictures. During FlyCard the screen instead
 * shows a flight canvas copied from RenderTable, which TFlight steps draw on and Push repaints.
 * shown_ gates all element painting and hit-testing, so ShowGameScreen must set it before
 * RepaintAll. The two game buttons, the refusal frame and timer1_, which ticks the engine, follow
 * ControlsOf(*game_) in ControlsChanged.
 */
#include "table/table_view.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "media/effects.h"
#include "text/cp1251.h"

namespace table {
namespace {

// Seat names in the engine's state are cp1251 bytes; they reach Qt through a UTF-8 conversion.
QString FromCp1251(const std::string& bytes) { return QString::fromStdString(text::Cp1251ToUtf8(bytes)); }

// How long the frame over a refused action stays.
constexpr int RefusalMs = 650;

// A red frame with a pale red wash, drawn over what the player tried.
class TRefusalFrame : public QWidget {
public:
    explicit TRefusalFrame(QWidget* parent) : QWidget(parent) {
        // The frame sits over what was clicked, so it lets mouse events pass to the widgets
        // beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName("RefusalFrame");
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Pen width grows with the frame's height but is never under 3 px: 90 px high gives 3, 150
        // px gives 5.
        const int pen = std::max(3, height() / 30);
        // Insetting by half the pen keeps the whole stroke inside the widget; a 5 px pen insets
        // the box by 2.5 px on each side.
        const QRectF box = QRectF(rect()).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0);
        p.setPen(QPen(QColor(230, 0, 0), pen));
        p.setBrush(QColor(255, 0, 0, 60));
        p.drawRoundedRect(box, 6, 6);
        // A cross in the middle says "not here" without words.
        const double arm = std::min(box.width(), box.height()) / 5.0;
        const QPointF c = box.center();
        p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    }
};

}  // namespace

// painter_ takes graphics_ by reference; graphics_ is declared first in the class, so it is
// constructed before painter_ uses it.
TTableView::TTableView(QWidget* parent) : QWidget(parent), painter_(graphics_) {
    // paintEvent fills every pixel of its area itself (colour, background or flight canvas), so Qt
    // need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    button7_ = new widgets::TQulCardsButton(this);
    button8_ = new widgets::TQulCardsButton(this);
    for (widgets::TQulCardsButton* button : {button7_, button8_}) {
        button->SetFontColour(Qt::white);
        button->SetLightFont(true);
        button->SetColorMouse(QColor(255, 255, 0));
        // "Sort" in the draw phase or "Exit to menu" mid-round cannot be
        // pressed, and look it.
        button->SetGrayDis(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->hide();
    }
    // Lets eventFilter see mouse releases on both buttons, where one on a disabled button turns
    // into a refusal.
    button7_->installEventFilter(this);
    button8_->installEventFilter(this);
    refusal_ = new TRefusalFrame(this);
    refusalTimer_.setSingleShot(true);
    // Single-shot, so each ShowRefusal restarts the 650 ms before the frame hides.
    connect(&refusalTimer_, &QTimer::timeout, refusal_, &QWidget::hide);
    connect(button7_, &QPushButton::clicked, this, &TTableView::Button7Clicked);
    connect(button8_, &QPushButton::clicked, this, &TTableView::Button8Clicked);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        // A tick inside a flight or a waiting sound would start a move
        // inside the move that waits.
        if (game_ && !media::WaitRunning()) {
            game_->MainTimerTick();
        }
    });
    // Starts at window size 1; nothing is shown yet, so this only lays out and schedules an
    // update.
    ApplyWindowSize(1);
}

TTableView::~TTableView() = default;

void TTableView::AttachGame(engine::URummyInt* game) {
    game_ = game;
    // With a game attached this sets the button texts and starts or stops timer1_; a null game
    // leaves the controls as they are.
    ControlsChanged();
}

void TTableView::ApplyWindowSize(int windowSize, int clientWidth, int clientHeight) {
    graphics_.Layout = table::ApplyWindowSize(windowSize, StyleIsWide(graphics_.Choice.CardStyle),
                                              clientWidth, clientHeight);
    // The device ratio is read before the card faces and background are loaded for it.
    graphics_.DeviceRatio = devicePixelRatioF();
    graphics_.LoadCardFaces();
    graphics_.LoadBackground(graphics_.Choice.MenuDesign);
    // The widget's size is fixed to the layout's table size, so the window cannot stretch it.
    setFixedSize(graphics_.Layout.TableWidth, graphics_.Layout.TableHeight);
    painter_.Relayout();
    PlaceButtons();
    if (shown_) {
        RepaintAll();
    } else {
        update();
    }
}

// Speeds outside 1..6 are pinned: 0 becomes 1 and 9 becomes 6.
void TTableView::SetFlySpeed(int speed) { pacing_.Speed = std::clamp(speed, 1, 6); }

void TTableView::SetDriveTimer(bool on) {
    driveTimer_ = on;
    // Turning the timer off stops it at once; turning it on only lets ControlsChanged start it
    // when the engine asks.
    if (!on) {
        timer1_.stop();
    }
    ControlsChanged();
}

void TTableView::PlaceButtons() {
    const GameScreen& screen = painter_.Screen();
    const TableLayout& l = graphics_.Layout;
    // Decor size 20 scaled by the layout, and 10% smaller at any window size other than 1.
    const int fontHeight = Nearest(FontSize(20, FontKind::Decor, painter_.Fonts.Pct) * l.ScaleK *
                                   (l.WindowSize == 1 ? 1.0 : 0.9));
    const QFont font = CellFont(painter_.Fonts.DecorFontName, fontHeight, true);
    const widgets::TColorSB scheme = graphics_.Choice.TableDesign == 1 ? widgets::TColorSB::DCards : widgets::TColorSB::DRed;
    // Geometry comes from the screen computed by painter_.Relayout, so this must run after
    // Relayout.
    for (auto [button, rect] : {std::pair{button7_, screen.Button7}, std::pair{button8_, screen.Button8}}) {
        button->setGeometry(rect.Left, rect.Top, rect.Width, rect.Height);
        button->setFont(font);
        button->SetColorSB(scheme);
        button->SetFontColour(graphics_.Choice.TableDesign == 1 ? QColor(200, 175, 50) : QColor(Qt::white));
    }
}

// Relies on the enum's order of seat groups: the index minus the group's first plus one is the
// seat, e.g. Tab2 (4) − Tab1 (3) + 1 = seat 2, matching arrays indexed 1..3.
QRect TTableView::ElementRect(Element element) const {
    const GameScreen& s = painter_.Screen();
    const int i = Index(element);
    Rect r;
    if (i <= Index(Element::Hand3)) {
        r = s.ImageCards[i - Index(Element::Hand1) + 1];
    } else if (i <= Index(Element::Tab3)) {
        r = s.ImageTab[i - Index(Element::Tab1) + 1];
    } else if (i <= Index(Element::Say3)) {
        r = s.ImageSay[i - Index(Element::Say1) + 1];
    } else if (i <= Index(Element::Timer3)) {
        r = s.ImTimer[i - Index(Element::Timer1) + 1];
    } else if (element == Element::Koloda) {
        r = s.ImageKoloda;
    } else if (element == Element::Stol) {
        r = s.ImageStol;
    } else if (element == Element::Kon) {
        r = s.ImageKon;
    } else {
        r = s.ImageMemo;
    }
    return QRect(r.Left, r.Top, r.Width, r.Height);
}

// Hidden game screen: no element is ever hit.
std::optional<Element> TTableView::ElementAt(QPoint pos, QPoint* local) const {
    if (!shown_) {
        return std::nullopt;
    }
    // Later elements lie over earlier ones; the move timers are shown only at online tables.
    for (int i = Index(Element::Count) - 1; i >= 0; --i) {
        const auto element = static_cast<Element>(i);
        // A negative second count marks a hidden timer: -1 at start and whenever RepaintPlates
        // finds no online move clock for the seat.
        if (i >= Index(Element::Timer1) && i <= Index(Element::Timer3) && timerSeconds_[i - Index(Element::Timer1) + 1] < 0) {
            continue;
        }
        const QRect r = ElementRect(element);
        if (r.contains(pos)) {
            if (local) {
                *local = pos - r.topLeft();
            }
            return element;
        }
    }
    return std::nullopt;
}

void TTableView::PaintElementImage(Element element) {
    const int i = Index(element);
    // A shared empty state lets elements paint before any game is attached.
    static const engine::TableState empty;
    const engine::TableState& state = game_ ? game_->State() : empty;
    if (i <= Index(Element::Hand3)) {
        const int seat = i - Index(Element::Hand1) + 1;
        // Face-up comes from handFaceUp_, set by RepaintHand and reset to face down by
        // ShowGameScreen.
        images_[i] = painter_.PaintHand(state, seat, handFaceUp_[seat]);
    } else if (i <= Index(Element::Tab3)) {
        images_[i] = painter_.PaintScorePlate(state, i - Index(Element::Tab1) + 1);
    } else if (i <= Index(Element::Say3)) {
        const int seat = i - Index(Element::Say1) + 1;
        images_[i] = painter_.PaintNamePlate(seat, plates_[seat]);
    } else if (i <= Index(Element::Timer3)) {
        const int seat = i - Index(Element::Timer1) + 1;
        images_[i] = painter_.PaintMoveTimer(seat, timerSeconds_[seat]);
    } else if (element == Element::Koloda) {
        images_[i] = painter_.PaintDeckArea(state);
    } else if (element == Element::Stol) {
        images_[i] = painter_.PaintTable(state);
    } else if (element == Element::Kon) {
        // The game word is handed to the painter just before the plate uses it.
        painter_.GameWord = Texts.Game;
        images_[i] = painter_.PaintGamePlate(state.SessionGameNo);
    } else {
        images_[i] = painter_.PaintLog();
    }
}

// Paints the element at once rather than queuing, limited to its rectangle; nothing happens while
// hidden.
void TTableView::RepaintElement(Element element) {
    if (!shown_) {
        return;
    }
    PaintElementImage(element);
    repaint(ElementRect(element));
}

// While hidden only the background shows, so no element picture is regenerated.
void TTableView::RepaintAll() {
    if (!shown_) {
        update();
        return;
    }
    for (int i = 0; i < Index(Element::Count); ++i) {
        PaintElementImage(static_cast<Element>(i));
    }
    update();
}

void TTableView::AddLogLine(int kind, const QString& text) {
    painter_.AddLogLine(kind, text);
    RepaintElement(Element::Memo);
}

void TTableView::ShowMoveTimer(int seat, int seconds) {
    // Seats are 1..3; index 0 of the per-seat arrays is unused, and other seats are ignored.
    if (seat < 1 || seat > 3) {
        return;
    }
    timerSeconds_[seat] = seconds;
    // Seat 2 maps to Timer1 + 1, which is Timer2.
    RepaintElement(static_cast<Element>(Index(Element::Timer1) + seat - 1));
}

QImage TTableView::RenderTable() const {
    // At the device's pixels: a flight's canvas keeps the table as sharp as
    // the screen shows it.
    const qreal ratio = std::max<qreal>(1.0, graphics_.DeviceRatio);
    QImage image(qRound(width() * ratio), qRound(height() * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    // Pictures are drawn in enum order, so later elements cover earlier ones as ElementAt assumes.
    p.fillRect(rect(), graphics_.WindowColour);
    if (!graphics_.Background.isNull()) {
        p.drawImage(0, 0, graphics_.Background);
    }
    if (shown_) {
        for (int i = 0; i < Index(Element::Count); ++i) {
            if (!images_[i].isNull()) {
                p.drawImage(ElementRect(static_cast<Element>(i)).topLeft(), images_[i]);
            }
        }
    }
    return image;
}

bool TTableView::event(QEvent* event) {
    // Only tooltip events with a game attached are handled here; everything else goes to QWidget.
    if (event->type() != QEvent::ToolTip || game_ == nullptr) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto element = ElementAt(help->pos());
    const engine::TableState& state = game_->State();
    QString hint;
    if (element && Index(*element) >= Index(Element::Tab1) && Index(*element) <= Index(Element::Tab3)) {
        const int seat = Index(*element) - Index(Element::Tab1) + 1;
        hint = "$: " + QString::number(state.SeatScore[seat]);
    } else if (element && *element == Element::Kon) {
        // The counter hint reads like "Game: 3 / N", where N is 1 online and engine::CycleLength
        // otherwise.
        const int cycle = state.OnlineMode ? 1 : engine::CycleLength;
        hint = Texts.Game + ": " + QString::number(state.GameNo) + " / " + QString::number(cycle);
    }
    if (hint.isEmpty()) {
        QToolTip::hideText();
        // No hint here: any shown tooltip is closed and the event ignored, while still reported
        // handled.
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), hint, this);
    }
    return true;
}

void TTableView::ShowRefusal(const QRect& where) {
    // An empty rectangle shows no frame.
    if (where.isEmpty()) {
        return;
    }
    // The frame is grown by 2 px on each side so it covers the edges of what was tried.
    refusal_->setGeometry(where.adjusted(-2, -2, 2, 2));
    refusal_->show();
    refusal_->raise();
    refusalTimer_.start(RefusalMs);
}

QRect TTableView::RefusalShown() const { return refusal_->isVisible() ? refusal_->geometry() : QRect(); }

bool TTableView::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<widgets::TQulCardsButton*>(watched);
    // Only the view's own two buttons, on release, while disabled and shown: the wrong sound plays
    // without waiting and the event is consumed.
    if (button && (button == button7_ || button == button8_) && event->type() == QEvent::MouseButtonRelease &&
        !button->isEnabled() && shown_) {
        PlayEffect("WWrongs", false);
        ShowRefusal(button->geometry());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TTableView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect area = event->rect();
    // Source mode replaces pixels instead of blending, matching the opaque paint attribute.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (flightActive_) {
        // While a card flies the screen is what the flight canvas holds.
        p.drawImage(area.topLeft(), flight_.FlightCanvas, PixelRect(flight_.FlightCanvas, area));
        return;
    }
    p.fillRect(area, graphics_.WindowColour);
    if (!graphics_.Background.isNull()) {
        p.drawImage(area.topLeft(), graphics_.Background, area);
    }
    if (!shown_) {
        return;
    }
    for (int i = 0; i < Index(Element::Count); ++i) {
        const QRect r = ElementRect(static_cast<Element>(i));
        // Pictures outside the dirty area are skipped.
        if (!images_[i].isNull() && r.intersects(area)) {
            p.drawImage(r.topLeft(), images_[i]);
        }
    }
}

QPoint TTableView::FlightPoint(const engine::FlightEnd& end, bool isSource) const {
    static const engine::TableState empty;
    const engine::TableState& state = game_ ? game_->State() : empty;
    const TableLayout& l = graphics_.Layout;
    const GameScreen& s = painter_.Screen();
    // Out-of-range seats are pinned to 1..3 before indexing.
    const int seat = std::clamp(end.Seat, 1, 3);
    const Rect& hand = s.ImageCards[seat];
    switch (end.Where) {
        case engine::Spot::PileTop: {
            // A take has already lowered the count, a discard already raised it.
            const int n = isSource ? state.PileCount + 1 : state.PileCount;
            return QPoint(s.ImageKoloda.Left + PileCardX(l), s.ImageKoloda.Top + StackCardY(l, 1, n));
        }
        case engine::Spot::StockTop: {
            // As a destination an empty stock still uses the first card's position: count 0
            // becomes 1.
            const int n = isSource ? state.StockCount + 1 : std::max<int>(state.StockCount, 1);
            return QPoint(s.ImageKoloda.Left + StockCardX(l), s.ImageKoloda.Top + StackCardY(l, 2, n));
        }
        case engine::Spot::HandCentre:
            // Centred: a 300 px hand with 70 px cards starts the card at hand.Left + 115.
            return QPoint(hand.Left + Nearest(hand.Width / 2.0 - l.CardWidth / 2.0), hand.Top);
        case engine::Spot::HandCard: {
            // The hand has already lost a card that flies away from it.
            const int cards = state.HandCount[seat] + (isSource ? 1 : 0);
            return painter_.HandCardPos(state, seat, end.Slot, cards);
        }
        case engine::Spot::TableSlot: {
            // Slot numbers are pinned to 1..engine::TableSlots.
            const Point at = TableSlotPosition(l, std::clamp(end.Slot, 1, engine::TableSlots));
            return QPoint(s.ImageStol.Left + at.X, s.ImageStol.Top + at.Y);
        }
    }
    return QPoint();
}

FlightSurface& TTableView::BeginFlight() {
    // The background stays the clean table; the canvas is the copy the flight draws on, and Push
    // repaints from it through paintEvent.
    flight_.FlightBackground = RenderTable();
    flight_.FlightCanvas = flight_.FlightBackground.copy();
    flight_.Push = [this](const QRect& rect) { Push(rect); };
    flightActive_ = true;
    return flight_;
}

void TTableView::EndFlight() {
    // Clearing the flag first lets the next paint return to the element pictures; the copies are
    // released.
    flightActive_ = false;
    flight_.FlightBackground = QImage();
    flight_.FlightCanvas = QImage();
}

// Repaint is clipped to the widget so a sprite near the edge asks for nothing outside it.
void TTableView::Push(const QRect& rect) { repaint(rect.intersected(this->rect())); }

void TTableView::ShowGameScreen() {
    // Must come before RepaintAll, which only schedules an update while hidden.
    shown_ = true;
    painter_.Relayout();
    PlaceButtons();
    button7_->show();
    button8_->show();
    // All hands start face down until RepaintHand says otherwise.
    handFaceUp_.fill(false);
    RepaintAll();
}

void TTableView::HideGameScreen() {
    shown_ = false;
    button7_->hide();
    button8_->hide();
    refusal_->hide();
    // The engine gets no ticks while the game screen is hidden.
    timer1_.stop();
    update();
    emit GameScreenHidden();
}

void TTableView::RepaintHand(int seat, bool faceUp) {
    if (seat < 1 || seat > 3) {
        return;
    }
    handFaceUp_[seat] = faceUp;
    RepaintElement(static_cast<Element>(Index(Element::Hand1) + seat - 1));
}

void TTableView::RepaintDeckArea() { RepaintElement(Element::Koloda); }

void TTableView::RepaintTable() { RepaintElement(Element::Stol); }

void TTableView::RepaintPlates() {
    for (Element e : {Element::Tab1, Element::Tab2, Element::Tab3}) {
        RepaintElement(e);
    }
    if (game_) {
        const engine::TableState& state = game_->State();
        for (int seat = 1; seat <= 3; ++seat) {
            // Only online, and only for the seat whose move clock runs, does a timer show; others
            // get -1 and only changed values are repainted.
            const int seconds = state.OnlineMode && state.MoveClockSeat == seat ? state.MoveClockSecs : -1;
            if (seconds != timerSeconds_[seat]) {
                ShowMoveTimer(seat, seconds);
            }
        }
    }
}

void TTableView::RepaintCounter() { RepaintElement(Element::Kon); }

void TTableView::ShowPlate(int seat, engine::PlateText text, int value) {
    if (seat < 1 || seat > 3) {
        return;
    }
    NamePlate plate;
    switch (text) {
        case engine::PlateText::Clear: break;
        case engine::PlateText::Name:
            // A plate is its text and a letter the painter uses; a name needs an attached game,
            // otherwise it is empty.
            plate = {game_ ? FromCp1251(game_->State().SeatName[seat]) : QString(), 'y'};
            break;
        case engine::PlateText::Rummy: plate = {Texts.Rummy, 'r'}; break;
        case engine::PlateText::Penalty: plate = {"$: " + QString::number(value), 'b'}; break;
        case engine::PlateText::DeadHeat: plate = {Texts.DeadHeat, 'b'}; break;
    }
    plates_[seat] = plate;
    RepaintElement(static_cast<Element>(Index(Element::Say1) + seat - 1));
}

void TTableView::ControlsChanged() {
    if (!game_) {
        return;
    }
    const TableControls c = ControlsOf(*game_);
    switch (c.Button7) {
        case GameButton::ToBegin: button7_->setText(Texts.ToBegin); break;
        case GameButton::ToBeginOfRound: button7_->setText(Texts.ToBeginOfRound); break;
        case GameButton::Sort: button7_->setText(Texts.Sort); break;
        case GameButton::NextGame: button7_->setText(Texts.NextGame); break;
    }
    button8_->setText(Texts.ExitToMenu);
    // "Sort" stays disabled while the table input's selection holds any card.
    const bool selecting = selection_ != nullptr && selection_->SelCount > 0;
    button7_->setEnabled(c.Button7Enabled && !(c.Button7 == GameButton::Sort && selecting));
    button8_->setEnabled(c.Button8Enabled);
    if (driveTimer_) {
        if (c.Timer1On) {
            // Restarting only when stopped or re-timed keeps repeated calls from resetting a
            // running countdown.
            if (!timer1_.isActive() || timer1_.interval() != c.Timer1Interval) {
                timer1_.start(c.Timer1Interval);
            }
        } else {
            timer1_.stop();
        }
    }
}

void TTableView::SetSelection(const engine::Selection* selection) {
    selection_ = selection;
    painter_.Marked = selection;
}

void TTableView::FlyCard(const engine::FlightPath& path, const engine::CardCode& code) {
    // A flight inside a flight has nowhere to draw; the card just appears.
    if (!shown_ || !isVisible() || flightActive_ || media::WaitsCancelled()) {
        return;
    }
    const QPoint from = FlightPoint(path.From, true);
    const QPoint to = FlightPoint(path.To, false);
    // A face-down flight draws the code "00" instead of the card's own text.
    const std::string flown = path.FaceUp ? code.Text() : std::string("00");
    // A table slot is repainted at once, so the sprite goes; a hand or the
    // pile is repainted by the move right after the flight.
    const bool removeAtEnd = path.To.Where == engine::Spot::TableSlot;
    FlightSurface& surface = BeginFlight();
    {
        // The whole flight is one wait, steps without a pause included.
        media::TWaiting waiting;
        // Each Step returns the pause before the next one, which Wait runs.
        TFlight flight(surface, graphics_, from.x(), from.y(), removeAtEnd, flown, to.x(), to.y(), pacing_);
        while (!flight.Done()) {
            // Cancelled (the window closes): the rest of the way is skipped
            // and the move repaints the card where the state has it.
            if (!Wait(waiting, flight.Step())) {
                break;
            }
        }
        // Finish runs even after a cancelled flight.
        flight.Finish();
    }
    EndFlight();
}

bool TTableView::Wait(media::TWaiting& waiting, int ms) {
    // No pause: only asks whether the waits are still alive.
    if (ms <= 0) {
        return waiting.KeepAlive();
    }
    // Without a test sleep the wait runs the event loop; with one, the sleep runs and KeepAlive
    // reports cancellation.
    if (!sleep_) {
        return waiting.For(ms);
    }
    sleep_(ms);
    return waiting.KeepAlive();
}

void TTableView::PlayEffect(std::string_view name, bool wait) { media::PlayEffect(name, wait); }

void TTableView::Pause(int milliseconds) {
    // Zero or negative pauses do nothing.
    if (milliseconds > 0) {
        media::TWaiting waiting;
        Wait(waiting, milliseconds);
    }
}

// The round's ending leaves as its int value in the signal.
void TTableView::RoundEnded(engine::RoundEnd how) { emit RoundFinished(static_cast<int>(how)); }

void TTableView::ShowMenuScreen() { emit MenuScreenWanted(); }

}  // namespace table
