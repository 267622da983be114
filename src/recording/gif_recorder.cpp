/*
 * Turns the main window into round recordings: a timer captures the window into a TGifAnimation,
 * which stores a frame only when the picture differs from the last one, and SaveGifRecording hands
 * the frames to WriteAnimatedGif under a timestamped file name. StartGifRecording clears the
 * previous frames and starts the timer, so it must come before any capture. Once SaveAsGif is on,
 * SaveGifRecording ends the recording by clearing the frames and stopping the timer. The settings
 * object is read on every call, and a banner child widget covers the window while the file is
 * encoded.
 */
#include "recording/gif_recorder.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "paths/paths.h"
#include "settings/settings.h"
#include "widgets/resources.h"

namespace recording {

// std::tm counts years from 1900 and months from 0, so both are shifted back before formatting;
// the 40-byte buffer holds the 23-character name with room to spare.
std::string GifFileName(const std::tm& when) {
    char name[40];
    std::snprintf(name, sizeof name, "%04d.%02d.%02d-%02d.%02d.%02d.gif", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    return name;
}

void TGifAnimation::Clear() {
    frames_.clear();
    reference_ = QImage();
}

bool TGifAnimation::AddFrame(const QImage& picture, int delayMs) {
    if (picture.isNull() || FrameCount() >= MaxGifFrames) {
        return false;
    }
    // Converting to RGB32 gives every frame and the reference 32-bit pixels, which ChangedRect
    // reads as QRgb scanlines.
    QImage frame = picture.convertToFormat(QImage::Format_RGB32);
    // A first picture, or one whose size differs from the reference, cannot be diffed, so it is
    // stored whole at the origin.
    if (reference_.isNull() || reference_.size() != frame.size()) {
        frames_.push_back(TGifFrame{frame, QPoint(0, 0), delayMs});
    } else {
        const auto changed = ChangedRect(reference_, frame);
        // An identical picture is dropped and the reference stays as it was.
        if (!changed) {
            return false;
        }
        frames_.push_back(TGifFrame{frame.copy(*changed), changed->topLeft(), delayMs});
    }
    // The reference is always the whole last picture, never the cropped part, so the next diff
    // compares full pictures.
    reference_ = std::move(frame);
    return true;
}

void TGifAnimation::SetLastDelay(int delayMs) {
    if (!frames_.empty()) {
        frames_.back().DelayMs = delayMs;
    }
}

QImage CaptureWindow(QWidget* window, GifCaptureMode mode) {
    if (!window) {
        return {};
    }
    // The screen grab covers frameGeometry, which includes the window's frame, read from the whole
    // screen, so anything overlapping the window is captured too.
    if (mode == GifCaptureMode::ScreenArea) {
        if (QScreen* screen = window->screen()) {
            const QRect area = window->frameGeometry();
            const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
            if (!shot.isNull() && shot.width() > 0 && shot.height() > 0) {
                return shot.toImage();
            }
        }
    }
    // Client mode, a missing screen and an empty grab all end here, with the widget rendering
    // itself.
    return window->grab().toImage();
}

namespace {

// "Creating a GIF..." in red over the banner picture, centred on the window
// while the file is written.
class TGifBanner : public QWidget {
public:
    TGifBanner(QWidget* window, QString text, QFont font) : QWidget(window), text_(std::move(text)) {
        setFont(font);
        picture_ = widgets::LoadPicture(":", "AdvBar3");
        // Centred in the window: in an 800 by 600 window the 175 by 40 banner sits at (312, 280).
        setGeometry((window->width() - GifBannerWidth) / 2, (window->height() - GifBannerHeight) / 2,
                    GifBannerWidth, GifBannerHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (picture_.isNull()) {
            p.fillRect(rect(), QColor(255, 255, 225));
            p.setPen(QColor(128, 0, 0));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        } else {
            p.drawImage(rect(), picture_);
        }
        p.setPen(QColor(255, 0, 0));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    QImage picture_;
};

}  // namespace

TGifRecorder::TGifRecorder(QWidget* window, const settings::TSettings& settings, QObject* parent)
    : QObject(parent), window_(window), settings_(settings) {
    timerGif_.setInterval(GifTimerIntervalMs);
    connect(&timerGif_, &QTimer::timeout, this, &TGifRecorder::TimerGIFTimer);
    bannerFont_.setBold(true);
}

void TGifRecorder::StartGifRecording() {
    if (!settings_.SaveAsGif) {
        return;
    }
    animation_.Clear();
    timerGif_.start();
}

void TGifRecorder::TimerGIFTimer() {
    if (settings_.SaveAsGif) {
        CaptureGifFrame();
    }
}

void TGifRecorder::CaptureGifFrame() {
    if (animation_.FrameCount() >= MaxGifFrames) {
        return;
    }
    // Only the value 2 selects the screen area. The delay is clamped, so a GifDelay of 0 becomes
    // 10 ms and 8000 becomes 5000 ms.
    const auto mode = settings_.GifCapture == 2 ? GifCaptureMode::ScreenArea : GifCaptureMode::ClientArea;
    const int delay = std::clamp(settings_.GifDelay, MinGifDelayMs, MaxGifDelayMs);
    animation_.AddFrame(CaptureWindow(window_, mode), delay);
}

std::filesystem::path TGifRecorder::Folder() const {
    return folder_.empty() ? paths::GifDir() : folder_;
}

bool TGifRecorder::SaveGifRecording() {
    if (!settings_.SaveAsGif) {
        return false;
    }
    std::unique_ptr<TGifBanner> banner;
    // The banner is shown and repainted at once because the encoding below blocks the event loop;
    // the unique_ptr deletes it when the function returns.
    if (window_ && window_->isVisible()) {
        banner = std::make_unique<TGifBanner>(window_, bannerText_, bannerFont_);
        banner->show();
        banner->repaint();
    }
    bool saved = false;
    if (animation_.FrameCount() > 0) {
        // The last frame's delay is replaced so the final picture stays up before the animation
        // starts again.
        animation_.SetLastDelay(LastGifFrameDelayMs);
        const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
        std::tm when{};
        when.tm_year = now.date().year() - 1900;
        when.tm_mon = now.date().month() - 1;
        when.tm_mday = now.date().day();
        when.tm_hour = now.time().hour();
        when.tm_min = now.time().minute();
        when.tm_sec = now.time().second();
        const std::filesystem::path folder = Folder();
        std::error_code ec;
        // A failure to create the folder is ignored here; it shows up as a failed write below.
        std::filesystem::create_directories(folder, ec);
        const std::filesystem::path file = folder / GifFileName(when);
        std::string error;
        saved = WriteAnimatedGif(file, animation_.Frames(), &error);
        if (saved) {
            lastSaved_ = file;
        } else {
            qWarning("round recording not saved: %s", error.c_str());
        }
    }
    // Frames are cleared and the timer stopped even when writing failed, so a failed recording is
    // discarded.
    animation_.Clear();
    timerGif_.stop();
    return saved;
}

}  // namespace recording
