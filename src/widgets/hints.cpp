/*
 * Sets the application-wide hint look. A proxy over the current style shortens the wake-up delay,
 * the tool-tip palette is recoloured, and an application event filter shows each widget's own hint
 * for a fixed time.
 */
#include "widgets/hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

namespace widgets {
namespace {

// The platform's look with the hint's own wake-up time.
class THintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_ToolTip_WakeUpDelay) {
            return HintWakeUpMs;
        }
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

// Every control's own hint stays 5 s, whatever the length of its text.
class THintDuration : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        // Only widgets that have a hint and no duration of their own (the default is -1) are
        // handled here. Returning true keeps the default tip from also appearing.
        if (widget->toolTip().isEmpty() || widget->toolTipDuration() >= 0) {
            return false;
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), HintShowMs);
        return true;
    }
};

}  // namespace

void InstallHints() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // A property on the application marks the hints as installed, so a second call returns at
    // once.
    if (!app || app->property("morvaneHints").toBool()) {
        return;
    }
    app->setProperty("morvaneHints", true);
    // A fresh style with the current style's name is wrapped, because the proxy takes ownership of
    // its base style.
    QApplication::setStyle(new THintStyle(QStyleFactory::create(QApplication::style()->name())));
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    tips.setColor(QPalette::ToolTipText, QColor(255, 0, 0));
    QToolTip::setPalette(tips);
    app->installEventFilter(new THintDuration(app));
}

}  // namespace widgets
