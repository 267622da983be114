// The title screen: the title picture with a light band sweeping across it
// and the version in a corner. It stays until a key or a click.
#pragma once

#include <QPixmap>
#include <QWidget>
#include "identity/identity.h"

namespace shell {

inline constexpr const char* VersionText = identity::VersionText;

// The title picture: stays until a key or a click.
class TTitleScreen : public QWidget {
    Q_OBJECT
public:
    explicit TTitleScreen(QWidget* parent);
    // The band moves two of its 200 steps a tick: 25 pictures a second are
    // as smooth to the eye as 50 and cost half.
    static constexpr int TickMs = 40;
    static constexpr int StepsPerTick = 2;
    void Animate();
    int Phase() const { return phase_; }
    // Where the light band stands at a phase; a tick repaints only the
    // band's old and new places.
    QRect BandRect(int phase) const;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int phase_ = 0;
    // The title picture scaled to the screen once per size, not per frame.
    QPixmap picture_;
    // The light band drawn once per size.
    QPixmap band_;
};

}  // namespace shell
