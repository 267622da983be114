// A click on a widget that is no button (a picture label): `clicked` runs
// when the mouse button is released over it, and the release goes no
// further. The filter lives as long as the widget.
#pragma once

#include <QWidget>

#include <functional>

namespace widgets {

void OnClick(QWidget* widget, std::function<void()> clicked);

}  // namespace widgets
