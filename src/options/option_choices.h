// The values behind the options dialog's lists: which window sizes fit a
// screen, the flags of the lists, the back change group, the dialog designs
// and the download files.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <array>

#include "settings/settings.h"

namespace options {

// How many items of the window size list (small, full screen, average 1,
// average 2, large) fit on a screen: sizes that do not fit are removed from
// the end of the list, never from its middle.
int FittingWindowSizes(QSize screen);
// "760 x 500", "990 x 650", "1290 x 850", "1520 x 1000"; empty for full screen.
QString WindowSizeHint(int windowSize);

// Card style list: the flag of item i (0 English .. 7 Czech, as the language ids).
int CardStyleFlag(int item);
// The 14 x 12 flag of a language (0..9) from the main window's flag lists,
// pure red made transparent.
QImage LanguageFlag(int langId);

// The back change radio group for a back style: which items are enabled and
// which one is selected for the stored change mode.
struct TBackChangeView {
    std::array<bool, 3> Enabled{};
    int Selected = 0;
};
TBackChangeView BackChangeView(int backStyle, bool backChange);

// The dialog designs: list entry 0 "Gray aristocratic" (DialogDesign 2),
// 1 "Gray concise" (1), 2 "Gray with red ribbons" (3), 3 "Purple" (DialogDesign4).
struct TDialogDesignLayout {
    int ClientHeight;
    int BandHeight;   // 0: no title band
    int StripTop;     // -1: no red strip
    int TabsTop;
    int AnimationTop;
    int OkTop;
};
TDialogDesignLayout DialogDesignLayout(int entry);
int DialogDesignEntry(const settings::TSettings& settings);

// The nine download files with their numbers; the DLL tab has one button each.
struct TDownloadButton {
    int Which;
    const char* File;
};
inline constexpr std::array<TDownloadButton, 9> DownloadFiles = {{{1, "QulCards06A.dll"},
                                                                  {2, "QulCards06B.dll"},
                                                                  {3, "QulBackG03.dll"},
                                                                  {4, "QulCalendar01.dll"},
                                                                  {5, "QulRadio.rad"},
                                                                  {6, "QulRadio02.dll"},
                                                                  {7, "QulCVoice3.dll"},
                                                                  {8, "QulCards06C.dll"},
                                                                  {9, "QulCGraph1.dll"}}};
// The file of download number `which`; empty for an unknown number.
QString DownloadFile(int which);

// The library of the dialog, menu and table designs.
inline constexpr const char* DesignLibrary = "QulCGraph1.dll";

}  // namespace options
