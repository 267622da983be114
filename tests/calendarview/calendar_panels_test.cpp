/*
 * Tests the calendar panels end to end, using a picture library generated at run time from
 * flat-coloured images. Each picture name hashes to its own colour, so a single pixel of a built
 * page shows which picture was drawn there and at what offset. BuildCalendar is first tested
 * directly through TCalendarInput and TInfoCal. The TCalendarPanels fixture then drives the
 * widgets with an injected clock and menu-visibility query, and calls TimerCalTimer by hand
 * instead of waiting for the timer. The last test draws pages from the real built library into a
 * PNG sheet when that file exists.
 */
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "calendar/calendar_words.h"
#include "calendarview/calendar_panels.h"
#include "table/graphics.h"
#include "support/test_resources.h"

namespace {

using calendarview::BuildCalendar;
using calendarview::TCalendarInput;
using calendarview::TInfoCal;

// No channel of this page colour falls inside PictureColour's 40..219 range, so a picture pixel
// can never be mistaken for the page.
const QColor BaseColour(250, 245, 230);

QColor PictureColour(const QString& name) {
    const uint h = qHash(name);
    // The hash is read as base-180 digits (180 × 180 = 32400 selects the third digit), and each
    // channel is shifted into 40..219. As a result, no picture matches the page colour or the pure
    // underlay colours, whose zero channels lie below 40.
    return QColor(40 + h % 180, 40 + (h / 180) % 180, 40 + (h / 32400) % 180);
}

QImage Filled(int w, int h, const QColor& colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A calendar library of plain pictures: the page has a transparent top row
// (where the table shows through), every other picture its own colour.
QMap<QString, QImage> CalendarPictures() {
    QMap<QString, QImage> pictures;
    // The page is 60×100 like a panel. Its first row is made fully transparent, so the underlay
    // must show through there.
    QImage base = Filled(60, 100, BaseColour);
    for (int x = 0; x < 60; ++x) {
        base.setPixel(x, 0, qRgba(0, 0, 0, 0));
    }
    pictures["R_BASE"] = base;
    for (int sign = 1; sign <= 12; ++sign) {
        const QString name = QString("R_%1").arg(sign, 2, 10, QChar('0'));
        pictures[name] = Filled(26, 26, PictureColour(name));
    }
    for (int animal = 0; animal < 12; ++animal) {
        const auto view = calendar::YearAnimalPicture(animal);
        const QString name = QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
        pictures[name] = Filled(54, 54, PictureColour(name));
    }
    for (const char* name : {"R_NEWYEAR", "R_RUSORDN", "R_ALLPROG", "R_USABLAG"}) {
        pictures[name] = Filled(54, 54, PictureColour(name));
    }
    return pictures;
}

const QString& LibraryDir() {
    // The library is packed once per process. The QTemporaryDir is a function-local static, so the
    // directory outlives every test that uses it. The lambda's EXPECT_TRUE reports a failure only
    // in the first test that calls this.
    static const QString dir = [] {
        resourcetest::EnsureApp();
        static QTemporaryDir temp;
        const QString path = temp.filePath("libs");
        QDir().mkpath(path);
        EXPECT_TRUE(resourcetest::Pack(QDir(path).filePath("QulCalendar01.dll"), CalendarPictures()));
        return path;
    }();
    return dir;
}

TCalendarInput Input(int year, int month, int day, int lang = 0) {
    TCalendarInput input;
    input.Today = calendar::CivilDate{year, month, day};
    input.Lang = lang;
    input.LibraryDirs = {LibraryDir()};
    // The two underlays have distinct colours, so a built page shows which side it was composed
    // over: TB[1] over the left one and TB[2] over the right one.
    input.UnderLeft = Filled(60, 100, QColor(0, 100, 0));
    input.UnderRight = Filled(60, 100, QColor(0, 0, 120));
    return input;
}

bool HasPixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    // QRect's right() and bottom() are inclusive, which is why both loops use <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// These thresholds separate text colours from the light page background.
const auto IsRed = [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
const auto IsDark = [](QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; };

}  // namespace

TEST(BuildCalendar, NewYearsDayPictures) {
    TInfoCal info;
    int count = 0;
    ASSERT_TRUE(BuildCalendar(info, count, Input(2025, 1, 1)));
    // TB and Hint are indexed from 1 up to count, so TB[4] stays empty when three pictures are
    // built.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(info.Hint[1], "Capricorn");
    EXPECT_EQ(info.Hint[2], "Year Of The Snake");
    EXPECT_EQ(info.Hint[3], "New Year");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(info.TB[static_cast<std::size_t>(i)].size(), QSize(60, 100));
    }
    EXPECT_TRUE(info.TB[4].isNull());
    // Capricorn is R_10 at (17, 65); the animal and holiday pictures at (3, 27).
    EXPECT_EQ(info.TB[1].pixelColor(17 + 13, 65 + 13), PictureColour("R_10"));
    EXPECT_EQ(info.TB[2].pixelColor(3 + 27, 27 + 27), PictureColour("R_VOSSNAK"));
    EXPECT_EQ(info.TB[3].pixelColor(3, 27), PictureColour("R_NEWYEAR"));
    EXPECT_EQ(info.TB[3].pixelColor(2, 27), BaseColour);
    // The table shows through the page where the page is transparent.
    EXPECT_EQ(info.TB[1].pixelColor(30, 0), QColor(0, 100, 0));
    EXPECT_EQ(info.TB[2].pixelColor(30, 0), QColor(0, 0, 120));
    // "1" and "January" are written in black on a Wednesday.
    EXPECT_TRUE(HasPixel(info.TB[1], QRect(20, 22, 20, 18), IsDark));
    EXPECT_FALSE(HasPixel(info.TB[1], QRect(0, 22, 60, 40), IsRed));
    EXPECT_TRUE(HasPixel(info.TB[1], QRect(5, 44, 50, 12), IsDark));
}

TEST(BuildCalendar, SundayIsRedAndPlainDaysHaveTwoPictures) {
    TInfoCal info;
    int count = 0;
    ASSERT_TRUE(BuildCalendar(info, count, Input(2025, 1, 5)));   // a Sunday without holidays
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(HasPixel(info.TB[1], QRect(15, 22, 30, 18), IsRed));
    // With count 2, there is no holiday page, so TB[3] is left null.
    EXPECT_TRUE(info.TB[3].isNull());
}

TEST(BuildCalendar, HintsFollowTheLanguageAndTheDay) {
    struct Case {
        int year, month, day, lang;
        int count;
        QString lastHint;
    };
    const Case cases[] = {
        {2025, 5, 9, 0, 3, "Victory day in Great Patriotic war (80-th anniversary, Russian Festival)"},
        {2024, 9, 12, 0, 3, "Programmer`s day"},   // leap year: a day early
        {2024, 9, 13, 0, 2, "Year Of The Dragon"},
        {2025, 11, 27, 0, 3, "Thanksgiving (Holiday United States)"},
        {2025, 1, 1, calendar::RussianLang, 3, ""},   // checked against the Russian words below
    };
    for (const Case& c : cases) {
        TInfoCal info;
        int count = 0;
        ASSERT_TRUE(BuildCalendar(info, count, Input(c.year, c.month, c.day, c.lang)));
        EXPECT_EQ(count, c.count) << c.year << "-" << c.month << "-" << c.day;
        if (c.lang == 0) {
            // Hint[count] is the last page's hint. For a day without holidays, that is the
            // year-animal name.
            EXPECT_EQ(info.Hint[static_cast<std::size_t>(count)], c.lastHint)
                << c.year << "-" << c.month << "-" << c.day;
        } else {
            // Sign 9 is the sign for 1 January.
            const auto zodiac = calendar::ZodiacName(9, c.lang);
            EXPECT_EQ(info.Hint[1].toStdString(), std::string(zodiac));
            EXPECT_NE(info.Hint[1], "Capricorn");
        }
    }
}

TEST(BuildCalendar, MissingLibraryFillsNothing) {
    QTemporaryDir empty;
    TCalendarInput input = Input(2025, 1, 1);
    input.LibraryDirs = {empty.path()};
    TInfoCal info;
    info.Hint[1] = "kept";
    // These sentinel values show that a failed build writes nothing to count or to the hints.
    int count = 7;
    EXPECT_FALSE(BuildCalendar(info, count, input));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(info.Hint[1], "kept");
}

class CalendarPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resourcetest::EnsureApp();
        window = std::make_unique<QWidget>();
        window->resize(760, 500);
        // The panels cut their underlays from this background, which is why the first page's top
        // row later reads (0, 90, 0).
        graphics.Background = Filled(760, 500, QColor(0, 90, 0));
        panels = std::make_unique<calendarview::TCalendarPanels>(window.get());
        panels->SetGraphics(&graphics);
        panels->SetLibraryDirs({LibraryDir()});
        // Both callbacks capture the fixture, so a test can change now and menuShown between ticks
        // and the panels see the new values.
        panels->SetClock([this] { return now; });
        panels->SetMenuShownQuery([this] { return menuShown; });
        window->show();
    }

    QDateTime now{QDate(2025, 5, 9), QTime(23, 59, 40)};
    bool menuShown = true;
    table::CardGraphics graphics;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<calendarview::TCalendarPanels> panels;
};

