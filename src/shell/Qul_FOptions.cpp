/*
 * Builds and runs the modal options dialog: nine tab pages of controls that edit the settings held
 * in st_, with many changes passed at once to the host window through TOptionsHost calls. The
 * constructor builds every page; showEvent then applies the dialog design, fills and captions the
 * controls, selects the window size and restores the last open page, and done records the open
 * page again. The value handlers ignore signals while filling_ is set, so filling controls from
 * code never writes settings or notifies the host. When a host reload fails, the handlers set
 * their lists back from st_, and the design choices fall back when the design library cannot be
 * found.
 */
#include "shell/Qul_FOptions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "shell/texts.h"
#include "widgets/balloon.h"
#include "widgets/cursors.h"
#include "table/painting.h"
#include "widgets/resources.h"
#include "words/words.h"

namespace shell {

namespace {

// The design library's file name. It is opened for the design pictures, checked for presence to
// enable the burst boxes, and named in the notice shown when a design needs it.
const QString DesignLibrary = "QulCGraph1.dll";

// The explicit length lets a string_view that is not null-terminated convert correctly, and any
// embedded byte is kept.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The picture code of a language, used as a suffix of picture names: the localised titles and the
// flag shown beside the tabs.
QString PictureCode(int langId) { return Utf8(words::LanguagePictureCode(langId)); }

// Flags of the languages in the window's flag lists: list (0 European,
// 1 Asian) and entry.
constexpr int FlagList[10] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 1};
// LanguageFlag cuts cell FlagEntry[i] from the strip named by FlagList[i]. For language 0 it takes
// the European strip, entry 48, at x = 48 * 14 = 672.
constexpr int FlagEntry[10] = {48, 1, 16, 15, 43, 10, 24, 10, 20, 40};

// Word numbers of the 13 card back names, in ComboBox2's item order. CaptionOptions reads them.
constexpr int BackStyleWords[13] = {304, 305, 327, 357, 358, 359, 360, 361, 352, 353, 356, 354, 355};
// Word numbers of the seven background colour names, in ComboBoxBG2's item order.
constexpr int ColourWords[7] = {375, 376, 377, 379, 380, 381, 378};

// Builds a font from the decorative font name, with its size scaled by the four font percentages
// in the settings. SerifFont below does the same for the text font.
QFont DecorFont(const settings::TSettings& st, int base, bool bold) {
    const table::FontPercentages pct{st.DecorFontPct, st.TextFontPct, st.FixedFontSmallPct, st.FixedFontLargePct};
    return table::CellFont(FromCp1251(st.DecorFontName), table::FontSize(base, table::FontKind::Decor, pct), bold);
}

QFont SerifFont(const settings::TSettings& st, int base, bool bold) {
    const table::FontPercentages pct{st.DecorFontPct, st.TextFontPct, st.FixedFontSmallPct, st.FixedFontLargePct};
    return table::CellFont(FromCp1251(st.TextFontName), table::FontSize(base, table::FontKind::Serif, pct), bold);
}

}  // namespace

// A tab page; in the purple design it is filled with a lilac gradient.
class TOptionsPage : public QWidget {
public:
    explicit TOptionsPage(const QString& name) { setObjectName(name); }
    // Repaints at once, so switching the design recolours a page that is already visible.
    void SetPurple(bool on) {
        purple_ = on;
        update();
    }

protected:
    // Outside the purple design it paints nothing, and the page keeps the background it would have
    // anyway.
    void paintEvent(QPaintEvent*) override {
        if (!purple_) {
            return;
        }
        QPainter p(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(200, 180, 255));
        gradient.setColorAt(1, QColor(240, 220, 255));
        p.fillRect(rect(), gradient);
    }

private:
    bool purple_ = false;
};

// The title band above the tabs, drawn for the current design.
class TDialogTitle : public QWidget {
public:
    // The fields below are set by ApplyDialogDesign before each repaint. Entry selects the title
    // style, from 0 to 2, and any other value draws only the Face fill.
    explicit TDialogTitle(QWidget* parent) : QWidget(parent) { setObjectName("Image0"); }
    int Entry = 0;
    QImage Concise;
    QImage Ribbon;
    QFont TitleFont;
    QColor Face;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Face);
        // Entry 0 draws the header picture, then the dialog's title word in upper case. A shadow
        // is drawn one pixel down and right before the text, so the yellow text sits over it.
        if (Entry == 0) {
            p.drawImage(95, 0, widgets::LoadPicture(":", "GCap300"));
            p.setFont(TitleFont);
            const QString text = UiWord(2).toUpper();
            const QColor yellow(255, 255, 0);
            // Each channel of the yellow is halved through table::Nearest, giving a darker shade
            // of the same hue for the shadow.
            const QColor shadow(table::Nearest(yellow.red() / 2.0), table::Nearest(yellow.green() / 2.0),
                                table::Nearest(yellow.blue() / 2.0));
            const QRect band(0, 10, width(), height() - 10);
            p.setPen(shadow);
            p.drawText(band.translated(1, 1), Qt::AlignHCenter | Qt::AlignTop, text);
            p.setPen(yellow);
            p.drawText(band, Qt::AlignHCenter | Qt::AlignTop, text);
        } else if (Entry == 1) {
            // Entry 1 shows the localised concise title picture, which is loaded from the design
            // library and may be null.
            p.drawImage(95, 0, Concise);
        } else if (Entry == 2) {
            p.drawImage(105, 0, widgets::LoadPicture(":", "GLenta280x090"));
            p.drawImage(100, -7, Ribbon);
        }
    }
};

// Gives how many window sizes the screen can hold, counted from size 1, and never fewer than 2. A
// 1366 x 768 screen passes the 990 x 670 test, so 3 is returned. A 1920 x 1080 screen returns 5.
int FittingWindowSizes(QSize screen) {
    const int w = screen.width();
    const int h = screen.height();
    if (w >= 1520 && h >= 1020) {
        return 5;
    }
    if (w >= 1290 && h >= 870) {
        return 4;
    }
    if (w >= 990 && h >= 670) {
        return 3;
    }
    return 2;
}

// The pixel size shown as the dialog's tooltip for a window size. Size 2, and any value outside
// 1..5, gives an empty tooltip.
QString WindowSizeHint(int windowSize) {
    switch (windowSize) {
        case 1: return "760 x 500";
        case 3: return "990 x 650";
        case 4: return "1290 x 850";
        case 5: return "1520 x 1000";
        default: return {};
    }
}

int CardStyleFlag(int item) {
    if (item <= 28) {
        return 0;
    }
    if (item <= 31) {
        return 2;
    }
    if (item <= 39) {
        return 1;
    }
    if (item == 40) {
        return 3;
    }
    if (item <= 44) {
        return 4;
    }
    return item == 45 ? 5 : item == 46 ? 6 : 7;
}

// Returns a 14 x 12 flag cut from a strip picture, or a null image when the strip cannot be
// loaded.
QImage LanguageFlag(int langId) {
    // Values out of range are clamped rather than rejected, so they show the flag of language 0 or
    // 9.
    langId = std::clamp(langId, 0, 9);
    const QImage strip = widgets::LoadPicture(":", FlagList[langId] == 0 ? "ILEuro" : "ILAsia");
    if (strip.isNull()) {
        return {};
    }
    // The conversion to ARGB32 lets the loop below write alpha and read each pixel as a QRgb.
    QImage flag = strip.copy(FlagEntry[langId] * 14, 0, 14, 12).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < flag.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(flag.scanLine(y));
        for (int x = 0; x < flag.width(); ++x) {
            // Pixels that are pure red become fully transparent, whatever their alpha was.
            if ((line[x] & 0xFFFFFF) == 0xFF0000) {
                line[x] = 0;
            }
        }
    }
    return flag;
}

// Backs 8..11 allow only the third radio button, which is selected. Every other back enables the
// first two buttons and selects the second when BackChange is set. For example, back 9 gives
// {false, false, true} with selection 2.
TBackChangeView BackChangeView(int backStyle, bool backChange) {
    TBackChangeView view;
    if (backStyle >= 8 && backStyle <= 11) {
        view.Enabled = {false, false, true};
        view.Selected = 2;
    } else {
        view.Enabled = {true, true, false};
        view.Selected = backChange ? 1 : 0;
    }
    return view;
}

