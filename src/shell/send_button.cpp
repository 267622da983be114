/*
 * Collects printable keystrokes typed while the button has the focus and emits CodeTyped after
 * each one; other keys go to the base button, and gaining or losing the focus empties what was
 * typed.
 */
#include "shell/send_button.h"

#include <QKeyEvent>

namespace shell {

void TSendButton::keyPressEvent(QKeyEvent* event) {
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        typed_ += event->text();
        emit CodeTyped();
        return;
    }
    widgets::TQulCardsButton::keyPressEvent(event);
}

void TSendButton::focusInEvent(QFocusEvent* event) {
    typed_.clear();
    widgets::TQulCardsButton::focusInEvent(event);
}

void TSendButton::focusOutEvent(QFocusEvent* event) {
    typed_.clear();
    widgets::TQulCardsButton::focusOutEvent(event);
}

}  // namespace shell
