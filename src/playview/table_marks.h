// Marks drawn over the table without touching its pictures: the keyboard's
// focus ring and the cards and place of a hint. A transparent child of the
// table view that lets every mouse event through.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace playview {

class TTableMarks : public QWidget {
    Q_OBJECT
public:
    explicit TTableMarks(QWidget* view);

    void SetFocusRing(const QRect& ring);   // empty: none
    QRect FocusRing() const { return focus_; }
    void SetHint(const std::vector<QRect>& marks, const QString& text);
    void ClearHint();
    const std::vector<QRect>& HintMarks() const { return hint_; }
    QString HintLine() const { return hintText_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect focus_;
    std::vector<QRect> hint_;
    QString hintText_;
};

}  // namespace playview