TEST_F(CalendarPanelsTest, ShowsCyclesAndTurnsThePageAtMidnight) {
    ASSERT_TRUE(panels->ShowCalendar());
    EXPECT_TRUE(panels->ImCalL()->isVisible());
    EXPECT_TRUE(panels->ImCalR()->isVisible());
    EXPECT_EQ(panels->ImCalL()->geometry(), QRect(150, 95, 60, 100));
    EXPECT_EQ(panels->ImCalR()->geometry(), QRect(550, 95, 60, 100));
    EXPECT_TRUE(panels->TimerCal().isActive());
    // The interval is 10000 ms. On 9 May 2025 the holiday makes three pictures: the left panel
    // shows the zodiac and the right one starts on the animal.
    EXPECT_EQ(panels->TimerCal().interval(), 10000);
    EXPECT_EQ(panels->PictureCount(), 3);
    EXPECT_EQ(panels->ImCalL()->toolTip(), "Taurus");
    EXPECT_EQ(panels->ImCalR()->toolTip(), "Year Of The Snake");

    // Each tick moves the right panel to the next picture from 2 up to PictureCount and then wraps
    // back to 2.
    panels->TimerCalTimer();
    EXPECT_EQ(panels->CurrentPicture(), 3);
    EXPECT_TRUE(panels->ImCalR()->toolTip().startsWith("Victory day in Great Patriotic war"));
    panels->TimerCalTimer();
    EXPECT_EQ(panels->CurrentPicture(), 2);
    EXPECT_EQ(panels->ImCalR()->toolTip(), "Year Of The Snake");

    // Past midnight, but another screen is up: the page waits for the menu.
    now = QDateTime(QDate(2025, 5, 10), QTime(0, 0, 5));
    menuShown = false;
    // With the menu query false, the date change is not applied, and the panels stay built for 9
    // May.
    panels->TimerCalTimer();
    EXPECT_EQ(panels->BuiltFor(), (calendar::CivilDate{2025, 5, 9}));
    menuShown = true;
    panels->TimerCalTimer();
    EXPECT_EQ(panels->BuiltFor(), (calendar::CivilDate{2025, 5, 10}));
    // The new day has no holiday, so the cycle restarts at picture 2 with a count of 2.
    EXPECT_EQ(panels->PictureCount(), 2);
    EXPECT_EQ(panels->CurrentPicture(), 2);
}

