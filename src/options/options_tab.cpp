/*
 * Builds the controls shared by the option tabs, and the tab page base. Each Make function creates
 * a widget under its parent and connects its change signal to a lambda that checks the dialog's
 * TFilling on every signal, so the callback runs only for the player's changes and never during a
 * Fill pass. TOptionsTab takes the dialog's host, settings and filling flag when it is built, and
 * paints its gradient only while SetPurple(true) is in force.
 */
#include "options/options_tab.h"

#include <QPainter>
#include <QVBoxLayout>

#include "options/options_dialog.h"

namespace options {

QComboBox* MakeList(QWidget* parent, const char* objectName, int items, const TFilling& filling,
                    std::function<void(int)> picked) {
    auto* list = new QComboBox(parent);
    if (objectName) {
        list->setObjectName(objectName);
    }
    // The items go in before the handler: the first one added is picked.
    for (int i = 0; i < items; ++i) {
        list->addItem(QString());
    }
    // The filling flag is captured by reference and read at each change, so the dialog's TFilling
    // must outlive the list.
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [&filling, picked = std::move(picked)](int index) {
        if (!filling.Active()) {
            picked(index);
        }
    });
    return list;
}

QCheckBox* MakeBox(QWidget* parent, const char* objectName, const TFilling& filling,
                   std::function<void(bool)> toggled) {
    auto* box = new QCheckBox(parent);
    if (objectName) {
        box->setObjectName(objectName);
    }
    QObject::connect(box, &QCheckBox::toggled, box, [&filling, toggled = std::move(toggled)](bool on) {
        if (!filling.Active()) {
            toggled(on);
        }
    });
    return box;
}

QGroupBox* MakeRadioGroup(QWidget* parent, const char* objectName, std::span<QRadioButton*> items,
                          const TFilling& filling, std::function<void(int)> chosen) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(objectName);
    auto* column = new QVBoxLayout(group);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = new QRadioButton(group);
        column->addWidget(items[i]);
        // Switching one item on switches the previous one off, which emits toggled(false) for that
        // one. Acting only on `on` reports each choice once, with the index of the item that was
        // switched on.
        QObject::connect(items[i], &QRadioButton::toggled, group,
                         [&filling, chosen, i](bool on) {
                             if (!filling.Active() && on) {
                                 chosen(static_cast<int>(i));
                             }
                         });
    }
    return group;
}

TOptionsTab::TOptionsTab(TFormOptions& dialog, const char* objectName)
    : dialog_(dialog), host_(dialog.Host()), st_(dialog.Settings()), filling_(dialog.Filling()) {
    setObjectName(objectName);
}

void TOptionsTab::SetPurple(bool on) {
    purple_ = on;
    update();
}

void TOptionsTab::paintEvent(QPaintEvent*) {
    // With the design off nothing is painted, and the default background shows.
    if (!purple_) {
        return;
    }
    QPainter p(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(200, 180, 255));
    gradient.setColorAt(1, QColor(240, 220, 255));
    p.fillRect(rect(), gradient);
}

}  // namespace options
