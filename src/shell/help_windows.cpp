/*
 * Two dialogs: a help window that loads a local HTML page into a text browser, and an About box
 * built from caller-supplied texts, a picture resource and the fixed credits list from
 * ArtPackages. The caller picks the page with FirstExisting, creates THelpWindow and calls
 * ShowPage, which reports whether the page could be read and gave any content. TFormAbout lays out
 * its labels once in the constructor and exposes the data folder, credits and Ok button for
 * callers.
 */
#include "shell/help_windows.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "widgets/resources.h"

namespace shell {

// Returns the first candidate that is a regular file; a directory of that name is passed over, and
// an empty list or no match gives an empty string.
QString FirstExisting(const QStringList& places) {
    for (const QString& place : places) {
        if (QFileInfo(place).isFile()) {
            return place;
        }
    }
    return {};
}

THelpWindow::THelpWindow(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName("HelpWindow");
    setWindowTitle(title);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpPage");
    // Links inside the page move within it; links elsewhere go to the
    // user's browser when there is one.
    browser_->setOpenExternalLinks(true);
    // Ok just accepts the dialog; the page stays loaded in the browser.
    closeButton_ = new widgets::TQulCardsButton("Ok", this);
    closeButton_->SetFontColour(Qt::white);
    closeButton_->setFixedSize(120, 30);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(browser_, 1);
    layout->addWidget(closeButton_, 0, Qt::AlignHCenter);
    // As large as a page reads well, never larger than the screen.
    QSize size(720, 640);
    // Example: with 1024x600 available the 720x640 wish is bounded by 984x540 and becomes 720x540;
    // on a screen with room for the whole size it stays 720x640.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    }
    resize(size);
}

bool THelpWindow::ShowPage(const QString& file) {
    QFile page(file);
    // An unreadable file leaves the previous page, its search path and page_ untouched.
    if (!page.open(QIODevice::ReadOnly)) {
        return false;
    }
    // page_ changes only once the file opened, so Page() names the last page that could be read.
    page_ = file;
    // The page's own folder becomes the search path so relative images and links in it resolve
    // beside it.
    browser_->setSearchPaths({QFileInfo(file).absolutePath()});
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()), QTextDocument::HtmlResource);
    // A file that opens but yields an empty document still counts as a failure.
    return !browser_->document()->isEmpty();
}

QStringList ArtPackages() {
    return {"kdegames-card-data-kf5, gnome-cards-data: card decks",
            "iso-flags-svg: flags",
            "fonts-dejavu-core, fonts-wqy-microhei: card indices and captions",
            "espeak-ng: spoken card names",
            "timgm6mb-soundfont (FluidSynth): the menu melody",
            "Qt 6: windows and pictures"};
}

TFormAbout::TFormAbout(const AboutTexts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName("TFormAbout");
    setWindowTitle(texts.Caption);
    auto* picture = new QLabel(this);
    // The picture is optional: a missing resource leaves the label empty rather than failing the
    // dialog.
    const QImage icon = widgets::LoadPicture(":", "Pi5A");
    if (!icon.isNull()) {
        picture->setPixmap(QPixmap::fromImage(icon));
    }
    auto* product = new QLabel(texts.Product, this);
    QFont big = product->font();
    // Six points above the label's default size, bold, for the product name.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);
    auto* version = new QLabel(texts.Version + "\n" + texts.Licence, this);
    // The titles go into bold rich text, so they are HTML-escaped to show any markup characters
    // literally.
    auto* madeWith = new QLabel("<b>" + texts.MadeWithTitle.toHtmlEscaped() + "</b>", this);
    // One package per line, in ArtPackages' order.
    credits_ = new QLabel(ArtPackages().join("\n"), this);
    credits_->setObjectName("Credits");
    auto* folderTitle = new QLabel("<b>" + texts.DataFolderTitle.toHtmlEscaped() + "</b>", this);
    folder_ = new QLabel(texts.DataFolder, this);
    folder_->setObjectName("DataFolder");
    // The folder path can be selected and copied with the mouse, and wraps when it is long.
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folder_->setWordWrap(true);
    okButton_ = new widgets::TQulCardsButton("Ok", this);
    okButton_->SetFontColour(Qt::white);
    okButton_->setFixedSize(120, 30);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(picture, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->addWidget(product);
    titles->addWidget(version);
    head->addLayout(titles, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(8);
    layout->addLayout(head);
    layout->addWidget(madeWith);
    layout->addWidget(credits_);
    layout->addWidget(folderTitle);
    layout->addWidget(folder_);
    layout->addWidget(okButton_, 0, Qt::AlignHCenter);
    // A floor on the width keeps the credit lines from wrapping in a narrow dialog.
    setMinimumWidth(460);
}

}  // namespace shell
