/*
 * A fixed-size dialog that drives one radio control. RadioDesign picks one of four looks, and the
 * constructor lays the widgets out at that design's rows. It fills the country list with flags,
 * loads the current country's stations and draws the title, power, volume and logo pictures. Each
 * control changes the radio first and then redraws the picture that shows it. Every picture is
 * painted over a piece from Background so it blends with the design, and ids_ runs parallel to the
 * rows of the station list.
 */
#include "radio/form_radio.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "table/layout.h"
#include "table/painting.h"
#include "widgets/cursors.h"
#include "widgets/resources.h"
#include "widgets/texts.h"

namespace radio {
namespace {

constexpr int ClientWidth = 340;
const QColor DesignText(200, 175, 50);
const QColor PurpleList(136, 0, 226);

// The y position of each row of widgets for one design, in dialog pixels; Height is the dialog's
// height and Band the title band's height.
struct TDesignRows {
    int Height;
    int Pictures;
    int Countries;
    int Stations;
    int Volume;
    int Ok;
    int Band;
};

TDesignRows RowsOf(int design) {
    switch (design) {
    // Design 4 has a band height of 0, since it hides the title picture.
    case 1: return {279, 59, 159, 184, 209, 244, 48};
    case 3: return {325, 105, 205, 230, 255, 290, 95};
    case 4: return {320, 105, 205, 230, 255, 290, 0};
    // Design 2 and any other value share these rows.
    default: return {295, 75, 175, 200, 225, 260, 64};
    }
}

// A 14 x 12 flag out of a main-window flag strip, pure red made clear.
QImage Flag(const char* list, int index) {
    // The ":" root loads from the built-in resources.
    const QImage strip = widgets::LoadPicture(":", list);
    if (strip.isNull()) {
        return {};
    }
    // The flag is the index-th 14-pixel cell of the strip, so index 3 starts at x 42.
    QImage flag = strip.copy(index * 14, 0, 14, 12).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < flag.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(flag.scanLine(y));
        for (int x = 0; x < flag.width(); ++x) {
            // Only the colour bits are compared, so pure red at any alpha becomes fully
            // transparent.
            if ((row[x] & 0xFFFFFF) == 0xFF0000) {
                row[x] = 0;
            }
        }
    }
    return flag;
}

// The rows of both lists: cleared, the flag at (2, 2), the text at 22.
class TFlagRows : public QStyledItemDelegate {
public:
    TFlagRows(QColor back, QColor text, int height, QObject* parent)
        : QStyledItemDelegate(parent), back_(back), text_(text), height_(height) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A selected row swaps the two colours: the text colour fills the row and the back colour
        // draws the text.
        const bool chosen = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, chosen ? text_ : back_);
        const QImage flag = index.data(Qt::DecorationRole).value<QImage>();
        p->drawImage(option.rect.left() + 2, option.rect.top() + 2, flag);
        p->setPen(chosen ? back_ : text_);
        p->setFont(option.font);
        p->drawText(option.rect.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A positive height fixes every row; zero keeps the style's height, but never less than
        // 15.
        size.setHeight(height_ > 0 ? height_ : std::max(size.height(), 15));
        return size;
    }

private:
    QColor back_;
    QColor text_;
    int height_;
};

}  // namespace

int RadioDesign(const settings::TSettings& settings) {
    // The design 4 flag wins over the numbered design; numbers outside 1 to 3 fall back to 2.
    if (settings.DialogDesign4) {
        return 4;
    }
    return settings.DialogDesign >= 1 && settings.DialogDesign <= 3 ? settings.DialogDesign : 2;
}

