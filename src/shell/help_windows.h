// The game's own help window, which shows the rules page (or the router
// page) inside the program, so that no browser is needed; and the About
// window with the version, the licence, the packages the pictures and
// sounds were made with, and the data folder.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTextBrowser>

#include "widgets/button.h"

namespace shell {

// The first of `places` that exists, or an empty text.
QString FirstExisting(const QStringList& places);

class THelpWindow : public QDialog {
    Q_OBJECT
public:
    THelpWindow(const QString& title, QWidget* parent = nullptr);
    // Shows the page of `file`; false when it cannot be read.
    bool ShowPage(const QString& file);
    QTextBrowser* Browser() const { return browser_; }
    QString Page() const { return page_; }

private:
    QTextBrowser* browser_ = nullptr;
    widgets::TQulCardsButton* closeButton_ = nullptr;
    QString page_;
};

struct AboutTexts {
    QString Caption;        // "About"
    QString Product;
    QString Version;        // "Version V 5.7f"
    QString Licence;        // "Licence: ..."
    QString MadeWithTitle;  // "Pictures and sounds made with:"
    QString DataFolderTitle;
    QString DataFolder;
};

// The packages of the distribution that the pictures, the voices and the
// music were made with, each with what it gave.
QStringList ArtPackages();

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    TFormAbout(const AboutTexts& texts, QWidget* parent = nullptr);
    QLabel* DataFolderLabel() const { return folder_; }
    QLabel* CreditsLabel() const { return credits_; }
    widgets::TQulCardsButton* OkButton() const { return okButton_; }

private:
    QLabel* folder_ = nullptr;
    QLabel* credits_ = nullptr;
    widgets::TQulCardsButton* okButton_ = nullptr;
};

}  // namespace shell