// Gives the fixed geometry of one dialog design entry, as DialogDesignEntry numbers them. Any
// entry outside 1..3 gets the layout of entry 0.
TDialogDesignLayout DialogDesignLayout(int entry) {
    switch (entry) {
        case 1: return {360, 48, 55, 80, 170, 315};
        case 2: return {410, 90, 108, 130, 220, 365};
        case 3: return {400, 0, -1, 120, 210, 355};
        default: return {375, 64, 73, 95, 185, 330};
    }
}

// Maps the stored design choice to a ComboBoxD3 index. DialogDesign4 gives 3, whatever
// DialogDesign holds. Otherwise DialogDesign 1 gives 1, DialogDesign 3 gives 2, and any other
// value gives 0. DialogDesignChanged performs the reverse mapping.
int DialogDesignEntry(const settings::TSettings& settings) {
    if (settings.DialogDesign4) {
        return 3;
    }
    return settings.DialogDesign == 1 ? 1 : settings.DialogDesign == 3 ? 2 : 0;
}

// Only builds the widgets. Captions, values, sizes and the design are applied later in showEvent,
// so nothing here depends on the settings except what the Ok button reads when clicked.
TFormOptions::TFormOptions(TOptionsHost& host, int& lastPage, bool& musicBoxGuard, QWidget* parent)
    : QDialog(parent), host_(host), st_(host.OptionSettings()), lastPage_(lastPage), musicBoxGuard_(musicBoxGuard) {
    setObjectName("FormOptions");
    setWindowTitle(UiWord(2));
    image0_ = new TDialogTitle(this);
    panel1_ = new QWidget(this);
    panel1_->setObjectName("Panel1");
    panel1_->setAutoFillBackground(true);
    QPalette red = panel1_->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    panel1_->setPalette(red);

    // The tabs keep their full captions and scroll instead of being elided, because captions
    // change with the language.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setUsesScrollButtons(true);
    PageControl1->setElideMode(Qt::ElideNone);
    // These object names are only names. Tab captions are set in CaptionOptions by index, so the
    // order here must match its tabWords array.
    const char* pageNames[9] = {"TabGeneral", "TabCards", "TabDecks", "TabGame", "TabFonts",
                                "TabBG",      "TabSave",  "TabDLL",   "TabDesign"};
    for (int i = 0; i < 9; ++i) {
        pages_[static_cast<std::size_t>(i)] = new TOptionsPage(pageNames[i]);
        PageControl1->addTab(pages_[static_cast<std::size_t>(i)], QString());
    }
    ImFlag = new QLabel(this);
    ImFlag->setObjectName("ImFlag");
    RxGIFAn1 = new QLabel(this);
    RxGIFAn1->setObjectName("RxGIFAn1");
    Button1 = new widgets::TQulCardsButton("Ok", this);
    Button1->setObjectName("Button1");
    // The burst runs before accept, while the dialog is still open.
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (st_.BurstOnButtons) {
            host_.ClickBurst();
        }
        accept();
    });

    BuildGeneral();
    BuildCards();
    BuildDecks();
    BuildGame();
    BuildFonts();
    BuildBackground();
    BuildSaveGames();
    BuildDll();
    BuildDesign();

    // Indices 1, 2, 5, 7 and 8 are the pages that hold download buttons: cards, decks, background,
    // DLL and design. Opening one of them rechecks which libraries are now present.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 || index == 2 || index == 5 || index == 7 || index == 8) {
            UpdateLibraryButtons();
        }
    });
    // Steps the 48-pixel icon animation every 60 ms. The frame counts from 1 to 10 and wraps, so
    // 10 becomes 1. Only the icon's square is repainted, and paintEvent draws frame n from x = (n
    // - 1) * 48 of the strip.
    timer48_.setInterval(60);
    connect(&timer48_, &QTimer::timeout, this, [this] {
        iconFrame_ = iconFrame_ % 10 + 1;
        update(QRect(35, 22, 48, 48));
    });
    LoadDesignPictures();
}

TFormOptions::~TFormOptions() = default;

// Each download button is recorded in DownloadButtons with its library number. That number lets
// UpdateLibraryButtons and RunDownload find its file, and lets the styling and font code reach
// every such button.
widgets::TQulCardsButton* TFormOptions::MakeDownloadButton(QWidget* page, const QString& name, int which,
                                                         const QString& caption) {
    auto* button = new widgets::TQulCardsButton(caption, page);
    button->setObjectName(name);
    button->setMinimumHeight(26);
    DownloadButtons.emplace_back(button, which);
    connect(button, &QPushButton::clicked, this, [this, which] { RunDownload(which); });
    // The file is looked up once, when the button is made. If several entries share the number,
    // the last one wins, and the hint is empty if none matches.
    QString file;
    for (const TDownloadButton& d : DownloadFiles) {
        if (d.Which == which) {
            file = d.File;
        }
    }
    // One balloon, found by object name, is shared by all download buttons. It is created on the
    // first hover and reused after that, and leaving a button hides it again.
    connect(button, &widgets::TQulCardsButton::MouseEnter, this, [this, button, file] {
        auto* balloon = findChild<widgets::THintBalloon*>("DownloadBalloon");
        if (!balloon) {
            balloon = new widgets::THintBalloon(this);
            balloon->setObjectName("DownloadBalloon");
        }
        widgets::BalloonStyle style;
        style.FontName = FromCp1251(st_.DecorFontName);
        style.TitleColour = QColor(128, 0, 0);
        style.TextColour = QColor(255, 0, 0);
        balloon->ShowBalloon(UiWord(144), file, button, widgets::BalloonArrow::BottomLeft, widgets::BalloonIcon::Info,
                             style);
    });
    connect(button, &widgets::TQulCardsButton::MouseLeave, this, [this] {
        if (auto* balloon = findChild<widgets::THintBalloon*>("DownloadBalloon")) {
            balloon->hide();
        }
    });
    return button;
}

// Linear search by object name. It returns null when no download button has that name.
widgets::TQulCardsButton* TFormOptions::DownloadButton(const QString& objectName) const {
    for (const auto& [button, which] : DownloadButtons) {
        if (button->objectName() == objectName) {
            return button;
        }
    }
    return nullptr;
}

