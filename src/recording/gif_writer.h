// Animated GIF89a pictures with a delay per frame, written with giflib. The
// first frame is stored whole; every later frame only as the rectangle that
// changed since the frame before it (left in place, never disposed), each
// with its own 256-colour table, so a round where little moves stays small.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace recording {

// A frame is drawn over the picture left by the frames before it, at its
// offset: the first frame sets the size of the animation, later ones may be
// whole pictures or only the part that changed.
struct TGifFrame {
    QImage Image;      // opaque; what falls outside the first frame is cut off
    QPoint Offset;
    int DelayMs = 0;   // stored in hundredths of a second, at least one
};

// The smallest rectangle holding every pixel in which two pictures of the
// same size differ; nullopt when they are the same.
std::optional<QRect> ChangedRect(const QImage& before, const QImage& after);

// The whole file in memory; empty when there is no frame or encoding failed.
QByteArray EncodeAnimatedGif(const std::vector<TGifFrame>& frames);

// Encodes and writes the file atomically (a temporary file renamed over the
// target, readable by all as any other file of the program). The folder must
// exist. False with a reason in `error` when nothing was written.
bool WriteAnimatedGif(const std::filesystem::path& file, const std::vector<TGifFrame>& frames,
                      std::string* error = nullptr);

}  // namespace recording
