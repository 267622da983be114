// The program's hints: red text on pale yellow, shown 250 ms after the
// mouse comes to rest over a control and for 5 s, as the balloons are.
#pragma once

namespace widgets {

constexpr int HintWakeUpMs = 250;
constexpr int HintShowMs = 5000;

// Once per application (later calls do nothing); before the first window
// is built, since a new style polishes every widget again.
void InstallHints();

}  // namespace widgets
