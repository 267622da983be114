// The two calendar panels of the menu screen: on the left today's tear-off
// page (day number, month name, sign of the zodiac), on the right a picture
// that changes every ten seconds between the animal of the year and one
// picture per holiday of today. Each picture has its hint. The pictures come
// from the optional library "QulCalendar01.dll"; without it both panels stay
// hidden.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

#include "calendar/civil_date.h"
#include "table/layout.h"

namespace table {
class CardGraphics;
}

namespace calendarview {

inline constexpr char CalendarLibraryName[] = "QulCalendar01.dll";
inline constexpr int CalendarPictureWidth = 60;
inline constexpr int CalendarPictureHeight = 100;
inline constexpr int CalendarTimerIntervalMs = 10000;
inline constexpr int MaxCalendarPictures = 8;
inline constexpr int DefaultDaySize = 12;     // points
inline constexpr int DefaultMonthSize = 8;

// The picture set: 1 today's page, 2 the year animal, 3..8 today's holidays
// (index 0 unused).
struct TInfoCal {
    std::array<QImage, MaxCalendarPictures + 1> TB{};
    std::array<QString, MaxCalendarPictures + 1> Hint{};
};

struct TCalendarInput {
    QString FontName = "Comic Sans MS";
    int DaySize = 0;     // 0: 12 points
    int MonthSize = 0;   // 0: 8 points
    int Lang = 0;
    calendar::CivilDate Today;
    // The table under each panel (60 x 100); pictures are drawn over it.
    QImage UnderLeft;
    QImage UnderRight;
    // Folders searched for the library, best first.
    QStringList LibraryDirs;
};

// Fills the set for the day and answers the picture count 2..8 in `count`;
// false (and nothing filled) when the library cannot be opened. The library
// is closed again before returning.
bool BuildCalendar(TInfoCal& info, int& count, const TCalendarInput& input);

class TCalendarImage;

// The two panels on the main window, ImCalL and ImCalR, and the timer
// TimerCal that cycles the right one.
class TCalendarPanels : public QObject {
    Q_OBJECT
public:
    explicit TCalendarPanels(QWidget* window, QObject* parent = nullptr);
    ~TCalendarPanels() override;

    // The main window's pictures: its scale state places the panels and its
    // background is copied under them.
    void SetGraphics(const table::CardGraphics* graphics) { graphics_ = graphics; }
    void SetLanguage(int lang) { lang_ = lang; }
    void SetFontName(QString name) { fontName_ = std::move(name); }
    void SetLibraryDirs(QStringList dirs) { libraryDirs_ = std::move(dirs); }
    // Whether the menu screen is up; the new day is shown only there.
    void SetMenuShownQuery(std::function<bool()> query) { menuShown_ = std::move(query); }
    // The clock (tests); the system's local time unless set.
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Places the panels, builds today's pictures and shows them with the
    // page on the left and the year animal on the right, the timer running;
    // without the library hides both and stops the timer. Call it when the
    // menu is composed and after a change of language or background.
    bool ShowCalendar();
    // Hides both panels and stops the timer (leaving the menu screen).
    void HideCalendar();
    // One tick of TimerCal: the next picture on the right (after the last
    // comes the animal again), and on the menu screen the new day once the
    // date has changed.
    void TimerCalTimer();

    QTimer& TimerCal() { return timerCal_; }
    QWidget* ImCalL() const;
    QWidget* ImCalR() const;
    bool Shown() const { return shown_; }
    // 2 + the holidays of the day shown; the candlesticks stand further out
    // when it is more than 2.
    int PictureCount() const { return count_; }
    int CurrentPicture() const { return current_; }
    const TInfoCal& Info() const { return info_; }
    calendar::CivilDate BuiltFor() const { return builtFor_; }

private:
    QDateTime Now() const;
    void ShowRight(int index);

    QPointer<QWidget> window_;
    const table::CardGraphics* graphics_ = nullptr;
    int lang_ = 0;
    QString fontName_ = "Comic Sans MS";
    QStringList libraryDirs_;
    std::function<bool()> menuShown_;
    std::function<QDateTime()> clock_;
    QTimer timerCal_;
    TCalendarImage* left_ = nullptr;
    TCalendarImage* right_ = nullptr;
    TInfoCal info_;
    int count_ = 0;
    int current_ = 2;
    bool shown_ = false;
    calendar::CivilDate builtFor_;
};

}  // namespace calendarview
