// The options dialog's tabs in as many rows as their names need, so that
// every tab shows at once in every design and language (a single row hid
// the last tabs behind scroll arrows). The pages stay in the tab widget,
// whose own bar is hidden; a click on a row's tab turns its page.
#pragma once

#include <QButtonGroup>
#include <QFont>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <vector>

namespace options {

class TTabRows : public QWidget {
    Q_OBJECT
public:
    TTabRows(QTabWidget* tabs, QWidget* parent);

    // Takes the tab widget's texts and this font, and lays the tabs out in
    // the fewest rows (at most four) whose tabs fit `width`.
    void Arrange(const QFont& font, int width);
    int Rows() const { return rows_; }
    int RowHeight() const { return rowHeight_; }
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }

private:
    QTabWidget* tabs_;
    QButtonGroup group_;
    std::vector<QPushButton*> buttons_;
    int rows_ = 1;
    int rowHeight_ = 24;
};

}  // namespace options