TRadioPicture::TRadioPicture(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

void TRadioPicture::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TRadioPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void TRadioPicture::mouseReleaseEvent(QMouseEvent* event) {
    // Clicked fires only when the left button is released inside the picture, so a press dragged
    // off it does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

TFormRadio::TFormRadio(media::TRadioControl& radio, const settings::TSettings& settings,
                       std::function<void()> clickBurst, QWidget* parent)
    : QDialog(parent), radio_(radio), settings_(settings), clickBurst_(std::move(clickBurst)) {
    setObjectName("FormRadio");
    setWindowTitle(widgets::GameWord(612));
    design_ = RadioDesign(settings);
    // Design 4 needs its background picture. When the library or the picture cannot be loaded, the
    // dialog falls back to design 2 before the rows are chosen, so the layout matches.
    if (design_ == 4) {
        if (auto library = widgets::ResourceLibrary::Open("QulCGraph1.dll", radio_.Folders.LibraryDirs)) {
            designBackground_ = widgets::LoadPicture(library->Root(), "GFormRadio");
        }
        if (designBackground_.isNull()) {
            design_ = 2;
        }
    }
    const TDesignRows rows = RowsOf(design_);
    setFixedSize(ClientWidth, rows.Height);

    // The same font percentages as the table's cells scale the dialog, OK and list fonts.
    const table::FontPercentages pct{settings.DecorFontPct, settings.TextFontPct, settings.FixedFontSmallPct,
                                     settings.FixedFontLargePct};
    const QString textFont = widgets::FromCp1251(settings.TextFontName);
    const QFont dialogFont =
        table::CellFont(textFont, table::FontSize(24, table::FontKind::Serif, pct), false);
    QFont okFont = table::CellFont(textFont, table::FontSize(24, table::FontKind::Serif, pct), true);
    const QFont listFont = table::CellFont(textFont, table::FontSize(16, table::FontKind::Serif, pct), false);
    setFont(dialogFont);

    QPalette palette = this->palette();
    // Design 4 fills the window black under its painted background; the others use the button
    // colour, which Background and DrawTitle also fill with.
    palette.setColor(QPalette::Window, design_ == 4 ? QColor(Qt::black) : palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);

    image0_ = new TRadioPicture("Image0", this);
    image0_->setGeometry(5, 0, 330, rows.Band);
    // The title band is hidden in design 4, whose full background picture takes its place.
    image0_->setVisible(design_ != 4);
    image1_ = new TRadioPicture("Image1", this);
    image1_->setGeometry(5, rows.Pictures, 145, 90);
    image2_ = new TRadioPicture("Image2", this);
    image2_->setGeometry(155, rows.Pictures, 180, 180);
    comboBox1_ = new QComboBox(this);
    comboBox1_->setObjectName("ComboBox1");
    comboBox1_->setGeometry(5, rows.Countries, 145, 23);
    comboBox2_ = new QComboBox(this);
    comboBox2_->setObjectName("ComboBox2");
    comboBox2_->setGeometry(5, rows.Stations, 145, 23);
    buttonMinus_ = new widgets::TQulCardsButton("-", this);
    buttonMinus_->setObjectName("ButtonMinus");
    buttonMinus_->setGeometry(5, rows.Volume, 30, 30);
    image3_ = new TRadioPicture("Image3", this);
    image3_->setGeometry(38, rows.Volume, 78, 30);
    buttonPlus_ = new widgets::TQulCardsButton("+", this);
    buttonPlus_->setObjectName("ButtonPlus");
    buttonPlus_->setGeometry(120, rows.Volume, 30, 30);
    button1_ = new widgets::TQulCardsButton("Ok", this);
    button1_->setObjectName("Button1");
    button1_->setGeometry(5, rows.Ok, 330, 30);
    button1_->setFont(okFont);

    const QColor listBack = design_ == 4 ? PurpleList : QColor(Qt::white);
    const QColor listText = design_ == 4 ? QColor(255, 255, 0) : QColor(Qt::black);
    // Both the palette and the style sheet set the colours, covering the closed box and its popup
    // view alike.
    for (QComboBox* list : {comboBox1_, comboBox2_}) {
        list->setFont(listFont);
        QPalette lp = list->palette();
        lp.setColor(QPalette::Base, listBack);
        lp.setColor(QPalette::Button, listBack);
        lp.setColor(QPalette::Text, listText);
        lp.setColor(QPalette::ButtonText, listText);
        lp.setColor(QPalette::WindowText, listText);
        list->setPalette(lp);
        list->view()->setPalette(lp);
        list->setStyleSheet(QString("QComboBox { background: %1; color: %2; }").arg(listBack.name(), listText.name()));
    }
    // Country rows are fixed at 15 pixels; station rows follow the style, with 15 pixels as the
    // floor.
    comboBox1_->setItemDelegate(new TFlagRows(listBack, listText, 15, comboBox1_));
    comboBox2_->setItemDelegate(new TFlagRows(listBack, listText, 0, comboBox2_));
    for (widgets::TQulCardsButton* b : {buttonMinus_, buttonPlus_}) {
        b->SetColorSB(design_ == 4 ? widgets::TColorSB::DCards : widgets::TColorSB::DRed);
        b->SetFontColour(design_ == 4 ? DesignText : QColor(255, 255, 0));
        b->SetNata(settings.NewButtons);
    }
    button1_->SetColorSB(design_ == 4 ? widgets::TColorSB::DCards : widgets::TColorSB::DRed);
    button1_->SetFontColour(design_ == 4 ? DesignText : QColor(255, 255, 0));
    button1_->SetNata(settings.NewButtons);

    const QCursor hand = widgets::CursorFor(widgets::CursorKind::Hand, settings.CustomCursor);
    setCursor(widgets::CursorFor(widgets::CursorKind::Arrow, settings.CustomCursor));
    for (QWidget* w : std::initializer_list<QWidget*>{button1_, image1_, buttonMinus_, buttonPlus_, comboBox1_,
                                                       comboBox2_}) {
        w->setCursor(hand);
    }

    // The title and power pictures are drawn before the lists fill; LoadStations may then select a
    // station and redraw the volume and logo.
    DrawTitle();
    ShowPower();
    for (const media::TRadioCountry& country : media::RadioCountries) {
        comboBox1_->addItem(QString::fromLatin1(country.Text));
        comboBox1_->setItemData(comboBox1_->count() - 1, Flag(country.FlagList, country.Flag), Qt::DecorationRole);
    }
    // KakStations is the zero-based country index, while LoadStations takes a one-based filter, so
    // index 0 loads filter 1.
    comboBox1_->setCurrentIndex(radio_.Radio.KakStations);
    LoadStations(radio_.Radio.KakStations + 1);
    ShowVolume();

    // activated comes only from the user's choice, not from the setCurrentIndex calls above, which
    // therefore store nothing.
    connect(comboBox1_, &QComboBox::activated, this, [this](int index) {
        radio_.Radio.KakStations = static_cast<std::uint8_t>(index);
        LoadStations(index + 1);
    });
    connect(comboBox2_, &QComboBox::activated, this, [this] { SelectStation(); });
    // Clicking the power picture toggles the radio and redraws the picture for the new state.
    connect(image1_, &TRadioPicture::Clicked, this, [this] {
        radio_.RadioToggle();
        ShowPower();
    });
    connect(buttonMinus_, &QPushButton::clicked, this, [this] {
        radio_.VolumeDown();
        ShowVolume();
    });
    connect(buttonPlus_, &QPushButton::clicked, this, [this] {
        radio_.VolumeUp();
        ShowVolume();
    });
    connect(button1_, &QPushButton::clicked, this, [this] {
        // The click burst plays only when the setting asks for it and a callback was given.
        if (settings_.BurstOnButtons && clickBurst_) {
            clickBurst_();
        }
        accept();
    });
    button1_->setDefault(true);
    button1_->setFocus();
}

// Opens the radio library on each call; a library that cannot be opened gives an empty picture.
QImage TFormRadio::LibraryPicture(const QString& name) const {
    if (auto library = widgets::ResourceLibrary::Open(
            QString::fromLatin1(media::RadioLibraryName.data(), media::RadioLibraryName.size()),
            radio_.Folders.LibraryDirs)) {
        return widgets::LoadPicture(library->Root(), name);
    }
    return {};
}

QImage TFormRadio::Background(const QRect& area) const {
    // Returns a piece the size of area. Design 4 copies that region of the background scaled to
    // the dialog, so a picture painted on it lines up with what paintEvent draws around it, for
    // example image1's 145 x 90 piece at (5, Pictures).
    QImage piece(area.size(), QImage::Format_ARGB32);
    if (design_ == 4) {
        QPainter p(&piece);
        p.drawImage(QRect(QPoint(0, 0), area.size()), designBackground_.scaled(size()), area);
    } else {
        piece.fill(palette().color(QPalette::Button));
    }
    return piece;
}

void TFormRadio::DrawTitle() {
    // Design 4 has no title band to draw.
    if (design_ == 4) {
        return;
    }
    QImage band(image0_->size(), QImage::Format_ARGB32);
    band.fill(palette().color(QPalette::Button));
    QPainter p(&band);
    const table::FontPercentages pct{settings_.DecorFontPct, settings_.TextFontPct, settings_.FixedFontSmallPct,
                                     settings_.FixedFontLargePct};
    // Design 1 draws a library picture at x 15. Design 2 draws a built-in picture with the word in
    // yellow over a shadow one pixel down and right. Design 3 stretches a ribbon 50 pixels
    // narrower than the band, centred, with the library heading on it.
    if (design_ == 1) {
        QImage title;
        if (auto library = widgets::ResourceLibrary::Open("QulCGraph1.dll", radio_.Folders.LibraryDirs)) {
            title = widgets::LoadPicture(library->Root(), "Radio");
        }
        p.drawImage(15, 0, title);
    } else if (design_ == 2) {
        p.drawImage(15, 0, widgets::LoadPicture(":", "GCap300"));
        p.setFont(table::CellFont(widgets::FromCp1251(settings_.TextFontName),
                                  table::FontSize(40, table::FontKind::Serif, pct), true));
        const QColor yellow(255, 255, 0);
        const QColor shadow(128, 128, 0);
        const QRect area(0, 10, band.width(), band.height() - 10);
        // The shadow goes first so the yellow text lies over it.
        p.setPen(shadow);
        p.drawText(area.translated(1, 1), Qt::AlignHCenter | Qt::AlignTop, "RADIO");
        p.setPen(yellow);
        p.drawText(area, Qt::AlignHCenter | Qt::AlignTop, "RADIO");
    } else {
        // Only design 3 reaches here: RadioDesign returns 1 to 4, and design 4 returned above.
        const int w = band.width() - 50;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(25, 0, w, band.height()), widgets::LoadPicture(":", "GLenta280x090"));
        QImage heading;
        if (auto library = widgets::ResourceLibrary::Open("QulCGraph1.dll", radio_.Folders.LibraryDirs)) {
            heading = widgets::LoadPicture(library->Root(), "GFormRadioL");
        }
        p.drawImage(QRect(25, 6, w, band.height() - 10), heading);
    }
    p.end();
    image0_->SetPicture(band);
}

void TFormRadio::ShowPower() {
    QImage box = Background(image1_->geometry());
    QPainter p(&box);
    // The picture is chosen by the radio's enabled flag.
    p.drawImage(0, 0, LibraryPicture(radio_.Radio.Enabled ? "RRADIO_MAING" : "RRADIO_MAINR"));
    p.end();
    image1_->SetPicture(box);
}

bool TFormRadio::LoadStations(int filter) {
    const auto stations = radio_.LoadStations(filter);
    // A failed load returns false and leaves the station list as it was.
    if (!stations) {
        return false;
    }
    comboBox2_->clear();
    ids_.clear();
    // Every station row shows the selected country's flag; a filter outside the country table
    // gives no flag.
    const QImage flag = filter >= 1 && filter <= media::RadioCountryCount
                            ? Flag(media::RadioCountries[static_cast<std::size_t>(filter - 1)].FlagList,
                                   media::RadioCountries[static_cast<std::size_t>(filter - 1)].Flag)
                            : QImage();
    int chosen = -1;
    for (const media::TStation& s : *stations) {
        comboBox2_->addItem(widgets::FromCp1251(s.Name));
        comboBox2_->setItemData(comboBox2_->count() - 1, flag, Qt::DecorationRole);
        ids_.push_back(s.Id);
        // The first station whose name matches the radio's current name becomes the selection.
        if (chosen < 0 && s.Name == radio_.Radio.Name) {
            chosen = comboBox2_->count() - 1;
        }
    }
    if (chosen >= 0) {
        comboBox2_->setCurrentIndex(chosen);
    } else if (!ids_.empty()) {
        comboBox2_->setCurrentIndex(0);
        SelectStation();
    }
    comboBox2_->setToolTip(widgets::FromCp1251(radio_.Radio.Name));
    return true;
}

void TFormRadio::SelectStation() {
    const int index = comboBox2_->currentIndex();
    // ids_ matches the list rows one to one; an index outside it, such as -1 for no selection, is
    // ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= ids_.size()) {
        return;
    }
    radio_.SelectStation(ids_[static_cast<std::size_t>(index)]);
    comboBox2_->setToolTip(widgets::FromCp1251(radio_.Radio.Name));
    // ShowVolume also redraws the logo, which depends on the new station.
    ShowVolume();
}

