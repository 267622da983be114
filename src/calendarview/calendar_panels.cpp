/*
 * BuildCalendar opens the picture library, builds the day's CalendarDay and composes the images
 * into TInfoCal slots: 1 is the zodiac page with the day and month drawn on it, 2 the animal, 3
 * onward the holidays. TCalendarPanels owns two image widgets on the window. ShowCalendar places
 * them by the menu layout, fills them from BuildCalendar and starts the timer; each tick moves the
 * right panel to the next slot and rebuilds once the date changes.
 */
#include "calendarview/calendar_panels.h"

#include <QPainter>

#include "calendar/calendar_words.h"
#include "calendar/holidays.h"
#include "table/graphics.h"
#include "widgets/resources.h"

namespace calendarview {

namespace {

// Sizes are points of a 96 dpi screen, as the panels were designed.
int PointsToPixels(int points) { return table::Nearest(points * 96.0 / 72.0); }

// A transparent picture of fixed size with the window background piece drawn at its top-left, so
// the result blends into the window.
QImage BlankPicture(const QImage& under) {
    QImage picture(CalendarPictureWidth, CalendarPictureHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    if (!under.isNull()) {
        QPainter p(&picture);
        p.drawImage(0, 0, under);
    }
    return picture;
}

void DrawCentredText(QPainter& p, int y, const QString& text, const QFont& font, const QColor& colour) {
    p.setFont(font);
    p.setPen(colour);
    const QFontMetrics metrics(font);
    // The rectangle is 40 pixels wider than the picture and centred on it, so the text stays
    // centred on the picture while text wider than the picture has room.
    p.drawText(QRect(-20, y, CalendarPictureWidth + 40, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
               text);
}

// R_BASE with a picture on it; a picture the library lacks is left out.
QImage PictureOnBase(const QImage& under, const QImage& base, const QImage& picture, int x, int y) {
    QImage result = BlankPicture(under);
    QPainter p(&result);
    if (!base.isNull()) {
        // Layers from bottom to top: background piece, R_BASE, then the picture at (x, y).
        p.drawImage(0, 0, base);
    }
    if (!picture.isNull()) {
        p.drawImage(x, y, picture);
    }
    return result;
}

}  // namespace

bool BuildCalendar(TInfoCal& info, int& count, const TCalendarInput& input) {
    const auto library = widgets::ResourceLibrary::Open(CalendarLibraryName, input.LibraryDirs);
    if (!library) {
        // Without the library, info and count are left untouched and the caller must handle false.
        return false;
    }
    const QString root = library->Root();
    // Accepts both the std::string and the std::string_view picture names, through data and size.
    const auto picture = [&root](const auto& name) {
        return widgets::LoadPicture(root, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    };
    const calendar::CalendarDay day = calendar::BuildCalendarDay(input.Today, input.Lang);
    const QImage base = widgets::LoadPicture(root, "R_BASE");

    // Reset first, so slots above the new count hold nothing from an earlier build.
    info = TInfoCal{};
    {
        QImage page = PictureOnBase(input.UnderLeft, base, picture(day.ZodiacPicture), 17, 65);
        QPainter p(&page);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font(input.FontName);
        // A size of zero or below means the default size.
        font.setPixelSize(PointsToPixels(input.DaySize > 0 ? input.DaySize : DefaultDaySize));
        DrawCentredText(p, 22, QString::number(input.Today.Day), font,
                        day.IsSunday ? QColor(255, 0, 0) : QColor(0, 0, 0));
        const QString month = QString::fromStdString(day.MonthName);
        const int monthSize =
            calendar::MonthNameFontSize(day.MonthName, input.MonthSize > 0 ? input.MonthSize : DefaultMonthSize);
        font.setPixelSize(PointsToPixels(monthSize));
        DrawCentredText(p, 42, month, font, QColor(0, 0, 0));
        // Painting is finished before the page is copied into the slot.
        p.end();
        info.TB[1] = page;
        info.Hint[1] = QString::fromStdString(day.ZodiacName);
    }
    info.TB[2] = PictureOnBase(input.UnderRight, base, picture(day.AnimalPicture), 3, 27);
    info.Hint[2] = QString::fromStdString(day.AnimalName);
    // n is the highest slot filled so far; holidays start at slot 3, and n ends as the count.
    int n = 2;
    for (const calendar::TodayHoliday& holiday : day.Holidays) {
        // Checked before the increment, so n never passes MaxCalendarPictures.
        if (n >= MaxCalendarPictures) {
            break;
        }
        ++n;
        info.TB[n] = PictureOnBase(input.UnderRight, base, picture(holiday.Picture), 3, 27);
        info.Hint[n] = QString::fromStdString(holiday.Hint);
    }
    count = n;
    return true;
}

class TCalendarImage : public QWidget {
public:
    explicit TCalendarImage(QWidget* parent) : QWidget(parent) {
        resize(CalendarPictureWidth, CalendarPictureHeight);
        // Stays hidden until ShowCalendar shows it.
        hide();
    }
    void SetPicture(const QImage& picture, const QString& hint) {
        picture_ = picture;
        setToolTip(hint);
        update();
    }
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, picture_);
    }

private:
    QImage picture_;
};

TCalendarPanels::TCalendarPanels(QWidget* window, QObject* parent)
    : QObject(parent), window_(window), libraryDirs_(widgets::DefaultLibraryDirs()) {
    // The widgets are children of the window, so Qt deletes them together with it.
    left_ = new TCalendarImage(window);
    left_->setObjectName("ImCalL");
    right_ = new TCalendarImage(window);
    right_->setObjectName("ImCalR");
    timerCal_.setInterval(CalendarTimerIntervalMs);
    connect(&timerCal_, &QTimer::timeout, this, &TCalendarPanels::TimerCalTimer);
}

TCalendarPanels::~TCalendarPanels() {
    // The panels belong to the window; it may already have deleted them.
    if (window_) {
        delete left_;
        delete right_;
    }
}

QWidget* TCalendarPanels::ImCalL() const { return left_; }
QWidget* TCalendarPanels::ImCalR() const { return right_; }

// A set clock_ replaces the system time.
QDateTime TCalendarPanels::Now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

void TCalendarPanels::HideCalendar() {
    timerCal_.stop();
    if (window_) {
        left_->hide();
        right_->hide();
    }
    shown_ = false;
}

bool TCalendarPanels::ShowCalendar() {
    if (!window_) {
        return false;
    }
    table::TableLayout layout;
    if (graphics_) {
        layout = graphics_->Layout;
    }
    const table::MenuScreen menu = table::LayoutMenuScreen(layout, false);
    // Each panel's background piece comes from the table graphics; without graphics it stays
    // transparent.
    const auto under = [this](const table::Rect& r) {
        QImage piece(r.Width, r.Height, QImage::Format_ARGB32_Premultiplied);
        piece.fill(Qt::transparent);
        if (graphics_) {
            QPainter p(&piece);
            graphics_->DrawBackgroundUnder(p, r);
        }
        return piece;
    };
    left_->setGeometry(menu.ImCalL.Left, menu.ImCalL.Top, menu.ImCalL.Width, menu.ImCalL.Height);
    right_->setGeometry(menu.ImCalR.Left, menu.ImCalR.Top, menu.ImCalR.Width, menu.ImCalR.Height);

    const QDate date = Now().date();
    TCalendarInput input;
    input.FontName = fontName_;
    input.Lang = lang_;
    input.Today = calendar::CivilDate{date.year(), date.month(), date.day()};
    input.UnderLeft = under(menu.ImCalL);
    input.UnderRight = under(menu.ImCalR);
    input.LibraryDirs = libraryDirs_;
    TInfoCal info;
    int count = 0;
    // On failure the stored pictures are cleared, the timer stops and both panels are hidden.
    if (!BuildCalendar(info, count, input)) {
        info_ = TInfoCal{};
        count_ = 0;
        HideCalendar();
        return false;
    }
    info_ = std::move(info);
    count_ = count;
    // Remembered so that the timer can notice a change of date.
    builtFor_ = input.Today;
    left_->SetPicture(info_.TB[1], info_.Hint[1]);
    // The right panel always starts on the animal, slot 2.
    ShowRight(2);
    left_->show();
    right_->show();
    shown_ = true;
    timerCal_.start();
    return true;
}

void TCalendarPanels::ShowRight(int index) {
    current_ = index;
    // Callers keep index within 2..count_.
    right_->SetPicture(info_.TB[static_cast<std::size_t>(index)], info_.Hint[static_cast<std::size_t>(index)]);
}

void TCalendarPanels::TimerCalTimer() {
    if (!shown_ || !window_) {
        return;
    }
    // With count_ 4 the right panel shows slots 2, 3, 4, 2, ...; with count_ 2 it stays on the
    // animal.
    ShowRight(current_ >= count_ ? 2 : current_ + 1);
    // The clock may have passed midnight while the timer was late or the
    // machine slept, so the day shown is compared rather than the time.
    const QDate date = Now().date();
    const calendar::CivilDate today{date.year(), date.month(), date.day()};
    // When menuShown_ is set and returns false, the old day stays and the check repeats on the
    // next tick.
    if (today != builtFor_ && (!menuShown_ || menuShown_())) {
        ShowCalendar();
    }
}

}  // namespace calendarview
