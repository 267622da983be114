// A hint balloon: a title and a text beside a control, with an arrow towards
// it, an icon, own colours and a time after which it closes by itself.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace widgets {

enum class BalloonIcon { None, Info, Warning, Error };
// Where the arrow sits: the balloon opens above or below the control, its
// arrow near the control's left or right end.
enum class BalloonArrow { BottomLeft, BottomRight, TopLeft, TopRight };

struct BalloonStyle {
    QString FontName = "Comic Sans MS";
    int FontSize = 9;                     // points
    int DurationMs = 5000;
    QColor Border{255, 0, 0};
    QColor Background{255, 255, 225};
    QColor TitleColour{0, 0, 0};
    QColor TextColour{0, 0, 0};
};

class THintBalloon : public QWidget {
    Q_OBJECT
public:
    explicit THintBalloon(QWidget* parent = nullptr);

    // Shows the balloon beside `control` (in the control's top-level window)
    // and closes it after the style's duration or when the mouse leaves it.
    void ShowBalloon(const QString& title, const QString& text, QWidget* control, BalloonArrow arrow,
                     BalloonIcon icon, const BalloonStyle& style);
    // The balloon's size and the arrow tip for its text, without showing it.
    QSize BalloonSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect BodyRect() const;
    // The body with its arrow, in the balloon's own pixels.
    QPainterPath Outline() const;
    QString title_;
    QString text_;
    BalloonArrow arrow_ = BalloonArrow::BottomLeft;
    BalloonIcon icon_ = BalloonIcon::None;
    BalloonStyle style_;
    QTimer closeTimer_;
    QPointer<QWidget> control_;
};

}  // namespace widgets
