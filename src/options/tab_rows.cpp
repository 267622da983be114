/*
 * Replaces the tab widget's hidden bar with a block of checkable push buttons. The buttons sit in
 * an exclusive QButtonGroup whose ids are the tab indices, so a click turns the page, and a change
 * of page checks the matching button. Arrange creates any buttons still missing, measures each
 * name, picks the row count and sets every button's geometry. It must run again whenever the tab
 * texts, the font or the width change.
 */
#include "options/tab_rows.h"

#include <QFontMetrics>
#include <QTabBar>

#include <algorithm>

namespace options {
namespace {

// Room left and right of a tab's name.
constexpr int TabPadding = 14;
// When three rows still do not fit, the row loop stops here and uses this many rows without
// checking the width.
constexpr int MaxRows = 4;

}  // namespace

TTabRows::TTabRows(QTabWidget* tabs, QWidget* parent) : QWidget(parent), tabs_(tabs) {
    setObjectName("TabRows");
    group_.setExclusive(true);
    tabs_->tabBar()->hide();
    connect(&group_, &QButtonGroup::idClicked, tabs_, &QTabWidget::setCurrentIndex);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(buttons_.size())) {
            buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        }
    });
}

void TTabRows::Arrange(const QFont& font, int width) {
    while (static_cast<int>(buttons_.size()) < tabs_->count()) {
        auto* button = new QPushButton(this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setObjectName("Tab" + QString::number(buttons_.size()));
        // A tab's look: rounded top corners, the chosen one lighter and bold.
        button->setStyleSheet(
            "QPushButton { border: 1px solid palette(mid); border-bottom: none;"
            " border-top-left-radius: 5px; border-top-right-radius: 5px;"
            " background: palette(button); color: palette(button-text); padding: 0px; }"
            "QPushButton:checked { background: palette(light); font-weight: bold; }"
            "QPushButton:hover { color: #b00000; }");
        group_.addButton(button, static_cast<int>(buttons_.size()));
        buttons_.push_back(button);
    }
    const int n = tabs_->count();
    QFont bold = font;
    bold.setBold(true);
    // Names are measured in bold because the checked tab is drawn bold, and its text must still
    // fit once it is chosen.
    const QFontMetrics metrics(bold);
    std::vector<int> need(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        buttons_[static_cast<std::size_t>(i)]->setText(tabs_->tabText(i));
        buttons_[static_cast<std::size_t>(i)]->setFont(font);
        need[static_cast<std::size_t>(i)] = metrics.horizontalAdvance(tabs_->tabText(i)) + TabPadding;
    }
    // The fewest rows with the tabs spread evenly, earlier rows taking the
    // extra tab, whose every row fits the width.
    auto rowOf = [n](int i, int rows) {
        // Each row takes up to the rounded-up share. For example, ten tabs in three rows give per
        // = 4 and rows of 4, 4 and 2.
        const int per = (n + rows - 1) / rows;
        return i / per;
    };
    rows_ = 1;
    for (; rows_ < MaxRows; ++rows_) {
        std::vector<int> used(static_cast<std::size_t>(rows_), 0);
        for (int i = 0; i < n; ++i) {
            used[static_cast<std::size_t>(rowOf(i, rows_))] += need[static_cast<std::size_t>(i)];
        }
        // The widest row decides; the first count whose widest row fits ends the search.
        if (*std::max_element(used.begin(), used.end()) <= width) {
            break;
        }
    }
    // The 8 pixels add room above and below the text inside each tab.
    rowHeight_ = metrics.height() + 8;
    // Each row fills the width, its tabs sharing the room in proportion to
    // their names.
    for (int row = 0; row < rows_; ++row) {
        int total = 0;
        std::vector<int> members;
        for (int i = 0; i < n; ++i) {
            if (rowOf(i, rows_) == row) {
                members.push_back(i);
                total += need[static_cast<std::size_t>(i)];
            }
        }
        int x = 0;
        for (std::size_t k = 0; k < members.size(); ++k) {
            const int i = members[k];
            // The last tab takes what is left, so rounding never leaves a gap. For example, width
            // 400 with needs 60, 100 and 40 gives widths 120, 200 and 80.
            const int w = k + 1 == members.size()
                              ? width - x
                              : static_cast<int>(static_cast<long long>(need[static_cast<std::size_t>(i)]) * width /
                                                 std::max(total, 1));
            buttons_[static_cast<std::size_t>(i)]->setGeometry(x, row * rowHeight_, w, rowHeight_);
            buttons_[static_cast<std::size_t>(i)]->show();
            x += w;
        }
    }
    resize(width, rows_ * rowHeight_);
    // The current page's button is checked after layout, because a page chosen before its button
    // existed was skipped by the currentChanged handler.
    if (tabs_->currentIndex() >= 0) {
        buttons_[static_cast<std::size_t>(tabs_->currentIndex())]->setChecked(true);
    }
}

}  // namespace options