void TFormRadio::ShowVolume() {
    QImage volume = Background(image3_->geometry());
    QImage logo = Background(image2_->geometry());
    // The picture name is kept in volumePicture_ as well as drawn.
    volumePicture_ = QString::fromStdString(media::VolumePictureName(radio_.Radio.Volume));
    // Without the library both pictures stay plain background pieces; with it, the volume picture
    // and the logo frame are drawn, with the station's picture 15 pixels in.
    if (auto library = widgets::ResourceLibrary::Open(
            QString::fromLatin1(media::RadioLibraryName.data(), media::RadioLibraryName.size()),
            radio_.Folders.LibraryDirs)) {
        QPainter v(&volume);
        v.drawImage(0, 0, widgets::LoadPicture(library->Root(), volumePicture_));
        QPainter l(&logo);
        l.drawImage(0, 0, widgets::LoadPicture(library->Root(), "RRADIO_RAMKA"));
        QImage station = widgets::LoadPicture(library->Root(), QString::fromStdString(radio_.Radio.Resurs));
        // A station with no picture of its own gets the generic logo.
        if (station.isNull()) {
            station = widgets::LoadPicture(library->Root(), QString::fromLatin1(media::GenericLogo.data(),
                                                                                media::GenericLogo.size()));
        }
        l.drawImage(15, 15, station);
    }
    image3_->SetPicture(volume);
    image2_->SetPicture(logo);
}

void TFormRadio::paintEvent(QPaintEvent* event) {
    // Design 4 paints its background stretched over the whole dialog; the other designs leave
    // painting to QDialog.
    if (design_ == 4) {
        QPainter p(this);
        p.drawImage(rect(), designBackground_);
        return;
    }
    QDialog::paintEvent(event);
}

}  // namespace radio
