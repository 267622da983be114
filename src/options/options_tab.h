// What every tab of the options dialog shares: the settings it edits, the
// window it acts on, the dialog's filling flag, and the way its lists, tick
// boxes and radio groups are made.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <span>

#include "options/options_host.h"
#include "settings/settings.h"

namespace options {

class TFormOptions;

// Set while the dialog puts values into its controls: the controls' handlers
// act only on what the player changes.
class TFilling {
public:
    bool Active() const { return active_; }

    // Sets the flag for its lifetime and gives the previous value back after.
    class Scope {
    public:
        explicit Scope(TFilling& filling) : filling_(filling), was_(filling.active_) { filling_.active_ = true; }
        ~Scope() { filling_.active_ = was_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TFilling& filling_;
        bool was_;
    };

private:
    bool active_ = false;
};

// A list of `items` entries whose captions come with the language; `picked`
// runs with the entry the player chose, never while the dialog fills it.
QComboBox* MakeList(QWidget* parent, const char* objectName, int items, const TFilling& filling,
                    std::function<void(int)> picked);
// A tick box whose `toggled` runs only on the player's changes.
QCheckBox* MakeBox(QWidget* parent, const char* objectName, const TFilling& filling,
                   std::function<void(bool)> toggled);
// A group of radio items, one under the other; `chosen` runs with the item
// the player switched on.
QGroupBox* MakeRadioGroup(QWidget* parent, const char* objectName, std::span<QRadioButton*> items,
                          const TFilling& filling, std::function<void(int)> chosen);

// A tab page; in the purple design it is filled with a lilac gradient.
class TOptionsTab : public QWidget {
public:
    TOptionsTab(TFormOptions& dialog, const char* objectName);

    void SetPurple(bool on);
    // The captions in the current language.
    virtual void Caption() {}
    // The controls set from the settings.
    virtual void Fill() {}

protected:
    void paintEvent(QPaintEvent* event) override;

    TFormOptions& dialog_;
    TOptionsHost& host_;
    settings::TSettings& st_;
    TFilling& filling_;

private:
    bool purple_ = false;
};

}  // namespace options
