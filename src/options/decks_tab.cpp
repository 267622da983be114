/*
 * Builds the Decks page: a 13-entry back style list, a three-item group for how the backs change,
 * a preview of the style's first backs and a download button. A style pick stores the style and
 * updates which change items are enabled and selected. It then loads the backs through the host's
 * graphics, the same way the Cards tab loads faces. When that load fails, the dialog shows the
 * card choice again and the Cards tab redraws its preview. Only item 1 of the change group stores
 * BackChange as true.
 */
#include "options/decks_tab.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "options/cards_tab.h"
#include "options/option_choices.h"
#include "options/options_dialog.h"
#include "table/graphics.h"
#include "widgets/texts.h"

namespace options {

namespace {

// Word ids of the 13 back styles in list order; they are not one run, so Caption indexes this
// table.
constexpr int BackStyleWords[13] = {304, 305, 327, 357, 358, 359, 360, 361, 352, 353, 356, 354, 355};
// Four backs at the small size, each showing a third of itself but the last.
constexpr int PreviewBacks = 4;
constexpr int PreviewStep = 23;
// With four backs this is 71 + 3 * 23 = 140 px.
constexpr int PreviewWidth = 71 + (PreviewBacks - 1) * PreviewStep;

}  // namespace

TDecksTab::TDecksTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabDecks") {
    auto* column = new QVBoxLayout(this);
    backList = MakeList(this, "ComboBox2", 13, filling_, [this](int index) { BackStyleChanged(index); });
    changeGroup = MakeRadioGroup(this, "RadioGroup2", changeItems, filling_,
                                 [this](int item) { st_.BackChange = item == 1; });
    preview = new QLabel(this);
    preview->setObjectName("ImageBacks");
    preview->setFixedSize(PreviewWidth, 96);
    column->addWidget(backList);
    auto* row = new QHBoxLayout;
    row->addWidget(changeGroup, 1);
    row->addWidget(preview, 0, Qt::AlignTop);
    column->addLayout(row);
    column->addWidget(dialog_.MakeDownloadButton(this, "ButtonDLLCardsB_2", 2, "06B"));
}

void TDecksTab::Caption() {
    for (int i = 0; i < 13; ++i) {
        backList->setItemText(i, widgets::UiWord(BackStyleWords[i]));
    }
    changeGroup->setTitle(widgets::UiWord(278));
    for (int i = 0; i < 3; ++i) {
        changeItems[static_cast<std::size_t>(i)]->setText(widgets::UiWord(279 + i));
    }
}

void TDecksTab::Fill() {
    backList->setCurrentIndex(std::clamp(st_.BackStyle, 0, 12));
    ApplyBackChangeView();
    DrawBackPreview();
}

void TDecksTab::DrawBackPreview() {
    const table::CardGraphics& graphics = host_.OptionGraphics();
    QImage picture(PreviewWidth, 96, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        // A style with fewer than four backs shows only the ones it has, as BackCount caps the
        // loop.
        const int count = std::min(PreviewBacks, table::BackCount(st_.BackStyle));
        // Backs are read from index 1 upward; index 0 is not drawn in the preview.
        for (int i = 1; i <= count; ++i) {
            const QImage& small = graphics.BackBitmaps[static_cast<std::size_t>(i)];
            const QImage& large = graphics.BackPictures[static_cast<std::size_t>(i)];
            // The small bitmap is preferred and the large picture is the fallback; when both are
            // null the place is skipped and stays transparent.
            const QImage& back = small.isNull() ? large : small;
            if (back.isNull()) {
                continue;
            }
            const QRect at((i - 1) * PreviewStep, 0, 71, 96);
            // The small window's outline around the 69 x 94 picture.
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            // The half-pixel inset puts the 1 px pen on whole pixels, so the rounded outline sits
            // sharply inside the 71 x 96 box.
            p.drawRoundedRect(QRectF(at).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            p.drawImage(at.adjusted(1, 1, -1, -1), back);
        }
    }
    preview->setPixmap(QPixmap::fromImage(picture));
}

void TDecksTab::ApplyBackChangeView() {
    // BackChangeView works out, from the style and the stored change setting, which items are
    // usable and which one is selected.
    const TBackChangeView view = BackChangeView(st_.BackStyle, st_.BackChange);
    // Checking an item under the filling scope keeps the group's handler from writing BackChange
    // back.
    const TFilling::Scope fill(filling_);
    for (std::size_t i = 0; i < changeItems.size(); ++i) {
        changeItems[i]->setEnabled(view.Enabled[i]);
    }
    // Selected indexes changeItems directly, so it must lie in 0..2.
    changeItems[static_cast<std::size_t>(view.Selected)]->setChecked(true);
}

void TDecksTab::BackStyleChanged(int index) {
    if (index < 0) {
        return;
    }
    st_.BackStyle = index;
    // The change view follows the new style before the load, so it is right even if the load
    // fails.
    ApplyBackChangeView();
    host_.SyncGraphicsChoice();
    const bool loaded = host_.OptionGraphics().LoadBacks();
    host_.SyncSettingsChoice();
    if (!loaded) {
        dialog_.ShowCardChoice();
        // After a failed load the Cards tab's face preview is redrawn as well, alongside the card
        // choice the dialog shows again.
        dialog_.Cards().DrawCardPreview();
    }
    DrawBackPreview();
    host_.CardsChanged();
}

}  // namespace options