// The general page: a group of six boxes on the left, spanning the five rows, and on the right the
// network box, the size and language lists, and the speed and passport buttons.
void TFormOptions::BuildGeneral() {
    QWidget* page = pages_[0];
    auto* grid = new QGridLayout(page);
    auto* group = new QGroupBox(page);
    group->setObjectName("GroupBox1");
    auto* box = new QVBoxLayout(group);
    CheckBox1 = new QCheckBox(group);
    CheckBox2 = new QCheckBox(group);
    CheckBox3 = new QCheckBox(group);
    CheckBox4 = new QCheckBox(group);
    CheckBoxCur = new QCheckBox(group);
    CheckBoxBut = new QCheckBox(group);
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBoxCur, CheckBoxBut}) {
        box->addWidget(c);
    }
    grid->addWidget(group, 0, 0, 5, 1);
    CheckBoxNet = new QCheckBox(page);
    ComboBoxWSize = new QComboBox(page);
    ComboBoxWSize->setObjectName("ComboBoxWSize");
    ComboBoxLan = new QComboBox(page);
    ComboBoxLan->setObjectName("ComboBoxLan");
    ComboBoxLan->setIconSize(QSize(14, 12));
    Button3 = new widgets::TQulCardsButton(page);
    Button3->setObjectName("Button3");
    Button4 = new widgets::TQulCardsButton(page);
    Button4->setObjectName("Button4");
    grid->addWidget(CheckBoxNet, 0, 1);
    grid->addWidget(ComboBoxWSize, 1, 1);
    grid->addWidget(ComboBoxLan, 2, 1);
    grid->addWidget(Button3, 3, 1);
    grid->addWidget(Button4, 4, 1);

    // Every value handler from here on follows the same rule: it returns at once while filling_ is
    // set, so showing stored values never writes them back or triggers a host reaction.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            st_.SoundOn = on;
            host_.MusicChanged();
        }
    });
    // While musicBoxGuard_ is set, one toggle is consumed and MusicOn is left as it is. The host
    // is told only when the value really changes.
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) {
            return;
        }
        // FillOptions clears the guard when music is on. So it can only survive into this handler
        // when the dialog opened with music off.
        if (musicBoxGuard_) {
            musicBoxGuard_ = false;
            return;
        }
        if (st_.MusicOn != on) {
            st_.MusicOn = on;
            host_.MusicChanged();
        }
    });
    // The QSignalBlocker stops the revert below from re-entering this handler.
    connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) {
            return;
        }
        if (!host_.OptionMenuShown()) {
            // The menu's animations can only be switched while they are on the screen.
            const QSignalBlocker block(CheckBox3);
            CheckBox3->setChecked(st_.GifAnimation);
            return;
        }
        st_.GifAnimation = on;
        LoadAnimation();
        host_.AnimationsChanged();
    });
    connect(CheckBox4, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            st_.FlyCards = on;
        }
    });
    connect(CheckBoxCur, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            st_.CustomCursor = on;
            host_.CursorsChanged();
        }
    });
    // For a user click, clicked comes after toggled, so ApplyCursors already sees the new
    // CustomCursor value. This handler has no filling_ check, because setChecked does not emit
    // clicked.
    connect(CheckBoxCur, &QCheckBox::clicked, this, [this] { ApplyCursors(); });
    connect(CheckBoxBut, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            st_.NewButtons = on;
            host_.ButtonLookChanged();
            StyleButtons();
        }
    });
    connect(CheckBoxNet, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            st_.NetMode = on;
            host_.NetModeChanged();
        }
    });
    // OpenSpeed may change FlySpeed, so the caption is rebuilt afterwards. A speed of 4 shows the
    // word followed by "=4".
    connect(Button3, &QPushButton::clicked, this, [this] {
        if (st_.BurstOnButtons) {
            host_.ClickBurst();
        }
        host_.OpenSpeed();
        Button3->setText(UiWord(298) + "=" + QString::number(st_.FlySpeed));
    });
    connect(Button4, &QPushButton::clicked, this, [this] {
        host_.PlayEffect("WOpenFo");
        if (st_.BurstOnButtons) {
            host_.ClickBurst();
        }
        host_.OpenPassport();
    });
    // Valid indices run from 0 to sizeItems_ - 1 and stand for window sizes 1 to sizeItems_. The
    // list is rebuilt in FillOptions, and clearing it there is covered by filling_.
    connect(ComboBoxWSize, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) {
            WindowSizeChanged(index);
        }
    });
    connect(ComboBoxLan, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) {
            LanguageChanged(index);
        }
    });
}

// The card page: the 48-entry face list, a 260 x 96 preview drawn by DrawCardPreview, and three
// download buttons.
void TFormOptions::BuildCards() {
    QWidget* page = pages_[1];
    auto* box = new QVBoxLayout(page);
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setIconSize(QSize(14, 12));
    ComboBox1->setMaxVisibleItems(35);
    ComboBox1->view()->setStyleSheet("QAbstractItemView::item { min-height: 18px; }");
    // Items get a flag icon now and empty text. CaptionOptions fills in the texts from word 304 +
    // i.
    for (int i = 0; i < 48; ++i) {
        ComboBox1->addItem(QIcon(QPixmap::fromImage(LanguageFlag(CardStyleFlag(i)))), QString());
    }
    Image1 = new QLabel(page);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(260, 96);
    box->addWidget(ComboBox1);
    box->addWidget(Image1, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->addWidget(MakeDownloadButton(page, "ButtonDLLCardsA_1", 1, "06A"));
    row->addWidget(MakeDownloadButton(page, "ButtonDLLCardsB_1", 2, "06B"));
    row->addWidget(MakeDownloadButton(page, "ButtonDLLCardsC_1", 8, "06C"));
    box->addLayout(row);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) {
            CardStyleChanged(index);
        }
    });
}

// The back page: 13 back styles and three radio buttons for how backs change. Their enabled state
// and selection come from BackChangeView.
void TFormOptions::BuildDecks() {
    QWidget* page = pages_[2];
    auto* box = new QVBoxLayout(page);
    ComboBox2 = new QComboBox(page);
    ComboBox2->setObjectName("ComboBox2");
    for (int i = 0; i < 13; ++i) {
        ComboBox2->addItem(QString());
    }
    RadioGroup2 = new QGroupBox(page);
    RadioGroup2->setObjectName("RadioGroup2");
    auto* radios = new QVBoxLayout(RadioGroup2);
    for (int i = 0; i < 3; ++i) {
        BackChangeItems[static_cast<std::size_t>(i)] = new QRadioButton(RadioGroup2);
        radios->addWidget(BackChangeItems[static_cast<std::size_t>(i)]);
        // Only the button being switched on writes. Selecting the third button, the one forced for
        // backs 8..11, stores BackChange as false.
        connect(BackChangeItems[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!filling_ && on) {
                st_.BackChange = i == 1;
            }
        });
    }
    box->addWidget(ComboBox2);
    box->addWidget(RadioGroup2);
    box->addWidget(MakeDownloadButton(page, "ButtonDLLCardsB_2", 2, "06B"));
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) {
            BackStyleChanged(index);
        }
    });
}

// The game page holds only the ace value group. It is placed at a fixed geometry, because the page
// has no layout.
void TFormOptions::BuildGame() {
    QWidget* page = pages_[3];
    RadioGroup3 = new QGroupBox(page);
    RadioGroup3->setObjectName("RadioGroup3");
    // These coordinates are relative to the page. The group is not resized with the tab widget.
    RadioGroup3->setGeometry(10, 50, 340, 80);
    auto* radios = new QVBoxLayout(RadioGroup3);
    for (int i = 0; i < 2; ++i) {
        AceItems[static_cast<std::size_t>(i)] = new QRadioButton(RadioGroup3);
        radios->addWidget(AceItems[static_cast<std::size_t>(i)]);
        connect(AceItems[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!filling_ && on) {
                st_.AcePoints = i == 0 ? 1 : 11;
            }
        });
    }
}

// The font page edits one of four font slots at a time: decorative, text, small fixed and large
// fixed. The chosen slot's name and percentage are shown in FontComboBox1 and SpinEdit1.
void TFormOptions::BuildFonts() {
    QWidget* page = pages_[4];
    auto* grid = new QGridLayout(page);
    ComboBoxFont = new QComboBox(page);
    ComboBoxFont->setObjectName("ComboBoxFont");
    for (int i = 0; i < 4; ++i) {
        ComboBoxFont->addItem(QString());
    }
    FontComboBox1 = new QFontComboBox(page);
    FontComboBox1->setObjectName("FontComboBox1");
    SpinEdit1 = new QSpinBox(page);
    SpinEdit1->setObjectName("SpinEdit1");
    // This is the same 50..150 range that FontPercentChanged and FontEntryChanged enforce.
    SpinEdit1->setRange(50, 150);
    SpinEdit1->setValue(100);
    Label2 = new QLabel(page);
    Button2 = new widgets::TQulCardsButton(page);
    Button2->setObjectName("Button2");
    Label1 = new QLabel(page);
    Label1->setWordWrap(true);
    grid->addWidget(ComboBoxFont, 0, 0, 1, 2);
    grid->addWidget(FontComboBox1, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(SpinEdit1, 2, 1);
    grid->addWidget(Button2, 3, 0, 1, 2);
    grid->addWidget(Label1, 4, 0, 1, 2);
    connect(ComboBoxFont, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) {
            FontEntryChanged(index);
        }
    });
    connect(FontComboBox1, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (!filling_) {
            FontNameChanged(font);
        }
    });
    // QSpinBox emits valueChanged for each step or keystroke, so each intermediate value is
    // applied and the host's fonts are refreshed each time.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_) {
            FontPercentChanged(value);
        }
    });
    connect(Button2, &QPushButton::clicked, this, [this] { DefaultFonts(); });
}