TEST_F(CalendarPanelsTest, LanguageAndBackgroundChangesRebuild) {
    ASSERT_TRUE(panels->ShowCalendar());
    const QImage before = panels->Info().TB[1];
    EXPECT_EQ(before.pixelColor(30, 0), QColor(0, 90, 0));

    panels->SetLanguage(calendar::RussianLang);
    // Each ShowCalendar call reads the language again and rebuilds the pages.
    ASSERT_TRUE(panels->ShowCalendar());
    EXPECT_EQ(panels->ImCalL()->toolTip().toStdString(), std::string(calendar::ZodiacName(1, calendar::RussianLang)));
    EXPECT_NE(panels->Info().TB[1], before);   // the month name is written anew

    graphics.Background = Filled(760, 500, QColor(120, 0, 0));
    ASSERT_TRUE(panels->ShowCalendar());
    // Both pages now show the new background through their transparent row, so the underlays are
    // cut again on every build.
    EXPECT_EQ(panels->Info().TB[1].pixelColor(30, 0), QColor(120, 0, 0));
    EXPECT_EQ(panels->Info().TB[2].pixelColor(30, 0), QColor(120, 0, 0));
}

TEST_F(CalendarPanelsTest, PanelsFollowTheWindowSize) {
    // After the layout change, the left panel takes its position from the menu-screen layout, and
    // the right panel moves further right than in the default layout.
    graphics.Layout = table::ApplyWindowSize(5, true);
    ASSERT_TRUE(panels->ShowCalendar());
    const table::MenuScreen menu = table::LayoutMenuScreen(graphics.Layout, false);
    EXPECT_EQ(panels->ImCalL()->geometry(),
              QRect(menu.ImCalL.Left, menu.ImCalL.Top, 60, 100));
    EXPECT_EQ(panels->ImCalR()->geometry().size(), QSize(60, 100));
    EXPECT_GT(panels->ImCalR()->x(), 550);
}

