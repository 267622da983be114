/*
 * Turns a mouse release over one widget into a call; the filter is parented to that widget, so it
 * is deleted along with it.
 */
#include "widgets/click.h"

#include <QEvent>

namespace widgets {

namespace {

class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* widget, std::function<void()> clicked) : QObject(widget), clicked_(std::move(clicked)) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        clicked_();
        // Returning true stops the release here, so the widget itself never sees it; presses and
        // moves still reach the widget.
        return true;
    }

private:
    std::function<void()> clicked_;
};

}  // namespace

void OnClick(QWidget* widget, std::function<void()> clicked) {
    widget->installEventFilter(new ClickFilter(widget, std::move(clicked)));
}

}  // namespace widgets