// The background page: a texture list with ten items for textures 1..10, a colour list with seven
// items for colours 0..6, and a download button.
void TFormOptions::BuildBackground() {
    QWidget* page = pages_[5];
    auto* box = new QVBoxLayout(page);
    GroupBoxBG = new QGroupBox(page);
    GroupBoxBG->setObjectName("GroupBoxBG");
    auto* inner = new QVBoxLayout(GroupBoxBG);
    ComboBoxBG1 = new QComboBox(GroupBoxBG);
    ComboBoxBG1->setObjectName("ComboBoxBG1");
    for (int i = 0; i < 10; ++i) {
        ComboBoxBG1->addItem(QString());
    }
    ComboBoxBG2 = new QComboBox(GroupBoxBG);
    ComboBoxBG2->setObjectName("ComboBoxBG2");
    for (int i = 0; i < 7; ++i) {
        ComboBoxBG2->addItem(QString());
    }
    inner->addWidget(ComboBoxBG1);
    inner->addWidget(ComboBoxBG2);
    box->addWidget(GroupBoxBG);
    box->addWidget(MakeDownloadButton(page, "ButtonDLLBackG_1", 3, "QulBackG03"));
    box->addStretch();
    // Both lists share one handler. BackgroundChanged reads both current indices, so changing
    // either one stores the pair.
    for (QComboBox* list : {ComboBoxBG1, ComboBoxBG2}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) {
                BackgroundChanged();
            }
        });
    }
}

// The game-saving page: a GIF box, a capture list (index 0 for the main window, 1 for the whole
// screen), and the frame delay in milliseconds.
void TFormOptions::BuildSaveGames() {
    QWidget* page = pages_[6];
    auto* box = new QVBoxLayout(page);
    GroupBoxSG = new QGroupBox(page);
    GroupBoxSG->setObjectName("GroupBoxSG");
    auto* inner = new QGridLayout(GroupBoxSG);
    CheckBoxSG1 = new QCheckBox(GroupBoxSG);
    CheckBoxSG1->setObjectName("CheckBoxSG1");
    ComboBoxSG1 = new QComboBox(GroupBoxSG);
    ComboBoxSG1->setObjectName("ComboBoxSG1");
    ComboBoxSG1->addItem(QString());
    ComboBoxSG1->addItem(QString());
    LabelSG1 = new QLabel(GroupBoxSG);
    LabelSG1->setWordWrap(true);
    SpinEditSG1 = new QSpinBox(GroupBoxSG);
    SpinEditSG1->setObjectName("SpinEditSG1");
    SpinEditSG1->setRange(10, 5000);
    inner->addWidget(CheckBoxSG1, 0, 0, 1, 2);
    inner->addWidget(ComboBoxSG1, 1, 0, 1, 2);
    inner->addWidget(LabelSG1, 2, 0);
    inner->addWidget(SpinEditSG1, 2, 1);
    box->addWidget(GroupBoxSG);
    box->addStretch();
    connect(CheckBoxSG1, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            st_.SaveAsGif = on;
            SaveGamesView();
        }
    });
    // Index -1, which the list reports while it is empty, is ignored. Otherwise index 0 stores 1
    // and index 1 stores 2.
    connect(ComboBoxSG1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0) {
            st_.GifCapture = index + 1;
        }
    });
    // The spin box's own 10..5000 range already holds the value, so the test is only a second
    // bound.
    connect(SpinEditSG1, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_ && value >= 10 && value <= 5000) {
            st_.GifDelay = value;
        }
    });
}

// The DLL page: nine download buttons in a 3 x 3 grid, with the radio list choice below them on
// row 3.
void TFormOptions::BuildDll() {
    QWidget* page = pages_[7];
    auto* grid = new QGridLayout(page);
    // Each pair is an object name and a library number. The number selects the file in
    // DownloadFiles.
    const std::pair<const char*, int> buttons[9] = {
        {"ButtonDLLCardsA", 1}, {"ButtonDLLCardsB", 2}, {"ButtonDLLCardsC", 8},
        {"ButtonDLLBackG", 3},  {"ButtonDLLCalendar", 4}, {"ButtonDLLGraph", 9},
        {"ButtonRADRadio", 5},  {"ButtonDLLRadio", 6},  {"ButtonDLLVoice", 7}};
    for (int i = 0; i < 9; ++i) {
        QString file;
        for (const TDownloadButton& d : DownloadFiles) {
            if (d.Which == buttons[i].second) {
                file = d.File;
            }
        }
        // The caption is the file name up to its first dot. For a file named "QulCGraph1.dll" the
        // caption is "QulCGraph1". For buttons at i = 0..8, the row is i / 3 and the column is i %
        // 3.
        grid->addWidget(MakeDownloadButton(page, buttons[i].first, buttons[i].second, file.section('.', 0, 0)), i / 3,
                        i % 3);
    }
    RGRadio = new QGroupBox(page);
    RGRadio->setObjectName("RGRadio");
    auto* radios = new QVBoxLayout(RGRadio);
    for (int i = 0; i < 2; ++i) {
        RadioItems[static_cast<std::size_t>(i)] = new QRadioButton(RGRadio);
        radios->addWidget(RadioItems[static_cast<std::size_t>(i)]);
        // The first button stores RadioListFromServer as true. The host is told only for the
        // button that is switched on.
        connect(RadioItems[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!filling_ && on) {
                st_.RadioListFromServer = i == 0;
                host_.RadioListChanged();
            }
        });
    }
    grid->addWidget(RGRadio, 3, 0, 1, 3);
}

// The design page: lists for the menu, table and dialog designs, a group of two burst boxes, and
// the graphics library download button.
void TFormOptions::BuildDesign() {
    QWidget* page = pages_[8];
    auto* grid = new QGridLayout(page);
    // The helper builds a titled group around a single combo box. It writes the new combo box into
    // the caller's pointer through the reference parameter.
    const auto group = [page](const char* name, QComboBox*& list, const char* listName) {
        auto* box = new QGroupBox(page);
        box->setObjectName(name);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(6, 2, 6, 4);
        list = new QComboBox(box);
        list->setObjectName(listName);
        inner->addWidget(list);
        return box;
    };
    GroupBoxD1 = group("GroupBoxD1", ComboBoxD1, "ComboBoxD1");
    GroupBoxD2 = group("GroupBoxD2", ComboBoxD2, "ComboBoxD2");
    GroupBoxD3 = group("GroupBoxD3", ComboBoxD3, "ComboBoxD3");
    for (QComboBox* list : {ComboBoxD1, ComboBoxD2}) {
        list->addItem(QString());
        list->addItem(QString());
    }
    // The four dialog design items are indexed as DialogDesignEntry maps them: 0 standard, 1 for
    // DialogDesign 1, 2 for DialogDesign 3, and 3 for DialogDesign4.
    for (int i = 0; i < 4; ++i) {
        ComboBoxD3->addItem(QString());
    }
    GroupBoxD4 = new QGroupBox(page);
    GroupBoxD4->setObjectName("GroupBoxD4");
    auto* bursts = new QVBoxLayout(GroupBoxD4);
    bursts->setContentsMargins(6, 2, 6, 4);
    CheckBoxD1 = new QCheckBox(GroupBoxD4);
    CheckBoxD1->setObjectName("CheckBoxD1");
    CheckBoxD2 = new QCheckBox(GroupBoxD4);
    CheckBoxD2->setObjectName("CheckBoxD2");
    bursts->addWidget(CheckBoxD1);
    bursts->addWidget(CheckBoxD2);
    grid->addWidget(GroupBoxD1, 0, 0);
    grid->addWidget(GroupBoxD2, 1, 0);
    grid->addWidget(GroupBoxD3, 2, 0);
    grid->addWidget(GroupBoxD4, 0, 1, 2, 1);
    grid->addWidget(MakeDownloadButton(page, "ButtonDLLGraph_1", 9, "QulCGraph1"), 2, 1);
    connect(ComboBoxD1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) {
            MenuDesignChanged(index);
        }
    });
    connect(ComboBoxD2, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) {
            TableDesignChanged(index);
        }
    });
    connect(ComboBoxD3, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_) {
            DialogDesignChanged(index);
        }
    });
    connect(CheckBoxD1, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            st_.BurstOnButtons = on;
        }
    });
    connect(CheckBoxD2, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            st_.BurstOnCards = on;
        }
    });
}