TEST_F(CalendarPanelsTest, HiddenWithoutTheLibrary) {
    ASSERT_TRUE(panels->ShowCalendar());
    QTemporaryDir empty;
    panels->SetLibraryDirs({empty.path()});
    EXPECT_FALSE(panels->ShowCalendar());
    EXPECT_FALSE(panels->ImCalL()->isVisible());
    EXPECT_FALSE(panels->ImCalR()->isVisible());
    // A failed show hides both panels and stops the cycling timer.
    EXPECT_FALSE(panels->TimerCal().isActive());
    EXPECT_FALSE(panels->Shown());
    panels->TimerCalTimer();   // a late tick changes nothing
    EXPECT_FALSE(panels->ImCalR()->isVisible());
}

// The real calendar library of the build, drawn for a few days into PNG
// files to be looked at.
TEST(CalendarScreens, RealLibrary) {
    resourcetest::EnsureApp();
    const QString library = MORVANE_CALENDAR_LIBRARY;
    // MORVANE_CALENDAR_LIBRARY is the path of the built library. Without it, the test is skipped
    // rather than failed.
    if (!QFileInfo::exists(library)) {
        GTEST_SKIP() << "build the assets first: " << library.toStdString();
    }
    struct Day {
        int y, m, d, lang;
    };
    const Day days[] = {{2025, 1, 1, 0}, {2025, 1, 5, 0}, {2025, 5, 9, 1}, {2024, 9, 12, 2},
                        {2025, 12, 25, 0}, {2025, 4, 20, 3}};
    // Each cell is 66×110: a 60×100 page plus spacing. There is one row per day and room for up to
    // eight pages per row.
    QImage sheet(8 * 66 + 10, 6 * 110 + 10, QImage::Format_ARGB32);
    sheet.fill(QColor(0, 100, 0));
    QPainter p(&sheet);
    int row = 0;
    for (const Day& day : days) {
        TCalendarInput input;
        input.Today = calendar::CivilDate{day.y, day.m, day.d};
        input.Lang = day.lang;
        input.LibraryDirs = {QFileInfo(library).absolutePath()};
        input.UnderLeft = Filled(60, 100, QColor(0, 100, 0));
        input.UnderRight = input.UnderLeft;
        TInfoCal info;
        int count = 0;
        ASSERT_TRUE(BuildCalendar(info, count, input));
        for (int i = 1; i <= count; ++i) {
            // Pages 1..count of each day are laid out left to right in that day's row. The sheet
            // is only saved for viewing, and the test checks nothing but that each build and the
            // save succeed.
            p.drawImage(5 + (i - 1) * 66, 5 + row * 110, info.TB[static_cast<std::size_t>(i)]);
        }
        ++row;
    }
    p.end();
    QDir().mkpath(MORVANE_TEST_OUTPUT);
    EXPECT_TRUE(sheet.save(QString(MORVANE_TEST_OUTPUT) + "/calendar-days.png"));
}
