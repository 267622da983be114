// Round recordings: while "Save games as GIFs" is on, every deal starts a new
// animation, the timer TimerGIF adds a picture of the window every 100 ms
// when it differs from the last one (250 frames at most), and the end of the
// round writes the animation into the "GIFGame" folder of the data folder as
// "yyyy.mm.dd-hh.nn.ss.gif", its last frame held for five seconds.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "recording/gif_writer.h"

namespace settings {
struct TSettings;
}

namespace recording {

inline constexpr int MaxGifFrames = 250;
inline constexpr int LastGifFrameDelayMs = 5000;
inline constexpr int GifTimerIntervalMs = 100;
inline constexpr int MinGifDelayMs = 10;
inline constexpr int MaxGifDelayMs = 5000;
inline constexpr int GifBannerWidth = 175;
inline constexpr int GifBannerHeight = 40;

// "2024.05.01-13.05.09.gif", from the local time of saving.
std::string GifFileName(const std::tm& when);

// The frames of one recording, without any window: a picture equal pixel for
// pixel to the last one added is dropped, and nothing is added once 250
// frames are held. Only the first frame is kept whole; each later one keeps
// the part that changed, so a long round of a large window stays small.
class TGifAnimation {
public:
    void Clear();
    // True when the picture became a new frame.
    bool AddFrame(const QImage& picture, int delayMs);
    void SetLastDelay(int delayMs);
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    const std::vector<TGifFrame>& Frames() const { return frames_; }
    // The last picture added, whole.
    const QImage& Reference() const { return reference_; }

private:
    std::vector<TGifFrame> frames_;
    QImage reference_;
};

enum class GifCaptureMode { ClientArea = 1, ScreenArea = 2 };

// The picture of `window` a frame is made of: its client area rendered by
// the widget itself, or the part of the screen its frame covers (the
// window's own rendering when the screen cannot be read).
QImage CaptureWindow(QWidget* window, GifCaptureMode mode);

// The recorder of the main window. Reads SaveAsGif, GifCapture and GifDelay
// from the settings each time, so a change in the options dialog counts at
// once.
class TGifRecorder : public QObject {
    Q_OBJECT
public:
    TGifRecorder(QWidget* window, const settings::TSettings& settings, QObject* parent = nullptr);

    // At every deal (does nothing while SaveAsGif is off): a new animation,
    // and TimerGIF runs.
    void StartGifRecording();
    // One picture of the window, added unless it repeats the last frame or
    // the animation is full. Called by TimerGIF and once more at the end of
    // a round.
    void CaptureGifFrame();
    // At the end of a round and when the program closes during one: shows
    // the banner, writes the animation, clears it and stops TimerGIF. False
    // when nothing was written (SaveAsGif off, no frame, or a failed write).
    bool SaveGifRecording();

    QTimer& TimerGIF() { return timerGif_; }
    const TGifAnimation& Animation() const { return animation_; }
    // The file the last successful save wrote.
    const std::filesystem::path& LastSavedFile() const { return lastSaved_; }

    // "Creating a GIF..." in the current language, and its font.
    void SetBannerText(QString text) { bannerText_ = std::move(text); }
    void SetBannerFont(QFont font) { bannerFont_ = std::move(font); }
    // Where files go; the "GIFGame" folder of the data folder unless set.
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // The clock naming the files (tests).
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
    void TimerGIFTimer();
    std::filesystem::path Folder() const;

    QPointer<QWidget> window_;
    const settings::TSettings& settings_;
    QTimer timerGif_;
    TGifAnimation animation_;
    QString bannerText_ = "Creating a GIF...";
    QFont bannerFont_;
    std::filesystem::path folder_;
    std::filesystem::path lastSaved_;
    std::function<QDateTime()> clock_;
};

}  // namespace recording
