/*
 * Builds the Cards page: a 48-entry style list with a flag icon for each style, a 260 x 96 preview
 * and three download buttons. Picking a style stores it, passes it to the graphics and loads the
 * faces, then syncs the settings back. If the load fails, the dialog shows the card choice again.
 * In every case the host is told the cards changed and the preview is redrawn. The preview draws
 * at a fixed small card size and then restores the graphics layout, so the table's own size is
 * untouched.
 */
#include "options/cards_tab.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "options/option_choices.h"
#include "options/options_dialog.h"
#include "widgets/texts.h"

namespace options {

namespace {
constexpr int CardStyles = 48;
}  // namespace

TCardsTab::TCardsTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabCards") {
    auto* column = new QVBoxLayout(this);
    styleList = MakeList(this, "ComboBox1", CardStyles, filling_, [this](int index) { CardStyleChanged(index); });
    styleList->setIconSize(QSize(14, 12));
    styleList->setMaxVisibleItems(35);
    // Each row is given at least 18 px so the 14 x 12 flag icons fit.
    styleList->view()->setStyleSheet("QAbstractItemView::item { min-height: 18px; }");
    for (int i = 0; i < CardStyles; ++i) {
        // CardStyleFlag maps a style index to the language flag drawn beside it.
        styleList->setItemIcon(i, QIcon(QPixmap::fromImage(LanguageFlag(CardStyleFlag(i)))));
    }
    preview = new QLabel(this);
    preview->setObjectName("Image1");
    preview->setFixedSize(260, 96);
    column->addWidget(styleList);
    column->addWidget(preview, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->addWidget(dialog_.MakeDownloadButton(this, "ButtonDLLCardsA_1", 1, "06A"));
    row->addWidget(dialog_.MakeDownloadButton(this, "ButtonDLLCardsB_1", 2, "06B"));
    row->addWidget(dialog_.MakeDownloadButton(this, "ButtonDLLCardsC_1", 8, "06C"));
    column->addLayout(row);
}

void TCardsTab::Caption() {
    for (int i = 0; i < CardStyles; ++i) {
        // Style i takes word 304 + i, so words 304..351 name the 48 styles.
        styleList->setItemText(i, widgets::UiWord(304 + i));
    }
}

void TCardsTab::Fill() { styleList->setCurrentIndex(std::clamp(st_.CardStyle, 0, CardStyles - 1)); }

void TCardsTab::CardStyleChanged(int index) {
    // A combo box reports -1 when it has no current item; that is ignored.
    if (index < 0) {
        return;
    }
    st_.CardStyle = index;
    // The choice reaches the graphics before the load and is synced back to the settings after it,
    // whatever the load's result.
    host_.SyncGraphicsChoice();
    const bool loaded = host_.OptionGraphics().LoadCardFaces();
    host_.SyncSettingsChoice();
    if (!loaded) {
        dialog_.ShowCardChoice();
    }
    host_.CardsChanged();
    DrawCardPreview();
}

void TCardsTab::DrawCardPreview() {
    table::CardGraphics& graphics = host_.OptionGraphics();
    QImage picture(260, 96, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The four cards always show at the small size, whatever the window.
        const table::TableLayout kept = graphics.Layout;
        graphics.Layout.CardWidth = 71;
        graphics.Layout.CardHeight = 96;
        graphics.Layout.ScaleK = 1.0;
        const char* cards[4] = {"\xC2\xF7", "\xC4\xE1", "\xCA\xEA", "\xD2\xEF"};
        // Cards 71 px wide placed 63 px apart overlap by 8 px; the last spans 189..260, the
        // preview's full width.
        const int xs[4] = {0, 63, 126, 189};
        for (int i = 0; i < 4; ++i) {
            graphics.DrawFace(p, xs[i], 0, cards[i]);
        }
        graphics.Layout = kept;
    }
    preview->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace options