// Reloads the four design pictures in the current language. They are cleared first, so a library
// that cannot be opened, or a picture missing from it, leaves a null image.
void TFormOptions::LoadDesignPictures() {
    // Null images are how later code tests what is available: ApplyDialogDesign, DrawFlag and
    // paintEvent all check them.
    designBackground_ = QImage();
    designTitle_ = QImage();
    iconStrip_ = QImage();
    conciseTitle_ = QImage();
    if (auto library = widgets::ResourceLibrary::Open(DesignLibrary, host_.LibraryDirs())) {
        const QString code = PictureCode(st_.LangId);
        designBackground_ = widgets::LoadPicture(library->Root(), "GFormOpt");
        designTitle_ = widgets::LoadPicture(library->Root(), "GFormOpt" + code);
        iconStrip_ = widgets::LoadPicture(library->Root(), "GIcon48Opt");
        conciseTitle_ = widgets::LoadPicture(library->Root(), "Options" + code);
    }
    // The purple design is drawn from the background picture. Without that picture the design
    // choice falls back to DialogDesign 2, which is entry 0.
    if (designBackground_.isNull() && st_.DialogDesign4) {
        st_.DialogDesign4 = false;
        st_.DialogDesign = 2;
    }
}

// Asks only whether the design library can be found in the host's library folders. It loads
// nothing.
bool TFormOptions::ProbeDesignLibrary() {
    return table::DesignLibraryPresent(host_.LibraryDirs());
}

// Puts every design choice back to the built-in one, updates the three lists, and tells the user
// which library is missing.
void TFormOptions::DesignFallback() {
    st_.DialogDesign = 2;
    st_.DialogDesign4 = false;
    st_.TableDesign = 0;
    // The menu design is read before it is reset. That way the background and menu are reloaded
    // only when the menu actually leaves design 1.
    const bool menuDesign = st_.MenuDesign == 1;
    st_.MenuDesign = 0;
    {
        // The blockers keep the three Changed handlers from running, which would probe the library
        // again and call back into this method.
        const QSignalBlocker b1(ComboBoxD1), b2(ComboBoxD2), b3(ComboBoxD3);
        ComboBoxD1->setCurrentIndex(0);
        ComboBoxD2->setCurrentIndex(0);
        ComboBoxD3->setCurrentIndex(0);
    }
    host_.ShowNotice(UiWord(93) + " " + DesignLibrary);
    if (menuDesign) {
        host_.ReloadBackground();
        host_.ShowMenuAgain();
    }
    host_.ButtonLookChanged();
}

// Both background lists are disabled only when the menu and table designs are both 1. Any other
// combination leaves them usable.
void TFormOptions::UpdateBackgroundLists() {
    const bool locked = st_.MenuDesign == 1 && st_.TableDesign == 1;
    ComboBoxBG1->setEnabled(!locked);
    ComboBoxBG2->setEnabled(!locked);
}

// Sets every caption in the current language. The previous filling_ value is saved and restored,
// so it can be called during FillOptions or on its own.
void TFormOptions::CaptionOptions() {
    const bool wasFilling = filling_;
    filling_ = true;
    setWindowTitle(UiWord(2));
    // A negative entry takes a game word of that number, so -111 shows GameWord(111). Tab 7 always
    // reads "DLL", and its 0 entry is unused.
    const int tabWords[9] = {30, 38, 39, -111, 40, 362, 292, 0, 382};
    for (int i = 0; i < 9; ++i) {
        const int w = tabWords[i];
        PageControl1->setTabText(i, i == 7 ? QString("DLL") : w < 0 ? GameWord(-w) : UiWord(w));
    }
    pages_[0]->findChild<QGroupBox*>("GroupBox1")->setTitle(UiWord(32));
    CheckBox1->setText(UiWord(33));
    CheckBox2->setText(UiWord(34));
    CheckBox3->setText(UiWord(282));
    CheckBox4->setText(UiWord(283));
    CheckBoxCur->setText(UiWord(284));
    CheckBoxBut->setText(UiWord(285));
    CheckBoxNet->setText(UiWord(104));
    Button3->setText(UiWord(298) + "=" + QString::number(st_.FlySpeed));
    Button4->setText(UiWord(163));
    const int sizeWords[5] = {44, 48, 45, 46, 47};
    // The loop runs only over the sizes the size list currently holds, between 2 and 5 of the five
    // words.
    for (int i = 0; i < ComboBoxWSize->count(); ++i) {
        ComboBoxWSize->setItemText(i, UiWord(sizeWords[i]));
    }
    for (int i = 0; i < ComboBoxLan->count(); ++i) {
        ComboBoxLan->setItemText(i, Utf8(words::LanguageName(i)));
    }
    for (int i = 0; i < 48; ++i) {
        ComboBox1->setItemText(i, UiWord(304 + i));
    }
    for (int i = 0; i < 13; ++i) {
        ComboBox2->setItemText(i, UiWord(BackStyleWords[i]));
    }
    RadioGroup2->setTitle(UiWord(278));
    for (int i = 0; i < 3; ++i) {
        BackChangeItems[static_cast<std::size_t>(i)]->setText(UiWord(279 + i));
    }
    RadioGroup3->setTitle(GameWord(441));
    AceItems[0]->setText(GameWord(442));
    AceItems[1]->setText(GameWord(443));
    ComboBoxFont->setItemText(0, UiWord(286));
    ComboBoxFont->setItemText(1, UiWord(287));
    ComboBoxFont->setItemText(2, UiWord(288) + " 1");
    ComboBoxFont->setItemText(3, UiWord(288) + " 2");
    Label2->setText(UiWord(289));
    Button2->setText(UiWord(290));
    Label1->setText(ForDisplay(UiWord(291)));
    GroupBoxBG->setTitle(UiWord(363));
    for (int i = 0; i < 10; ++i) {
        ComboBoxBG1->setItemText(i, UiWord(365 + i));
    }
    for (int i = 0; i < 7; ++i) {
        ComboBoxBG2->setItemText(i, UiWord(ColourWords[i]));
    }
    GroupBoxSG->setTitle(UiWord(292));
    CheckBoxSG1->setText(UiWord(293));
    ComboBoxSG1->setItemText(0, UiWord(294));
    ComboBoxSG1->setItemText(1, UiWord(295));
    LabelSG1->setText(UiWord(296));
    RGRadio->setTitle(UiWord(301));
    RadioItems[0]->setText(UiWord(302));
    RadioItems[1]->setText(UiWord(303));
    GroupBoxD1->setTitle(UiWord(383));
    GroupBoxD2->setTitle(UiWord(384));
    GroupBoxD3->setTitle(UiWord(385));
    for (QComboBox* list : {ComboBoxD1, ComboBoxD2}) {
        list->setItemText(0, UiWord(386));
        list->setItemText(1, UiWord(387));
    }
    const int designWords[4] = {389, 388, 390, 387};
    for (int i = 0; i < 4; ++i) {
        ComboBoxD3->setItemText(i, UiWord(designWords[i]));
    }
    GroupBoxD4->setTitle(UiWord(391));
    CheckBoxD1->setText(UiWord(392));
    CheckBoxD2->setText(UiWord(393));
    image0_->update();
    DrawFlag();
    filling_ = wasFilling;
}

