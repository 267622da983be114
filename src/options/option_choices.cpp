/*
 * Holds the lookups behind the options dialog's lists: how many window sizes fit, the size hints,
 * flag numbers, cut-out flag images, the back change group state, the design layouts and the
 * download file names. Only LanguageFlag loads a resource; the rest are threshold chains or table
 * lookups.
 */
#include "options/option_choices.h"

#include <algorithm>

#include "widgets/resources.h"

namespace options {

namespace {

// Flags of the languages in the window's flag lists: list (0 European,
// 1 Asian) and entry.
constexpr int FlagList[10] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 1};
constexpr int FlagEntry[10] = {48, 1, 16, 15, 43, 10, 24, 10, 20, 40};

}  // namespace

// The tests run from the largest size down, and each needs some room beyond the window size. A
// 1366 x 768 screen fails the first two tests, passes 990 x 670 and gets 3 items; anything smaller
// still gets 2.
int FittingWindowSizes(QSize screen) {
    const int w = screen.width();
    const int h = screen.height();
    if (w >= 1520 && h >= 1020) {
        return 5;
    }
    if (w >= 1290 && h >= 870) {
        return 4;
    }
    if (w >= 990 && h >= 670) {
        return 3;
    }
    return 2;
}

QString WindowSizeHint(int windowSize) {
    switch (windowSize) {
        case 1: return "760 x 500";
        case 3: return "990 x 650";
        case 4: return "1290 x 850";
        case 5: return "1520 x 1000";
        default: return {};
    }
}

// Consecutive items share a flag. Item 30 falls in 29..31 and gives 2, item 45 gives 5, and every
// item past 46 gives 7.
int CardStyleFlag(int item) {
    if (item <= 28) {
        return 0;
    }
    if (item <= 31) {
        return 2;
    }
    if (item <= 39) {
        return 1;
    }
    if (item == 40) {
        return 3;
    }
    if (item <= 44) {
        return 4;
    }
    return item == 45 ? 5 : item == 46 ? 6 : 7;
}

QImage LanguageFlag(int langId) {
    // Out-of-range ids are clamped, so -3 is treated as 0 and 12 as 9.
    langId = std::clamp(langId, 0, 9);
    const QImage strip = widgets::LoadPicture(":", FlagList[langId] == 0 ? "ILEuro" : "ILAsia");
    if (strip.isNull()) {
        return {};
    }
    // Each flag is a 14-pixel-wide slice of the strip, so entry 48 starts at x 672. Any pixel
    // whose RGB is pure red, whatever its alpha, becomes fully transparent.
    QImage flag = strip.copy(FlagEntry[langId] * 14, 0, 14, 12).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < flag.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(flag.scanLine(y));
        for (int x = 0; x < flag.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFF0000) {
                line[x] = 0;
            }
        }
    }
    return flag;
}

TBackChangeView BackChangeView(int backStyle, bool backChange) {
    TBackChangeView view;
    // Back styles 8 to 11 enable and force only the third item. Every other style offers the first
    // two items and selects by the stored change mode.
    if (backStyle >= 8 && backStyle <= 11) {
        view.Enabled = {false, false, true};
        view.Selected = 2;
    } else {
        view.Enabled = {true, true, false};
        view.Selected = backChange ? 1 : 0;
    }
    return view;
}

TDialogDesignLayout DialogDesignLayout(int entry) {
    switch (entry) {
        case 1: return {360, 48, 55, 80, 170, 315};
        case 2: return {410, 90, 108, 130, 220, 365};
        case 3: return {400, 0, -1, 120, 210, 355};
        default: return {375, 64, 73, 95, 185, 330};
    }
}

int DialogDesignEntry(const settings::TSettings& settings) {
    if (settings.DialogDesign4) {
        return 3;
    }
    return settings.DialogDesign == 1 ? 1 : settings.DialogDesign == 3 ? 2 : 0;
}

QString DownloadFile(int which) {
    QString file;
    // The loop has no early exit, so the last entry with a matching number wins; an unknown number
    // leaves the string empty.
    for (const TDownloadButton& d : DownloadFiles) {
        if (d.Which == which) {
            file = d.File;
        }
    }
    return file;
}

}  // namespace options
