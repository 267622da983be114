/*
 * Builds the two tool windows that stand beside the table, and places them. PlaceBeside finds a
 * spot on the main window's screen. The log window extends its list with only the play log's new
 * lines. The summary window renders a round's result both as a rich-text table and as plain lines
 * for screen readers. Both are shown without activation, so activation stays with the main window.
 */
#include "playview/play_windows.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "words/play_words.h"
#include "words/words.h"

namespace playview {
namespace {

QString PlayText(int row) {
    const std::string_view text = words::PlayWord(row);
    // The text is built from pointer and length because a string_view need not end in a null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The seats' colours of the log, those of the table's message log.
QColor SeatColour(int seat) {
    // Seats 1 and 2 get their own colours; every other value, seat 3 included, falls to green.
    switch (seat) {
        case 1: return QColor(128, 0, 0);
        case 2: return QColor(0, 0, 128);
        default: return QColor(0, 100, 0);
    }
}

}  // namespace

void PlaceBeside(QWidget& tool, const QWidget& main, int below, bool mayShrink) {
    // Uses the main window's screen, or the primary one when it has none; with no screen at all,
    // the tool goes right of the frame unchecked.
    const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    const QRect frame = main.frameGeometry();
    const QSize size = tool.frameGeometry().size();
    if (!screen) {
        tool.move(frame.right() + 8, frame.top() + below);
        return;
    }
    const QRect room = screen->availableGeometry();
    // Right of the window, left of it, under it: the first place where the
    // tool window does not cover the table; the screen's corner otherwise.
    const QPoint places[] = {{frame.right() + 8, frame.top() + below},
                             {frame.left() - 8 - size.width(), frame.top() + below},
                             {frame.left() + below, frame.bottom() + 8}};
    for (const QPoint& at : places) {
        // A place counts only if the whole frame-sized rectangle lies in the screen's available
        // area.
        if (room.contains(QRect(at, size))) {
            tool.move(at);
            return;
        }
    }
    // A window that may shrink fits under the main window when a few lines fit there.
    const int under = room.bottom() - frame.bottom() - 8;
    // The resize sets the client height: the frame's extra height (frame size minus client size)
    // comes off the room under the main window. For example, 180 pixels of room and a 30-pixel
    // frame give a 150-pixel client. The width is the main window's, capped at the screen's.
    if (mayShrink && under >= MinShrunkHeight) {
        tool.resize(std::min(frame.width(), room.width()), under - (size.height() - tool.height()));
        tool.move(frame.left(), frame.bottom() + 8);
        return;
    }
    // The top left corner, over the left computer seat's face-down hand: never
    // over the player's own hand or the game buttons at the bottom right.
    tool.move(room.left(), room.top() + below);
}

TPlayLogWindow::TPlayLogWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName("PlayLogWindow");
    // With no focus on the window or its list, and showing without activation, the keyboard stays
    // with the table while the log is open.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    list_ = new QListWidget(this);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setWordWrap(true);
    layout->addWidget(list_);
    // A starting size; PlaceBeside may shrink it to fit under the main window.
    resize(300, 320);
    Caption();
}

void TPlayLogWindow::Caption() {
    setWindowTitle(PlayText(words::PlayLogTitle));
    list_->setAccessibleName(PlayText(words::PlayLogTitle));
}

void TPlayLogWindow::ShowLines(const std::vector<play::LogLine>& lines) {
    // Lines only grow within a round; a shorter log is a new round or an undo.
    if (static_cast<std::size_t>(list_->count()) > lines.size()) {
        list_->clear();
    }
    for (std::size_t i = static_cast<std::size_t>(list_->count()); i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(Utf8(lines[i].Text), list_);
        // Each line is coloured by the seat that made it.
        item->setForeground(SeatColour(lines[i].Seat));
    }
    list_->scrollToBottom();
}

TRoundSummaryWindow::TRoundSummaryWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName("RoundSummaryWindow");
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    body_ = new QLabel(this);
    body_->setTextFormat(Qt::RichText);
    body_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(body_);
}

void TRoundSummaryWindow::ShowSummary(const play::RoundSummary& r) {
    setWindowTitle(PlayText(words::PlaySummaryTitle));
    // The round title puts the game number in place of %1 in the localised word; it heads both the
    // HTML and the plain text.
    const QString title = PlayText(words::PlayRoundNo).replace("%1", QString::number(r.GameNo));
    QString html = "<b>" + title.toHtmlEscaped() + "</b><table cellspacing=6>";
    html += "<tr><th></th><th align=right>" + PlayText(words::PlayPenalty).toHtmlEscaped() + "</th><th align=right>" +
            PlayText(words::PlaySession).toHtmlEscaped() + "</th><th></th></tr>";
    QStringList lines{title};
    // Rows run from seat 3 down to seat 1. Names, Penalty and SeatScore are read at the seat
    // number, so index 0 never shows.
    for (int seat = 3; seat >= 1; --seat) {
        QString note;
        // Only the winner's row gets a note, with the rummy word added after a dash when the round
        // was a rummy.
        if (seat == r.Winner) {
            note = PlayText(words::PlayWentOut);
            if (r.Rummy) {
                note += " \u2014 " + PlayText(words::PlayRummy);
            }
        }
        const QString name = Utf8(r.Names[seat]);
        // Names and notes are HTML-escaped, so a name holding markup shows as typed.
        html += "<tr><td>" + name.toHtmlEscaped() + "</td><td align=right>" + QString::number(r.Penalty[seat]) +
                "</td><td align=right>" + QString::number(r.SeatScore[seat]) + "</td><td><b>" +
                note.toHtmlEscaped() + "</b></td></tr>";
        lines << name + ": " + PlayText(words::PlayPenalty) + " " + QString::number(r.Penalty[seat]) + ", " +
                     PlayText(words::PlaySession) + " " + QString::number(r.SeatScore[seat]) +
                     (note.isEmpty() ? QString() : ", " + note);
    }
    html += "</table>";
    if (r.How == engine::RoundEnd::DeadHeat) {
        html += "<p><b>" + PlayText(words::PlayDeadHeat).toHtmlEscaped() + "</b></p>";
        lines << PlayText(words::PlayDeadHeat);
    }
    const QString hints = PlayText(words::PlayHintsAsked).replace("%1", QString::number(r.Hints));
    html += "<p>" + hints.toHtmlEscaped() + "</p>";
    lines << hints;
    // The plain lines become Text and the label's accessible name, giving screen readers the same
    // content without markup.
    text_ = lines.join("\n");
    body_->setText(html);
    body_->setAccessibleName(text_);
    // The window resizes to the new content, whose length can differ each round.
    adjustSize();
}

QString TRoundSummaryWindow::Text() const { return text_; }

void TRoundSummaryWindow::keyPressEvent(QKeyEvent* event) {
    // Escape hides the window rather than closing it; every other key goes to the base handler.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace playview