// Copies every stored value into the controls while filling_ is set. It ends by captioning them
// and then clears filling_ instead of restoring it. The window size selection is left to
// showEvent.
void TFormOptions::FillOptions() {
    filling_ = true;
    CheckBox1->setChecked(st_.SoundOn);
    CheckBox2->setChecked(st_.MusicOn);
    // Ticking the Music box on opening is what the one-shot guard is for:
    // filling the box must not restart the melody that already plays.
    if (st_.MusicOn && musicBoxGuard_) {
        musicBoxGuard_ = false;
    }
    CheckBox3->setChecked(st_.GifAnimation);
    CheckBox4->setChecked(st_.FlyCards);
    CheckBoxCur->setChecked(st_.CustomCursor);
    CheckBoxBut->setChecked(st_.NewButtons);
    CheckBoxNet->setChecked(st_.NetMode);

    // The size list is rebuilt on every fill, because the host screen may have changed since the
    // last opening.
    sizeItems_ = FittingWindowSizes(host_.ScreenSize());
    ComboBoxWSize->clear();
    for (int i = 0; i < sizeItems_; ++i) {
        ComboBoxWSize->addItem(QString());
    }
    ComboBoxLan->clear();
    for (int i = 0; i < words::LanguageCount; ++i) {
        ComboBoxLan->addItem(QIcon(QPixmap::fromImage(LanguageFlag(i))), QString());
    }
    // The language list is filled before the index is set. Any stored LangId beyond the list is
    // clamped to the last language.
    ComboBoxLan->setCurrentIndex(std::clamp(st_.LangId, 0, words::LanguageCount - 1));

    ComboBox1->setCurrentIndex(std::clamp(st_.CardStyle, 0, 47));
    ComboBox2->setCurrentIndex(std::clamp(st_.BackStyle, 0, 12));
    ApplyBackChangeView();
    AceItems[st_.AcePoints == 11 ? 1 : 0]->setChecked(true);
    // Textures are stored as 1..10 and shown at index texture - 1. A stored 0 shows item 0, and a
    // stored 25 shows item 9.
    ComboBoxBG1->setCurrentIndex(std::clamp(st_.BgTexture, 1, 10) - 1);
    // Colours outside 0..6 are clamped for display only. st_ is not changed until the user picks
    // an item.
    ComboBoxBG2->setCurrentIndex(std::clamp(st_.BgColour, 0, 6));
    UpdateBackgroundLists();
    CheckBoxSG1->setChecked(st_.SaveAsGif);
    ComboBoxSG1->setCurrentIndex(st_.GifCapture == 2 ? 1 : 0);
    SpinEditSG1->setValue(std::clamp(st_.GifDelay, 10, 5000));
    SaveGamesView();
    RadioItems[st_.RadioListFromServer ? 0 : 1]->setChecked(true);
    ComboBoxD1->setCurrentIndex(st_.MenuDesign == 1 ? 1 : 0);
    ComboBoxD2->setCurrentIndex(st_.TableDesign == 1 ? 1 : 0);
    ComboBoxD3->setCurrentIndex(DialogDesignEntry(st_));
    CheckBoxD1->setChecked(st_.BurstOnButtons);
    CheckBoxD2->setChecked(st_.BurstOnCards);
    CaptionOptions();
    filling_ = false;
}

// Applies BackChangeView to the three radio buttons. setChecked switches off the previously
// selected button, and filling_ keeps both toggles from writing BackChange.
void TFormOptions::ApplyBackChangeView() {
    const TBackChangeView view = BackChangeView(st_.BackStyle, st_.BackChange);
    const bool wasFilling = filling_;
    filling_ = true;
    for (int i = 0; i < 3; ++i) {
        BackChangeItems[static_cast<std::size_t>(i)]->setEnabled(view.Enabled[static_cast<std::size_t>(i)]);
    }
    // Selected is 0..2 by BackChangeView, so the index is always valid.
    BackChangeItems[static_cast<std::size_t>(view.Selected)]->setChecked(true);
    filling_ = wasFilling;
}

// The GIF box can only be used at window size 1. The capture list, label and delay follow the
// stored SaveAsGif value, whether or not the box itself is enabled.
void TFormOptions::SaveGamesView() {
    CheckBoxSG1->setEnabled(st_.WindowSize == 1);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxSG1, LabelSG1, SpinEditSG1}) {
        w->setEnabled(st_.SaveAsGif);
    }
}

// Takes the list index of a new window size, applies it through the host when the list is ready,
// and keeps the GIF option consistent, since it only exists at size 1.
void TFormOptions::WindowSizeChanged(int index) {
    if (index < 0 || index >= sizeItems_) {
        return;
    }
    st_.WindowSize = index + 1;
    setToolTip(WindowSizeHint(st_.WindowSize));
    // sizeListReady_ is false during the first call from showEvent. So opening the dialog shows
    // the stored size without applying it again.
    if (sizeListReady_) {
        // The window reloads the faces, the backs and the background for the
        // new size; a missing library leaves its choice at the built-in one.
        host_.ApplyWindowSizeOption();
        host_.SyncSettingsChoice();
        // After the host applies the size, the face, back and background lists are set again from
        // st_. This way they show whatever choice survived the reload.
        const bool wasFilling = filling_;
        filling_ = true;
        ComboBox1->setCurrentIndex(st_.CardStyle);
        ComboBox2->setCurrentIndex(st_.BackStyle);
        ComboBoxBG1->setCurrentIndex(std::clamp(st_.BgTexture, 1, 10) - 1);
        ComboBoxBG2->setCurrentIndex(std::clamp(st_.BgColour, 0, 6));
        filling_ = wasFilling;
        ApplyBackChangeView();
    }
    DrawCardPreview();
    // Leaving size 1 switches GIF saving off, and the box is then updated silently.
    if (st_.WindowSize != 1) {
        st_.SaveAsGif = false;
    }
    const bool wasFilling = filling_;
    filling_ = true;
    CheckBoxSG1->setChecked(st_.SaveAsGif);
    filling_ = wasFilling;
    SaveGamesView();
}

// Changes the language and refreshes everything that depends on it: captions, the host's texts,
// the localised design pictures and the design drawn from them.
void TFormOptions::LanguageChanged(int index) {
    if (index < 0 || index >= words::LanguageCount) {
        return;
    }
    st_.LangId = index;
    // The language is set before CaptionOptions, because UiWord and GameWord read the current
    // language.
    words::SetLanguage(index);
    CaptionOptions();
    host_.LanguageChanged();
    // The title pictures carry the language code in their names, so they are loaded again before
    // the design is applied.
    LoadDesignPictures();
    ApplyDialogDesign();
    update();
}

// Stores the new face style and asks the host's graphics to load it. The graphics choice is synced
// before the load and the settings choice after it.
void TFormOptions::CardStyleChanged(int index) {
    if (index < 0) {
        return;
    }
    st_.CardStyle = index;
    // When loading fails, the face and back lists are set back from st_ as it reads after the
    // sync, without re-entering this handler.
    host_.SyncGraphicsChoice();
    const bool loaded = host_.OptionGraphics().LoadCardFaces();
    host_.SyncSettingsChoice();
    if (!loaded) {
        const bool wasFilling = filling_;
        filling_ = true;
        ComboBox1->setCurrentIndex(st_.CardStyle);
        ComboBox2->setCurrentIndex(st_.BackStyle);
        filling_ = wasFilling;
        ApplyBackChangeView();
    }
    host_.CardsChanged();
    DrawCardPreview();
}

// Same pattern as CardStyleChanged, for the card backs.
void TFormOptions::BackStyleChanged(int index) {
    if (index < 0) {
        return;
    }
    st_.BackStyle = index;
    // The radio buttons follow the new back at once, before loading. Backs 8..11 force the third
    // button even if the load later fails.
    ApplyBackChangeView();
    host_.SyncGraphicsChoice();
    const bool loaded = host_.OptionGraphics().LoadBacks();
    host_.SyncSettingsChoice();
    if (!loaded) {
        const bool wasFilling = filling_;
        filling_ = true;
        ComboBox2->setCurrentIndex(st_.BackStyle);
        ComboBox1->setCurrentIndex(st_.CardStyle);
        filling_ = wasFilling;
        ApplyBackChangeView();
        DrawCardPreview();
    }
    host_.CardsChanged();
}

// Shows the name and percentage of the selected font slot without changing st_. Both editors are
// set under filling_, so their handlers do not write the values back.
void TFormOptions::FontEntryChanged(int index) {
    const bool wasFilling = filling_;
    filling_ = true;
    const std::string* names[4] = {&st_.DecorFontName, &st_.TextFontName, &st_.FixedFontSmall, &st_.FixedFontLarge};
    const int pcts[4] = {st_.DecorFontPct, st_.TextFontPct, st_.FixedFontSmallPct, st_.FixedFontLargePct};
    index = std::clamp(index, 0, 3);
    const QString name = FromCp1251(*names[index]);
    FontComboBox1->setCurrentFont(QFont(name));
    // setEditText puts the stored name into the text field as it is written, in case
    // setCurrentFont chose a different family.
    FontComboBox1->setEditText(name);
    SpinEdit1->setValue(std::clamp(pcts[index], 50, 150));
    filling_ = wasFilling;
}

