// The decorative burst at the mouse: 30 frames of the strip "GTouch" from
// the design library, drawn one after another over the 100 x 100 square
// centred on the cursor, 12 ms apart; afterwards the square shows what it
// showed before. Without the library nothing happens.
#pragma once

#include <QStringList>
#include <QWidget>

namespace shell {

inline constexpr int BurstFrames = 30;
inline constexpr int BurstFrameMs = 12;
inline constexpr int BurstSize = 100;

// Plays the burst over `window` (a top-level window) at the cursor; false
// when the design library or its strip is missing.
bool ClickBurst(QWidget* window, const QStringList& libraryDirs);

}  // namespace shell
