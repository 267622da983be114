// The title screen: the title picture with a light band sweeping across it
// and the version in a corner. It stays until a key or a click.
#pragma once

#include <QWidget>
#include "identity/identity.h"

namespace shell {

inline constexpr const char* VersionText = identity::VersionText;

// The title picture: stays until a key or a click.
class TTitleScreen : public QWidget {
    Q_OBJECT
public:
    explicit TTitleScreen(QWidget* parent);
    void Animate();
    int Phase() const { return phase_; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int phase_ = 0;
};

}  // namespace shell