// The new family is stored, as code page 1251 text, in the slot currently selected in
// ComboBoxFont. An index of -1 is clamped to slot 0.
void TFormOptions::FontNameChanged(const QFont& font) {
    std::string* names[4] = {&st_.DecorFontName, &st_.TextFontName, &st_.FixedFontSmall, &st_.FixedFontLarge};
    *names[std::clamp(ComboBoxFont->currentIndex(), 0, 3)] = ToCp1251(font.family());
    host_.MenuFontsChanged();
}

// Values outside 50..150 are ignored rather than clamped.
void TFormOptions::FontPercentChanged(int value) {
    if (value < 50 || value > 150) {
        return;
    }
    int* pcts[4] = {&st_.DecorFontPct, &st_.TextFontPct, &st_.FixedFontSmallPct, &st_.FixedFontLargePct};
    *pcts[std::clamp(ComboBoxFont->currentIndex(), 0, 3)] = value;
    host_.MenuFontsChanged();
}

// Resets all four fonts to the TSettings defaults, then shows the selected slot again so the
// editors match the reset values.
void TFormOptions::DefaultFonts() {
    if (st_.BurstOnButtons) {
        host_.ClickBurst();
    }
    st_.DecorFontName = "Comic Sans MS";
    st_.TextFontName = "Comic Sans MS";
    st_.FixedFontSmall = "FixedSys";
    st_.FixedFontLarge = "Courier New";
    st_.DecorFontPct = st_.TextFontPct = st_.FixedFontSmallPct = st_.FixedFontLargePct = 100;
    host_.MenuFontsChanged();
    // Calling FontEntryChanged directly refreshes the editors. Setting the combo index would not,
    // because the index is unchanged.
    FontEntryChanged(ComboBoxFont->currentIndex());
}

// Stores both background choices. Index 0 of the texture list stores texture 1.
void TFormOptions::BackgroundChanged() {
    st_.BgTexture = ComboBoxBG1->currentIndex() + 1;
    st_.BgColour = ComboBoxBG2->currentIndex();
    // Under menu design 1 the choice is only stored. The background is not reloaded here.
    if (st_.MenuDesign == 1) {
        return;
    }
    // When the reload fails, both lists show what st_ holds afterwards, without re-entering this
    // handler.
    if (!host_.ReloadBackground()) {
        const bool wasFilling = filling_;
        filling_ = true;
        ComboBoxBG1->setCurrentIndex(std::clamp(st_.BgTexture, 1, 10) - 1);
        ComboBoxBG2->setCurrentIndex(std::clamp(st_.BgColour, 0, 6));
        filling_ = wasFilling;
    }
}

// Index 1 selects menu design 1. Every other index, including -1, selects design 0.
void TFormOptions::MenuDesignChanged(int index) {
    st_.MenuDesign = index == 1 ? 1 : 0;
    const bool loaded = host_.ReloadBackground();
    // For index 1, MenuDesign reads 0 here only if the failed ReloadBackground put it back. The
    // lists and the dialog design are then brought into line with that.
    if (!loaded && st_.MenuDesign == 0 && index == 1) {
        // The purple look lives in the design library; without it the
        // special dialog design goes as well.
        st_.DialogDesign4 = false;
        const bool wasFilling = filling_;
        filling_ = true;
        ComboBoxD1->setCurrentIndex(0);
        ComboBoxD2->setCurrentIndex(st_.TableDesign);
        ComboBoxD3->setCurrentIndex(DialogDesignEntry(st_));
        filling_ = wasFilling;
        ApplyDialogDesign();
    }
    host_.ShowMenuAgain();
    UpdateBackgroundLists();
}

// A table design change needs the design library. Without it, DesignFallback resets every design
// and the dialog is restyled.
void TFormOptions::TableDesignChanged(int index) {
    st_.TableDesign = index == 1 ? 1 : 0;
    if (!ProbeDesignLibrary()) {
        DesignFallback();
        ApplyDialogDesign();
    }
    host_.ButtonLookChanged();
    UpdateBackgroundLists();
}

// Maps a ComboBoxD3 index back to the stored pair: 0 gives DialogDesign 2, 1 gives 1, 2 gives 3,
// and 3 sets DialogDesign4 with DialogDesign 2.
void TFormOptions::DialogDesignChanged(int index) {
    st_.DialogDesign4 = index == 3;
    // The standard design, index 0, needs no library, so only the other three probe for it.
    st_.DialogDesign = index == 1 ? 1 : index == 2 ? 3 : 2;
    if (index != 0 && !ProbeDesignLibrary()) {
        DesignFallback();
    }
    LoadDesignPictures();
    ApplyDialogDesign();
    DrawFlag();
    update();
}

// Draws four sample faces into the 260 x 96 preview label, using the host's graphics.
void TFormOptions::DrawCardPreview() {
    table::CardGraphics& graphics = host_.OptionGraphics();
    QImage preview(260, 96, QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::transparent);
    {
        QPainter p(&preview);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The four cards always show at the small size, whatever the window.
        const table::TableLayout kept = graphics.Layout;
        // The graphics layout is saved, overridden with a 71 x 96 card at scale 1, and restored
        // afterwards. This gives the preview the same size for every window size.
        graphics.Layout.CardWidth = 71;
        graphics.Layout.CardHeight = 96;
        graphics.Layout.ScaleK = 1.0;
        const char* cards[4] = {"\xC2\xF7", "\xC4\xE1", "\xCA\xEA", "\xD2\xEF"};
        // Cards start every 63 pixels, so each one overlaps the next by 8. The last card ends at
        // 189 + 71 = 260, the preview's width.
        const int xs[4] = {0, 63, 126, 189};
        for (int i = 0; i < 4; ++i) {
            graphics.DrawFace(p, xs[i], 0, cards[i]);
        }
        graphics.Layout = kept;
    }
    Image1->setPixmap(QPixmap::fromImage(preview));
}

// Draws the current language's flag picture into the 100 x 68 label beside the tabs. Languages 8
// and 9 use fixed picture names, and the rest use "FlagO" followed by their code.
void TFormOptions::DrawFlag() {
    const int lang = std::clamp(st_.LangId, 0, 9);
    const QString name = lang == 8 ? "FlagOJap" : lang == 9 ? "FlagOKor" : "FlagO" + PictureCode(lang);
    QImage flag(100, 68, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&flag);
        // In the purple design, the background is scaled to the dialog's size, and the part lying
        // under ImFlag is copied. The flag then appears to sit on the dialog's own background.
        if (st_.DialogDesign4 && !designBackground_.isNull()) {
            const QImage whole = designBackground_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            p.drawImage(QPoint(0, 0), whole, ImFlag->geometry());
        } else {
            p.fillRect(flag.rect(), palette().color(QPalette::Window));
        }
        p.drawImage(0, 0, widgets::LoadPicture(":", name));
    }
    ImFlag->setPixmap(QPixmap::fromImage(flag));
}

// The animation is created on the first call and reused after that. CacheAll keeps every frame,
// which lets jumpToFrame show a fixed frame.
void TFormOptions::LoadAnimation() {
    if (!animation_) {
        animation_ = std::make_unique<QMovie>(":/GOpt");
        animation_->setCacheMode(QMovie::CacheAll);
        RxGIFAn1->setMovie(animation_.get());
    }
    animation_->stop();
    if (st_.GifAnimation) {
        animation_->start();
    } else {
        // With animations off, a single fixed frame of the movie stays on screen.
        animation_->jumpToFrame(35);
    }
}

