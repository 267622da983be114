/*
 * Draws flags from one picture strip per continent and builds the linked continent and country
 * lists. FlagOf cuts 16 x 11 tiles out of a strip that is loaded on first use; FlagPicture turns a
 * country code into one of those tiles, and TCountryPicker fills its country list from the chosen
 * continent. The filling_ flag mutes the Changed signal while the code itself changes the lists,
 * so Changed fires only when the user picks.
 */
#include "online/online_widgets.h"

#include <QHBoxLayout>

#include <algorithm>

#include "widgets/resources.h"
#include "widgets/texts.h"
#include "words/countries.h"
#include "words/words.h"

namespace online {

namespace {

// Indexed by continent number, starting at 1; entry 0 is never loaded because FlagOf rejects
// continent 0.
const char* const FlagLists[words::ContinentCount + 1] = {"", "ILEuro16", "ILAsia16", "ILNAme16",
                                                          "ILSAme16", "ILOcea16", "ILAfri16"};

QImage FlagOf(int continent, int index) {
    if (continent < 1 || continent > words::ContinentCount) {
        return {};
    }
    // Each strip is loaded on first use and kept for the run; a strip that fails to load stays
    // null and is tried again on the next call.
    static QImage strips[words::ContinentCount + 1];
    QImage& strip = strips[continent];
    if (strip.isNull()) {
        strip = widgets::LoadPicture(":", FlagLists[continent]);
    }
    // Tile i spans x = 16i to 16i + 15, so index 3 needs a strip at least 64 pixels wide; a
    // narrower strip or a missing picture gives a null image.
    if (strip.isNull() || (index + 1) * 16 > strip.width()) {
        return {};
    }
    return strip.copy(index * 16, 0, 16, 11);
}

}  // namespace

QImage FlagPicture(const std::string& countryCode) {
    const auto ref = words::ParseCountryCode(countryCode);
    if (!ref) {
        return {};
    }
    return FlagOf(ref->Continent, ref->Index);
}

QImage SexPicture(char sex) { return widgets::LoadPicture(":", sex == 'M' ? "FaceMan16" : "FaceWoman16"); }

TCountryPicker::TCountryPicker(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    continents_ = new QComboBox(this);
    continents_->setObjectName("ContinentList");
    countries_ = new QComboBox(this);
    countries_->setObjectName("CountryList");
    for (int c = 1; c <= words::ContinentCount; ++c) {
        // Continent c is labelled with word 167 + c and shown with its tile 0.
        continents_->addItem(QPixmap::fromImage(FlagOf(c, 0)), widgets::UiWord(167 + c));
    }
    layout->addWidget(continents_);
    layout->addWidget(countries_, 1);
    // The list index starts at 0 while continents start at 1, hence i + 1.
    connect(continents_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_) {
            return;
        }
        FillCountries(i + 1);
        emit Changed();
    });
    connect(countries_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) {
            emit Changed();
        }
    });
    FillCountries(1);
}

void TCountryPicker::FillCountries(int continent) {
    filling_ = true;
    countries_->clear();
    // The bound is inclusive: entry 0 plus CountryCount entries, and an entry without a name is
    // shown as "Unknown".
    for (int i = 0; i <= words::CountryCount(continent); ++i) {
        const std::string_view text = words::Language() == 1 ? words::CountryRussianName(continent, i)
                                                                    : words::CountryEnglishName(continent, i);
        countries_->addItem(QPixmap::fromImage(FlagOf(continent, i)),
                            QString::fromUtf8(text.empty() ? std::string_view("Unknown") : text));
    }
    filling_ = false;
}

void TCountryPicker::SetCode(const std::string& code) {
    // A code that does not parse selects continent 1, entry 1. Both index changes run under
    // filling_, so SetCode emits no Changed, and the country list is refilled explicitly because
    // the muted continent handler skips that step.
    const auto ref = words::ParseCountryCode(code).value_or(words::CountryRef{1, 1});
    filling_ = true;
    continents_->setCurrentIndex(ref.Continent - 1);
    filling_ = false;
    FillCountries(ref.Continent);
    filling_ = true;
    countries_->setCurrentIndex(ref.Index);
    filling_ = false;
}

std::string TCountryPicker::Code() const {
    const int continent = continents_->currentIndex() + 1;
    // currentIndex is -1 on an empty list; clamping it to 0 falls back to the "Unknown" entry.
    const int index = std::max(0, countries_->currentIndex());
    const std::string code = words::CountryCode(continent, index);
    // "Unknown" is entry 0 of every continent and travels as "c-000".
    return code.empty() ? std::to_string(continent) + "-000" : code;
}

std::string TCountryPicker::ShortName() const {
    return std::string(words::CountryShortName(continents_->currentIndex() + 1, std::max(0, countries_->currentIndex())));
}

void TCountryPicker::SetLocked(bool locked) {
    continents_->setEnabled(!locked);
    countries_->setEnabled(!locked);
}

}  // namespace online
