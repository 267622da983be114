// The chat's send button. Digits typed while it has the focus make up the
// access code, which turns the other two hands face up.
#pragma once

#include <QString>

#include "widgets/button.h"

namespace shell {

// Typed on the focused send button, it turns the other two hands face up.
inline constexpr int AccessCode = 73905;

// The chat's send button: it also collects typed digits for the access code.
class TSendButton : public widgets::TQulCardsButton {
    Q_OBJECT
public:
    using widgets::TQulCardsButton::TQulCardsButton;
    QString Typed() const { return typed_; }

signals:
    void CodeTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString typed_;
};

}  // namespace shell