// Colours the Ok, speed, passport, font reset and download buttons for the purple or standard
// design. The Ok button's text colour differs from the others in the purple design.
void TFormOptions::StyleButtons() {
    const bool purple = st_.DialogDesign4;
    Button1->SetColorSB(purple ? widgets::TColorSB::DCards : widgets::TColorSB::DRed);
    Button1->SetFontColour(purple ? QColor(200, 175, 50) : QColor(255, 255, 255));
    Button1->SetColorMouse(QColor(255, 255, 0));
    std::vector<widgets::TQulCardsButton*> others{Button3, Button4, Button2};
    for (const auto& [button, which] : DownloadButtons) {
        others.push_back(button);
    }
    for (widgets::TQulCardsButton* b : others) {
        b->SetColorSB(purple ? widgets::TColorSB::DCards : widgets::TColorSB::DRed);
        b->SetFontColour(purple ? QColor(255, 255, 0) : QColor(255, 255, 255));
        b->SetColorMouse(QColor(255, 255, 0));
    }
    // The NewButtons look is applied to every TQulCardsButton in the dialog, including the Ok
    // button.
    for (auto* b : findChildren<widgets::TQulCardsButton*>()) {
        b->SetNata(st_.NewButtons);
    }
}

// The Ok, speed and passport buttons use bold decorative font at base 20, the reset button bold at
// 16, and the download buttons regular at 16. The tab captions use the text font.
void TFormOptions::FontsOfButtons() {
    for (widgets::TQulCardsButton* b : {Button1, Button3, Button4}) {
        b->setFont(DecorFont(st_, 20, true));
    }
    Button2->setFont(DecorFont(st_, 16, true));
    for (const auto& [button, which] : DownloadButtons) {
        button->setFont(DecorFont(st_, 16, false));
    }
    PageControl1->tabBar()->setFont(SerifFont(st_, 16, false));
}

// Lays out and colours the whole dialog for the current design entry, then styles the buttons and
// redraws the flag.
void TFormOptions::ApplyDialogDesign() {
    int entry = DialogDesignEntry(st_);
    // The purple entry needs its background picture. Without it, the dialog is laid out as entry
    // 0, although st_ is left as it is.
    if (entry == 3 && designBackground_.isNull()) {
        entry = 0;
    }
    const TDialogDesignLayout l = DialogDesignLayout(entry);
    // The width is always 500. Only the height changes with the design, and the fixed size keeps
    // the absolute geometry below valid.
    setFixedSize(500, l.ClientHeight);
    const QColor face = entry == 3 ? QColor(0, 0, 0) : QApplication::palette().color(QPalette::Button);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, face);
    setPalette(pal);
    setAutoFillBackground(true);
    image0_->Entry = entry;
    image0_->Face = face;
    image0_->Concise = conciseTitle_;
    image0_->Ribbon = designTitle_;
    image0_->TitleFont = SerifFont(st_, 40, true);
    image0_->setVisible(l.BandHeight > 0);
    image0_->setGeometry(0, 0, 500, std::max(l.BandHeight, 1));
    panel1_->setVisible(l.StripTop >= 0);
    panel1_->setGeometry(0, std::max(l.StripTop, 0), 500, 6);
    PageControl1->setGeometry(5, l.TabsTop, 380, l.OkTop - l.TabsTop - 6);
    ImFlag->setGeometry(392, l.TabsTop, 100, 68);
    RxGIFAn1->setGeometry(390, l.AnimationTop, 90, 120);
    Button1->setGeometry(190, l.OkTop, 120, 30);
    for (TOptionsPage* page : pages_) {
        page->SetPurple(entry == 3);
    }
    // The icon timer runs only in the purple design, and only when the icon strip was loaded.
    if (entry == 3 && !iconStrip_.isNull()) {
        timer48_.start();
    } else {
        timer48_.stop();
    }
    // Entry 1 without its title picture shows the notice and stores DialogDesign 2.
    // DialogDesignEntry maps that to entry 0 the next time the design is applied.
    if (entry == 1 && conciseTitle_.isNull()) {
        host_.ShowNotice(UiWord(93) + " " + DesignLibrary);
        st_.DialogDesign = 2;
    }
    StyleButtons();
    DrawFlag();
    update();
}

void TFormOptions::ApplyCursors() {
    widgets::ApplyDialogCursors(this, st_.CustomCursor);
}

// Disables and lights the download buttons whose libraries are already present. It also allows the
// burst options only when the design library is present.
void TFormOptions::UpdateLibraryButtons() {
    for (const auto& [button, which] : DownloadButtons) {
        QString file;
        for (const TDownloadButton& d : DownloadFiles) {
            if (d.Which == which) {
                file = d.File;
            }
        }
        const bool present = host_.LibraryPresent(file);
        // A present library's button is disabled and given light level 50. A missing library's
        // button stays clickable at light level 0.
        button->setEnabled(!present);
        button->SetKLightSB(present ? 50 : 0);
    }
    const bool graphics = host_.LibraryPresent(DesignLibrary);
    for (QCheckBox* box : {CheckBoxD1, CheckBoxD2}) {
        box->setEnabled(graphics);
        // Unticking the boxes runs their toggled handlers outside filling_, so they also write
        // false. The lines below clear both settings anyway.
        if (!graphics) {
            box->setChecked(false);
        }
    }
    if (!graphics) {
        st_.BurstOnButtons = false;
        st_.BurstOnCards = false;
    }
}

// After the host's download, every button and the burst options are checked again, because the
// download may have added a library.
void TFormOptions::RunDownload(int which) {
    host_.DownloadLibrary(which);
    UpdateLibraryButtons();
}

// The order matters: the design sizes the dialog, FillOptions fills the controls with filling_
// set, and then the font slot and window size are shown with their own handler logic.
void TFormOptions::showEvent(QShowEvent* event) {
    ApplyDialogDesign();
    FillOptions();
    ApplyCursors();
    // Slot 0 is selected silently, then shown explicitly, because the index may already be 0 and
    // would emit no change.
    filling_ = true;
    ComboBoxFont->setCurrentIndex(0);
    filling_ = false;
    FontEntryChanged(0);
    // The size list's handler runs once while the list is not ready: it
    // redraws the previews and never changes the window.
    sizeListReady_ = false;
    if (st_.WindowSize >= 1 && st_.WindowSize <= sizeItems_) {
        filling_ = true;
        ComboBoxWSize->setCurrentIndex(st_.WindowSize - 1);
        filling_ = false;
        WindowSizeChanged(st_.WindowSize - 1);
    } else {
        // A size this screen cannot hold (a settings file from a larger
        // screen): the largest remaining size is shown, nothing is applied.
        filling_ = true;
        ComboBoxWSize->setCurrentIndex(sizeItems_ - 1);
        filling_ = false;
        DrawCardPreview();
    }
    sizeListReady_ = true;
    FontsOfButtons();
    LoadAnimation();
    DrawCardPreview();
    StyleButtons();
    UpdateLibraryButtons();
    // The last open page is restored only on the first show. Later shows keep whatever tab is
    // current.
    if (firstPaint_) {
        firstPaint_ = false;
        PageControl1->setCurrentIndex(std::clamp(lastPage_, 0, 8));
    }
    QDialog::showEvent(event);
}

// After the default painting, the purple design covers the dialog with its scaled background, the
// title ribbon and the current icon frame. The other designs paint nothing more.
void TFormOptions::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (DialogDesignEntry(st_) != 3 || designBackground_.isNull()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), designBackground_);
    p.drawImage(100, 0, designTitle_);
    if (!iconStrip_.isNull()) {
        // iconFrame_ runs from 1 to 10, so the source rectangle starts at 0 for frame 1 and at 432
        // for frame 10.
        p.drawImage(QPoint(35, 22), iconStrip_, QRect((iconFrame_ - 1) * 48, 0, 48, 48));
    }
}

// Escape closes the dialog as rejected. Every other key goes to the default handling.
void TFormOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Every way of closing passes through done. So the animation and icon timer always stop, and
// lastPage_ always records the tab that was open.
void TFormOptions::done(int result) {
    if (animation_) {
        animation_->stop();
    }
    timer48_.stop();
    lastPage_ = PageControl1->currentIndex();
    QDialog::done(result);
}

// The sound and burst play before the dialog is built. exec blocks until it is closed, and the
// dialog is destroyed on return.
void OpenOptions(TOptionsHost& host, int& lastPage, bool& musicBoxGuard, QWidget* parent) {
    host.PlayEffect("WOpenFo");
    if (host.OptionSettings().BurstOnButtons) {
        host.ClickBurst();
    }
    TFormOptions dialog(host, lastPage, musicBoxGuard, parent);
    dialog.exec();
}

}  // namespace shell
